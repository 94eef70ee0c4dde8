/*
 * Compares the running version with a number fetched from the network and, when that one is
 * higher, starts the separate updater and ends the program. check() drives it all and waits for
 * the reply in a nested event loop, so the window still reacts and can be closed during the wait.
 * reject() and check() therefore share m_abandoned and m_reply: the first tells check() to stop,
 * the second lets reject() cut the wait short.
 */
#include "update/FrmUpdate.h"

#include "core/AppDir.h"
#include "kit/Dialogs.h"
#include "kit/Fonts.h"
#include "kit/WindowKit.h"
#include "update/UpdateAddresses.h"
#include "update/UpdateTexts.h"
#include "update/VersionNumber.h"

#include <QApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvia {

namespace {

// A version file is a few bytes; more than this is not one.
constexpr qint64 MaxVersionFileBytes = 64 * 1024;

// The busy pointer for as long as the check runs, however it ends.
struct BusyPointer {
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the pointer a second time and undo an override that belongs to someone
    // else.
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

constexpr ButtonStyle Buttons{.fontSize = 12, .minimumSize = {150, 36}, .autoDefault = false};

// Detached, because the updater has to outlive this program, which ends right after the start.
bool startDetached(const QString& path)
{
    return QProcess::startDetached(path, {});
}

} // namespace

FrmUpdate::FrmUpdate(QWidget* parent)
    : QDialog(parent), m_inet(new QNetworkAccessManager(this)), m_versionUrl(UpdateAddresses::versionFile()),
      m_start(startDetached), m_end([] { QCoreApplication::quit(); }),
      m_packaged(UpdateAddresses::byPackageManager())
{
    // The title follows the state (setIdleTitle); the size follows the content.
    setUpWindow(this, {.objectName = QStringLiteral("FrmUpdate"),
                       .flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                                Qt::WindowTitleHint | Qt::WindowCloseButtonHint});
    setModal(true);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    m_inet->setObjectName(QStringLiteral("Inet1"));

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("Label1"));
    m_title->setFont(uiFont(18));
    m_title->setAlignment(Qt::AlignCenter);

    auto* instruction = new QLabel(m_packaged ? update::ByPackageManager : update::Instruction, this);
    instruction->setObjectName(QStringLiteral("SkinLabel1"));
    instruction->setFont(uiFont(12));
    instruction->setWordWrap(true);
    instruction->setAlignment(Qt::AlignCenter);
    instruction->setMinimumWidth(380);

    m_check = makeButton(QStringLiteral("Command1"), update::CheckCaption, this, Buttons);
    auto* exit = makeButton(QStringLiteral("Command2"), update::ExitCaption, this, Buttons);
    m_check->setEnabled(!m_packaged);
    connect(m_check, &QPushButton::clicked, this, &FrmUpdate::check);
    connect(exit, &QPushButton::clicked, this, &FrmUpdate::reject); // Esc does the same

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_check);
    buttons->addSpacing(16);
    buttons->addWidget(exit);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 20);
    layout->setSpacing(16);
    layout->addWidget(m_title);
    layout->addWidget(instruction);
    layout->addLayout(buttons);
    // Keeps the window at the size its content asks for, so it follows a change of the title text.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setIdleTitle();
    finishWindow(this);
}

QString FrmUpdate::updaterPath()
{
    return appFile(QStringLiteral("quorviaupdate"));
}

// check() replaces the window title while it waits, so its paths that do not end the program call
// this to put the version back.
void FrmUpdate::setIdleTitle()
{
    const QString shown = shownVersion(QUORVIA_VERSION_MAJOR, QUORVIA_VERSION_MINOR);
    setWindowTitle(shown);
    m_title->setText(shown);
}

// Returns the text of the version file, or an empty string for a failed, timed out, aborted or
// oversized transfer.
QString FrmUpdate::fetchVersionText()
{
    QNetworkRequest request{QUrl(m_versionUrl)};
    // A cached copy could still name an old version and hide a new one.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(m_timeoutMs);
    QNetworkReply* reply = m_inet->get(request);
    m_reply = reply;
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Aborting makes the reply finish with an error, so 65537 received bytes end the wait and
    // leave the answer empty.
    connect(reply, &QNetworkReply::downloadProgress, &loop, [reply](qint64 received, qint64) {
        if (received > MaxVersionFileBytes)
            reply->abort();
    });
    // A reply that has already finished will not signal again, and the loop would never quit.
    if (!reply->isFinished())
        loop.exec();
    QString answer;
    // Only a real answer counts: an error page's number (404 …) must not pass for a version.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->isFinished() && reply->error() == QNetworkReply::NoError && status >= 200 && status < 300)
        answer = QString::fromUtf8(reply->read(MaxVersionFileBytes));
    // Cleared before the reply is scheduled for deletion, so that a later reject() does not abort
    // a deleted object.
    m_reply = nullptr;
    reply->abort();
    reply->deleteLater();
    return answer;
}

void FrmUpdate::reject()
{
    // Set before the abort, which ends the loop check() is waiting in; check() must find the flag
    // when it resumes.
    m_abandoned = true;
    if (m_reply)
        m_reply->abort(); // the check's wait ends at once; check() then does nothing more
    QDialog::reject();
}

void FrmUpdate::check()
{
    if (m_packaged)
        return;
    m_check->setEnabled(false);
    setWindowTitle(update::PleaseWait);
    // Forgets an earlier closing, which would otherwise make this check give up.
    m_abandoned = false;
    bool newer = false;
    bool started = false;
    {
        BusyPointer busy;
        const QString answer = fetchVersionText();
        if (m_abandoned) {
            // The user closed the window meanwhile: no message, no updater, no program end.
            setIdleTitle();
            m_check->setEnabled(true);
            return;
        }
        const double remote = leadingVersionNumber(answer);
        // Strictly greater: an equal version is not newer and gets the same message as a lower
        // one.
        newer = remote > comparedVersion(QUORVIA_VERSION_MAJOR, QUORVIA_VERSION_MINOR);
        if (newer)
            started = m_start(updaterPath());
        // Closes through accept(), not reject(), so the check is not marked as abandoned. The
        // pointer is restored at the end of this block, before the program is told to end.
        if (started)
            accept();
    }
    if (started) {
        m_end();
        return;
    }
    // The pointer is back to normal while a message waits for the user.
    if (newer)
        Dialogs::message(this, update::UpdaterMissing, QString(), QMessageBox::Critical);
    else
        Dialogs::message(this, update::LatestOrOffline, QString(), QMessageBox::Information);
    setIdleTitle();
    m_check->setEnabled(true);
}

} // namespace quorvia
