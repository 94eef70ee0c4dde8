#pragma once

#include <QSqlDatabase>
#include <QString>

namespace quorvia {

/// The two database files of the application directory.
enum class DatabaseKind { Main, Settings };

/// Outcome of opening the databases at start-up.
struct DatabaseStatus {
    bool ok = true;
    QString file;    // the file that is wrong
    QString message; // Persian text for the user, naming the file
};

class StoreSettings;

/// Connections to the main database (`quorvia.adz`) and the settings database (`quorvia2.adz`)
/// in the application directory, or to the one server database that holds both when
/// `quorvia.ini` names a server (see StoreSettings).
class Database {
public:
    static QString fileName(DatabaseKind kind);
    static QString path(DatabaseKind kind);

    /// Creates a missing database with its tables and rows, and checks an existing one.
    /// A file that is not a database or lacks a table or column is left untouched and reported.
    /// A server is only checked: one that cannot be reached, refuses the login or lacks a table
    /// is reported by name, and nothing is written.
    static DatabaseStatus openAll();
    static DatabaseStatus open(DatabaseKind kind);

    /// The open connection of a database; opens it on first use (and again when the
    /// application directory moved).
    static QSqlDatabase connection(DatabaseKind kind);
    static QString connectionName(DatabaseKind kind);
    /// True when the records are on a server (as the open main connection says); for the few
    /// statements whose SQL differs between the stores.
    static bool isServer();

    /// Closes the connection, so that the file can be copied over or removed.
    static void close(DatabaseKind kind);
    static void closeAll();

private:
    static DatabaseStatus openServer(DatabaseKind kind, const StoreSettings& settings);
};

} // namespace quorvia
