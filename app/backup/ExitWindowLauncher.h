#pragma once

namespace quorvia {

/// Shows the exit confirmation, not modally, at left 5000 and top 1500 twips; it deletes itself
/// when it closes. The main window calls this from its exit button and its close handling.
void openExitWindow();

} // namespace quorvia
