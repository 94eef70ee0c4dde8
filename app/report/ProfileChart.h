#pragma once

#include "report/ProfileChartData.h"

#include <QColor>
#include <QImage>
#include <QRect>

class QPainter;

namespace quorvia {

/// The profile chart: 15 horizontal bars on a fixed 0 … 30 axis under the clinic name, a title
/// band and the subject's identity. Everything is placed in twips (15 per pixel at 96 dpi) from
/// the top-left corner of the chart window's client area, so the same painting serves the window,
/// an offscreen image and a printer.
class ProfileChart {
public:
    /// Normal: as the chart window shows it. Print: only the chart table, the title band and the
    /// outer frame, on white (no clinic name, no identity texts, white backgrounds).
    enum class Layout { Normal, Print };

    /// The chart window's client area.
    static constexpr int WidthTwips = 10770;
    static constexpr int HeightTwips = 8940;

    /// One score point is this many twips of bar.
    static constexpr int TwipsPerPoint = 200;
    static constexpr int BarLeft = 4380;
    static constexpr int BarHeight = 150;

    /// The button bar under the chart (the window puts its buttons there).
    static QRect buttonBar() { return QRect(525, 7845, 9900, 720); }

    /// Paints the chart in twips: the caller's transform maps one unit to one twip on its device
    /// (render() and the chart window scale by pixels per twip). Text is drawn right to left.
    static void paint(QPainter& painter, const ProfileChartData& data, Layout layout);

    /// The chart as an image of the client area, `pixelsPerTwip` (1/15 is the screen size).
    static QImage render(const ProfileChartData& data, Layout layout, double pixelsPerTwip = 1.0 / 15);

    /// Width of a bar in twips for a score text: the text's numeric value × 200 (0 for an empty
    /// or non-numeric text).
    static int barWidth(const QString& score);
    /// Bar k in twips; an empty rectangle for a zero score.
    static QRect barRect(int k, const QString& score);
    /// Colour of bar k: the two colours alternate, the first in row 0.
    static QColor barColor(int k);
};

} // namespace quorvia
