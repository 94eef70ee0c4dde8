#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace quorvia {

/// Asks for a subject code and checks that an Answer row has it. Shows why and returns nullopt
/// when the answer is empty, the prompt is cancelled or no Answer row has the code.
std::optional<QString> askTestCode(QWidget* mainWindow);

/// The run-test button after the main window has closed its panels: asks for the code and
/// runs the test window for it, modally, until it closes. While question texts were never
/// entered, the clinician is told first and may import them (`importQuestionTexts`), start
/// anyway or cancel.
void runTestWindow(QWidget* mainWindow, const std::function<void()>& importQuestionTexts = {});

} // namespace quorvia
