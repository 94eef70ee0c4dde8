#pragma once

#include <QCommandLineParser>
#include <QDateTime>
#include <QSqlDatabase>
#include <QTextStream>

#include <optional>

namespace quorvia {

/// The commands of quorviadb: what each prints and its exit status.
class AdminTool {
public:
    enum Exit {
        Done = 0,     ///< done; for check: nothing wrong
        Refused = 1,  ///< refused with nothing changed, or check found problems
        Usage = 2,    ///< wrong command line
        Unusable = 3, ///< the server, the database or a file could not be used
    };

    AdminTool(QTextStream& out, QTextStream& err);
    ~AdminTool();
    AdminTool(const AdminTool&) = delete;
    AdminTool& operator=(const AdminTool&) = delete;

    int run(const QStringList& arguments);

private:
    int connectToServer();
    int needTables();
    int init();
    int importFile(const QString& file);
    int exportFile(const QString& file);
    int check();
    int printAudit();
    /// The time --since names, in UTC; invalid when it names none.
    QDateTime since() const;
    /// The descriptor --passphrase-fd names, or -1.
    int passphraseFd() const;
    /// A backup's passphrase from --passphrase-fd or the terminal; nullopt once told why not.
    std::optional<QString> askPassphrase(const QString& file, bool confirm);
    int fail(int exit, const QString& message);
    QString database() const;
    QString passwordFileHint() const;

    QTextStream& m_out;
    QTextStream& m_err;
    QCommandLineParser m_parser;
    QSqlDatabase m_db;
};

} // namespace quorvia
