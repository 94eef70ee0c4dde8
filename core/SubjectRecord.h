#pragma once

#include "core/Questionnaire.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <utility>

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

    /// The IDE columns (code, identity, scores) in which `to` differs from `from`, with `to`'s
    /// values. An empty text counts as null, as a record view stores it.
    static QList<std::pair<QString, QVariant>> changedColumns(const SubjectRecord& from,
                                                              const SubjectRecord& to);
    /// Of the columns a save changes, those another save changed too since `asRead` was read,
    /// the row now holding `now`: a save stores only when this is empty.
    static QStringList changedMeanwhile(const SubjectRecord& asRead, const SubjectRecord& now,
                                        const QList<std::pair<QString, QVariant>>& changes);
};

} // namespace quorvia
