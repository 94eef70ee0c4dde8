#include "main/Startup.h"

#include "core/AppDir.h"
#include "core/Database.h"
#include "kit/DatabaseProblemText.h"
#include "kit/Dialogs.h"
#include "main/MainWindowTexts.h"
#include "main/OldInstallationMove.h"
#include "main/SingleInstance.h"
#include "main/StartupTexts.h"

#include <QDir>

namespace quorvia {

namespace {

QString failureText(const DatabaseStatus& status)
{
    switch (status.problem) {
    case DatabaseStatus::Problem::DuplicateSetting:
        return startup::SettingGivenTwice.arg(QDir::toNativeSeparators(status.file), status.details.value(0));
    case DatabaseStatus::Problem::ColumnType:
        return startup::ServerColumnType.arg(status.details.value(0), status.details.value(1),
                                             status.details.value(2));
    default:
        return DatabaseProblemText::unusable(status);
    }
}

} // namespace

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

    // Holding the lock, this copy alone may make databases: what a killed start left half-made
    // is nobody's now.
    Database::removeUnfinished();

    // An old installation's databases are moved over first, or left alone and the program ends.
    if (!OldInstallationMove::offer(parent))
        return false;

    for (;;) {
        const DatabaseStatus status = Database::openAll();
        if (status.ok)
            return true;
        if (status.problem != DatabaseStatus::Problem::InUse) {
            Dialogs::message(parent, failureText(status), mainwindow::Title, QMessageBox::Critical);
            return false;
        }
        // Another program holds the file; it may let go of it in a moment.
        if (Dialogs::message(parent, startup::DatabaseInUse.arg(QDir::toNativeSeparators(status.file)),
                             mainwindow::Title, QMessageBox::Warning,
                             QMessageBox::Retry | QMessageBox::Cancel,
                             QMessageBox::Retry) != QMessageBox::Retry)
            return false;
    }
}

} // namespace quorvia
