#pragma once

#include "kit/ClinicData.h"
#include "kit/ScoreSummary.h"
#include "report/ChartInput.h"
#include "report/ProfileChart.h"
#include "report/ProfileReportFrame.h"
#include "report/ReportPreview.h"
#include "report/WordExport.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QPushButton;
class QTimer;

namespace quorvia {

/// The profile chart window. The scoring window opens it for one subject and hands it a copy
/// of everything it shows and prints, so selecting another subject there never changes an open
/// chart. Each activation redraws the bars from the held scores, takes the unanswered count from
/// the held summary and rebuilds the identity summary.
///
/// For a printed chart the window switches into a plain print layout (chart table, title band
/// and outer frame on white, no border and no title bar), waits CaptureDelayMs so that it has
/// repainted, captures itself and switches back. The chart report and the document export both
/// go through capturePrintLayout().
class Frm3 : public QWidget {
    Q_OBJECT
public:
    /// Time the window is given to repaint in print layout before it is captured.
    static constexpr int CaptureDelayMs = 500;

    explicit Frm3(QWidget* parent = nullptr);

    /// The main window's clinic data (logo, logo flag, contact text) for the reports.
    void setClinicData(const ClinicData& clinic);
    /// The hand-over from the scoring window: the subject's values in hand-over order, and its
    /// score summary (unanswered count, items answered 5 and 6 per scale).
    void setChartInput(const ChartInput& input, const ScoreSummary& summary);

    const ChartInput& chartInput() const { return m_input; }
    const ScoreSummary& scoreSummary() const { return m_summary; }
    const ClinicData& clinicData() const { return m_clinic; }
    /// Clinic name and address, read from the clinic settings when the window opened.
    QString clinicName() const { return m_clinicName; }
    QString clinicAddress() const { return m_clinicAddress; }
    /// The unanswered count as the identity block shows it (taken at the last activation).
    QString unansweredCount() const { return m_unansweredCount; }
    /// Code, name, age, gender, marital status and education in one line (the document export
    /// prints it); rebuilt at every activation.
    QString identitySummary() const { return m_identitySummary; }

    /// What the window draws.
    ProfileChartData chartData() const;
    /// The chart in print layout, painted without touching the window.
    QImage printLayoutImage(double pixelsPerTwip = 1.0 / 15) const;

    /// Resolution of the chart in the chart report and the document.
    static constexpr int PrintDpi = 300;
    /// The chart as the report and the document carry it: the print layout drawn by the chart
    /// painter at PrintDpi, lossless and tagged with that resolution. Its device-independent
    /// size is the window's, so it takes the captured chart's place at the same size, only sharper.
    QImage printPicture() const;

    /// Print layout: hides the buttons, the clinic name and every identity caption and value,
    /// paints the window, the title band, the button bar and the label column white, and drops
    /// the border and title bar. The window stays shown where it is.
    void enterPrintLayout();
    /// Normal layout: border and title bar back, the window at 265 / 2340 twips, everything
    /// shown again in its colours, and the arrow pointer.
    void restoreNormalLayout();
    bool isPrintLayout() const { return m_printLayout; }
    /// The whole window as it shows now (in print layout: the chart alone, at window size).
    QImage captureWindow();

    /// Enters print layout and, CaptureDelayMs later, captures the window (hourglass pointer
    /// meanwhile), gives it its border and title bar back and hands the picture to `captured`.
    /// The normal layout is restored after `captured` returns, unless it restored it itself (a
    /// caller that shows a modal message should restore first). A second request before the
    /// capture replaces the first: one capture, for the last request.
    void capturePrintLayout(std::function<void(const QImage&)> captured);
    bool isCapturePending() const;

    /// What the chart report and the detailed-scores report print around their body; the
    /// address is the one the chart window holds (the detailed report prints the main window's).
    ProfileReportSubject reportSubject() const;

    /// Previews of the reports belong to this window (the main window), so that they stay open
    /// when the chart and the scoring window close; none: previews of their own.
    void setReportOwner(QWidget* owner) { m_reportOwner = owner; }
    QWidget* reportOwner() const { return m_reportOwner; }

public slots:
    /// The print-chart button: captures the chart in print layout and shows the chart report.
    void printChart();
    /// The detailed-scores button: shows the lists of items answered 5 and 6 of the subject this
    /// window shows.
    void printDetails();
    /// The document-export button: builds the export text, captures the chart in print layout
    /// and writes, opens and reports the document.
    void exportDocument();

public:
    /// The document export this window runs (tests point it elsewhere and replace its opener).
    WordExport& wordExport() { return m_wordExport; }

signals:
    /// The window was closed (exit button, Esc or the close box).
    void closed();
    /// A document export ran to its end, with its outcome.
    void documentExported(quorvia::WordExport::Outcome outcome);
    /// A report was filled and opened in a preview.
    void reportShown(quorvia::ReportPreview* preview);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void refresh();
    void readClinicSettings();
    void setFrameless(bool frameless);
    void captureNow();
    QPushButton* barButton(const QString& name, const QString& caption, int x, int width);

    ChartInput m_input;
    ScoreSummary m_summary;
    WordExport m_wordExport;
    ClinicData m_clinic;
    QString m_clinicName;
    QString m_clinicAddress;
    QString m_unansweredCount;
    QString m_identitySummary;
    QList<QPushButton*> m_buttons;
    bool m_printLayout = false;
    bool m_frameless = false;
    QTimer* m_captureTimer = nullptr;
    std::function<void(const QImage&)> m_captured;
    QPointer<QWidget> m_reportOwner;
};

} // namespace quorvia
