#pragma once

#include "report/ReportTemplate.h"

#include <QPrinter>
#include <QWidget>

class QPaintDevice;
class QPainter;
class QPrintPreviewWidget;

namespace quorvia {

/// A non-modal preview window of one filled report, with print, save as PDF and zoom. It keeps
/// its own copy of the report, so the caller may refill or drop its template at once; several
/// previews may be open together. It deletes itself when closed, and a preview without a parent
/// closes when the program quits.
class ReportPreview : public QWidget {
    Q_OBJECT
public:
    explicit ReportPreview(const ReportTemplate& report, QWidget* parent = nullptr);

    /// Opens a preview of the report and returns at once, without waiting for it.
    static ReportPreview* open(const ReportTemplate& report, QWidget* parent);

    const ReportTemplate& report() const { return m_report; }

    /// What the preview shows of a report, painted on the device it records its pages with.
    static void paintPreview(QPainter& painter, const ReportTemplate& report, QPaintDevice* device);
    QPrintPreviewWidget* view() const { return m_view; }

public slots:
    /// Asks for a printer and prints every page.
    void print();
    /// Asks for a file name and writes the report as PDF; says so when the file cannot be written.
    bool saveAsPdf();

private:
    ReportTemplate m_report;
    QPrinter m_printer;
    QPrintPreviewWidget* m_view = nullptr;
    bool m_printing = false; // the pages go to the printer, not to the preview
};

} // namespace quorvia
