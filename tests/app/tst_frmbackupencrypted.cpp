/*
 * Drives the backup window through its boxes and buttons and checks what reaches the disk, the
 * records and the message log. Each test starts with the fixture running, one stored subject and
 * an open window; it queues the answers for the coming dialogs, clicks, and then compares logged
 * texts, file bytes and the count of programEndRequested. The answers have to be queued first,
 * because the click runs the whole backup or restore, dialogs included, before it returns. Where a
 * test needs a prepared backup it calls EncryptedBackup directly, with the main database closed if
 * that is the file being encrypted.
 */
#include "AppFixture.h"
#include "SubjectBuilder.h"
#include "WidgetAccess.h"
#include "backup/EncryptionBox.h"
#include "backup/Frmbackup.h"
#include "core/Database.h"
#include "core/EncryptedBackup.h"
#include "core/RecordView.h"
#include "kit/Dialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace quorvia;
using quorvia::test::AppFixture;
using quorvia::test::find;
using quorvia::test::SubjectBuilder;

namespace {

const QString backupDone = QStringLiteral("نسخه پشتيبان تهيه گرديد");
const QString restoreDone = QStringLiteral("بازيابي اطلاعات انجام شد");
const QString restoreQuestion =
    QStringLiteral("آيا ميخواهيد اطلاعات را بازيابي کنيد؟\n"
                   "همه اطلاعات کنوني برنامه با اطلاعات اين نسخه پشتيبان جايگزين مي شود.");
const QString restoreNotMade = QStringLiteral("عدم موفقيت در بازيابي اطلاعات ");
const QString restoreRefused = QStringLiteral("بازيابي انجام نشد");
const QString wrongPassphrase = QStringLiteral("رمز عبور درست نيست");
const QString damaged = QStringLiteral("فايل پشتيبان رمزدار تغيير کرده، آسيب ديده يا ناقص است");
const QString notAMainDatabase = QStringLiteral("فايل انتخاب شده نسخه پشتيبان بانک اطلاعات اين برنامه نيست");

const QString Passphrase = QStringLiteral("مطب دکتر ۱۴۰۳ Shiraz!");
// The key cost the window's tests use: Argon2id at its smallest. The standard cost is the core's test.
const EncryptedBackup::KeyCost Quick{1, 8};
// The name of one subject, to be looked for in the backups' bytes.
const QString MarkedName = QStringLiteral("رازدار");

void storeSubject(const QString& code, const QString& name = MarkedName)
{
    SubjectBuilder(code).identity(&SubjectRecord::fName, name).store();
}

bool hasSubject(const QString& code)
{
    RecordView ide(DatabaseKind::Main, "IDE");
    return ide.selectBy("Code", code);
}

// An unreadable file yields a marker instead of empty bytes, so a comparison with expected content
// fails and shows why.
QByteArray bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool write(const QString& path, const QByteArray& content)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(content) == content.size();
}

// Every file under the folder, any depth, hidden ones too.
QStringList filesUnder(const QString& folder)
{
    QStringList files;
    // Hidden and System are asked for because QDirIterator leaves such entries out otherwise, and
    // a leftover under a dot name would go unnoticed.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

} // namespace

// The backup window's encrypted backups: made with a passphrase typed twice, restored with the
// passphrase asked for, and refused, with the records untouched, when anything does not fit.
class TestFrmbackupEncrypted : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { AppFixture::installFonts(); }
    void init();
    void cleanup();

    void passphraseBoxesFollowTheChoice();
    void roundTrip_data();
    void roundTrip();
    void unusablePassphraseWritesNothing_data();
    void unusablePassphraseWritesNothing();
    void refusedRestoreKeepsRecords_data();
    void refusedRestoreKeepsRecords();
    void decryptedFileIsCheckedLikeAnyBackup();
    void closingDuringEncryptionKeepsEarlierBackup();
    void killedDuringEncryptedBackup();

