#pragma once

#include <QPixmap>

namespace quorvia {

/// The pictures of the exit confirmation's two buttons, drawn here: the confirm button (a tick
/// and its word) and the cancel button (a no-entry sign and its word), each in a normal and a
/// highlighted look of the same size.
class ExitPictures {
public:
    enum class Look { Normal, Highlighted };

    /// 1440 × 525 twips.
    static QSize size();
    static QPixmap confirm(Look look);
    static QPixmap cancel(Look look);
};

} // namespace quorvia
