#pragma once

class QWidget;

namespace quorvia {

/// The about button: runs the about window modally over the main window until it closes.
void runAboutWindow(QWidget* mainWindow);

} // namespace quorvia
