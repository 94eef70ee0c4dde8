#pragma once

#include "core/Questionnaire.h"
#include "core/Response.h"

#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <optional>

namespace quorvia {

/// The 75 responses of an exchange file: the first row of its `Answer` table, checked before
/// anything uses them. The file is recognised by its first bytes: a SQLite file is read on a
/// read-only connection of its own that writes nothing beside the file and reads the item columns
/// alone, within bounds on time and on the size of a value; a Jet 3 / Jet 4.0 (Access) file
/// through the Jet reader's helper process, which has bounds of its own.
class ExchangeFile {
public:
    using Responses = std::array<Response, ItemCount>;

    /// Reads the file. An unusable file (another kind of file, a damaged one, no `Answer` table
    /// or item column, no row, a response other than "1" … "6" or empty, no response at all)
    /// gives an invalid result with a Persian text saying what is wrong. May run on any thread;
    /// setting `*stop` from another one ends the reading soon with an invalid result.
    static ExchangeFile read(const QString& path, const std::atomic_bool* stop = nullptr);

    bool isValid() const { return m_problem.isEmpty(); }
    const QString& problem() const { return m_problem; }
    /// The responses of items 1 … 75; all unanswered when the file is invalid.
    const Responses& responses() const { return m_responses; }

private:
    static ExchangeFile readSqlite(const QString& connectionName, const QString& path,
                                   const std::atomic_bool* stop);
    static ExchangeFile readJet(const QString& path, const std::atomic_bool* stop);
    /// The checks every format shares, on the table's column names and its first row.
    static ExchangeFile fromFirstRow(const QStringList& columns, const std::optional<QStringList>& row);
    static ExchangeFile refused(const QString& problem);

    Responses m_responses;
    QString m_problem;
};

} // namespace quorvia
