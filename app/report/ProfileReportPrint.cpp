/*
 * Turns gathered values into an open preview: sets the row count, checks that there is something
 * to print, fills the report and hands it to ReportPreview.
 */
#include "report/ProfileReportPrint.h"

#include "report/ReportPreview.h"

namespace quorvia {

// The report is taken by value, so filling it leaves the caller's template unchanged.
ReportPreview* ProfileReportPrint::showChart(QWidget* owner, int settingsRows,
                                             const ProfileReportSubject& subject, const QImage& chart,
                                             const QString& note, const ClinicData& clinic,
                                             ReportTemplate report)
{
    // The checks run left to right, so fill() is not reached without a settings row or with a null
    // chart.
    report.setDataSourceRows(settingsRows);
    // A report whose detail band would not print is no print at all.
    if (settingsRows < 1 || chart.isNull() || !ChartReport::fill(report, subject, chart, note, clinic))
        return nullptr;
    return ReportPreview::open(report, owner);
}

ReportPreview* ProfileReportPrint::showDetails(QWidget* owner, int settingsRows,
                                               const ProfileReportSubject& subject,
                                               const ScoreSummary& summary, const ClinicData& clinic,
                                               ReportTemplate report)
{
    report.setDataSourceRows(settingsRows);
    if (settingsRows < 1 || !DetailReport::fill(report, subject, summary, clinic))
        return nullptr;
    // The preview keeps its own copy, so the local report may go out of scope here.
    return ReportPreview::open(report, owner);
}

} // namespace quorvia
