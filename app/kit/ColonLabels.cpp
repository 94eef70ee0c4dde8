/*
 * Draws labels whose text begins with a colon left to right, leaving the text itself unchanged.
 * placeColons() walks a window's labels, and placeColon() first pins the side on which a matching
 * label's text stands, then attaches an event filter that takes over its paint events. The filter
 * looks at the label again at each paint, so one that no longer fits goes back to QLabel's own
 * drawing.
 */
#include "kit/ColonLabels.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace quorvia {

namespace {

bool colonFirst(const QString& text)
{
    // The text must hold more than the colon: " :آدرس" passes after trimming, a lone ":" does not.
    const QString trimmed = text.trimmed();
    return trimmed.size() > 1 && trimmed.startsWith(QLatin1Char(':'));
}

// Paints a plain text label as QLabel does, but with its text laid out left to right.
class ColonPainter : public QObject {
public:
    explicit ColonPainter(QLabel* label) : QObject(label) { label->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* label = qobject_cast<QLabel*>(watched);
        if (event->type() != QEvent::Paint || !label || !colonFirst(label->text()) ||
            label->textFormat() == Qt::RichText || label->frameShape() != QFrame::NoFrame ||
            !label->pixmap().isNull())
            return false;
        QPainter painter(label);
        QStyleOption option;
        option.initFrom(label);
        // A skin's background for labels.
        label->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, label);
        const int m = label->margin();
        const QRect area = label->contentsRect().adjusted(m, m, -m, -m);
        const int flags = int(QStyle::visualAlignment(Qt::LeftToRight, label->alignment())) |
                          Qt::TextForceLeftToRight | (label->wordWrap() ? Qt::TextWordWrap : 0);
        label->style()->drawItemText(&painter, area, flags, label->palette(), label->isEnabled(),
                                     label->text(), label->foregroundRole());
        // Stops the event here; QLabel would otherwise paint its own text over this.
        return true;
    }
};

} // namespace

bool isColonPlaced(const QLabel* label)
{
    return label->findChild<ColonPainter*>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
}

void placeColon(QLabel* label)
{
    if (!colonFirst(label->text()) || isColonPlaced(label))
        return;
    // The label keeps the side it had: it aligned by the direction of its text.
    const Qt::Alignment align = label->alignment();
    Qt::Alignment horizontal = align & Qt::AlignHorizontal_Mask;
    // Without AlignAbsolute, Qt mirrors left and right for right-to-left text: AlignLeft showed at
    // the right edge, so it becomes AlignRight before the side is fixed.
    if (!(align & Qt::AlignAbsolute) && label->text().isRightToLeft()) {
        if (horizontal & Qt::AlignLeft)
            horizontal = Qt::AlignRight;
        else if (horizontal & Qt::AlignRight)
            horizontal = Qt::AlignLeft;
    }
    label->setAlignment((align & ~Qt::AlignHorizontal_Mask) | horizontal | Qt::AlignAbsolute);
    new ColonPainter(label);
}

void placeColons(QWidget* window)
{
    for (QLabel* label : window->findChildren<QLabel*>())
        placeColon(label);
}

} // namespace quorvia
