#pragma once

class QLineEdit;
class QString;

namespace quorvia::kit {

/// Shows a stored value in a box. The text the box already shows, in a box nobody has edited
/// since, is left alone: setting it again would only lay the text out and repaint the box (a
/// selection refills two dozen boxes, and consecutive subjects share many values). An edited box
/// is always set, which also clears its edited mark.
void showText(QLineEdit* box, const QString& text);

} // namespace quorvia::kit
