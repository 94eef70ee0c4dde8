#pragma once

#include <QPoint>
#include <QRect>

namespace quorvia {

/// Positions of the windows are given in twips: 1440 per inch, 15 per pixel at 96 dpi.
constexpr int TwipsPerPixel = 15;

constexpr int px(int twips)
{
    return twips / TwipsPerPixel;
}

constexpr QPoint pxPoint(int leftTwips, int topTwips)
{
    return QPoint(px(leftTwips), px(topTwips));
}

constexpr QRect pxRect(int leftTwips, int topTwips, int widthTwips, int heightTwips)
{
    return QRect(px(leftTwips), px(topTwips), px(widthTwips), px(heightTwips));
}

} // namespace quorvia
