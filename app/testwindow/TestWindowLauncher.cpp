#include "TestWindowLauncher.h"

#include "FrmTest.h"
#include "SubjectLookup.h"
#include "TestWindowTexts.h"
#include "kit/Dialogs.h"

namespace quorvia {

using namespace testwindow;

std::optional<QString> askTestCode(QWidget* mainWindow)
{
    const std::optional<QString> code = Dialogs::input(mainWindow, CodePrompt, CodePromptTitle);
    // The test fills the Answer row, so that is the row that must exist.
    const SubjectLookup::Result found =
        SubjectLookup::find(code.value_or(QString()), SubjectLookup::Needs::AnswerRow);
    if (found.outcome == SubjectLookup::Outcome::NoCode) {
        Dialogs::autoConfirm(mainWindow, CodeMissing);
        return std::nullopt;
    }
    if (!found.found()) {
        Dialogs::autoConfirm(mainWindow, NoSuchSubject);
        return std::nullopt;
    }
    return found.code;
}

void runTestWindow(QWidget* mainWindow)
{
    const std::optional<QString> code = askTestCode(mainWindow);
    if (!code)
        return;
    FrmTest window(mainWindow);
    if (!window.loadSubject(*code))
        return; // the row went away between the question and now
    window.exec();
}

} // namespace quorvia
