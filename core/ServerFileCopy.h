#pragma once

#include "core/SchemaProblem.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

namespace quorvia {

/// What a copy between a database file and the server did, or why it did nothing.
struct CopyReport {
    bool ok = false;
    bool stopped = false;   ///< stopped on request; nothing was changed
    QString error;          ///< why nothing was copied
    SchemaProblem schema;   ///< a file whose tables are not this program's (`error` names the file)
    QStringList conflicts;  ///< codes of the file the server holds already (an import)
    QStringList duplicates; ///< codes the source holds more than once in one table
    qint64 subjects = 0;    ///< `IDE` rows copied
    qint64 answers = 0;     ///< `Answer` rows copied
    qint64 questions = 0;   ///< `QUS` rows copied
    bool settings = false;  ///< the settings row was copied
};

/// Copies the records between this program's SQLite database files (`quorvia.adz`, and
/// optionally `quorvia2.adz`) and a server database made by ServerSchema, in either direction.
/// Each copy is all or nothing: on the server one transaction, on disk a new file that replaces
/// the destination only once it is complete. The audit trail goes along: a file gets the
/// server's; the server, never losing a row of its own, adds the file's rows it does not hold.
class ServerFileCopy {
public:
    enum class Mode {
        /// The file's subjects join those on the server; a code the server has already
        /// (however it was typed) refuses the whole copy. Question texts and settings are
        /// replaced by the file's.
        Add,
        /// The server's subjects, answers and question texts are replaced by the file's, with
        /// their IDs (a restore). The settings stay.
        Replace,
    };

    /// Called between blocks of rows; returning false stops the copy (nothing is changed).
    using BetweenBlocks = std::function<bool()>;

    /// Rows per statement and per call of BetweenBlocks.
    static constexpr int BlockRows = 200;

    /// The longest cell a file may bring to the server, in characters (bytes for binary ones):
    /// far beyond any name, address or question text, and a bound on what a copy holds in memory.
    static constexpr int MaxCellLength = 64 * 1024;

    /// Copies a main database file (and, when `settingsFile` is not empty, its settings file)
    /// into the server. A file with a cell longer than MaxCellLength is refused whole. An import
    /// (Mode::Add) stores each code in the one form registration gives it (normalizeSubjectCode).
    static CopyReport toServer(QSqlDatabase& server, const QString& mainFile, const QString& settingsFile,
                               Mode mode, const BetweenBlocks& betweenBlocks = {});

    /// Writes the server's subjects, answers and question texts as a new main database file at
    /// `mainFile` (and its settings as a settings file, when `settingsFile` is not empty), from
    /// one consistent view of the server. A file in the destination's place is replaced.
    static CopyReport toFile(QSqlDatabase& server, const QString& mainFile, const QString& settingsFile = {},
                             const BetweenBlocks& betweenBlocks = {});
};

} // namespace quorvia
