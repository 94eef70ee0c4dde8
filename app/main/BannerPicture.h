#pragma once

#include <QPixmap>
#include <QSize>

namespace quorvia {

/// The main window's banner: a calm gradient with the product name and a small profile-chart
/// motif, drawn at the size it is shown.
QPixmap bannerPicture(const QSize& size);

/// The pixel size of the banner's Persian line at `size`: the largest at which it fits with a
/// margin on either side, at least 11.
int bannerSubtitlePixels(const QSize& size);

} // namespace quorvia
