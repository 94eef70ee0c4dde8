#pragma once

#include "core/Questionnaire.h"

#include <QString>

#include <array>

namespace quorvia {

/// What the scoring window hands the chart window for one subject, in hand-over order.
struct ChartInput {
    std::array<QString, ScaleCount> scores; // decimal texts; empty or non-numeric draws no bar
    QString code;
    QString nameLine; // first name, one space, last name
    QString age;
    QString marital;
    QString gender;
    QString education;
    QString group;
    QString date;
    QString note; // "سوالات با نمره 5 يا 6 : ", CR LF, then the high responses; printed, not drawn

    bool operator==(const ChartInput&) const = default;
};

} // namespace quorvia
