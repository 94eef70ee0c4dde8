#pragma once

#include "kit/ClinicData.h"

class QWidget;

namespace quorvia {

class FrmkLID;

/// Opens the scoring window over the main window without waiting for it: the scoring window
/// gets the clinic data, the main window hides, and it shows again however the scoring window
/// closes. The scoring window belongs to the main window and deletes itself when closed; the
/// report previews opened from it and from its chart belong to the main window as well.
FrmkLID* openScoringWindow(QWidget* mainWindow, const ClinicData& clinic);

} // namespace quorvia
