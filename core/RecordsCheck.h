#pragma once

#include <QSqlDatabase>
#include <QStringList>

namespace quorvia {

/// What RecordsCheck found: the row counts and every broken invariant, one line each.
struct RecordsReport {
    bool readable = false; ///< false: the tables could not be read (error says why)
    QString error;
    qint64 subjects = 0;  ///< `IDE` rows
    qint64 answers = 0;   ///< `Answer` rows
    qint64 questions = 0; ///< `QUS` rows
    qint64 settings = 0;  ///< `Theme` rows
    QStringList problems;
};

/// Reads the records of a database (a file's or the server's: the same statements on both) and
/// reports what the program relies on but the tables do not enforce: every subject has its
/// answer row and a code of its own, every question item is there once, the settings row exists,
/// every stored response is 1 to 6.
class RecordsCheck {
public:
    static RecordsReport run(QSqlDatabase& db);
};

} // namespace quorvia
