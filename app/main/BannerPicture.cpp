/*
 * Paints the banner in layers onto a transparent pixmap: rounded gradient, chart bars, title, then
 * the subtitle over them all. The subtitle's size comes from a search that measures the text in
 * the same bold font that later paints it, so the measured and painted widths agree. Nothing is
 * kept between calls.
 */
#include "main/BannerPicture.h"

#include "kit/Fonts.h"
#include "main/MainWindowTexts.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace quorvia {

namespace {

QFont subtitleFont()
{
    QFont sub(QStringLiteral("B Nazanin"));
    sub.setBold(true);
    return sub;
}

} // namespace

int bannerSubtitlePixels(const QSize& size)
{
    QFont sub = subtitleFont();
    const qreal limit = size.width() * 0.9;
    const auto advance = [&](int pixels) {
        sub.setPixelSize(pixels);
        return QFontMetrics(sub).horizontalAdvance(mainwindow::BannerSubtitle);
    };
    // The floor of 14 stays above the lower bound of 11, which qBound below needs. A height of 220
    // allows 20 pixels; a height of 110 would give 10 and is raised to 14.
    const int largest = qMax(14, size.height() / 11);
    // Each size tried loads a font engine, so start from the size the line's width scales to
    // (width grows about in proportion to the size), measured in the window's own font, whose
    // engine is loaded already, and step from there.
    const QFont known = uiFont(11);
    const int knownWidth = QFontMetrics(known).horizontalAdvance(mainwindow::BannerSubtitle);
    // With a known size of 15, a known width of 300 and a limit of 450, the start is 15 * 450 /
    // 300 = 22.5, cut to 22. The divisor is at least 1, so an empty line cannot divide by zero.
    int pixels =
        qBound(11, static_cast<int>(QFontInfo(known).pixelSize() * limit / qMax(1, knownWidth)), largest);
    while (pixels < largest && advance(pixels + 1) < limit)
        ++pixels;
    // Handles a start that was too wide. It stops at 11 even when the line still exceeds the
    // limit.
    while (pixels > 11 && advance(pixels) >= limit)
        --pixels;
    return pixels;
}

QPixmap bannerPicture(const QSize& size)
{
    QPixmap pixmap(size);
    // A new pixmap's contents are undefined; this keeps the corners outside the rounded frame
    // clear.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient background(0, 0, size.width(), size.height());
    background.setColorAt(0.0, QColor(0x1d, 0x3a, 0x5f));
    background.setColorAt(1.0, QColor(0x2e, 0x7d, 0x8c));
    QPainterPath frame;
    frame.addRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 14, 14);
    p.fillPath(frame, background);

    // A profile of fifteen bars fading into the background.
    const int bars = 15;
    const qreal left = size.width() * 0.08;
    const qreal area = size.width() * 0.84;
    const qreal base = size.height() * 0.92;
    const qreal maxHeight = size.height() * 0.42;
    const qreal heights[bars] = {0.45, 0.7, 0.55, 0.9,  0.35, 0.6, 0.8, 0.5,
                                 0.65, 0.4, 0.75, 0.55, 0.85, 0.3, 0.6};
    // Each bar takes the middle 60% of its step: at width 600 the steps are 33.6, the bars 20.16
    // and the gap on either side 6.72.
    const qreal step = area / bars;
    for (int i = 0; i < bars; ++i) {
        QColor c = i % 2 ? QColor(0xea, 0x35, 0x8b) : QColor(0xcc, 0x13, 0x74);
        c.setAlpha(70);
        const qreal h = heights[i] * maxHeight;
        p.fillRect(QRectF(left + i * step + step * 0.2, base - h, step * 0.6, h), c);
    }

    QFont title(QStringLiteral("Liberation Sans"));
    title.setPixelSize(qMax(18, size.height() / 6));
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    const QRectF top(0, size.height() * 0.10, size.width(), size.height() * 0.28);
    p.drawText(top, Qt::AlignCenter, QStringLiteral("Quorvia"));

    QFont sub = subtitleFont();
    sub.setPixelSize(bannerSubtitlePixels(size));
    p.setFont(sub);
    p.setPen(QColor(0xe8, 0xf1, 0xf6));
    p.drawText(QRectF(0, size.height() * 0.36, size.width(), size.height() * 0.16), Qt::AlignCenter,
               mainwindow::BannerSubtitle);
    return pixmap;
}

} // namespace quorvia
