#pragma once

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

    explicit SubjectListQuery(const QStringList& columns);

    /// Every subject.
    QSqlQuery all() const;
    /// The subjects whose column is empty (an empty text is stored as null).
    QSqlQuery withEmpty(const QString& column) const;
    /// The subjects whose column holds one of the values exactly (a lookup on the column's index).
    QSqlQuery withAnyOf(const QString& column, const QStringList& values) const;
    /// The subjects whose column, with each letter pair's first letter read as its second (and in
    /// lower case with `ignoreCase`), equals the folded value. Reads the whole table.
    QSqlQuery withFolded(const QString& column, const QString& foldedValue, const LetterFolds& folds,
                         bool ignoreCase) const;

    /// The distinct non-empty values of an IDE column, sorted.
    static QStringList distinctValues(const QString& column);

private:
    QSqlQuery run(const QString& where, const QStringList& values) const;

    QStringList m_columns;
};

} // namespace quorvia
