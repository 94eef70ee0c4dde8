#include "TestWindowLauncher.h"

#include "FrmTest.h"
#include "RecordView.h"
#include "TestWindowTexts.h"
#include "main/Dialogs.h"

namespace quorvia {

using namespace testwindow;

std::optional<QString> askTestCode(QWidget* mainWindow)
{
    const std::optional<QString> code =
        Dialogs::input(mainWindow, QString::fromUtf16(CodePrompt), QString::fromUtf16(CodePromptTitle));
    if (!code || code->isEmpty()) {
        Dialogs::autoConfirm(mainWindow, QString::fromUtf16(CodeMissing));
        return std::nullopt;
    }
    // The test fills the Answer row, so that is the row that must exist.
    RecordView answers(DatabaseKind::Main, QStringLiteral("Answer"));
    if (!answers.selectBy(QStringLiteral("Code"), *code)) {
        Dialogs::autoConfirm(mainWindow, QString::fromUtf16(NoSuchSubject));
        return std::nullopt;
    }
    return code;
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
