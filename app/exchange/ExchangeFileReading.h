#pragma once

#include "exchange/ExchangeFile.h"

#include <optional>

class QWidget;

namespace quorvia {

/// Reads an exchange file on a thread of its own while the window keeps answering. A reading that
/// takes longer than a moment shows a progress window over `parent` whose Cancel stops it.
class ExchangeFileReading {
public:
    /// The file as read; nullopt when the user cancelled.
    static std::optional<ExchangeFile> read(QWidget* parent, const QString& path);

    /// How long a reading runs before the progress window shows (milliseconds).
    static constexpr int ShowAfterMs = 300;
};

} // namespace quorvia
