#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace quorvia {

/// Places a top-level window at its position, moved up and to the left only as far as needed for
/// the whole window, its frame included, to be on its screen (a 1280 x 720 laptop screen at 150 %
/// is shorter than some windows' place allows). The place is checked again when the window is
/// first shown, with the size its contents gave it.
void placeOnScreen(QWidget* window, QPoint wanted);

/// Where a window of the given frame size goes on a screen area: `wanted`, pulled back inside.
QPoint fittedPlace(QPoint wanted, QSize frameSize, const QRect& area);

} // namespace quorvia
