#pragma once

class QWidget;

namespace quorvia {

/// The subject file button after the main window has closed its panels: runs the subject file
/// window modally over the main window until it closes.
void runSubjectFile(QWidget* mainWindow);

} // namespace quorvia
