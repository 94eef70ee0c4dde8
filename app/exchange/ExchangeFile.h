#pragma once

#include "Questionnaire.h"

#include <QString>

#include <array>

namespace quorvia {

/// The 75 responses of an exchange file: the first row of its `Answer` table, read on a
/// read-only connection of its own and checked before anything uses them.
class ExchangeFile {
public:
    using Answers = std::array<QString, ItemCount>;

    /// Reads the file. An unusable file (not a database, no `Answer` table or item column, no
    /// row, a response other than "1" … "6" or empty) gives an invalid result with a Persian
    /// text saying what is wrong.
    static ExchangeFile read(const QString& path);

    bool isValid() const { return m_problem.isEmpty(); }
    const QString& problem() const { return m_problem; }
    /// Responses with surrounding spaces removed; all empty when the file is invalid.
    const Answers& answers() const { return m_answers; }

private:
    static ExchangeFile readOn(const QString& connectionName, const QString& path);
    static ExchangeFile refused(const QString& problem);

    Answers m_answers;
    QString m_problem;
};

} // namespace quorvia
