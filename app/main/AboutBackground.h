#pragma once

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QSize>

namespace quorvia {

/// The about window's background: a deep blue gradient with a heading band carrying the product
/// name, drawn at the size it is shown. `headingHeight` is the band's height in pixels.
QPixmap aboutBackground(const QSize& size, int headingHeight);

/// The darkest and lightest tones of that background where the credits scroll.
QList<QColor> aboutBackgroundTones();

} // namespace quorvia
