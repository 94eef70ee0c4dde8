#pragma once

#include <QFileDevice>

namespace quorvia {

/// The permissions a file this process creates with open() gets: 0666 less the umask. Files
/// that are made under a temporary name first (0600) are given these before they take their
/// place, so that a folder the clinic's staff share (umask 002) stays usable by all of them.
QFileDevice::Permissions newFilePermissions();

} // namespace quorvia
