#pragma once

#include <QString>

namespace quorvia {

/// Where the records are kept: the two SQLite files of the application directory (no
/// configuration), or one PostgreSQL database named in the [database] section of `quorvia.ini`
/// in the application directory (section and keys in any case, each key once). The file never
/// holds a password: libpq's own password file, service file or environment supply it.
class StoreSettings {
public:
    static QString fileName();
    static QString path();

    /// The settings of the application directory as they are now.
    static StoreSettings read();
    static StoreSettings readFile(const QString& file);

    /// Why the file cannot be used.
    enum class Problem {
        None,
        Unreadable,     ///< the file cannot be read
        UnknownDriver,  ///< problemValue(): the driver as written (in lower case)
        PasswordInFile, ///< the file holds a password
        BadPort,        ///< problemValue(): the port as written
        UnknownSslMode, ///< problemValue(): the sslmode as written (in lower case)
    };

    bool isServer() const { return m_server; }
    /// False when the file names a store the program cannot use; problem() says why, or
    /// repeatedKey() names a key the [database] section gives twice (in any case).
    bool isValid() const { return m_problem == Problem::None && m_repeatedKey.isEmpty(); }
    Problem problem() const { return m_problem; }
    QString problemValue() const { return m_problemValue; }
    QString repeatedKey() const { return m_repeatedKey; }

    QString host() const { return m_host; }
    int port() const { return m_port; }
    QString name() const { return m_name; }
    QString user() const { return m_user; }
    /// The sslmode asked for, or the default: prefer on a local socket, require over the network.
    QString sslMode() const;
    bool isLocalSocket() const;

    /// The server as the user knows it, for messages: database, host and port.
    QString serverName() const;
    /// The libpq options beyond host, port, database and user.
    QString connectOptions() const;

private:
    bool m_server = false;
    Problem m_problem = Problem::None;
    QString m_problemValue;
    QString m_repeatedKey;
    QString m_host;
    int m_port = 5432;
    QString m_name;
    QString m_user;
    QString m_sslMode;
};

} // namespace quorvia
