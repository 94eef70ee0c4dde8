#pragma once

#include "report/ReportTemplate.h"

#include <QImage>
#include <QPageLayout>
#include <QSizeF>
#include <QString>

class QPainter;
class QPaintDevice;

namespace quorvia {

/// Paints a filled report at 1440 twips per inch on an A4 portrait page: the detail band from
/// the top margin, the page footer band against the bottom margin. Labels are clipped to their
/// boxes; overflowing() names the ones whose text does not fit.
class ReportRenderer {
public:
    static constexpr int TwipsPerInch = 1440;
    static constexpr int PageWidth = 11906;  // A4, 210 mm
    static constexpr int PageHeight = 16838; // A4, 297 mm
    static constexpr int Margin = 567;       // 1 cm on every side

    /// A4 portrait without printer margins: the report places its own.
    static QPageLayout pageLayout();

    /// Number of pages: one per data-source row, at least one.
    static int pageCount(const ReportTemplate& report);

    /// Paints every page on the device (a new page between pages of a paged device), scaled by the
    /// device's resolution. False when the device cannot be painted on.
    static bool render(const ReportTemplate& report, QPaintDevice* device);
    /// Paints every page with a painter already open on the device.
    static void render(QPainter& painter, const ReportTemplate& report, QPaintDevice* device);
    /// Paints page `page` (0-based) in twips: the painter maps one unit to one twip; `pageSize` is
    /// the page in twips.
    static void paintPage(QPainter& painter, const ReportTemplate& report, int page, const QSizeF& pageSize);

    /// The first page as an image at `dpi` dots per inch, on white.
    static QImage renderImage(const ReportTemplate& report, int dpi, int page = 0);
    /// Writes every page to a PDF file. False when the file cannot be written.
    static bool writePdf(const ReportTemplate& report, const QString& path);

    /// Where a band's top edge lies on the page, in twips.
    static int bandTop(const ReportTemplate& report, const QString& band, const QSizeF& pageSize);
    /// The lines a label's caption is laid out in, at its box's width.
    static int lineCount(const ReportElement& label);
    /// The size a label's caption needs (width of its widest line, height of all its lines).
    static QSizeF textSize(const ReportElement& label);
    /// "band/element" for every label whose caption does not fit its box.
    static QStringList overflowing(const ReportTemplate& report);
};

} // namespace quorvia
