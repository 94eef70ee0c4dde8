#pragma once

#include "core/SubjectField.h"

#include <QList>
#include <QPair>
#include <QSqlQuery>
#include <QStringList>

namespace quorvia {

/// The reads behind the subject directory: its list of subjects (a few IDE columns in stored
/// order) and the names of its drop-down boxes, on whichever store the program runs.
class SubjectListQuery {
public:
    using LetterFolds = QList<QPair<QChar, QChar>>;

    explicit SubjectListQuery(const QList<SubjectField>& fields);

    /// Every subject.
    QSqlQuery all() const;
    /// The subjects whose field is empty (an empty text is stored as null).
    QSqlQuery withEmpty(SubjectField field) const;
    /// The subjects whose field holds one of the values exactly (a lookup on the column's index).
    QSqlQuery withAnyOf(SubjectField field, const QStringList& values) const;
    /// The subjects whose field, with each letter pair's first letter read as its second (and in
    /// lower case with `ignoreCase`), equals the folded value. Reads the whole table.
    QSqlQuery withFolded(SubjectField field, const QString& foldedValue, const LetterFolds& folds,
                         bool ignoreCase) const;

    /// The distinct non-empty values of a field, sorted.
    static QStringList distinctValues(SubjectField field);

private:
    QSqlQuery run(const QString& where, const QStringList& values) const;

    QList<SubjectField> m_fields;
};

} // namespace quorvia
