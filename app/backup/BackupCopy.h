#pragma once

#include <QString>

#include <functional>

namespace quorvia {

/// The backup copy routine: copies a file byte for byte in large blocks, letting the user
/// interface process its events between blocks and syncing the copy to the disk once, at the end. The
/// destination is written beside itself and replaces the old file only once the whole copy is on disk, so a
/// copy that fails or stops part-way leaves the destination exactly as it was.
class BackupCopy {
public:
    // Large enough for the copy to run at the disk's pace, small enough for a block to take a few
    // milliseconds, so that the window stays responsive.
    static constexpr qint64 BlockSize = 1024 * 1024;

    /// Called after each block once events were processed; returning false stops the copy.
    using BetweenBlocks = std::function<bool()>;

    /// True when `destination` now holds exactly the bytes of `source`. On failure `error`
    /// (when given) describes why and the destination is untouched.
    static bool copy(const QString& source, const QString& destination, QString* error = nullptr,
                     const BetweenBlocks& betweenBlocks = {});
};

} // namespace quorvia
