#pragma once

#include <functional>

class QWidget;

namespace quorvia {

/// The update button: runs the update window modally over the main window until it closes.
/// `endProgram`, when given, is how the window ends the program after starting the updater
/// (the main window uses it to close without asking through the exit window).
void runUpdateWindow(QWidget* mainWindow, std::function<void()> endProgram = {});

} // namespace quorvia
