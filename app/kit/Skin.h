#pragma once

#include <QString>

class QWidget;

namespace quorvia {

/// The style sheet of the skin named `skinName` (a number 1 … 48), read from
/// `<appDir>/skin/<number>.skn`. Empty (the plain default look) when the name is not a skin
/// number or the file is missing or unreadable.
QString skinStyleSheet(const QString& skinName);

/// Gives `window` and all its controls the look of the skin named `skinName` at once.
void applySkin(QWidget* window, const QString& skinName);

/// For controls added to a window after it took its skin (a panel built when it is first
/// opened): what applySkin() does for every control of the window besides the style sheet, which
/// they take from the window by themselves.
void applySkinToAddedPart(QWidget* part);

/// Applies the skin named in the skin selection file to `window`, as every window does when it
/// is created. Returns the name of the skin applied ("1" when the selection is missing or unusable).
QString applyCurrentSkin(QWidget* window);

} // namespace quorvia
