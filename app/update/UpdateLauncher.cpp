#include "UpdateLauncher.h"

#include "FrmUpdate.h"

namespace quorvia {

void runUpdateWindow(QWidget* mainWindow)
{
    FrmUpdate window(mainWindow);
    if (mainWindow) // centred over the main window
        window.move(mainWindow->geometry().center() - window.rect().center());
    window.exec();
}

} // namespace quorvia
