#pragma once

class QWidget;

namespace quorvia {

/// Start-up's step for an old installation: removes what an interrupted move left behind; when
/// the application directory holds Jet databases, asks whether to bring the old records over,
/// moves them and shows what was copied. Only where the records are kept in this folder's files:
/// never on a workstation whose quorvia.ini names a server.
class OldInstallationMove {
public:
    /// True when start-up may go on: there was nothing old, or it was moved. False when the user
    /// declined or the move failed (the user has been told; the old files are untouched).
    static bool offer(QWidget* parent = nullptr);
};

} // namespace quorvia
