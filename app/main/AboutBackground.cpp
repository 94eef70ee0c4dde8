#include "main/AboutBackground.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace quorvia {

QList<QColor> aboutBackgroundTones()
{
    // Under the credits: the body's two ends, and its middle lit by the glow.
    return {QColor(0x1d, 0x3a, 0x5f), QColor(0x2e, 0x6f, 0x8c), QColor(0x46, 0x6d, 0x8a)};
}

QPixmap aboutBackground(const QSize& size, int headingHeight)
{
    QPixmap pixmap(size);
    pixmap.fill(QColor(0x16, 0x2c, 0x4a));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient body(0, 0, 0, size.height());
    body.setColorAt(0.0, QColor(0x1d, 0x3a, 0x5f));
    body.setColorAt(1.0, QColor(0x2e, 0x6f, 0x8c));
    p.fillRect(QRect(QPoint(0, 0), size), body);

    // A soft light behind the scrolling credits.
    QRadialGradient glow(QPointF(size.width() / 2.0, size.height() * 0.5), size.width() * 0.55);
    glow.setColorAt(0.0, QColor(255, 255, 255, 40));
    glow.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillRect(QRect(QPoint(0, 0), size), glow);

    QLinearGradient band(0, 0, size.width(), 0);
    band.setColorAt(0.0, QColor(0x12, 0x24, 0x3d));
    band.setColorAt(1.0, QColor(0x1f, 0x4e, 0x6e));
    p.fillRect(QRect(0, 0, size.width(), headingHeight), band);
    p.setPen(QPen(QColor(0xea, 0x35, 0x8b), 2));
    p.drawLine(QPointF(0, headingHeight - 1), QPointF(size.width(), headingHeight - 1));

    QFont title(QStringLiteral("Liberation Sans"));
    title.setPixelSize(qMax(14, headingHeight * 2 / 5));
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    // The right side: the window's exit button sits at the left of the band.
    const QRect titleArea(0, 0, size.width() - headingHeight / 3, headingHeight);
    p.drawText(titleArea, Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter, QStringLiteral("Quorvia"));

    QPainterPath frame;
    frame.addRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1));
    p.setPen(QPen(QColor(0x0c, 0x1a, 0x2c), 1));
    p.drawPath(frame);
    return pixmap;
}

} // namespace quorvia
