#pragma once

#include <QString>

namespace quorvia {

/// A Latin run (an address, a file path) set between left-to-right marks, so that a Persian
/// line shows it in its own order ("@quorvia", "/home/clinic/a.txt") instead of scrambling its
/// punctuation to the other end.
inline QString leftToRightRun(const QString& text)
{
    return QChar(0x200E) + text + QChar(0x200E);
}

} // namespace quorvia
