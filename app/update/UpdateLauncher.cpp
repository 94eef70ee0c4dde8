/*
 * Keeps the update window on the stack and blocks in exec() until it closes; a given endProgram
 * must be installed before that.
 */
#include "update/UpdateLauncher.h"

#include "update/FrmUpdate.h"

namespace quorvia {

void runUpdateWindow(QWidget* mainWindow, std::function<void()> endProgram)
{
    FrmUpdate window(mainWindow);
    if (endProgram)
        window.setProgramEnder(std::move(endProgram));
    if (mainWindow) // centred over the main window
        window.move(mainWindow->geometry().center() - window.rect().center());
    window.exec();
}

} // namespace quorvia
