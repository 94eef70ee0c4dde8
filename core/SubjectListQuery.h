#pragma once

#include "core/StoreResult.h"
#include "core/SubjectField.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace quorvia {

/// One subject of the directory: its row's key (the stored order) and the fields asked for.
struct SubjectListRow {
    qint64 id = 0;
    QVariantList values;
};

/// The reads behind the subject directory: its list of subjects (a few IDE columns in stored
/// order) and the names of its drop-down boxes, on whichever store the program runs. The list
/// is read a page at a time, each page after the last row of the one before (on the row key's
/// index), so that opening it costs the same for a hundred subjects as for a hundred thousand,
/// on a file as on a server, and no read stays open between pages.
class SubjectListQuery {
public:
    using LetterFolds = QList<QPair<QChar, QChar>>;

    /// Which subjects a list holds; made by the functions below.
    class Selection {
    public:
        Selection() = default;

    private:
        friend class SubjectListQuery;
        QString m_where;
        QStringList m_values;
    };

    explicit SubjectListQuery(const QList<SubjectField>& fields);

    /// Every subject.
    static Selection all();
    /// The subjects whose field is empty (an empty text is stored as null).
    static Selection withEmpty(SubjectField field);
    /// The subjects whose field holds one of the values exactly (a lookup on the column's index).
    static Selection withAnyOf(SubjectField field, const QStringList& values);
    /// The subjects whose field, with each letter pair's first letter read as its second (and in
    /// lower case with `ignoreCase`), equals the folded value. Reads the whole table.
    static Selection withFolded(SubjectField field, const QString& foldedValue, const LetterFolds& folds,
                                bool ignoreCase);

    /// Up to `limit` subjects of the selection in stored order, after the row with key
    /// `afterId` (from the first with none). Fewer than `limit` rows means the list ends there.
    /// InUse when another program holds the database, ReadFailed when the read failed otherwise.
    StoreResult<QList<SubjectListRow>> page(const Selection& selection, std::optional<qint64> afterId,
                                            int limit) const;

    /// The distinct non-empty values of a field, sorted.
    static QStringList distinctValues(SubjectField field);

private:
    QList<SubjectField> m_fields;
};

} // namespace quorvia
