#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <map>

namespace quorvia {

/// One table of a Jet file as the helper printed it: column names and rows of text values
/// (a NULL and an empty text both come back empty).
struct JetTable {
    bool present = false;
    QStringList columns;
    QList<QStringList> rows;

    /// Index of a column by exact name, or -1.
    qsizetype column(const QString& name) const { return columns.indexOf(name); }
};

/// Reads tables of a Jet 3 / Jet 4.0 (Access) file through the helper program `quorviajet`,
/// which runs as a child process with a time limit: a file that makes the reader crash or
/// loop gives a failed result here, never a crash of the caller.
class JetReader {
public:
    enum class Outcome {
        Read,        ///< every asked table was read (a missing table is `present == false`)
        NotJet,      ///< the reader does not take it for a Jet file
        Unsupported, ///< a newer Access format (2007 and later)
        Damaged,     ///< the reader failed, crashed or gave incomplete output
        TimedOut,    ///< the reader did not finish within the time limit
        NoHelper,    ///< the helper program could not be started
        Stopped,     ///< the caller asked the reading to stop; the helper was ended
    };

    struct Result {
        Outcome outcome = Outcome::NoHelper;
        bool jet3 = false;
        std::map<QString, JetTable> tables;

        bool ok() const { return outcome == Outcome::Read; }
        const JetTable& table(const QString& name) const;
    };

    /// Reads the named tables; with `rowLimit` >= 0 at most that many rows of each. Setting `*stop`
    /// (from another thread) ends the helper and the reading within a few milliseconds.
    static Result read(const QString& path, const QStringList& tables, int rowLimit = -1,
                       const std::atomic_bool* stop = nullptr);

    /// Where the helper program is looked for: beside the running executable.
    static QString helperPath();

    /// How long the helper may run (milliseconds).
    static constexpr int TimeLimit = 15000;
    /// The most output taken from the helper; more means a damaged file.
    static constexpr qint64 OutputLimit = 64ll << 20;
};

} // namespace quorvia
