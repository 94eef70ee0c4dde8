/*
 * Converts report fonts to twip-sized fonts and builds the three kinds of element, leaving the
 * fields a kind does not use at their defaults.
 */
#include "report/ReportElement.h"

#include <QtMath>

namespace quorvia {

QFont ReportFont::toFont() const
{
    QFont font(family);
    // The pixel size is a whole number, hence the rounding: 8.5 points become 170 twips.
    font.setPixelSize(qRound(pointSize * 20));
    font.setBold(bold);
    // Metrics must not be rounded to the device's pixel grid: positions are twips.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

ReportElement ReportElement::label(const QString& name, const QRect& rect, const ReportFont& font,
                                   Qt::Alignment alignment, const QString& caption)
{
    ReportElement e;
    e.kind = Kind::Label;
    e.name = name;
    e.rect = rect;
    e.font = font;
    e.alignment = alignment;
    e.caption = caption;
    return e;
}

ReportElement ReportElement::pictureBox(const QString& name, const QRect& rect)
{
    ReportElement e;
    e.kind = Kind::Picture;
    e.name = name;
    e.rect = rect;
    return e;
}

ReportElement ReportElement::rule(const QString& name, const QLine& line)
{
    ReportElement e;
    e.kind = Kind::Rule;
    e.name = name;
    e.line = line;
    // The ends may come in either order, so the box is normalized. The painter draws from line,
    // not from this box.
    e.rect = QRect(line.p1(), line.p2()).normalized();
    return e;
}

} // namespace quorvia
