#pragma once

#include <QPixmap>
#include <QSize>

namespace quorvia {

/// The about window's background: a deep blue gradient with a heading band carrying the product
/// name, drawn at the size it is shown. `headingHeight` is the band's height in pixels.
QPixmap aboutBackground(const QSize& size, int headingHeight);

} // namespace quorvia
