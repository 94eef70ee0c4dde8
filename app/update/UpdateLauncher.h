#pragma once

class QWidget;

namespace quorvia {

/// The update button: runs the update window modally over the main window until it closes.
void runUpdateWindow(QWidget* mainWindow);

} // namespace quorvia
