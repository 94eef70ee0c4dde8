#pragma once

class QWidget;

namespace quorvia {

/// Start-up's step for an old installation: removes what an interrupted move left behind; when
/// the application directory holds Jet databases, asks whether to bring the old records over,
/// moves them and shows what was copied.
class OldInstallationMove {
public:
    /// True when start-up may go on: there was nothing old, or it was moved. False when the user
    /// declined or the move failed (the user has been told; the old files are untouched).
    static bool offer(QWidget* parent = nullptr);
};

} // namespace quorvia
