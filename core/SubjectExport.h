#pragma once

#include "core/ExportColumns.h"
#include "core/StatisticsTexts.h"
#include "core/SubjectSelection.h"

#include <QString>

#include <functional>
#include <memory>

namespace quorvia {

class SheetWriter;
class SubjectRowSource;

/// Exports the selected subjects to a spreadsheet (.xlsx), a comma-separated file (.csv), or an
/// SPSS (.sav) or Stata (.dta) data file with variable and value labels.
/// The file is written beside its destination under a temporary name and takes the
/// destination's name only once it is complete and on disk, so a failed or cancelled export
/// leaves the destination as it was and no partial file behind. A destination that is a link is
/// written through: the file it leads to is replaced, the link stays. The new file gets the
/// permissions any new file of the user gets.
class SubjectExport {
public:
    enum class Format { Xlsx, Csv, Sav, Dta };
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

    /// What made a failed export fail, beside errorString()'s details.
    enum class Problem {
        None,
        NotAFile, ///< the destination is a folder, a device, a pipe or a link to none of a file
        DiskFull, ///< the disk the file goes to has no room left
        Other,
    };

    /// The format a destination's name asks for: .csv, .sav or .dta (any letter case) for that
    /// format, else .xlsx.
    static Format formatOf(const QString& path);

    /// `headings`: the words the columns are headed with (and SPSS and Stata variables labelled).
    SubjectExport(const SubjectSelection& selection, ExportColumns columns,
                  const ExportHeadingTexts& headings);

    /// The labels of the coded identity values in an SPSS or Stata file; without them those
    /// values are written as missing.
    void setStatisticsTexts(const StatisticsTexts& texts) { m_statisticsTexts = texts; }

    Result write(const QString& destination, const Progress& progress = {});

    QString errorString() const { return m_error; }
    Problem problem() const { return m_problem; }
    /// After an .xlsx export: the codes of the subjects one of whose texts was longer than a cell
    /// holds and was cut (ending with XlsxSheetWriter::CutMark).
    QStringList cutCodes() const { return m_cutCodes; }
    qint64 rowsWritten() const { return m_rows; }

private:
    Result fail(const QString& why, Problem problem);
    /// The SPSS or Stata writer of this export; null when the texts could not be measured.
    std::unique_ptr<SheetWriter> statisticsWriter(Format format, SubjectRowSource& source, qint64 rows);

    SubjectSelection m_selection;
    ExportColumns m_columns;
    ExportHeadingTexts m_headings;
    StatisticsTexts m_statisticsTexts;
    QString m_error;
    Problem m_problem = Problem::None;
    QStringList m_cutCodes;
    qint64 m_rows = 0;
};

} // namespace quorvia
