#pragma once

class QWidget;

namespace quorvia {

/// What the program does before its first window: make sure it is the only copy running on the
/// application directory, then open both databases (checking each file, creating a missing one).
/// Nothing is created in the directory before the copy knows it is the only one.
class Startup {
public:
    /// True when the main window may be created; otherwise the reason has been shown and the
    /// program ends.
    static bool prepare(QWidget* parent = nullptr);
};

} // namespace quorvia
