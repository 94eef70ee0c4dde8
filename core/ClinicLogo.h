#pragma once

#include <QString>

namespace quorvia {

/// The clinic logo file: a picture whose whole name is ".jpg" in the application directory,
/// read back by content whatever its extension says.
QString clinicLogoPath();

} // namespace quorvia