private:
    void openWindow();
    void click(const QString& name) { QTest::mouseClick(find<QPushButton>(m_window, name), Qt::LeftButton); }
    QLineEdit* box(const QString& name) { return find<QLineEdit>(m_window, name); }
    void choosePassphrase(const QString& first, const QString& second);
    QString mainPath() const { return Database::path(DatabaseKind::Main); }
    QString backup(const QString& name) const { return m_app.file("Back/" + name); }
    // Working files by their two name patterns, directly in the application directory and not
    // below it; a restore, finished or refused, has to leave none.
    QStringList leftOvers() const
    {
        return QDir(m_app.path()).entryList({"restore-*", "backup-*"}, QDir::Files | QDir::Hidden);
    }

    AppFixture m_app;
    // Owned here: openWindow() and cleanup() delete it, and killedDuringEncryptedBackup() does so
    // early.
    Frmbackup* m_window = nullptr;
    std::unique_ptr<QSignalSpy> m_ended;
};

void TestFrmbackupEncrypted::init()
{
    QVERIFY(m_app.start(AppFixture::Databases::Open, AppFixture::AutoConfirm::AsShipped));
    QVERIFY(QDir().mkpath(m_app.file("Back")));
    storeSubject("1");
    openWindow();
}

// Also stands for a restart in the middle of a test: the former window goes first, and deleting
// null does nothing on the first call. The key cost has to be lowered before a backup is started.
// A spy follows one window, so a new one is made, and its count starts again at 0.
void TestFrmbackupEncrypted::openWindow()
{
    delete m_window;
    m_window = new Frmbackup;
    find<EncryptionBox>(m_window, "EncryptionBox")->setKeyCost(Quick);
    m_ended = std::make_unique<QSignalSpy>(m_window, &Frmbackup::programEndRequested);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

// Runs after a failed test as well. The window goes before the fixture stops, so that it does not
// outlive what the fixture set up.
void TestFrmbackupEncrypted::cleanup()
{
    m_ended.reset();
    delete m_window;
    m_window = nullptr;
    m_app.stop();
}

void TestFrmbackupEncrypted::choosePassphrase(const QString& first, const QString& second)
{
    find<QCheckBox>(m_window, "EncryptBackup")->setChecked(true);
    box("Passphrase1")->setText(first);
    box("Passphrase2")->setText(second);
}

void TestFrmbackupEncrypted::passphraseBoxesFollowTheChoice()
{
    auto* choice = find<QCheckBox>(m_window, "EncryptBackup");
    QVERIFY(!choice->isChecked());
    QVERIFY(!box("Passphrase1")->isEnabled());
    QVERIFY(!box("Passphrase2")->isEnabled());
    // QCheckBox reacts to clicks on its indicator and text, not on the whole widget, so the point
    // is chosen: 8 pixels in from the right edge, at half the height.
    QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(choice->width() - 8, choice->height() / 2));
    QVERIFY(choice->isChecked());
    QVERIFY(box("Passphrase1")->isEnabled());
    QCOMPARE(box("Passphrase1")->echoMode(), QLineEdit::Password);
    QCOMPARE(box("Passphrase2")->echoMode(), QLineEdit::Password);

    auto* strength = find<QLabel>(m_window, "PassphraseStrength");
    // Six characters are under the minimum of eight and read as too short; the two digits typed
    // next make "clinic12", eight long, which passes the minimum but is rated weak.
    QTest::keyClicks(box("Passphrase1"), "clinic");
    QCOMPARE(strength->text(), QStringLiteral("قدرت رمز: کوتاه (دست کم ۸ نويسه)"));
    QTest::keyClicks(box("Passphrase1"), "12");
    QCOMPARE(strength->text(), QStringLiteral("قدرت رمز: ضعيف"));
    box("Passphrase1")->setText(Passphrase);
    QCOMPARE(strength->text(), QStringLiteral("قدرت رمز: قوي"));
    QVERIFY(find<QLabel>(m_window, "ForgottenWarning")->text().contains(QStringLiteral("فراموش")));
}

