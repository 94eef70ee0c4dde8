#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QString>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>

namespace quorvia::test {

/// The control (or timer, action …) of that object name under root; ends the test run with a clear
/// message when the window does not have it.
template <typename T> T* find(const QObject* root, const QString& name)
{
    T* w = root->findChild<T*>(name);
    if (!w)
        qFatal("control %s not found", qPrintable(name));
    return w;
}

/// The one control of that type under root, for controls that have no object name; ends the
/// test run when there is none or more than one.
template <typename T> T* find(const QObject* root)
{
    const QList<T*> found = root->findChildren<T*>();
    if (found.size() != 1)
        qFatal("%lld controls of the type looked for, one expected", static_cast<long long>(found.size()));
    return found.first();
}

/// Types characters that QTest cannot map to keys (Persian digits, for instance) as a keyboard
/// would: one key press and release per character, carrying only its text.
inline void typeChars(QWidget* w, const QString& text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &release);
    }
}

/// True when the box, as laid out now, has room for its whole text: the text's width at the
/// box's font fits the contents rectangle its style gives it.
inline bool showsWholeText(QLineEdit* box)
{
    QStyleOptionFrame option;
    option.initFrom(box);
    option.rect = box->rect();
    option.lineWidth =
        box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    constexpr int LineEditMargin = 2; // QLineEdit's own margin on each side of the text
    const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
    const QMargins margins = box->textMargins();
    const int room = contents.width() - margins.left() - margins.right() - 2 * LineEditMargin;
    return box->fontMetrics().horizontalAdvance(box->text()) < room;
}

} // namespace quorvia::test
