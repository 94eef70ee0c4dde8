/*
 * Opens the program's databases for tests and words their status as one line for failure messages.
 * Enum values appear as plain numbers.
 */
#include "TestDatabases.h"

namespace quorvia::test {

DatabaseStatus openDatabases()
{
    return Database::openAll();
}

QString describe(const SchemaProblem& problem)
{
    return QStringLiteral("schema problem %1 (table %2, column %3)")
        .arg(int(problem.kind))
        .arg(problem.table, problem.column);
}

QString describe(const DatabaseStatus& status)
{
    if (status.ok)
        return QStringLiteral("ok");
    // The four strings fill %3 to %6 in one pass, which leaves %7 and %8 for the last two calls.
    return QStringLiteral("problem %1, cause %2, file %3, server %4: %5; %6; settings %7; %8")
        .arg(int(status.problem))
        .arg(int(status.cause))
        .arg(status.file, status.server, status.detail, describe(status.schema))
        .arg(int(status.settingsProblem))
        .arg(status.details.join(u','));
}

} // namespace quorvia::test
