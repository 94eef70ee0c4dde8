#include "OldInstallationMove.h"

#include "Dialogs.h"
#include "OldInstallation.h"
#include "OldInstallationTexts.h"

#include <QApplication>
#include <QCursor>

namespace quorvia {

namespace {

QString text(const char16_t* s)
{
    return QString::fromUtf16(s);
}

} // namespace

bool OldInstallationMove::offer(QWidget* parent)
{
    using namespace oldinstall;
    if (!OldInstallation::present())
        return true;
    if (Dialogs::message(parent, text(Question), text(Title), QMessageBox::Question,
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) != QMessageBox::Yes)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ImportReport report = OldInstallation::move();
    QApplication::restoreOverrideCursor();
    if (!report.ok) {
        Dialogs::message(parent, text(Failed) + report.problem, text(Title), QMessageBox::Critical);
        return false;
    }
    Dialogs::message(parent, text(Done) + QStringLiteral("\n\n") + report.summary(), text(Title),
                     QMessageBox::Information);
    return true;
}

} // namespace quorvia
