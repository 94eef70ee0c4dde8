#include "main/OldInstallationMove.h"

#include "core/OldInstallation.h"
#include "core/StoreSettings.h"
#include "kit/Dialogs.h"
#include "kit/ImportReportText.h"
#include "main/OldInstallationTexts.h"

#include <QApplication>
#include <QCursor>

namespace quorvia {

bool OldInstallationMove::offer(QWidget* parent)
{
    using namespace oldinstall;
    // The move makes this folder's database files, which only a workstation keeping its records
    // in them uses: with a server named (or quorvia.ini unusable, which the opening reports),
    // an old file here is left as it is and nothing is asked.
    const StoreSettings store = StoreSettings::read();
    if (store.isServer() || !store.isValid())
        return true;
    OldInstallation::removeLeftovers();
    if (!OldInstallation::present())
        return true;
    if (Dialogs::message(parent, Question, Title, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                         QMessageBox::Yes) != QMessageBox::Yes)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ImportReport report = OldInstallation::move();
    QApplication::restoreOverrideCursor();
    if (!report.ok) {
        Dialogs::message(parent, Failed + ImportReportText::problem(report), Title, QMessageBox::Critical);
        return false;
    }
    Dialogs::message(parent, Done + QStringLiteral("\n\n") + ImportReportText::summary(report), Title,
                     QMessageBox::Information);
    return true;
}

} // namespace quorvia
