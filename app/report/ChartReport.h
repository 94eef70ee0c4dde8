#pragma once

#include "kit/ClinicData.h"
#include "report/ProfileReportFrame.h"
#include "report/ReportTemplate.h"

#include <QImage>
#include <QString>

namespace quorvia {

/// The chart report: the profile chart as a picture under the clinic header and the subject's
/// identity, the note with the high responses, and the address and contact text in the page
/// footer. Besides the shared frame (ProfileReportFrame) the detail band holds the picture box
/// "chart" and the label "note".
class ChartReport {
public:
    static constexpr int DetailHeight = 13800;

    static ReportTemplate makeTemplate();

    /// Fills a fresh template: the shared frame, the chart picture and the note text.
    static bool fill(ReportTemplate& report, const ProfileReportSubject& subject, const QImage& chart,
                     const QString& note, const ClinicData& clinic);
};

} // namespace quorvia
