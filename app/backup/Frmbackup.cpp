/*
 * Runs the backup window: it takes a path for a backup or a restore, checks it, has the store
 * copied and reports the result. Backup, restore and the import of an old database meet in
 * copyThroughStore, whose outcome decides whether the window stays open or closes. Events are
 * processed during the work, so the busy flag and the close request are shared between the running
 * copy and the close event. Closing this window ends the program, also after a successful backup
 * or restore.
 */
#include "backup/Frmbackup.h"

#include "backup/BackupCopy.h"
#include "backup/BackupDestination.h"
#include "backup/BackupTexts.h"
#include "backup/EncryptedCopy.h"
#include "backup/EncryptionBox.h"
#include "backup/MainDatabaseFile.h"
#include "core/AppDir.h"
#include "core/Database.h"
#include "core/EncryptedBackup.h"
#include "core/FileKind.h"
#include "core/JetImport.h"
#include "core/OldInstallation.h"
#include "core/PersianCalendar.h"
#include "core/StoreBackup.h"
#include "kit/DatabaseProblemText.h"
#include "kit/Dialogs.h"
#include "kit/Fonts.h"
#include "kit/ImportReportText.h"
#include "kit/WindowKit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTemporaryFile>
#include <QTextEdit>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

namespace quorvia {

namespace {

using namespace backup;

constexpr int WindowWidth = 500;
constexpr int WindowHeight = 360;
const QString LineBreak = QStringLiteral("\r\n");

constexpr ButtonStyle Buttons{.fontSize = 12, .pointingHand = true};

// The done messages and the restore heading are inserted from the texts the window uses, so the
// help quotes them word for word.
QString helpText()
{
    return HelpBackupBefore + BackupDone + HelpBackupAfter + QStringLiteral("\n\n") + RestoreHeading +
           QLatin1Char('\n') + HelpRestoreBefore + RestoreDone + HelpRestoreAfter + QStringLiteral("\n\n") +
           Farewell;
}

// Why a copy through the store failed, beneath the copy or restore failure text.
QString copyFailure(const StoreBackup::Result& result)
{
    switch (result.server) {
    case StoreBackup::ServerFailure::None:
        break;
    case StoreBackup::ServerFailure::DuplicateCodes:
        return DuplicateCodesOnServer.arg(result.codes.join(CodeSeparator));
    case StoreBackup::ServerFailure::NotWritten:
        return ServerNotWritten;
    case StoreBackup::ServerFailure::NotAccepted:
        return ServerNotAccepted;
    }
    return result.error;
}

} // namespace

// The widgets must be built before the clock and date are filled in, since both write to labels
// made in buildUi.
Frmbackup::Frmbackup(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setUpWindow(this, {.objectName = QStringLiteral("Frmbackup"),
                       .title = WindowCaption,
                       .fontSize = 11,
                       .flags = MinimizableWindowFlags,
                       .fixedSize = {WindowWidth, WindowHeight}});
    buildUi();
    buildHelpPanel();
    finishWindow(this);

    // Filled once here, as the timer first fires after a second and the default backup name reads
    // this label.
    refreshClock();
    m_date->setText(FormatPersianDate(QDate::currentDate(), 4));
    m_nameDate->setText(m_date->text());

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &Frmbackup::refreshClock);
    m_timer->start();
}

// The hour has no leading zero and runs to 23: five past nine gives 9.05, half past two in the
// afternoon 14.30. A dot stands between the parts because Windows does not allow a colon in a file
// name, and this text goes into the default one.
QString Frmbackup::clockText(const QTime& time)
{
    return time.toString(QStringLiteral("h.mm"));
}

// Joins the product name, the date and the clock text, with the clock in brackets, and ends with
// the backup extension. Both texts are used as given, so they must hold only characters that a
// file name may have.
QString Frmbackup::defaultBackupName(const QString& dateText, const QString& clockText)
{
    return ProductName + NameDatePiece + dateText + NameTimePiece + clockText + NameClosePiece +
           BackupExtension;
}

QString Frmbackup::backupFolder()
{
    return dataFile(BackupFolder);
}