void TestFrmbackupEncrypted::roundTrip_data()
{
    QTest::addColumn<bool>("encrypted");
    QTest::newRow("encrypted") << true;
    QTest::newRow("plain, as before") << false;
}

// Backs up subject "1", adds subject "2", then restores from a new window. "1" present and "2"
// gone shows that the records were replaced by those of the backup, not merged with them.
void TestFrmbackupEncrypted::roundTrip()
{
    QFETCH(bool, encrypted);
    const QString file = backup("saved.mdbB");
    box("Text1")->setText(file);
    if (encrypted)
        choosePassphrase(Passphrase, Passphrase);
    Dialogs::setNextAnswer(QMessageBox::Ok);
    click("VisualButtonEx2");
    // One message and nothing before it: no file has the chosen name yet, so there is no replace
    // question.
    QCOMPARE(Dialogs::loggedTexts(), QStringList{backupDone});
    QCOMPARE(m_ended->count(), 1);
    QCOMPARE(EncryptedBackup::isEncrypted(file), encrypted);
    // The plain row is the control: there the subject's name is readable in the file, which shows
    // that this search would find it in an encrypted backup too if it were there.
    QCOMPARE(bytes(file).contains(MarkedName.toUtf8()), !encrypted);
    QVERIFY(hasSubject("1"));

    // Later: a subject that the restore takes away again.
    storeSubject("2");
    Dialogs::reset();
    openWindow();
    box("Text2")->setText(file);
    // Answers are used in the order of the dialogs: Yes for the restore question, the passphrase
    // for the prompt, Ok for the closing message.
    Dialogs::setNextAnswer(QMessageBox::Yes);
    if (encrypted)
        Dialogs::setNextInput(Passphrase);
    Dialogs::setNextAnswer(QMessageBox::Ok);
    click("VisualButtonEx3");

    const QList<Dialogs::Shown> shown = Dialogs::log();
    // Question, passphrase prompt and success message make 3; a plain backup skips the prompt and
    // makes 2.
    QCOMPARE(shown.size(), encrypted ? 3 : 2);
    QCOMPARE(shown.first().text, restoreQuestion);
    if (encrypted) {
        QCOMPARE(shown[1].kind, QStringLiteral("secret"));
        QCOMPARE(shown[1].text, QStringLiteral("اين نسخه پشتيبان رمزدار است. رمز عبور آن را وارد کنيد:"));
    }
    QCOMPARE(shown.last().text, restoreDone);
    QVERIFY(hasSubject("1"));
    QVERIFY(!hasSubject("2"));
    QCOMPARE(m_ended->count(), 1);
    QCOMPARE(leftOvers(), QStringList());
    // The passphrase was kept nowhere: in no file of the application directory or the backups.
    for (const QString& f : filesUnder(m_app.path())) {
        const QByteArray content = bytes(f);
        // Searched as UTF-8 and as the UTF-16 bytes a QString holds in memory. size() counts
        // 16-bit units, hence the factor 2: the 21 units of Passphrase give 42 bytes.
        for (const QByteArray& form :
             {Passphrase.toUtf8(),
              QByteArray(reinterpret_cast<const char*>(Passphrase.utf16()), Passphrase.size() * 2)})
            QVERIFY2(!content.contains(form), qPrintable(f));
    }
}

void TestFrmbackupEncrypted::unusablePassphraseWritesNothing_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("said");
    QTest::newRow("none") << QString() << QString()
                          << QStringLiteral("براي نسخه پشتيبان رمزدار، رمز عبور را دو بار وارد کنيد");
    QTest::newRow("not repeated") << Passphrase << QString()
                                  << QStringLiteral("براي نسخه پشتيبان رمزدار، رمز عبور را دو بار وارد کنيد");
    // One short of eight and repeated correctly, so that the length is the sole reason to refuse.
    QTest::newRow("seven characters")
        << "clinic7"
        << "clinic7" << QStringLiteral("رمز عبور بايد دست کم ۸ نويسه داشته باشد");
    QTest::newRow("repeated otherwise")
        << Passphrase << Passphrase + "x" << QStringLiteral("رمز عبور و تکرار آن يکسان نيستند");
}

