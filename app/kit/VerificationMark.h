#pragma once

#include "core/SheetVerification.h"
#include "core/StoreResult.h"

#include <QString>

#include <optional>

class QLabel;

namespace quorvia::kit {

/// What the windows say of a sheet's verification: verified (by whom, when), single entry, or
/// that it could not be read.
QString verificationText(const StoreResult<std::optional<SheetVerification>>& read);

/// Reads the sheet's mark and shows it in the label; an empty code empties the label.
void showVerification(QLabel* label, const QString& storedCode);

} // namespace quorvia::kit