void Frmbackup::buildUi()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 12, 16, 12);
    outer->setSpacing(10);

    // Today's date and the running clock across the top.
    auto* header = new QHBoxLayout;
    m_date = new QLabel(this);
    m_date->setObjectName(QStringLiteral("Label1"));
    m_clock = new QLabel(this);
    m_clock->setObjectName(QStringLiteral("Label2"));
    for (QLabel* l : {m_date, m_clock}) {
        l->setFont(uiFont(12));
        l->setLayoutDirection(Qt::LeftToRight);
    }
    // Holds the date the default backup name is made from; not shown.
    m_nameDate = new QLabel(this);
    m_nameDate->setObjectName(QStringLiteral("Label3"));
    m_nameDate->hide();
    header->addWidget(m_date);
    header->addStretch();
    header->addWidget(m_clock);
    outer->addLayout(header);

    auto* rows = new QGridLayout;
    rows->setHorizontalSpacing(8);
    rows->setVerticalSpacing(14);
    auto addRow = [&](int row, const QString& chooseName, const QString& boxName, const QString& actionName,
                      const QString& actionCaption) {
        QPushButton* choose = makeButton(chooseName, ChooseCaption, this, Buttons);
        choose->setFixedWidth(40);
        auto* box = new QLineEdit(this);
        box->setObjectName(boxName);
        box->setFont(uiFont(10));
        box->setMinimumHeight(30);
        QPushButton* action = makeButton(actionName, actionCaption, this, Buttons);
        action->setMinimumSize(110, 34);
        rows->addWidget(choose, row, 0);
        rows->addWidget(box, row, 1);
        rows->addWidget(action, row, 2);
        // Collected for setBusy, which disables them during a copy. Help and exit are left out, so
        // the user can still stop a running copy with the exit button.
        m_actions << choose << action;
        return std::pair{choose, box};
    };
    auto [b1, text1] = addRow(0, QStringLiteral("b1"), QStringLiteral("Text1"),
                              QStringLiteral("VisualButtonEx2"), BackupCaption);
    // The choice to encrypt belongs to the backup: under its row.
    m_encryption = new EncryptionBox(this);
    rows->addWidget(m_encryption, 1, 0, 1, 3);
    auto [b2, text2] = addRow(2, QStringLiteral("b2"), QStringLiteral("Text2"),
                              QStringLiteral("VisualButtonEx3"), RestoreCaption);
    m_destination = text1;
    m_source = text2;
    outer->addLayout(rows);
    outer->addStretch();

    connect(b1, &QPushButton::clicked, this, &Frmbackup::chooseDestination);
    connect(b2, &QPushButton::clicked, this, &Frmbackup::chooseSource);
    // addRow hands back only the choose button and the path box, so the action button is found by
    // its object name. The name must stay the same as the one given to addRow.
    connect(findChild<QPushButton*>(QStringLiteral("VisualButtonEx2")), &QPushButton::clicked, this,
            &Frmbackup::backUp);
    connect(findChild<QPushButton*>(QStringLiteral("VisualButtonEx3")), &QPushButton::clicked, this,
            &Frmbackup::restore);

    auto* footer = new QHBoxLayout;
    QPushButton* help = makeButton(QStringLiteral("Command3"), HelpCaption, this, Buttons);
    QPushButton* exit = makeButton(QStringLiteral("Command1"), ExitCaption, this, Buttons);
    for (QPushButton* b : {help, exit})
        b->setMinimumSize(100, 34);
    footer->addWidget(help);
    footer->addStretch();
    footer->addWidget(exit);
    outer->addLayout(footer);

    connect(help, &QPushButton::clicked, this, [this] {
        m_help->show();
        m_help->raise();
    });
    // The exit button is the window's cancel button: Esc presses it.
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Goes through the button's click, so Esc, the button and the window's own close all end in
    // closeEvent.
    connect(esc, &QShortcut::activated, exit, &QPushButton::click);
}

