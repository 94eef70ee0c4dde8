#include "main/AboutLauncher.h"

#include "main/About.h"

namespace quorvia {

void runAboutWindow(QWidget* mainWindow)
{
    About window(mainWindow); // places itself on the screen
    window.exec();
}

} // namespace quorvia
