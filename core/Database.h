#pragma once

#include "core/SchemaProblem.h"
#include "core/StoreSettings.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class QSqlError;

namespace quorvia {

/// The two database files of the application directory.
enum class DatabaseKind { Main, Settings };

/// Outcome of opening the databases at start-up. The window that shows a problem words it from
/// the fields below; the core writes no text for the user.
struct DatabaseStatus {
    /// What is wrong.
    enum class Problem {
        None,
        Unusable,         ///< `cause` says why
        InUse,            ///< another program holds the file; it may be free in a moment
        DuplicateSetting, ///< details: the key given twice in the [database] section of `file`
        ColumnType,       ///< details: the server, the table, the column of another type
    };
    /// Why a database (`file`, or the server named `server`) or quorvia.ini cannot be used.
    enum class Cause {
        None,
        EngineError,    ///< the database engine refused it; `detail`: its own words
        NotAFile,       ///< something other than a file has the database's name
        ReadOnly,       ///< the file cannot be written
        NotPlaced,      ///< a new file was made but could not be moved into its place
        Schema,         ///< the tables are not this program's: `schema` says how
        NoServerDriver, ///< Qt's PostgreSQL driver is not installed
        NoConnection,   ///< the server was not reached or refused the login; `detail`: libpq's words
        Settings,       ///< quorvia.ini (`file`) cannot be used: `settingsProblem`, `detail` its value
    };
    bool ok = true;
    Problem problem = Problem::None;
    Cause cause = Cause::None;
    QString file;   // the file that is wrong (quorvia.ini for a server)
    QString server; // Unusable on a server: the server as the user knows it
    QString detail;
    SchemaProblem schema;
    StoreSettings::Problem settingsProblem = StoreSettings::Problem::None;
    QStringList details;
};

/// Connections to the main database (`quorvia.adz`) and the settings database (`quorvia2.adz`)
/// in the application directory, or to the one server database that holds both when
/// `quorvia.ini` names a server (see StoreSettings).
class Database {
public:
    static QString fileName(DatabaseKind kind);
    static QString path(DatabaseKind kind);

    /// Creates a missing database with its tables and rows, and checks an existing one.
    /// A file that is not a database or lacks a table or column is left untouched and reported.
    /// A server is checked: one that cannot be reached, refuses the login or lacks a table is
    /// reported by name, and nothing is written. Both then get the tables of our own they lack
    /// (OwnTables).
    static DatabaseStatus openAll();
    static DatabaseStatus open(DatabaseKind kind);

    /// The open connection of a database; opens it on first use (and again when the
    /// application directory moved).
    static QSqlDatabase connection(DatabaseKind kind);
    static QString connectionName(DatabaseKind kind);
    /// True when the records are on a server (as the open main connection says); for the few
    /// statements whose SQL differs between the stores.
    static bool isServer();
    /// True when a statement on the connection failed because another program holds the
    /// database (SQLite's busy or locked, a server's lock not available) once the wait for it
    /// has run out.
    static bool isBusy(const QSqlDatabase& db, const QSqlError& error);

    /// Removes what a start killed while it made a database left beside the files: the new file
    /// under its temporary name (`quorvia.adz.new-XXXXXX`, formerly `quorvia.adz.XXXXXX`) and its
    /// journal. Only for the copy of the program that holds the application directory's lock (no
    /// other can be making one then).
    static void removeUnfinished();

    /// Closes the connection, so that the file can be copied over or removed.
    static void close(DatabaseKind kind);
    static void closeAll();

private:
    static DatabaseStatus openServer(DatabaseKind kind, const StoreSettings& settings);
};

} // namespace quorvia