void Frmbackup::buildHelpPanel()
{
    m_help = new QFrame(this);
    m_help->setObjectName(QStringLiteral("Frame1"));
    m_help->setFrameShape(QFrame::StyledPanel);
    m_help->setAutoFillBackground(true);
    // Covers the whole window. It is set once, which is enough because the window has a fixed
    // size.
    m_help->setGeometry(rect());
    auto* layout = new QVBoxLayout(m_help);
    layout->setContentsMargins(10, 10, 10, 10);
    auto* helpText = new QTextEdit(m_help);
    helpText->setObjectName(QStringLiteral("Text4"));
    helpText->setReadOnly(true);
    helpText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("B Nazanin"), 12);
    font.setBold(true);
    helpText->setFont(font);
    // Qualified because the local widget of the same name hides the function.
    helpText->setPlainText(quorvia::helpText());
    // Alignment applies to the selected paragraphs, so the whole text is selected first.
    // AlignAbsolute keeps right as right in a right-to-left layout. Moving the cursor to the start
    // then drops the selection and shows the top.
    helpText->selectAll();
    helpText->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    helpText->moveCursor(QTextCursor::Start);
    layout->addWidget(helpText);
    QPushButton* close = makeButton(QStringLiteral("Command2"), ExitCaption, m_help, Buttons);
    close->setMinimumSize(100, 34);
    layout->addWidget(close, 0, Qt::AlignHCenter);
    connect(close, &QPushButton::clicked, m_help, &QWidget::hide);
    m_help->hide();
}

void Frmbackup::refreshClock()
{
    m_clock->setText(clockText(QTime::currentTime()));
}

// Only fills the path box; nothing is written until backUp. A cancelled dialog gives an empty name
// and leaves the earlier path in place.
void Frmbackup::chooseDestination()
{
    const QString proposed =
        QDir(backupFolder()).filePath(defaultBackupName(m_nameDate->text(), m_clock->text()));
    const QString name = Dialogs::saveFileName(this, SaveDialogCaption, proposed, BackupFilter);
    if (!name.isEmpty())
        m_destination->setText(QFileInfo(name).absoluteFilePath());
}

void Frmbackup::chooseSource()
{
    const QString name = Dialogs::openFileName(this, OpenDialogCaption, backupFolder(), BackupFilter);
    if (!name.isEmpty())
        m_source->setText(QFileInfo(name).absoluteFilePath());
}

