#pragma once

#include "kit/ClinicData.h"
#include "kit/ScoreSummary.h"
#include "report/ChartReport.h"
#include "report/DetailReport.h"
#include "report/ProfileReportFrame.h"
#include "report/ReportTemplate.h"

#include <QImage>
#include <QString>

class QWidget;

namespace quorvia {

class ReportPreview;

/// The chart window's two print actions after their values are gathered: fill a fresh report
/// and open it in a non-modal preview. Both reports are bound to the clinic settings row, so
/// their detail band prints once; with no such row, or when an element cannot be filled, nothing
/// is shown and nullptr is returned (the print ends silently).
class ProfileReportPrint {
public:
    /// The chart report: the shared frame, the captured chart and the note text.
    static ReportPreview* showChart(QWidget* owner, int settingsRows, const ProfileReportSubject& subject,
                                    const QImage& chart, const QString& note, const ClinicData& clinic,
                                    ReportTemplate report = ChartReport::makeTemplate());

    /// The detailed-scores report: the shared frame and the summary's lists of items answered 5
    /// and 6, scale by scale.
    static ReportPreview* showDetails(QWidget* owner, int settingsRows, const ProfileReportSubject& subject,
                                      const ScoreSummary& summary, const ClinicData& clinic,
                                      ReportTemplate report = DetailReport::makeTemplate());
};

} // namespace quorvia
