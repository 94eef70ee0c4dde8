#pragma once

#include "core/Questionnaire.h"

#include <QString>
#include <QVariant>

#include <array>

namespace quorvia {

class RecordView;

/// One row of IDE: a subject's identity and its 15 scale scores (null until scored).
struct SubjectRecord {
    QString code;
    QString fName;
    QString lName;
    QString sen;
    QString jens;
    QString taahol;
    QString tahsil;
    QString date;
    QString time;
    QString group;
    std::array<QVariant, ScaleCount> scores;

    /// Reads the current row of an IDE view.
    static SubjectRecord fromView(const RecordView& view);
    /// Sets the identity columns of the view's current row (only changed ones become writes).
    void identityTo(RecordView& view) const;
    /// Sets the 15 score columns of the view's current row.
    void scoresTo(RecordView& view) const;
};

} // namespace quorvia
