#pragma once

#include "report/ChartInput.h"

#include <QString>

namespace quorvia {

/// Everything the profile chart draws: the clinic name, the subject handed over by the scoring
/// window, and the unanswered count shown in the identity block.
struct ProfileChartData {
    QString clinicName;
    ChartInput subject;
    QString unansweredCount;

    bool operator==(const ProfileChartData&) const = default;
};

} // namespace quorvia
