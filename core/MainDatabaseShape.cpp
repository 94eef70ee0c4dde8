/*
 * Narrows Schema's table list and check to the main database and turns the check's result into a
 * StoreOutcome.
 */
#include "core/MainDatabaseShape.h"

#include "core/Schema.h"

namespace quorvia {

QStringList MainDatabaseShape::tableNames()
{
    QStringList names;
    for (const TableDef* table : Schema::tables(DatabaseKind::Main))
        names << table->name;
    return names;
}

StoreOutcome MainDatabaseShape::check(QSqlDatabase& db, SchemaProblem* problem)
{
    SchemaProblem found;
    if (Schema::check(db, DatabaseKind::Main, &found))
        return Done{};
    // A local SchemaProblem is used because the outcome below names its table even when the caller
    // passed no problem.
    if (problem)
        *problem = found;
    return {FailureKind::Invalid, found.table};
}

} // namespace quorvia
