#include "Startup.h"

#include "AppDir.h"
#include "Database.h"
#include "Dialogs.h"
#include "MainWindowTexts.h"
#include "OldInstallationMove.h"
#include "SingleInstance.h"

namespace quorvia {

bool Startup::prepare(QWidget* parent)
{
    switch (SingleInstance::acquireForProcess()) {
    case SingleInstance::Outcome::Held:
        break;
    case SingleInstance::Outcome::Running:
        Dialogs::message(parent, mainwindow::AlreadyRunning, mainwindow::AlreadyRunningTitle,
                         QMessageBox::Information, QMessageBox::Ok);
        return false;
    case SingleInstance::Outcome::NotWritable:
        Dialogs::message(parent, SingleInstance::notWritableMessage(), mainwindow::Title,
                         QMessageBox::Critical);
        return false;
    case SingleInstance::Outcome::NotALock:
        Dialogs::message(parent, SingleInstance::notALockMessage(), mainwindow::Title, QMessageBox::Critical);
        return false;
    }

    // An old installation's databases are moved over first, or left alone and the program ends.
    if (!OldInstallationMove::offer(parent))
        return false;

    const DatabaseStatus status = Database::openAll();
    if (!status.ok) {
        Dialogs::message(parent, status.message, mainwindow::Title, QMessageBox::Critical);
        return false;
    }
    return true;
}

} // namespace quorvia
