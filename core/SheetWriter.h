#pragma once

#include "core/ExportCell.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace quorvia {

/// Writes one table of cells, a heading row first, into a file of one format.
class SheetWriter {
public:
    virtual ~SheetWriter() = default;

    /// Creates the file at `path` (replacing what is there) and writes the heading row.
    virtual bool begin(const QString& path, const QStringList& headings) = 0;
    /// Writes the next row.
    virtual bool addRow(const std::vector<ExportCell>& cells) = 0;
    /// Completes the file; false when it could not be written whole.
    virtual bool finish() = 0;
    /// Stops without completing the file; the caller removes what is left at the path.
    virtual void abandon() = 0;

    virtual QString errorString() const = 0;
    /// After a failure: true when the disk had no room left for the file.
    virtual bool outOfSpace() const = 0;
};

} // namespace quorvia
