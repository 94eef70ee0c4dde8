#pragma once

class QWidget;

namespace quorvia {

/// The show-subject-code button after the main window has checked that a subject is registered
/// and closed its panels: runs the subject directory modally over the main window until it closes.
void runSubjectList(QWidget* mainWindow);

} // namespace quorvia
