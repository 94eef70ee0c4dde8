#pragma once

#include <QList>
#include <QString>

namespace quorvia {

/// What an import from an old (Jet) database copied, and what it could not take. The windows
/// word it (the core writes no text for the user).
struct ImportReport {
    /// Why a row was left out.
    enum class Why {
        NoCode,         ///< the subject code is empty
        SubjectTwice,   ///< the code stood for another subject before
        ScoreNotNumber, ///< `column`: the score column, `value`: what it holds
        AnswersTwice,   ///< the code had an answer row before
        BadResponse,    ///< `item`, `value`: an answer other than 1 … 6 or empty
        BadItemNumber,  ///< a question row whose number is not one of 1 … 75, or is there twice
    };
    struct Skipped {
        QString table; ///< `IDE`, `Answer` or `QUS`
        QString code;  ///< the row's subject code (or item number)
        Why why = Why::NoCode;
        QString column;
        QString value;
        int item = 0;
    };
    /// Why nothing was imported.
    enum class Problem {
        None,
        NotJet,          ///< not an Access 97 … 2003 database
        NoHelper,        ///< the Jet reading helper program is not beside the program
        Damaged,         ///< the old file could not be read
        TemporaryLeft,   ///< `detail`: the file in the way of the new one could not be removed
        TableMissing,    ///< `table` is not in the old file
        ColumnMissing,   ///< `column` is not in the old file's `table`
        EngineError,     ///< `detail`: the database engine's own words
        KeptCopyNotMade, ///< `detail`: the copy of an old file that was to be kept
        NotPlaced,       ///< `detail`: the database the new one was to replace
    };

    bool ok = false;
    Problem problem = Problem::None;
    QString detail;
    QString table;
    QString column;
    int subjects = 0;
    int answers = 0;
    int questions = 0;
    bool clinic = false;
    QList<Skipped> skipped;
    QStringList keptAs; ///< where the old files were kept (moving an installation)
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
