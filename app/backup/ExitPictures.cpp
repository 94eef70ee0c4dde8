/*
 * Paints the two buttons of the exit confirmation in code, each in a normal and a lit look. Both
 * go through one drawing function, which takes the sign, the word and the look and paints plate,
 * badge, sign and word in that order, later parts over earlier ones. The shared size keeps the two
 * looks interchangeable.
 */
#include "backup/ExitPictures.h"

#include "backup/ExitTexts.h"
#include "common/Twips.h"
#include "kit/Fonts.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace quorvia {

namespace {

enum class Sign { Tick, NoEntry };

// A rounded plate with the sign at the right and the word at the left of it, as Persian reads.
QPixmap draw(Sign sign, const QString& word, ExitPictures::Look look)
{
    const bool lit = look == ExitPictures::Look::Highlighted;
    const QSize size = ExitPictures::size();
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);

    // The pen is centred on the outline and at most 2 wide, so an inset of 1 keeps the whole
    // border inside the picture.
    const QRectF plate = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(1, 1, -1, -1);
    QLinearGradient fill(plate.topLeft(), plate.bottomLeft());
    if (lit) {
        fill.setColorAt(0, QColor(255, 247, 214));
        fill.setColorAt(1, QColor(246, 196, 84));
    } else {
        fill.setColorAt(0, QColor(250, 253, 253));
        fill.setColorAt(1, QColor(196, 226, 226));
    }
    p.setPen(QPen(lit ? QColor(176, 112, 16) : QColor(46, 104, 104), lit ? 2 : 1.2));
    p.setBrush(fill);
    p.drawRoundedRect(plate, 8, 8);

    // The badge keeps 6 pixels free above and below and 7 at the right: a height of 35 gives a
    // circle of 23.
    const qreal d = size.height() - 12;
    const QRectF badge(size.width() - d - 7, 6, d, d);
    const QColor badgeColour = sign == Sign::Tick ? QColor(lit ? 22 : 40, lit ? 150 : 128, lit ? 52 : 64)
                                                  : QColor(lit ? 220 : 186, lit ? 32 : 40, lit ? 32 : 40);
    p.setPen(Qt::NoPen);
    p.setBrush(badgeColour);
    p.drawEllipse(badge);
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // The points are fractions of the badge's diameter, so the sign grows with the picture.
    if (sign == Sign::Tick) {
        QPainterPath tick;
        tick.moveTo(badge.left() + d * 0.25, badge.top() + d * 0.52);
        tick.lineTo(badge.left() + d * 0.43, badge.top() + d * 0.70);
        tick.lineTo(badge.left() + d * 0.76, badge.top() + d * 0.32);
        p.drawPath(tick);
    } else {
        p.drawLine(QPointF(badge.left() + d * 0.24, badge.center().y()),
                   QPointF(badge.right() - d * 0.24, badge.center().y()));
    }

    QFont font = uiFont(13);
    font.setBold(true);
    p.setFont(font);
    p.setPen(lit ? QColor(96, 48, 0) : QColor(24, 64, 64));
    // Starts at 6 and ends 4 pixels before the badge (6 + left - 10), so the centred word has its
    // own space.
    const QRectF words(6, 0, badge.left() - 10, size.height());
    p.drawText(words, Qt::AlignCenter, word);
    return picture;
}

} // namespace

QSize ExitPictures::size()
{
    return pxRect(0, 0, 1440, 525).size();
}

QPixmap ExitPictures::confirm(Look look)
{
    return draw(Sign::Tick, exitwindow::ConfirmWord, look);
}

QPixmap ExitPictures::cancel(Look look)
{
    return draw(Sign::NoEntry, exitwindow::CancelWord, look);
}

} // namespace quorvia
