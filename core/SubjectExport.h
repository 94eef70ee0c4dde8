#pragma once

#include "ExportColumns.h"
#include "SubjectSelection.h"

#include <QString>

#include <functional>

namespace quorvia {

/// Exports the selected subjects to a spreadsheet (.xlsx) or a comma-separated file (.csv).
/// The file is written beside its destination under a temporary name and takes the
/// destination's name only once it is complete and on disk, so a failed or cancelled export
/// leaves the destination as it was and no partial file behind.
class SubjectExport {
public:
    enum class Format { Xlsx, Csv };
    enum class Result {
        Written,   ///< the destination holds the export
        NoSubject, ///< the selection holds no subject; nothing was written
        Cancelled, ///< the progress callback asked to stop; nothing was written
        Failed,    ///< see errorString(); nothing was written
    };

    /// Called every few rows with the rows handed to the writer so far (a few hundred at most
    /// ahead of the file) and the total, then with done == total every few milliseconds while
    /// the file is completed, and once more when it is; returning false cancels the export.
    /// After a cancel it is still called until the export has stopped.
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    /// The format a destination's name asks for: .csv (any letter case) for CSV, else .xlsx.
    static Format formatOf(const QString& path);

    SubjectExport(const SubjectSelection& selection, ExportColumns columns);

    Result write(const QString& destination, const Progress& progress = {});

    QString errorString() const { return m_error; }
    qint64 rowsWritten() const { return m_rows; }

private:
    Result fail(const QString& why);

    SubjectSelection m_selection;
    ExportColumns m_columns;
    QString m_error;
    qint64 m_rows = 0;
};

} // namespace quorvia
