#pragma once

#include <QString>

namespace quorvia {

/// The one form of a subject code however it was typed: Persian and Arabic-Indic digits become
/// ASCII digits, invisible characters (direction marks, zero-width characters, other format and
/// control characters) are dropped wherever they stand, and surrounding spaces are removed.
/// "۱۲", "١٢", " 12" and "12" with a hidden direction mark are all "12".
QString normalizeSubjectCode(const QString& typed);

} // namespace quorvia
