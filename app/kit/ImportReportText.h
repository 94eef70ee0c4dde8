#pragma once

#include "core/JetImport.h"

#include <QString>

namespace quorvia {

/// Words what an import from an old installation's databases did or why it did nothing.
class ImportReportText {
public:
    /// Why nothing was imported (none when the import worked).
    static QString problem(const ImportReport& report);
    /// Why a row was left out.
    static QString why(const ImportReport::Skipped& skipped);
    /// The counts, then each row not taken with its code and why (the first 30 of them).
    static QString summary(const ImportReport& report);
};

} // namespace quorvia
