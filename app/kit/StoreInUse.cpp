/*
 * Shows the two warnings that the lookup loop in find() relies on.
 */
#include "kit/StoreInUse.h"

#include "kit/Dialogs.h"
#include "kit/KitTexts.h"

namespace quorvia {

bool StoreInUse::askRetry(QWidget* parent)
{
    // Any answer other than Retry gives false, which ends the loop in find().
    return Dialogs::message(parent, kit::DatabaseInUse, kit::MessageTitle, QMessageBox::Warning,
                            QMessageBox::Retry | QMessageBox::Cancel,
                            QMessageBox::Retry) == QMessageBox::Retry;
}

void StoreInUse::tellReadFailed(QWidget* parent)
{
    Dialogs::message(parent, kit::DatabaseReadFailed, kit::MessageTitle, QMessageBox::Warning);
}

} // namespace quorvia
