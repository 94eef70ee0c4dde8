#pragma once

#include <QString>

namespace quorvia {

/// ASCII value of a decimal digit in any of the three sets a keyboard may type (ASCII,
/// Persian U+06F0…U+06F9, Arabic-Indic U+0660…U+0669); -1 for anything else.
int digitOf(QChar c);

/// The text with every such digit replaced by its ASCII digit; other characters unchanged.
QString toAsciiDigits(const QString& text);

} // namespace quorvia
