#pragma once

#include <QChar>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace quorvia {

/// The values of one identity list, coded 1, 2, … in this order in every export: each with its
/// label first, then any other spellings stored for the same value.
using CodedValues = QList<QStringList>;

/// What a statistics file (.sav, .dta) labels the coded identity values with, as the windows
/// show them (the core writes no user text).
struct StatisticsTexts {
    CodedValues genders;
    CodedValues maritalStatuses;
    CodedValues educationLevels;
    CodedValues groups;
    /// Variable label of the coded education level; the typed education keeps its heading.
    QString educationLevelLabel;
    /// Letters a stored value may hold in place of another (the first read as the second).
    QList<QPair<QChar, QChar>> letterFolds;
};

} // namespace quorvia
