#pragma once

#include <QFont>

namespace quorvia {

/// Maps the font families the windows ask for to the ones installed here ("B Nazanin" to
/// Nazli, "Arial" to Liberation Sans, "Tahoma" and "MS Sans Serif" to DejaVu Sans …).
void installFontSubstitutions();

/// The font of buttons and captions: "B Nazanin", bold.
QFont uiFont(qreal pointSize = 12);

} // namespace quorvia
