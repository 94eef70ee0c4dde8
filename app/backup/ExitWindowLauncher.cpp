#include "ExitWindowLauncher.h"

#include "exitpro.h"
#include "kit/Twips.h"

namespace quorvia {

void openExitWindow()
{
    // A top-level window of its own: the main window is closing and must not own it.
    auto* window = new exitpro;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->move(pxPoint(5000, 1500));
    window->show();
}

} // namespace quorvia
