#pragma once

#include "core/Database.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace quorvia {

/// Backup and restore of the main records, wherever they are kept. A backup is always a main
/// database file of this program (on a single workstation a byte copy of `quorvia.adz`; on a
/// server the same format written from the server's rows), so a backup moves between the two
/// kinds of installation. A restore puts a file's records in place: on a workstation by copying
/// it over `quorvia.adz`, on a server by replacing the rows in one transaction.
class StoreBackup {
public:
    enum class Outcome {
        Copied,
        Failed,       ///< nothing changed; `server` or `error` says why
        Stopped,      ///< stopped on request; nothing changed
        ReopenFailed, ///< copied, but the database could not be opened again; `reopened` says why
    };
    /// Why a copy from or to a server failed.
    enum class ServerFailure {
        None,           ///< not on a server: the file copy's `error` says why
        DuplicateCodes, ///< `codes`: the codes the file holds more than once
        NotWritten,     ///< the server's records could not be written to the file
        NotAccepted,    ///< the server refused the file's records and kept its own
    };
    struct Result {
        Outcome outcome = Outcome::Failed;
        QString error; ///< the file copy's own words
        ServerFailure server = ServerFailure::None;
        QStringList codes;
        DatabaseStatus reopened;
    };

    /// The byte copy of a workstation's database file (the caller's routine, which may let the
    /// user interface breathe and stop between blocks); true when the copy is complete.
    using FileCopy = std::function<bool(const QString& source, const QString& destination, QString* error)>;
    /// Asked between blocks of a copy from or to a server; false stops it.
    using BetweenBlocks = std::function<bool()>;

    /// Writes the main records to `destination`.
    static Result backUp(const QString& destination, const FileCopy& fileCopy,
                         const BetweenBlocks& betweenBlocks);
    /// Writes the main records to `destination` through `writeFile`, which turns a main database
    /// file into the backup (an encrypted one): on a workstation it reads `quorvia.adz` itself, on
    /// a server a file of the server's records written for it in the application directory and
    /// removed afterwards, so that no plain copy of the records goes where the backup goes.
    static Result backUpThrough(const QString& destination, const FileCopy& writeFile,
                                const BetweenBlocks& betweenBlocks);
    /// Replaces the main records with those of `source`, a file the restore check accepted.
    static Result restore(const QString& source, const FileCopy& fileCopy,
                          const BetweenBlocks& betweenBlocks);

private:
    static Result onServer(bool backUp, const QString& file, const BetweenBlocks& betweenBlocks);
    static Result onFile(const QString& source, const QString& destination, const FileCopy& fileCopy,
                         const BetweenBlocks& betweenBlocks);
};

} // namespace quorvia