void TestFrmbackupEncrypted::unusablePassphraseWritesNothing()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, said);
    const QString file = backup("earlier.mdbB");
    // A file already under the chosen name would bring up the replace question, and would be lost
    // if the window wrote before it checked the passphrase.
    QVERIFY(write(file, "earlier backup"));
    box("Text1")->setText(file);
    choosePassphrase(first, second);
    Dialogs::setNextAnswer(QMessageBox::Ok);
    click("VisualButtonEx2");
    // Told before the replace question, which is not asked.
    QCOMPARE(Dialogs::loggedTexts(), QStringList{said});
    QCOMPARE(Dialogs::log().first().icon, QMessageBox::Warning);
    QCOMPARE(bytes(file), QByteArray("earlier backup"));
    QCOMPARE(QDir(m_app.file("Back")).entryList(QDir::Files | QDir::Hidden), QStringList{"earlier.mdbB"});
    QCOMPARE(m_ended->count(), 0);
    QVERIFY(m_window->isVisible());
    // What was typed stays.
    QCOMPARE(box("Passphrase1")->text(), first);
    QCOMPARE(box("Passphrase2")->text(), second);
}

void TestFrmbackupEncrypted::refusedRestoreKeepsRecords_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<qint64>("at");
    QTest::addColumn<QString>("said"); // empty: the restore was declined, nothing more
    // Block k of an encrypted backup, counted from 0, starts at header + k * sealed, as each full
    // block is stored 17 bytes longer than its plain text. So header + 2 * sealed + 10 lies in the
    // third block.
    constexpr qint64 header = EncryptedBackup::HeaderSize;
    constexpr qint64 sealed = EncryptedBackup::BlockSize + 17;
    QTest::newRow("wrong passphrase") << "passphrase" << qint64(0) << wrongPassphrase;
    // A changed header gets the same message as a wrong passphrase, not the one for damage.
    QTest::newRow("flipped byte in the header") << "flip" << qint64(30) << wrongPassphrase;
    QTest::newRow("flipped byte in a block") << "flip" << header + 100 << damaged;
    QTest::newRow("flipped byte in the last block") << "flip" << header + 2 * sealed + 10 << damaged;
    // Cut exactly between blocks: the two that remain are complete, so the loss shows in the
    // missing end alone.
    QTest::newRow("truncated") << "cut" << header + 2 * sealed << damaged;
    QTest::newRow("truncated in a block") << "cut" << header + sealed + 4096 << damaged;
    QTest::newRow("passphrase prompt cancelled") << "cancel" << qint64(0) << QString();
}

