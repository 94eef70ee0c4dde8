#pragma once

#include "core/ExportCell.h"
#include "core/ExportColumns.h"
#include "core/SubjectSelection.h"

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>
#include <vector>

namespace quorvia {

/// The rows of an export, read from the main database: each selected subject's IDE row with the
/// first Answer row of its code (a subject without one has empty responses), in stored order.
/// Rows are read forward only, one at a time, so memory stays the same for any number of subjects.
class SubjectRowSource {
public:
    SubjectRowSource(const SubjectSelection& selection, ExportColumns columns);

    /// Number of rows the export will give; -1 (with lastError) when it could not be counted.
    qint64 count();

    /// The longest stored text of each identity column of IDE (in their order) among the selected
    /// subjects, in UTF-8 bytes; empty when it could not be read (lastError then says why).
    std::vector<qint64> identityTextBytes();

    /// The next row's cells, as many as exportHeadings() has; false after the last row, or on a
    /// failed read (lastError then says why).
    bool next(std::vector<ExportCell>& cells);

    QString lastError() const { return m_lastError; }

private:
    /// Runs the count (no `rows`) or the rows query, binding `rows` before the selection's values.
    bool run(QSqlQuery& query, const QString& what, std::optional<QVariantList> rows = std::nullopt);
    void fill(std::vector<ExportCell>& cells) const;
    void readResponses(const QVariant& answerRow, std::vector<ExportCell>& cells) const;

    ExportColumns m_columns;
    QString m_where;
    QVariantList m_values; // bound, never spliced into the statement
    std::optional<QSqlQuery> m_query;
    bool m_finished = false;
    QString m_lastError;
};

} // namespace quorvia
