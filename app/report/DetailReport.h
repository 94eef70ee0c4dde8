#pragma once

#include "core/Questionnaire.h"
#include "kit/ClinicData.h"
#include "kit/ScoreSummary.h"
#include "report/ProfileReportFrame.h"
#include "report/ReportTemplate.h"

#include <QString>

#include <array>

namespace quorvia {

/// The detailed-scores report: per scale, the items answered 5 and the items answered 6, in a
/// 15-row table under the same frame as the chart report (ProfileReportFrame). The table's labels
/// are "schemasHeader", "fivesHeader", "sixesHeader", and per scale k "scaleCaption<k>",
/// "fives<k>" and "sixes<k>".
class DetailReport {
public:
    static constexpr int DetailHeight = 11300;

    static ReportTemplate makeTemplate();

    /// Fills a fresh template: the shared frame and, per scale, the summary's lists of items
    /// answered 5 and 6 exactly as they are (" 6, 9," form, leading blank and final comma kept).
    static bool fill(ReportTemplate& report, const ProfileReportSubject& subject, const ScoreSummary& summary,
                     const ClinicData& clinic);
};

} // namespace quorvia
