#pragma once

#include "Questionnaire.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace quorvia {

/// The 75 responses of an exchange file: the first row of its `Answer` table, checked before
/// anything uses them. The file is recognised by its first bytes: a SQLite file is read on a
/// read-only connection of its own, a Jet 3 / Jet 4.0 (Access) file through the Jet reader's
/// helper process.
class ExchangeFile {
public:
    using Answers = std::array<QString, ItemCount>;

    /// Reads the file. An unusable file (another kind of file, a damaged one, no `Answer` table
    /// or item column, no row, a response other than "1" … "6" or empty) gives an invalid result
    /// with a Persian text saying what is wrong.
    static ExchangeFile read(const QString& path);

    bool isValid() const { return m_problem.isEmpty(); }
    const QString& problem() const { return m_problem; }
    /// Responses with surrounding spaces removed; all empty when the file is invalid.
    const Answers& answers() const { return m_answers; }

private:
    static ExchangeFile readSqlite(const QString& connectionName, const QString& path);
    static ExchangeFile readJet(const QString& path);
    /// The checks every format shares, on the table's column names and its first row.
    static ExchangeFile fromFirstRow(const QStringList& columns, const std::optional<QStringList>& row);
    static ExchangeFile refused(const QString& problem);

    Answers m_answers;
    QString m_problem;
};

} // namespace quorvia
