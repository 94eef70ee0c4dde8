/*
 * Wires a new scoring window to the main window before swapping the two on screen; with a null
 * main window, the scoring window simply opens alone, with nothing to hide or show again.
 */
#include "scoring/ScoringLauncher.h"

#include "common/Twips.h"
#include "kit/ScreenPlacement.h"
#include "scoring/FrmkLID.h"

namespace quorvia {

FrmkLID* openScoringWindow(QWidget* mainWindow, const ClinicData& clinic)
{
    auto* scoring = new FrmkLID(mainWindow);
    scoring->setClinicData(clinic);
    // Report previews stay open when the scoring window closes.
    scoring->setReportOwner(mainWindow);
    placeOnScreen(scoring, pxPoint(2340, 765));
    if (mainWindow != nullptr)
        QObject::connect(scoring, &FrmkLID::closed, mainWindow, &QWidget::show);
    scoring->show();
    if (mainWindow != nullptr)
        mainWindow->hide();
    return scoring;
}

} // namespace quorvia
