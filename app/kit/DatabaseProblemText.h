#pragma once

#include "core/Database.h"
#include "core/SchemaProblem.h"
#include "core/StoreSettings.h"

#include <QString>

namespace quorvia {

/// Words what the core found wrong with a database or with quorvia.ini.
class DatabaseProblemText {
public:
    /// What the check of a database's tables found (none for SchemaProblem::Kind::None).
    static QString schema(const SchemaProblem& problem);
    /// What is wrong with quorvia.ini (none when nothing is).
    static QString settings(StoreSettings::Problem problem, const QString& value);
    /// The message for a database that cannot be used, naming it and why; none for a status
    /// that is not DatabaseStatus::Problem::Unusable.
    static QString unusable(const DatabaseStatus& status);
    /// The message for a server that was not reached: what to do, naming the server, and the
    /// server's own words each on a left-to-right line of its own.
    static QString unreachable(const DatabaseStatus& status);
};

} // namespace quorvia
