#pragma once

#include <QPixmap>
#include <QSize>

namespace quorvia {

/// The main window's banner: a calm gradient with the product name and a small profile-chart
/// motif, drawn at the size it is shown.
QPixmap bannerPicture(const QSize& size);

} // namespace quorvia
