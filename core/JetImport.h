#pragma once

#include <QList>
#include <QString>

namespace quorvia {

/// What an import from an old (Jet) database copied, and what it could not take.
struct ImportReport {
    struct Skipped {
        QString table; ///< `IDE`, `Answer` or `QUS`
        QString code;  ///< the row's subject code (or item number)
        QString why;   ///< Persian reason
    };

    bool ok = false;
    QString problem; ///< Persian reason when nothing was imported
    int subjects = 0;
    int answers = 0;
    int questions = 0;
    bool clinic = false;
    QList<Skipped> skipped;
    QStringList keptAs; ///< where the old files were kept (moving an installation)

    /// A Persian summary for the user: the counts, then each row not taken with its code and why.
    QString summary() const;
};

/// Builds this program's SQLite databases from an old installation's Jet databases. The target
/// file is created new and filled completely (tables, then every row in one transaction) or
/// removed again; the Jet file is only read.
class JetImport {
public:
    /// Main database: every subject (identity and scores), every answer row, the question texts.
    /// Rows the new database cannot hold (no code, a code taken already, an answer other than
    /// 1 … 6, a score that is not a number) are left out and listed in the report.
    static ImportReport buildMain(const QString& jetPath, const QString& target);
    /// Settings database: the clinic settings row.
    static ImportReport buildSettings(const QString& jetPath, const QString& target);
};

} // namespace quorvia