void TestFrmbackupEncrypted::refusedRestoreKeepsRecords()
{
    QFETCH(QString, change);
    QFETCH(qint64, at);
    QFETCH(QString, said);
    // A database of three blocks.
    for (int i = 10; QFileInfo(mainPath()).size() <= 2 * EncryptedBackup::BlockSize; ++i)
        storeSubject(QString::number(i), QString(300'000, QChar(u'ي')));
    // The size must stay between two and three blocks, since the offsets in the data rows count on
    // a third, last block. One subject adds about 600,000 bytes: 300,000 letters of two bytes
    // each.
    QVERIFY(QFileInfo(mainPath()).size() < 3 * EncryptedBackup::BlockSize);
    const QString file = backup("saved.mdbB");
    // encrypt() reads the file itself, so the connection is closed meanwhile and opened again
    // before the next store.
    Database::close(DatabaseKind::Main);
    QCOMPARE(EncryptedBackup::encrypt(mainPath(), file, Passphrase, {}, Quick),
             EncryptedBackup::Failure::None);
    QVERIFY(Database::open(DatabaseKind::Main).ok);
    storeSubject("2"); // after the backup
    QByteArray content = bytes(file);
    if (change == "flip")
        content[at] = static_cast<char>(content[at] ^ 1);
    else if (change == "cut")
        content.truncate(at);
    QVERIFY(write(file, content));
    const QByteArray before = bytes(mainPath());

    box("Text2")->setText(file);
    Dialogs::setNextAnswer(QMessageBox::Yes);
    // No value stands for a cancelled prompt. For the damaged files the passphrase is the right
    // one, which leaves the damage as the one cause of refusal.
    Dialogs::setNextInput(change == "cancel"       ? std::nullopt
                          : change == "passphrase" ? std::optional(Passphrase + "?")
                                                   : std::optional(Passphrase));
    Dialogs::setNextAnswer(QMessageBox::Ok);
    click("VisualButtonEx3");

    const QString last = Dialogs::log().last().text;
    if (said.isEmpty()) {
        QCOMPARE(last, restoreNotMade);
    } else {
        QVERIFY2(last.contains(restoreRefused), qPrintable(last));
        // The reason follows on a line of its own, either ending the text or followed by a space
        // and more text.
        QVERIFY2(last.endsWith("\r\n" + said) || last.contains("\r\n" + said + " "), qPrintable(last));
        QCOMPARE(Dialogs::log().last().icon, QMessageBox::Warning);
    }
    QVERIFY(!Dialogs::loggedTexts().contains(restoreDone));
    QCOMPARE(bytes(mainPath()), before);
    QVERIFY(hasSubject("2"));
    QCOMPARE(leftOvers(), QStringList());
    QCOMPARE(m_ended->count(), 0);
    QVERIFY(m_window->isVisible());
    QVERIFY(find<QPushButton>(m_window, "VisualButtonEx3")->isEnabled());
}

// A file that decrypts but holds no main database is refused like a plain one.
void TestFrmbackupEncrypted::decryptedFileIsCheckedLikeAnyBackup()
{
    // encrypt() takes any file, not just a database. The passphrase given below is right, so the
    // refusal comes from the check of the decrypted content.
    const QString plain = m_app.file("Back/notes.txt");
    QVERIFY(write(plain, "not a database at all"));
    const QString file = backup("notes.mdbB");
    QCOMPARE(EncryptedBackup::encrypt(plain, file, Passphrase, {}, Quick), EncryptedBackup::Failure::None);
    const QByteArray before = bytes(mainPath());
    box("Text2")->setText(file);
    Dialogs::setNextAnswer(QMessageBox::Yes);
    Dialogs::setNextInput(Passphrase);
    Dialogs::setNextAnswer(QMessageBox::Ok);
    click("VisualButtonEx3");
    QVERIFY2(Dialogs::log().last().text.startsWith(notAMainDatabase), qPrintable(Dialogs::log().last().text));
    QCOMPARE(bytes(mainPath()), before);
    QCOMPARE(leftOvers(), QStringList());
    QCOMPARE(m_ended->count(), 0);
}

void TestFrmbackupEncrypted::closingDuringEncryptionKeepsEarlierBackup()
{
    storeSubject("big", QString(300'000, QChar(u'ي'))); // many blocks to encrypt
    const QString file = backup("old.mdbB");
    QVERIFY(write(file, "earlier backup"));
    box("Text1")->setText(file);
    choosePassphrase(Passphrase, Passphrase);
    Dialogs::setNextAnswer(QMessageBox::Yes);
    bool busyWhenClosed = false;
    // The timer fires when an event loop next runs, which here has to happen inside the click,
    // while the backup is being made. busyWhenClosed records that close() came during the copying
    // and not after it.
    QTimer::singleShot(0, m_window, [&] {
        busyWhenClosed = m_window->isCopying();
        m_window->close();
    });
    click("VisualButtonEx2");

    QVERIFY(busyWhenClosed);
    QCOMPARE(bytes(file), QByteArray("earlier backup"));
    QCOMPARE(Dialogs::log().size(), 1); // the replace question; neither success nor failure told
    QCOMPARE(m_ended->count(), 1);
    QVERIFY(!m_window->isVisible());
    QCOMPARE(QDir(m_app.file("Back")).entryList(QDir::Files | QDir::Hidden), QStringList{"old.mdbB"});
    QVERIFY(hasSubject("big"));
}

// The program killed (kill -9) in the middle of an encrypted backup, in the backup window of a
// process of its own: the earlier backup and the database are as they were, and what the killed
// backup left beside the earlier one holds nothing readable.
void TestFrmbackupEncrypted::killedDuringEncryptedBackup()
{
    // Over twenty blocks, to give the child enough work for the kill to land before it has
    // finished.
    for (int i = 10; QFileInfo(mainPath()).size() <= 20 * EncryptedBackup::BlockSize; ++i)
        storeSubject(QString::number(i), QString(300'000, QChar(u'ي')));
    const QString file = backup("old.mdbB");
    // cleanup() deletes m_window again, so it must be null by then.
    delete m_window;
    m_window = nullptr;
    Database::closeAll(); // the child opens them
    QCOMPARE(EncryptedBackup::encrypt(mainPath(), file, Passphrase, {}, Quick),
             EncryptedBackup::Failure::None);
    const QByteArray earlier = bytes(file);
    const QByteArray live = bytes(mainPath());

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    child.start(QStringLiteral(QUORVIA_BACKUP_DRIVER), {m_app.path(), file});
    QVERIFY(child.waitForStarted());
    // The passphrase goes through standard input, not as an argument; closing the channel then
    // ends the child's input.
    child.write(Passphrase.toUtf8() + "\n");
    child.closeWriteChannel();
    QVERIFY(child.waitForReadyRead(60'000));
    // The child's word that it has begun; a kill before this could hit a process that had not yet
    // touched a file.
    QCOMPARE(child.readLine().trimmed(), QByteArray("writing"));
    child.kill(); // SIGKILL
    QVERIFY(child.waitForFinished());
    // CrashExit shows that the kill ended the child; had it finished by itself first, this would
    // be NormalExit.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    QCOMPARE(bytes(file), earlier);
    QCOMPARE(bytes(mainPath()), live);
    // SQLite can leave this journal behind when a process dies inside a write transaction on the
    // database.
    QVERIFY(!QFile::exists(mainPath() + "-journal"));
    // The new backup had no name yet; where a file system cannot do that, what it left under a
    // name of its own is encrypted.
    for (const QString& f : filesUnder(m_app.file("Back"))) {
        QVERIFY2(!bytes(f).contains(MarkedName.toUtf8()), qPrintable(f));
        // A sample of the raw database, 64 bytes from offset 4096, catches copied content that
        // happens not to hold the name.
        QVERIFY2(!bytes(f).contains(live.mid(4096, 64)), qPrintable(f));
    }

    // The earlier backup still gives the records back, and the database is whole.
    const QString restored = m_app.file("restored.adz");
    // The earlier backup was made from the same bytes as live, so decrypting it must give live
    // back exactly.
    QCOMPARE(EncryptedBackup::decrypt(file, restored, Passphrase), EncryptedBackup::Failure::None);
    QCOMPARE(bytes(restored), live);
    QVERIFY(AppFixture::openDatabases());
    QSqlQuery check(Database::connection(DatabaseKind::Main));
    QVERIFY(check.exec("PRAGMA integrity_check") && check.next());
    QCOMPARE(check.value(0).toString(), QStringLiteral("ok"));
    QVERIFY(hasSubject("1"));
}

QTEST_MAIN(TestFrmbackupEncrypted)
#include "tst_frmbackupencrypted.moc"