// All checks come before the copy starts, so a refusal leaves the disk untouched. The path and
// passphrase are read into locals first, because the user can still type in the boxes while the
// copy processes events.
void Frmbackup::backUp()
{
    const QString destination = m_destination->text();
    if (destination.isEmpty()) {
        Dialogs::message(this, BackupPathMissing, ErrorTitle, QMessageBox::Warning);
        return;
    }
    // Never over the program's own files or over something that is not a file.
    QString refused;
    if (!BackupDestination::check(destination, &refused)) {
        Dialogs::message(this, CopyFailed + LineBreak + refused, QString(), QMessageBox::Critical);
        return;
    }
    const QString passphrase = m_encryption->isChosen() ? m_encryption->passphrase() : QString();
    if (m_encryption->isChosen()) {
        // This check also rules out an empty passphrase when encryption is chosen.
        // copyThroughStore takes an empty one to mean a plain backup, so without it a ticked box
        // could end in an unencrypted file.
        if (const QString refused = m_encryption->refusal(); !refused.isEmpty()) {
            Dialogs::message(this, refused, ErrorTitle, QMessageBox::Warning);
            return;
        }
    }
    if (QFileInfo::exists(destination) &&
        Dialogs::message(this, ReplaceQuestion, QString(), QMessageBox::NoIcon,
                         QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
        Dialogs::message(this, BackupNotMade, QString(), QMessageBox::Information);
        return;
    }
    QString why;
    switch (copyThroughStore(Direction::BackUp, destination, CopyFailed, &why, passphrase)) {
    case Outcome::Copied:
        Dialogs::message(this, BackupDone, QString());
        close();
        break;
    case Outcome::ReopenFailed:
        Dialogs::message(this, why, OtherBackupFailureTitle, QMessageBox::Critical);
        break;
    // copyThroughStore has already told the user why. The window stays open for another try.
    case Outcome::CopyFailed:
        break;
    // The user asked to close during the copy and that event was ignored, so the window is closed
    // now.
    case Outcome::Stopped:
        close();
        break;
    }
}

// The question comes first, then the source is narrowed down: decrypted if needed, imported if it
// is a Jet database, otherwise checked as a main database of this program. The current data is
// replaced only through copyThroughStore, after these steps have succeeded.
void Frmbackup::restore()
{
    QString source = m_source->text();
    if (source.isEmpty()) {
        Dialogs::message(this, RestorePathMissing, ErrorTitle, QMessageBox::Warning);
        return;
    }
    // Enter never replaces today's records: No is the default.
    if (Dialogs::message(this, RestoreQuestion + QLatin1Char('\n') + RestoreReplaces, QString(),
                         QMessageBox::NoIcon, QMessageBox::Yes | QMessageBox::No,
                         QMessageBox::No) != QMessageBox::Yes) {
        Dialogs::message(this, RestoreNotMade, QString());
        return;
    }
    // An encrypted backup is decrypted beside the databases; the plain file then goes the way of
    // any other backup, and is removed afterwards.
    QTemporaryFile plain(appFile(QStringLiteral("restore-XXXXXX.adz")));
    // The temporary file is created on disk only if decryptForRestore opens it. It must live until
    // this method returns, since source then names it and the copy or import reads from it.
    if (EncryptedBackup::isEncrypted(source)) {
        if (!decryptForRestore(source, plain))
            return;
        source = plain.fileName();
    }
    // An old installation's backup (a Jet main database) is brought over into a new database,
    // which then replaces the current one like any restored file.
    const FileKind kind = fileKindOf(source);
    if (kind == FileKind::Jet3 || kind == FileKind::Jet4) {
        restoreOldBackup(source);
        return;
    }
    // Only a main database of this program may replace the current one.
    QString problem;
    if (!MainDatabaseFile::check(source, &problem)) {
        Dialogs::message(this, NotAMainDatabase + LineBreak + problem, QString(), QMessageBox::Warning);
        return;
    }
    QString why;
    const Outcome outcome = copyThroughStore(Direction::Restore, source, RestoreFailed, &why);
    finishRestore(outcome, why, RestoreDone);
}

// The common end of both restore paths; doneText differs because an import adds its summary. The
// reason in why is filled only for ReopenFailed, and a failed copy has already been reported.
void Frmbackup::finishRestore(Outcome outcome, const QString& why, const QString& doneText)
{
    switch (outcome) {
    case Outcome::Copied:
        Dialogs::message(this, doneText, QString());
        close();
        break;
    case Outcome::ReopenFailed:
        Dialogs::message(this, why + OtherRestoreFailure, ErrorTitle, QMessageBox::Warning);
        break;
    case Outcome::CopyFailed:
        break;
    case Outcome::Stopped:
        close();
        break;
    }
}

// Builds a new database from the old one in a separate file first. If the import fails, the method
// returns before the current database is touched.
void Frmbackup::restoreOldBackup(const QString& source)
{
    const QString built = OldInstallation::buildPath(DatabaseKind::Main);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ImportReport report = JetImport::buildMain(source, built);
    QApplication::restoreOverrideCursor();
    if (!report.ok) {
        Dialogs::message(this, NotAMainDatabase + LineBreak + ImportReportText::problem(report), QString(),
                         QMessageBox::Warning);
        return;
    }
    QString why;
    const Outcome outcome = copyThroughStore(Direction::Restore, built, RestoreFailed, &why);
    // The built file was only a stepping stone, so it is removed whatever the outcome, and before
    // the message that may be followed by closing the program.
    QFile::remove(built);
    finishRestore(outcome, why, RestoreDone + LineBreak + LineBreak + ImportReportText::summary(report));
}

// Returns true only when plain holds the decrypted database and the user has not asked to close.
// Otherwise the user has been told or the window is closing, and the caller just returns.
bool Frmbackup::decryptForRestore(const QString& source, QTemporaryFile& plain)
{
    const std::optional<QString> passphrase = Dialogs::secret(this, PassphrasePrompt, PassphraseTitle);
    if (!passphrase || passphrase->isEmpty()) {
        Dialogs::message(this, RestoreNotMade, QString());
        return false;
    }
    // Stands as the reason if the temporary file cannot be opened, since decrypt is then never
    // called to give its own.
    QString why = DestinationUnwritable;
    bool decrypted = false;
    if (plain.open()) {
        plain.close(); // its name stays taken, and goes with it; the decrypted file takes its place
        setBusy(true);
        decrypted = EncryptedCopy::decrypt(source, plain.fileName(), *passphrase, &why,
                                           [this] { return !m_closeRequested; });
        setBusy(false);
    }
    // Checked before the result: a stop the user asked for is not reported as an error, and a
    // decryption that finished anyway does not lead on to a restore.
    if (m_closeRequested) {
        close();
        return false;
    }
    if (!decrypted)
        Dialogs::message(this, RestoreFailed + LineBreak + why, QString(), QMessageBox::Warning);
    return decrypted;
}

// Runs one copy in either direction and turns the store's result into an outcome for the caller. A
// failed copy is reported here, under failedText; a database that could not be reopened is left to
// the caller, with the reason in why.
Frmbackup::Outcome Frmbackup::copyThroughStore(Direction direction, const QString& file,
                                               const QString& failedText, QString* why,
                                               const QString& passphrase)
{
    setBusy(true);
    // A close request makes this return false, which asks the running copy to stop at its next
    // check. The file copies below use the same function.
    const StoreBackup::BetweenBlocks goOn = [this] { return !m_closeRequested; };
    const StoreBackup::FileCopy fileCopy = [&goOn](const QString& source, const QString& destination,
                                                   QString* error) {
        return BackupCopy::copy(source, destination, error, goOn);
    };
    const StoreBackup::FileCopy encryptingCopy = [&](const QString& source, const QString& destination,
                                                     QString* error) {
        return EncryptedCopy::encrypt(source, destination, passphrase, error, goOn, m_encryption->keyCost());
    };
    // A restore ignores the passphrase, as its file is already decrypted by then. For a backup, an
    // empty passphrase selects the plain copy and any other the encrypting one.
    const StoreBackup::Result result =
        direction == Direction::Restore ? StoreBackup::restore(file, fileCopy, goOn)
        : passphrase.isEmpty()          ? StoreBackup::backUp(file, fileCopy, goOn)
                                        : StoreBackup::backUpThrough(file, encryptingCopy, goOn);
    // Must come before the callers close the window: while busy, closeEvent would ignore that
    // close as well.
    setBusy(false);

    switch (result.outcome) {
    case StoreBackup::Outcome::Copied:
        return Outcome::Copied;
    case StoreBackup::Outcome::Stopped:
        return Outcome::Stopped;
    case StoreBackup::Outcome::ReopenFailed:
        *why = DatabaseProblemText::unusable(result.reopened);
        return Outcome::ReopenFailed;
    case StoreBackup::Outcome::Failed:
        break;
    }
    // A failure after a close request counts as the stop the user wanted, so no error box holds up
    // the closing.
    if (m_closeRequested)
        return Outcome::Stopped;
    Dialogs::message(this, failedText + LineBreak + copyFailure(result), QString(), QMessageBox::Critical);
    return Outcome::CopyFailed;
}

// Sets the flag that closeEvent reads and locks the buttons that could start a second copy while
// events are processed during the first.
void Frmbackup::setBusy(bool busy)
{
    m_copying = busy;
    for (QPushButton* b : std::as_const(m_actions))
        b->setEnabled(!busy);
}

void Frmbackup::closeEvent(QCloseEvent* event)
{
    if (m_copying) {
        // Stop the copy first (the destination stays as it was); the program ends once it has.
        m_closeRequested = true;
        // The close is only put off: the copy sees the request, ends, and its caller calls close
        // again, this time with the busy flag cleared.
        event->ignore();
        return;
    }
    event->accept();
    m_timer->stop();
    // Sent before quitting is requested, so directly connected slots run first.
    emit programEndRequested();
    QCoreApplication::quit();
}

} // namespace quorvia
