#include "backup/ExitWindowLauncher.h"

#include "backup/exitpro.h"
#include "common/Twips.h"
#include "kit/ScreenPlacement.h"

#include <utility>

namespace quorvia {

void openExitWindow(std::function<void()> reopenMainWindow)
{
    // A top-level window of its own: the main window is closing and must not own it.
    auto* window = new exitpro(std::move(reopenMainWindow));
    window->setAttribute(Qt::WA_DeleteOnClose);
    placeOnScreen(window, pxPoint(5000, 1500));
    window->show();
}

} // namespace quorvia
