#pragma once

#include <functional>

namespace quorvia {

/// Shows the exit confirmation, not modally, at left 5000 and top 1500 twips; it deletes itself
/// when it closes. The main window calls this from its exit button and its close handling,
/// handing the way to bring a main window back when the user stays.
void openExitWindow(std::function<void()> reopenMainWindow);

} // namespace quorvia
