#pragma once

#include <QString>

namespace quorvia {

/// Number of skins shipped in the `skin` folder (1.skn … 48.skn).
inline constexpr int SkinCount = 48;

/// Path of the skin selection file, `<appDir>/skin/skin.txt`.
QString skinSelectionPath();

/// Path of the skin file of skin number `number`, `<appDir>/skin/<number>.skn`.
QString skinFilePath(int number);

/// The skin name stored in the skin selection file: the first field of its first line (up to
/// the first comma or the end of the line), without surrounding blanks and enclosing double
/// quotes. Empty when the file is missing or unreadable.
QString readSkinName();

/// Replaces the whole skin selection file with `name` and CR LF, atomically; creates the `skin`
/// folder when it is missing. Returns false when the file could not be written.
bool writeSkinName(const QString& name);

/// The skin number a name stands for, 1 … SkinCount, or 0 when the name is not such a number.
int skinNumberOf(const QString& name);

/// The current skin number 1 … SkinCount; a missing, empty or unusable selection gives skin 1.
int currentSkinNumber();

} // namespace quorvia
