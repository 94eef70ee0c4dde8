#pragma once

#include <QFont>
#include <QImage>
#include <QLine>
#include <QRect>
#include <QString>

namespace quorvia {

/// A font as a report asks for it: family, size in points, weight.
struct ReportFont {
    QString family;
    qreal pointSize = 10;
    bool bold = false;

    /// The font sized in twips (20 per point), for a painter that maps one unit to one twip.
    QFont toFont() const;

    bool operator==(const ReportFont&) const = default;
};

/// One named element of a report band, placed in twips from the band's top-left corner: a text
/// label, a picture box (the picture stretched over the box) or a rule line.
struct ReportElement {
    enum class Kind { Label, Picture, Rule };

    Kind kind = Kind::Label;
    QString name;
    QRect rect; // labels and picture boxes
    QLine line; // rules
    int lineWidth = 15;

    // Labels. The alignment is absolute (left means left, whatever the reading direction); the
    // vertical part is Qt::AlignTop unless AlignVCenter is given.
    ReportFont font;
    Qt::Alignment alignment = Qt::AlignRight;
    bool rightToLeft = true;
    bool wordWrap = true;
    QString caption;

    // Picture boxes; a null picture leaves the box empty.
    QImage picture;

    static ReportElement label(const QString& name, const QRect& rect, const ReportFont& font,
                               Qt::Alignment alignment, const QString& caption = QString());
    static ReportElement pictureBox(const QString& name, const QRect& rect);
    static ReportElement rule(const QString& name, const QLine& line);
};

} // namespace quorvia
