/*
 * Takes the clinician from a typed subject code to the running test window. runTestWindow passes
 * three gates in order: the code must belong to an Answer row, the question texts must be complete
 * or the gaps accepted, and the subject must load. A failure at one of them ends the run before
 * the test window is shown.
 */
#include "testwindow/TestWindowLauncher.h"

#include "core/QuestionTextStore.h"
#include "core/SubjectLookup.h"
#include "kit/Dialogs.h"
#include "kit/StoreInUse.h"
#include "testwindow/FrmTest.h"
#include "testwindow/TestWindowTexts.h"

namespace quorvia {

using namespace testwindow;

std::optional<QString> askTestCode(QWidget* mainWindow)
{
    const std::optional<QString> code = Dialogs::input(mainWindow, CodePrompt, CodePromptTitle);
    // The test fills the Answer row, so that is the row that must exist.
    const SubjectLookup::Result found = StoreInUse::find(mainWindow, [&code] {
        // A cancelled prompt is looked up as an empty code, so it ends the same way as an empty
        // answer.
        return SubjectLookup::find(code.value_or(QString()), SubjectLookup::Needs::AnswerRow);
    });
    // Tested before the outcomes below, so that such a result gets neither of their messages.
    if (StoreInUse::told(found))
        return std::nullopt;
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

namespace {

// Whether the test may go on with the question texts there are now.
bool questionTextsReady(QWidget* mainWindow, const std::function<void()>& importQuestionTexts)
{
    const QList<int> missing = QuestionTextStore::itemsWithoutText();
    if (missing.isEmpty())
        return true;
    QList<std::pair<QMessageBox::StandardButton, QString>> buttons;
    if (importQuestionTexts)
        buttons.append({QMessageBox::Yes, ImportTextsCaption});
    buttons.append({QMessageBox::Ignore, StartAnywayCaption});
    buttons.append({QMessageBox::Cancel, CancelCaption});
    const auto answer =
        Dialogs::choose(mainWindow, PlaceholderTexts.arg(missing.size()), QString(), QMessageBox::Warning,
                        buttons, importQuestionTexts ? QMessageBox::Yes : QMessageBox::Cancel);
    // Importing does not lead on into the test: Yes returns false just like Cancel, and the test
    // has to be started again afterwards.
    if (answer == QMessageBox::Yes && importQuestionTexts)
        importQuestionTexts();
    return answer == QMessageBox::Ignore;
}

} // namespace

void runTestWindow(QWidget* mainWindow, const std::function<void()>& importQuestionTexts)
{
    const std::optional<QString> code = askTestCode(mainWindow);
    if (!code)
        return;
    if (!questionTextsReady(mainWindow, importQuestionTexts))
        return;
    FrmTest window(mainWindow);
    if (!window.loadSubject(*code))
        return; // the row went away between the question and now
    window.exec();
}

} // namespace quorvia
