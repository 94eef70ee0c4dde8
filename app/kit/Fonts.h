#pragma once

#include <QFont>

namespace quorvia {

/// Maps the font families the windows ask for to the ones installed here ("B Nazanin" to
/// Nazli, "Arial" to Liberation Sans, "Tahoma" and "MS Sans Serif" to DejaVu Sans …).
void installFontSubstitutions();

/// The family of buttons and captions: "B Nazanin".
QString uiFamily();

/// The font of buttons and captions: "B Nazanin", bold, named by the installed family it comes
/// out as here when that is known (FontChoice).
QFont uiFont(qreal pointSize = 12);

} // namespace quorvia
