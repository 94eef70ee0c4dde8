#pragma once

#include "ChartInput.h"
#include "ProfileChart.h"
#include "main/ClinicData.h"
#include "scoring/ScoreSummary.h"

#include <QWidget>

class QPushButton;

namespace quorvia {

/// The profile chart window. The scoring window opens it for one subject and hands it a copy
/// of everything it shows and prints, so selecting another subject there never changes an open
/// chart. Each activation redraws the bars from the held scores, takes the unanswered count from
/// the held summary and rebuilds the identity summary.
class Frm3 : public QWidget {
    Q_OBJECT
public:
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
    /// The chart in print layout, without touching the window: what the chart report prints.
    QImage printLayoutImage(double pixelsPerTwip = 1.0 / 15) const;

signals:
    /// The window was closed (exit button, Esc or the close box).
    void closed();
    /// Button requests; the chart report, the detailed-scores report and the document export
    /// connect here.
    void printChartRequested();
    void printDetailsRequested();
    void wordExportRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void refresh();
    QPushButton* barButton(const QString& name, const QString& caption, int x, int width);

    ChartInput m_input;
    ScoreSummary m_summary;
    ClinicData m_clinic;
    QString m_clinicName;
    QString m_clinicAddress;
    QString m_unansweredCount;
    QString m_identitySummary;
};

} // namespace quorvia
