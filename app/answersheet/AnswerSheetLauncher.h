#pragma once

class QWidget;

namespace quorvia {

/// The answer-sheet button: runs the answer-sheet window modally over the main window until
/// it closes.
void runAnswerSheet(QWidget* mainWindow);

} // namespace quorvia
