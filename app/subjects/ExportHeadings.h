#pragma once

#include "core/ExportColumns.h"

namespace quorvia::subjects {

/// The words an export's columns are headed with.
ExportHeadingTexts exportHeadingTexts();

} // namespace quorvia::subjects
