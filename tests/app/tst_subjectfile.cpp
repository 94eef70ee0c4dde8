/*
 * Drives the Frmp window as a user would: choose a subject, choose a received file, store its
 * answers, leave. Before each test init() adds subject "1" with every answer "2" and subject "2"
 * with every answer "5", so a stored value tells which subject was written and from where. Replies
 * to dialogs are queued before the click that opens them, because the click returns only when they
 * are done; the tests then check the dialog log, the buttons, the working copy and the Answer
 * rows. The helpers share m_window, so open() must come before any of them that clicks.
 */
#include "AppFixture.h"
#include "ExchangeFiles.h"
#include "ModalWidgetTimer.h"
#include "SubjectBuilder.h"
#include "WidgetAccess.h"
#include "answersheet/Frmpas2.h"
#include "common/Twips.h"
#include "core/Database.h"
#include "core/RecordView.h"
#include "exchange/Frmp.h"
#include "exchange/SubjectFileLauncher.h"
#include "kit/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using namespace quorvia;
using namespace quorvia::test;

namespace {

// The message texts are compared character for character. CodeMissing spells its last word with
// the Arabic kaf (U+0643), which looks much like the Persian one (U+06A9) but does not compare
// equal, so copy these texts rather than retype them.
const QString CodeMissing = QStringLiteral("شما بايد شماره آزمودني مورد نظر را وارد كنيد");
const QString NoSuchSubject = QStringLiteral("فردي با اين مشخصات وجود ندارد");
const QString FileLoaded = QStringLiteral("فايل با موفقيت بارگذاري شد");
const QString FileLoadFailed = QStringLiteral("در بارگذاري فايل خطايي رخ داده است");
const QString FileTitle = QStringLiteral("انتخاب فايل");
const QString Saved = QStringLiteral("اطلاعات با موفقيت ذخيره شد");
const QString MessageTitle = QStringLiteral("پيام");
// Pasted into the text of a query, the first quote would end the literal and the rest would be
// true for every row. As a bound value it is an ordinary code that matches only itself.
const QString QuotedCode = QStringLiteral("7' OR '1'='1");

// Without answers the subject gets no Answer row at all, which is not the same as a row of empty
// answers. The score 17 is a marker: an import must leave it as it is.
void addSubject(const QString& code, const QString& fName, const QString& lName,
                std::optional<Answers> answers)
{
    SubjectBuilder subject(code);
    subject.names(fName, lName).score(QStringLiteral("mahroom"), 17);
    if (answers)
        subject.answers(*answers);
    else
        subject.withoutAnswers();
    subject.store();
}

// Returns nullopt when there is no Answer row, and 75 strings, empty ones included, when there is
// one. Item n lies at index n - 1, so item 1 is at 0 and item 75 at 74.
std::optional<Answers> storedAnswers(const QString& code)
{
    RecordView answer(DatabaseKind::Main, QStringLiteral("Answer"));
    if (!answer.selectBy(QStringLiteral("Code"), code))
        return std::nullopt;
    Answers a;
    for (int item = 1; item <= 75; ++item)
        a << answer.text(QString::number(item));
    return a;
}

// Counts the rows selected for this code, not the whole table, so that a second row for one
// subject would show up as 2.
int answerRows(const QString& code)
{
    RecordView answer(DatabaseKind::Main, QStringLiteral("Answer"));
    answer.selectBy(QStringLiteral("Code"), code);
    return answer.count();
}

// A missing or unreadable file gives an empty array, the same as an empty file. Where that
// difference matters, the tests ask QFile::exists() as well.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The Access reader's helper processes started by this test program.
QStringList helperProcesses()
{
    QStringList found;
    const QString self = QString::number(QCoreApplication::applicationPid());
    // Relies on the /proc of Linux. Directories that are not processes, and processes that end
    // between the listing and the opening, have no stat file to open and are skipped.
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (comm) state ppid ...
        const QString line = QString::fromLocal8Bit(stat.readAll());
        // The name in parentheses may itself hold spaces or a closing parenthesis, so the split
        // starts after the last one. For "412 (quorviajet) S 400 ..." it is at index 15, mid(17)
        // starts at "S", and the parent's id 400 becomes rest[1].
        const qsizetype close = line.lastIndexOf(u')');
        const QStringList rest = line.mid(close + 2).split(u' ');
        // State Z is a process that has ended but has not been collected by its parent yet; it no
        // longer runs, so it does not count. value() gives an empty string past the end of a short
        // line, which matches no process id.
        if (line.contains(QStringLiteral("(quorviajet)")) && rest.value(1) == self && rest.value(0) != u"Z")
            found << pid;
    }
    return found;
}

} // namespace

// Qt Test runs the private slots in the order of declaration and calls init() and cleanup() around
// every data row, so rows of one test do not see each other's subjects or files.
class TestSubjectFile : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensInStartState();
    void importsFirstRowOfFile();
    void importsJetExchangeFile();
    void subjectWithoutAnswerRowGetsOne();
    void subjectRefused_data();
    void subjectRefused();
    void badFileRefused_data();
    void badFileRefused();
    void cancelledDialogChangesNothing();
    void anotherSubjectNeedsFileAgain();
    void failedCopyKeepsState();
    void failedImportIsReported();
    void storedAnswersReplacedOnlyWhenConfirmed_data();
    void storedAnswersReplacedOnlyWhenConfirmed();
    void realFileDialog();
    void launcherRunsModalWindow();
    void closingWithLoadedAnswersAsks_data();
    void closingWithLoadedAnswersAsks();
    void stallingFileShowsProgressAndCancels();

private:
    Frmp* open();
    // Looks the button up in the current window on each call, so it follows m_window when a test
    // deletes one window and opens another.
    QPushButton* button(const char* name) { return find<QPushButton>(m_window, QString::fromLatin1(name)); }
    // Sends a real mouse event, which a disabled button ignores. A test must therefore bring the
    // window to the state where the button is enabled before it clicks.
    void click(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    void chooseSubject(const QString& code);
    void chooseFile(const QString& path);
    QString exchangeFile(const ExchangeShape& shape, const QString& name = QStringLiteral("subject.QUORVIA"));
    Dialogs::Shown lastShown() const;

    AppFixture m_app;
    QTemporaryDir m_files; // where the received files lie, outside the application directory
    // Null between tests. A test that deletes the window itself must set this to null as well, or
    // the helpers would work on a deleted object.
    Frmp* m_window = nullptr;
};

void TestSubjectFile::initTestCase()
{
    AppFixture::installFonts();
    QVERIFY(m_files.isValid());
}

// The two fill values differ from each other and from what most tests import, so an answer written
// to the wrong subject, or not written at all, is visible.
void TestSubjectFile::init()
{
    QVERIFY(m_app.start());
    addSubject(QStringLiteral("1"), QStringLiteral("علي"), QStringLiteral("رضايي"),
               filled(QStringLiteral("2")));
    addSubject(QStringLiteral("2"), QStringLiteral("مريم"), QStringLiteral("احمدي"),
               filled(QStringLiteral("5")));
}

// The received files go last, after the window that may have used them. Without this removal the
// "missing file" row of badFileRefused() would find the bad.QUORVIA that the rows before it wrote.
void TestSubjectFile::cleanup()
{
    m_window = nullptr; // the fixture deletes the window
    m_app.stop();
    for (const QString& f : QDir(m_files.path()).entryList(QDir::Files))
        QFile::remove(QDir(m_files.path()).filePath(f));
}

Frmp* TestSubjectFile::open()
{
    m_window = m_app.show<Frmp>();
    return m_window;
}

// Queues the typed code and then opens the prompt. It cannot express a cancelled prompt;
// subjectRefused() queues an empty optional for that.
void TestSubjectFile::chooseSubject(const QString& code)
{
    Dialogs::setNextInput(code);
    click("Print_Btn");
}

// A choice that the window accepts or refuses with a message that waits for the user.
void TestSubjectFile::chooseFile(const QString& path)
{
    // An empty path stands for a cancelled file dialog. No message follows a cancelled dialog, so
    // no Ok is queued then: it would be left over to answer some later question.
    Dialogs::setNextFileName(path);
    if (!path.isEmpty())
        Dialogs::setNextAnswer(QMessageBox::Ok);
    click("Send_Btn");
}

// Writes a file of the given shape among the received files and returns its path. An earlier file
// of the same name is removed first, so nothing of its tables or rows can remain in the new one.
QString TestSubjectFile::exchangeFile(const ExchangeShape& shape, const QString& name)
{
    const QString path = QDir(m_files.path()).filePath(name);
    QFile::remove(path);
    writeExchange(path, shape);
    return path;
}

// With an empty log it gives a default entry, so a check on a dialog that never came fails as a
// comparison instead of calling last() on an empty list.
Dialogs::Shown TestSubjectFile::lastShown() const
{
    const auto log = Dialogs::log();
    return log.isEmpty() ? Dialogs::Shown{} : log.last();
}

void TestSubjectFile::opensInStartState()
{
    // Set only when pictures are wanted. In an ordinary run the variable is empty and the skin and
    // picture steps are skipped.
    const QString dir = qEnvironmentVariable("QUORVIA_SCREENSHOTS");
    if (!dir.isEmpty()) { // the screenshot shows a real skin
        // The skin files must be in place before open(), so that the window finds them while it is
        // built.
        QDir(m_app.path()).mkpath(QStringLiteral("skin"));
        for (const char* f : {"skin.txt", "1.skn"})
            QFile::copy(QStringLiteral(QUORVIA_APP_DIR "/skin/") + QString::fromLatin1(f),
                        m_app.file(QStringLiteral("skin/") + QString::fromLatin1(f)));
    }
    open();
    QVERIFY(m_window->windowTitle().isEmpty());
    // The numbers are twips; pxPoint() and pxRect() turn them into the pixels in which Qt reports
    // position and size.
    QCOMPARE(m_window->pos(), pxPoint(3855, 2820));
    QCOMPARE(m_window->size(), pxRect(0, 0, 6425, 2985).size());
    QVERIFY(m_window->isModal());

    const std::pair<const char*, QString> captions[] = {{"Print_Btn", QStringLiteral("انتخاب آزمودني")},
                                                        {"Send_Btn", QStringLiteral("انتخاب فايل ارسالي")},
                                                        {"Save_Btn", QStringLiteral("ذخيره")},
                                                        {"Exit_Btn", QStringLiteral("خروج")}};
    for (const auto& [name, caption] : captions)
        QCOMPARE(button(name)->text(), caption);
    // The buttons open up one after the other: a chosen subject enables Send_Btn, and an accepted
    // file enables Save_Btn.
    QVERIFY(button("Print_Btn")->isEnabled());
    QVERIFY(!button("Send_Btn")->isEnabled());
    QVERIFY(!button("Save_Btn")->isEnabled());

    // These labels are looked for by their text, among all labels of the window, so their object
    // names do not matter here.
    QStringList labels;
    for (QLabel* l : m_window->findChildren<QLabel*>())
        labels << l->text();
    QVERIFY(labels.contains(QStringLiteral(": نام آزمودني")));
    QVERIFY(labels.contains(QStringLiteral("لينك دانلود  نرم افزار آزمودني")));
    QVERIFY(find<QLabel>(m_window, QStringLiteral("SkinLblName"))->text().isEmpty());
    auto* address = find<QLineEdit>(m_window, QStringLiteral("Text3"));
    QVERIFY(address->isReadOnly());
    QVERIFY(address->text().startsWith(QStringLiteral("https://")));
    // Opening the window must not ask or report anything by itself.
    QVERIFY(Dialogs::log().isEmpty());

    // Done after the checks, because choosing a subject changes the start state they look at.
    if (!dir.isEmpty()) {
        chooseSubject(QStringLiteral("1"));
        m_window->grab().save(QDir(dir).filePath(QStringLiteral("Frmp.png")));
    }
}

void TestSubjectFile::importsFirstRowOfFile()
{
    // Several rows under another code: only the first is read.
    const QString file = exchangeFile({.rows = {varied(), filled(QStringLiteral("6"))}});
    // Kept from before the import, to show later that the working copy is an exact copy and that
    // the received file was not changed.
    const QByteArray fileBytes = bytesOf(file);
    open();

    chooseSubject(QStringLiteral("1"));
    // The prompt is still the last entry, so a subject that is found brings no message after it.
    // Text and title are compared with their odd spelling and their spaces.
    QCOMPARE(lastShown().kind, QStringLiteral("input"));
    QCOMPARE(lastShown().text, QStringLiteral(" Plese Insert Code "));
    QCOMPARE(lastShown().title, QStringLiteral("Enter Code "));
    QCOMPARE(find<QLabel>(m_window, QStringLiteral("SkinLblName"))->text(), QStringLiteral("علي رضايي"));
    QVERIFY(button("Send_Btn")->isEnabled());
    QVERIFY(!button("Save_Btn")->isEnabled());

    chooseFile(file);
    const auto log = Dialogs::log();
    // The log must end with the file dialog followed by one message. After the prompt for the code
    // it holds three entries, so at(1) is the dialog and at(2) the message.
    QCOMPARE(log.at(log.size() - 2).kind, QStringLiteral("open"));
    QCOMPARE(lastShown().text, FileLoaded);
    QCOMPARE(lastShown().title, FileTitle);
    QCOMPARE(lastShown().icon, QMessageBox::Information);
    QVERIFY(button("Save_Btn")->isEnabled());
    QCOMPARE(bytesOf(Frmp::workingCopyPath()), fileBytes);
    QCOMPARE(*storedAnswers(QStringLiteral("1")), filled(QStringLiteral("2"))); // nothing stored yet

    // Replies are used in the order they are queued: Yes goes to the question about replacing the
    // stored answers, Ok to the message that follows the storing.
    Dialogs::setNextAnswer(QMessageBox::Yes); // the stored answers are replaced
    Dialogs::setNextAnswer(QMessageBox::Ok);
    click("Save_Btn");
    QCOMPARE(lastShown().text, Saved);
    QCOMPARE(lastShown().title, MessageTitle);
    QCOMPARE(lastShown().icon, QMessageBox::Warning);
    // Empty items replace what was stored; spaces are removed.
    QCOMPARE(*storedAnswers(QStringLiteral("1")), trimmed(varied()));
    // The existing row is updated; an import that added a row would give 2 here.
    QCOMPARE(answerRows(QStringLiteral("1")), 1);
    QCOMPARE(*storedAnswers(QStringLiteral("2")), filled(QStringLiteral("5")));
    QVERIFY(!storedAnswers(QStringLiteral("999")));
    RecordView ide(DatabaseKind::Main, QStringLiteral("IDE"));
    QVERIFY(ide.selectBy(QStringLiteral("Code"), QStringLiteral("1")));
    QCOMPARE(ide.text(QStringLiteral("mahroom")), QStringLiteral("17")); // scores untouched
    QCOMPARE(bytesOf(file), fileBytes);                                  // the received file too

    // The state stays: the same file goes into another subject.
    QVERIFY(button("Save_Btn")->isEnabled());
    // Choosing another subject disables Save_Btn, so the file has to be chosen again before it can
    // be stored there.
    chooseSubject(QStringLiteral("2"));
    chooseFile(file);
    Dialogs::setNextAnswer(QMessageBox::Yes); // the stored answers are replaced
    Dialogs::setNextAnswer(QMessageBox::Ok);
    click("Save_Btn");
    QCOMPARE(*storedAnswers(QStringLiteral("2")), trimmed(varied()));

    // The working copy outlives the window, to be replaced by the next choice.
    click("Exit_Btn");
    QVERIFY(!m_window->isVisible());
    // Exit_Btn only hides the window, so it is deleted here to let open() start with a new one.
    delete m_window;
    m_window = nullptr;
    QCOMPARE(bytesOf(Frmp::workingCopyPath()), fileBytes);
    open();
    // The copy left on disk does not count as a loaded file: a new window starts with nothing to
    // save.
    QVERIFY(!button("Save_Btn")->isEnabled());
}

// No and Cancel both leave the database alone and differ only in whether the window closes, hence
// separate columns for closing and storing.
void TestSubjectFile::closingWithLoadedAnswersAsks_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("byEsc");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("stored");
    QTest::newRow("Exit, Yes stores and closes") << QMessageBox::Yes << false << true << true;
    QTest::newRow("Exit, No closes without storing") << QMessageBox::No << false << true << false;
    QTest::newRow("Exit, Cancel stays with the file loaded")
        << QMessageBox::Cancel << false << false << false;
    QTest::newRow("Esc, Cancel stays") << QMessageBox::Cancel << true << false << false;
    QTest::newRow("Esc, Yes stores and closes") << QMessageBox::Yes << true << true << true;
}

// A file loaded and not stored is not dropped without a word: leaving asks, as the question
// editor does.
void TestSubjectFile::closingWithLoadedAnswersAsks()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, byEsc);
    QFETCH(bool, closes);
    QFETCH(bool, stored);
    const QString file = exchangeFile({.rows = {varied()}});
    open();
    chooseSubject(QStringLiteral("1"));
    chooseFile(file);
    QCOMPARE(lastShown().text, FileLoaded);

    Dialogs::setNextAnswer(answer);
    // Only Yes goes on to store, which brings the replacement question and the final message. So
    // Yes needs three replies in all, while No and Cancel need just the first.
    if (answer == QMessageBox::Yes) {
        Dialogs::setNextAnswer(QMessageBox::Yes); // the stored answers are replaced
        Dialogs::setNextAnswer(QMessageBox::Ok);
    }
    // Remembers where the new entries start. The question about leaving is at this index, not at
    // the end of the log, because storing adds further entries after it.
    const int before = Dialogs::log().size();
    if (byEsc)
        QTest::keyClick(m_window, Qt::Key_Escape);
    else
        click("Exit_Btn");
    const QList<Dialogs::Shown> log = Dialogs::log();
    QVERIFY(log.size() > before);
    QCOMPARE(log.at(before).text, QStringLiteral("پاسخ هاي بارگذاري شده هنوز ذخيره نشده است. ذخيره شود؟"));
    QCOMPARE(log.at(before).icon, QMessageBox::Question);
    QCOMPARE(m_window->isVisible(), !closes);
    QCOMPARE(*storedAnswers(QStringLiteral("1")), stored ? trimmed(varied()) : filled(QStringLiteral("2")));
    if (!closes)
        QVERIFY(button("Save_Btn")->isEnabled());

    // Once stored, leaving asks nothing.
    if (stored) {
        delete m_window;
        m_window = nullptr;
        open();
        // Clears the log of the first window, so that the check below sees only what leaving the
        // new window adds.
        Dialogs::reset();
        click("Exit_Btn");
        QVERIFY(Dialogs::log().isEmpty());
        QVERIFY(!m_window->isVisible());
    }
}

// The subject edition writes Jet 4.0 files: the same window imports one exactly like a SQLite one.
void TestSubjectFile::importsJetExchangeFile()
{
    // A Jet file kept with the test sources, holding the same answers as varied(), so the expected
    // result is the one used for a SQLite file.
    const QString jet = QStringLiteral(QUORVIA_SOURCE_DIR "/tests/fixtures/jet/varied.QUORVIA");
    const QString file = QDir(m_files.path()).filePath(QStringLiteral("from-subject.QUORVIA"));
    // The window works on a copy, so the file among the sources stays out of the test's reach.
    // QFile::copy() does not overwrite, so it depends on cleanup() having removed an earlier copy.
    QVERIFY(QFile::copy(jet, file));
    open();
    chooseSubject(QStringLiteral("1"));
    chooseFile(file);
    QCOMPARE(lastShown().text, FileLoaded);
    QVERIFY(button("Save_Btn")->isEnabled());

    const QString shots = qEnvironmentVariable("QUORVIA_SCREENSHOTS");
    Dialogs::setNextAnswer(QMessageBox::Yes); // the stored answers are replaced
    // With an Ok queued the message is answered without being drawn. For pictures the Ok is left
    // out, so the real message box opens and the timer has to close it.
    if (shots.isEmpty()) {
        Dialogs::setNextAnswer(QMessageBox::Ok);
        click("Save_Btn");
        QCOMPARE(lastShown().text, Saved);
    } else { // the real message box over the window, then the stored row in the answer sheet
        // This runs while click() below is still waiting inside the message box, which is why it
        // has to be started first. Pending events are handled before the grab so that both windows
        // are painted.
        ModalWidgetTimer answer([&](QWidget* box) {
            QApplication::processEvents();
            m_window->window()->grab().save(QDir(shots).filePath(QStringLiteral("jet-import-window.png")));
            box->grab().save(QDir(shots).filePath(QStringLiteral("jet-import-message.png")));
            QTest::keyClick(box, Qt::Key_Return);
        });
        answer.start();
        click("Save_Btn");
        QVERIFY(answer.fired());
        QCOMPARE(answer.seenText(), Saved);
    }
    QCOMPARE(*storedAnswers(QStringLiteral("1")), trimmed(varied()));
    QCOMPARE(*storedAnswers(QStringLiteral("2")), filled(QStringLiteral("5")));

    if (!shots.isEmpty()) {
        // Shows the imported row through a second window that reads the same database, as a
        // picture of what was really stored.
        Frmpas2 sheet;
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        auto* code = find<QLineEdit>(&sheet, QStringLiteral("Text4"));
        code->setText(QStringLiteral("1"));
        QTest::keyClick(code, Qt::Key_Return);
        sheet.grab().save(QDir(shots).filePath(QStringLiteral("jet-import-stored-row.png")));
    }
}

void TestSubjectFile::subjectWithoutAnswerRowGetsOne()
{
    addSubject(QuotedCode, QStringLiteral("سارا"), QStringLiteral("کريمي"), std::nullopt);
    const QString file = exchangeFile({.rows = {filled(QStringLiteral("3"))}});
    open();

    chooseSubject(QuotedCode);
    QCOMPARE(find<QLabel>(m_window, QStringLiteral("SkinLblName"))->text(), QStringLiteral("سارا کريمي"));
    // The row is made as soon as the subject is chosen, before any file, and all its 75 answers
    // are empty. Three rows in the whole table are the two from init() and this one.
    QCOMPARE(answerRows(QuotedCode), 1);
    QCOMPARE(*storedAnswers(QuotedCode), filled(QString()));
    QCOMPARE(RecordView(DatabaseKind::Main, QStringLiteral("Answer")).count(), 3);

    // Chosen again, it keeps its one row.
    chooseSubject(QuotedCode);
    QCOMPARE(answerRows(QuotedCode), 1);

    chooseFile(file);
    // A single reply is enough: the new row holds no answers, so there is nothing to replace and
    // no question comes before the message.
    Dialogs::setNextAnswer(QMessageBox::Ok);
    click("Save_Btn");
    QCOMPARE(*storedAnswers(QuotedCode), filled(QStringLiteral("3")));
    QCOMPARE(*storedAnswers(QStringLiteral("1")), filled(QStringLiteral("2")));
}

// An optional holding an empty string is a prompt confirmed with nothing typed, and an empty
// optional is a cancelled one. Both end in the same message.
void TestSubjectFile::subjectRefused_data()
{
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty code") << std::optional<QString>(QString()) << CodeMissing;
    QTest::newRow("prompt cancelled") << std::optional<QString>() << CodeMissing;
    QTest::newRow("code not registered") << std::optional<QString>(QStringLiteral("3")) << NoSuchSubject;
    QTest::newRow("quotes in the code, bound") << std::optional<QString>(QuotedCode) << NoSuchSubject;
    // Spaces are dropped before the lookup: a padded unknown code is still unknown.
    QTest::newRow("padded unknown code") << std::optional<QString>(QStringLiteral(" 99 ")) << NoSuchSubject;
}

void TestSubjectFile::subjectRefused()
{
    QFETCH(std::optional<QString>, answer);
    QFETCH(QString, message);
    const QString file = exchangeFile({.rows = {filled(QStringLiteral("4"))}});
    open();

    // From the start: nothing becomes enabled.
    Dialogs::setNextInput(answer);
    click("Print_Btn");
    QCOMPARE(lastShown().text, message);
    QCOMPARE(lastShown().title, MessageTitle);
    QVERIFY(!button("Send_Btn")->isEnabled());
    QVERIFY(!button("Save_Btn")->isEnabled());

    // With a subject and a file chosen: both stay chosen.
    chooseSubject(QStringLiteral("1"));
    chooseFile(file);
    Dialogs::setNextInput(answer);
    click("Print_Btn");
    QCOMPARE(lastShown().text, message);
    QCOMPARE(find<QLabel>(m_window, QStringLiteral("SkinLblName"))->text(), QStringLiteral("علي رضايي"));
    QVERIFY(button("Save_Btn")->isEnabled());
    Dialogs::setNextAnswer(QMessageBox::Yes); // the stored answers are replaced
    Dialogs::setNextAnswer(QMessageBox::Ok);
    click("Save_Btn");
    // The value "4" can only come from the file loaded before the refusal, which shows that both
    // the subject and the file survived it.
    QCOMPARE(*storedAnswers(QStringLiteral("1")), filled(QStringLiteral("4")));
    // Still the two rows from init(): a refused code must not be given an Answer row of its own.
    QCOMPARE(RecordView(DatabaseKind::Main, QStringLiteral("Answer")).count(), 2);
}

// The first column says how the bad file is made. For the response rows it is also the bad answer
// itself, which the refusal must quote. The digit 6 is accepted elsewhere in these tests, so "7"
// and "0" lie just outside the range at either end.
void TestSubjectFile::badFileRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("problem"); // a word the refusal must hold
    QTest::newRow("text file") << "text" << QStringLiteral("بانک اطلاعات");
    QTest::newRow("no Answer table") << "table" << QStringLiteral("Answer");
    QTest::newRow("no column 75") << "column" << QStringLiteral("75");
    QTest::newRow("no row") << "empty" << QStringLiteral("رديف");
    QTest::newRow("response 7") << "7" << QStringLiteral("«7»");
    QTest::newRow("response 0") << "0" << QStringLiteral("«0»");
    QTest::newRow("two digits") << "12" << QStringLiteral("«12»");
    QTest::newRow("letter") << "a" << QStringLiteral("«a»");
    QTest::newRow("Persian digit") << "۳" << QStringLiteral("«۳»");
    QTest::newRow("missing file") << "missing" << QStringLiteral("خوانده نشد");
}

void TestSubjectFile::badFileRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, problem);
    const QString bad = QDir(m_files.path()).filePath(QStringLiteral("bad.QUORVIA"));
    // Stays empty for the kinds where no single answer is at fault. Every text contains an empty
    // string, so the check for the item then passes by itself.
    QString item;
    if (kind == QStringLiteral("text")) {
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 38 bytes repeated 200 times give 7600, well beyond the header of a database file, so it
        // is the content and not the length that gives the file away.
        f.write(QByteArray("not a database at all, just some text\n").repeated(200));
    } else if (kind == QStringLiteral("table")) {
        exchangeFile({.table = QStringLiteral("Answers"), .rows = {filled(QStringLiteral("1"))}},
                     QStringLiteral("bad.QUORVIA"));
    } else if (kind == QStringLiteral("column")) {
        // Leaves out only the last column: a reader that looked at the first items alone would
        // accept this file.
        exchangeFile({.lastItem = 74, .rows = {filled(QStringLiteral("1"))}}, QStringLiteral("bad.QUORVIA"));
    } else if (kind == QStringLiteral("empty")) {
        exchangeFile({}, QStringLiteral("bad.QUORVIA"));
    } else if (kind != QStringLiteral("missing")) {
        Answers row = filled(QStringLiteral("1"));
        // Index 40 is item 41. The other 74 answers are valid, so the refusal must come from
        // looking at each item and not just the first.
        row[40] = kind;
        exchangeFile({.rows = {row}}, QStringLiteral("bad.QUORVIA"));
        item = QStringLiteral("سؤال 41"); // the refusal names the item as well
    }
    // For the missing file this is empty, and so is the second reading, so the comparison below
    // holds for that row too.
    const QByteArray badBytes = bytesOf(bad);
    const QString good = exchangeFile({.rows = {filled(QStringLiteral("6"))}});
    open();
    chooseSubject(QStringLiteral("1"));

    // With no file yet: refused, nothing copied, nothing to save.
    chooseFile(bad);
    QCOMPARE(lastShown().title, FileTitle);
    QCOMPARE(lastShown().icon, QMessageBox::Warning);
    QVERIFY2(lastShown().text.contains(problem), qPrintable(lastShown().text));
    QVERIFY(lastShown().text.contains(item));
    QVERIFY(lastShown().text != FileLoaded);
    QVERIFY(!button("Save_Btn")->isEnabled());
    // The working copy must not be there yet: a file has to pass the checks before it takes that
    // place.
    QVERIFY(!QFile::exists(Frmp::workingCopyPath()));
    QCOMPARE(bytesOf(bad), badBytes); // read only

    // After a good file: the good file stays loaded and is what gets saved.
    chooseFile(good);
    QCOMPARE(lastShown().text, FileLoaded);
    chooseFile(bad);
    QVERIFY(lastShown().text.contains(problem));
    QVERIFY(button("Save_Btn")->isEnabled());
    // The refused file must not have replaced the copy of the good one, even for a moment that
    // would leave its bytes behind.
    QCOMPARE(bytesOf(Frmp::workingCopyPath()), bytesOf(good));
    QCOMPARE(*storedAnswers(QStringLiteral("1")), filled(QStringLiteral("2")));
    Dialogs::setNextAnswer(QMessageBox::Yes); // the stored answers are replaced
    Dialogs::setNextAnswer(QMessageBox::Ok);
    click("Save_Btn");
    QCOMPARE(lastShown().text, Saved);
    // The "6" of the good file, not the "1" that most of the bad files carry, so what was saved is
    // known to come from the earlier choice.
    QCOMPARE(*storedAnswers(QStringLiteral("1")), filled(QStringLiteral("6")));
}

void TestSubjectFile::cancelledDialogChangesNothing()
{
    const QString file = exchangeFile({.rows = {filled(QStringLiteral("3"))}});
    open();
    chooseSubject(QStringLiteral("1"));

    chooseFile(QString());
    QCOMPARE(lastShown().kind, QStringLiteral("open"));
    QVERIFY(!button("Save_Btn")->isEnabled());
    QVERIFY(!QFile::exists(Frmp::workingCopyPath()));

    chooseFile(file);
    // Taken after a file has been accepted, so the difference below covers the cancelled dialog
    // alone.
    const int shown = Dialogs::log().size();
    chooseFile(QString());
    QCOMPARE(Dialogs::log().size(), shown + 1); // the dialog alone, no message
    QVERIFY(button("Save_Btn")->isEnabled());
    QCOMPARE(bytesOf(Frmp::workingCopyPath()), bytesOf(file));
    QCOMPARE(*storedAnswers(QStringLiteral("1")), filled(QStringLiteral("2")));

    // The working copy is read again: one that has gone leaves nothing to save.
    QVERIFY(QFile::remove(Frmp::workingCopyPath()));
    // Cancelling still looks at the working copy, so Save_Btn follows what is on disk and not just
    // what was accepted earlier.
    chooseFile(QString());
    QVERIFY(!button("Save_Btn")->isEnabled());
}

void TestSubjectFile::anotherSubjectNeedsFileAgain()
{
    const QString file = exchangeFile({.rows = {filled(QStringLiteral("1"))}});
    open();
    chooseSubject(QStringLiteral("1"));
    chooseFile(file);
    QVERIFY(button("Save_Btn")->isEnabled());

    chooseSubject(QStringLiteral("2"));
    QCOMPARE(find<QLabel>(m_window, QStringLiteral("SkinLblName"))->text(), QStringLiteral("مريم احمدي"));
    QVERIFY(button("Send_Btn")->isEnabled());
    QVERIFY(!button("Save_Btn")->isEnabled());
    // The copy stays on disk while Save_Btn is disabled. What is lost on a change of subject is
    // the window's readiness to save, not the file.
    QVERIFY(QFile::exists(Frmp::workingCopyPath()));

    chooseFile(file);
    Dialogs::setNextAnswer(QMessageBox::Yes); // the stored answers are replaced
    Dialogs::setNextAnswer(QMessageBox::Ok);
    click("Save_Btn");
    // The answers go to the subject chosen last. The first one, for which the same file had been
    // loaded but not saved, keeps its own.
    QCOMPARE(*storedAnswers(QStringLiteral("2")), filled(QStringLiteral("1")));
    QCOMPARE(*storedAnswers(QStringLiteral("1")), filled(QStringLiteral("2")));
}

void TestSubjectFile::failedCopyKeepsState()
{
    const QString file = exchangeFile({.rows = {filled(QStringLiteral("3"))}});
    // The working copy's place is taken by a folder: the copy cannot be written.
    QVERIFY(QDir(m_app.path()).mkdir(QStringLiteral("Logo.skn")));
    open();
    chooseSubject(QStringLiteral("1"));

    chooseFile(file);
    QCOMPARE(lastShown().text, FileLoadFailed);
    QCOMPARE(lastShown().title, FileTitle);
    QCOMPARE(lastShown().icon, QMessageBox::Warning);
    // The file itself is valid, so only the failed copy can keep the button disabled here.
    QVERIFY(!button("Save_Btn")->isEnabled());
    QCOMPARE(*storedAnswers(QStringLiteral("1")), filled(QStringLiteral("2")));
}

void TestSubjectFile::failedImportIsReported()
{
    const QString file = exchangeFile({.rows = {filled(QStringLiteral("3"))}});
    open();
    chooseSubject(QStringLiteral("1"));
    chooseFile(file);

    // The subject's Answer row goes while the window is open.
    {
        // Deletes the row behind the window's back, after the subject and the file have been
        // accepted. The view is in a block of its own, so it is gone before the saving starts.
        RecordView answer(DatabaseKind::Main, QStringLiteral("Answer"));
        QVERIFY(answer.selectBy(QStringLiteral("Code"), QStringLiteral("1")));
        QVERIFY(answer.deleteRow());
    }
    // Only one reply: no stored answers are left to replace, so the error is the first thing
    // shown.
    Dialogs::setNextAnswer(QMessageBox::Ok);
    click("Save_Btn");
    QVERIFY(lastShown().text != Saved);
    QCOMPARE(lastShown().icon, QMessageBox::Critical);
    // Saving only updates a row. It does not make a new one in place of the deleted row, as
    // choosing a subject would.
    QVERIFY(!storedAnswers(QStringLiteral("1")));
    QCOMPARE(*storedAnswers(QStringLiteral("2")), filled(QStringLiteral("5")));
}

void TestSubjectFile::realFileDialog()
{
    const QString file = exchangeFile({.rows = {filled(QStringLiteral("4"))}});
    open();
    chooseSubject(QStringLiteral("1"));

    QStringList filters;
    // No file name is queued in this test, so the real dialog opens. The callback runs inside its
    // event loop and leaves the dialog open if it is of another type.
    ModalWidgetTimer answer([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (!dialog)
            return;
        filters = dialog->nameFilters();
        dialog->selectFile(file);
        // accept() is protected in QFileDialog but public in QDialog, hence the cast. The call is
        // virtual, so the version of QFileDialog still runs.
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog checks the name, as on OK
    });
    answer.start();
    // Meant for the message after the dialog. It is queued now because click() returns only when
    // both have been closed.
    Dialogs::setNextAnswer(QMessageBox::Ok);
    click("Send_Btn");
    QVERIFY(answer.fired());
    QCOMPARE(filters, QStringList{QStringLiteral("File (*.QUORVIA)")});
    QCOMPARE(lastShown().text, FileLoaded);
    QVERIFY(button("Save_Btn")->isEnabled());
}

void TestSubjectFile::launcherRunsModalWindow()
{
    QWidget mainWindow;
    mainWindow.show();
    // Becomes null when the window is destroyed, so it can be checked after the call without
    // touching a deleted object.
    QPointer<QWidget> seen;
    bool modal = false;
    // Runs while runSubjectFile() waits for its window. A QCOMPARE that fails in here records the
    // failure but leaves only the callback, so Esc would not be sent; the flag for the modal state
    // is checked outside.
    ModalWidgetTimer close([&](QWidget* w) {
        seen = w;
        modal = w->isModal() && w->parentWidget() == &mainWindow;
        QCOMPARE(w->objectName(), QStringLiteral("Frmp"));
        QCOMPARE(w->pos(), pxPoint(3855, 2820));
        // No file is loaded, so Esc closes the window without the question about unsaved answers.
        QTest::keyClick(w, Qt::Key_Escape);
    });
    close.start();
    runSubjectFile(&mainWindow);
    QVERIFY(close.fired());
    QVERIFY(modal);
    QVERIFY(seen.isNull()); // gone once it closed
}

void TestSubjectFile::storedAnswersReplacedOnlyWhenConfirmed_data()
{
    QTest::addColumn<QStringList>("fileAnswers"); // the file's row
    QTest::addColumn<bool>("confirm");
    Answers lastOnly = filled(QString());
    // Index 74 is item 75. Storing this row blanks the other 74 answers, so even a nearly empty
    // file needs the confirmation.
    lastOnly[74] = QStringLiteral("6");
    QTest::newRow("file answering the last item only, declined") << lastOnly << false;
    QTest::newRow("file answering the last item only, confirmed") << lastOnly << true;
    QTest::newRow("answered file, declined") << filled(QStringLiteral("4")) << false;
    QTest::newRow("answered file, confirmed") << filled(QStringLiteral("4")) << true;
}

void TestSubjectFile::storedAnswersReplacedOnlyWhenConfirmed()
{
    QFETCH(QStringList, fileAnswers);
    QFETCH(bool, confirm);
    const QString file = exchangeFile({.rows = {fileAnswers}});
    open();
    chooseSubject(QStringLiteral("2"));
    chooseFile(file);
    QCOMPARE(lastShown().text, FileLoaded);

    Dialogs::setNextAnswer(confirm ? QMessageBox::Yes : QMessageBox::No);
    Dialogs::setNextAnswer(QMessageBox::Ok);
    click("Save_Btn");
    const auto log = Dialogs::log();
    // When confirmed, the log ends with the question and then the message, so the question is at
    // size - 2. When declined, nothing follows it and it is at size - 1.
    const Dialogs::Shown question = log.at(log.size() - (confirm ? 2 : 1));
    QCOMPARE(question.icon, QMessageBox::Question);
    QVERIFY(question.text.contains(QStringLiteral("جايگزين")));
    // Confirmed, the file's row replaces the stored one whole, blanks included. Declined, not one
    // item changes.
    QCOMPARE(*storedAnswers(QStringLiteral("2")), confirm ? fileAnswers : filled(QStringLiteral("5")));
    QCOMPARE(Dialogs::loggedTexts().contains(Saved), confirm);
    QCOMPARE(*storedAnswers(QStringLiteral("1")), filled(QStringLiteral("2")));
    // Declined, the file stays loaded for another subject or another try.
    QVERIFY(button("Save_Btn")->isEnabled());

    // A subject without stored answers takes the file without a question.
    RecordView answer(DatabaseKind::Main, QStringLiteral("Answer"));
    QVERIFY(answer.selectBy(QStringLiteral("Code"), QStringLiteral("1")));
    // Blanks the 75 answers but keeps the row: the question depends on stored answers, not on
    // whether an Answer row exists.
    for (int item = 1; item <= 75; ++item)
        answer.setValue(QString::number(item), QString());
    QVERIFY(answer.writeRow());
    chooseSubject(QStringLiteral("1"));
    chooseFile(file);
    // Drops the earlier entries, so the comparison below can demand that the message is the only
    // text shown. It comes before the reply is queued, so that the reply is not dropped with them.
    Dialogs::reset();
    Dialogs::setNextAnswer(QMessageBox::Ok);
    click("Save_Btn");
    QCOMPARE(Dialogs::loggedTexts(), QStringList{Saved});
    QCOMPARE(*storedAnswers(QStringLiteral("1")), fileAnswers);
}

// The reading of a chosen file runs beside the window: a file that stalls the reader shows a
// progress window whose Cancel stops the reading (its helper process included) and loads nothing.
void TestSubjectFile::stallingFileShowsProgressAndCancels()
{
    // Loaded first, so that the cancelled reading has something to leave intact.
    const QString good = exchangeFile({.rows = {filled(QStringLiteral("6"))}});
    const QString stalling = QDir(m_files.path()).filePath(QStringLiteral("stalling.QUORVIA"));
    QVERIFY(
        QFile::copy(QStringLiteral(QUORVIA_SOURCE_DIR "/tests/fixtures/jet/endless-memo.QUORVIA"), stalling));
    open();
    chooseSubject(QStringLiteral("1"));
    chooseFile(good);
    QCOMPARE(lastShown().text, FileLoaded);
    const int shown = Dialogs::log().size();

    QString progressText;
    bool progressModal = false;
    bool helperRan = false;
    ModalWidgetTimer cancel(
        [&](QWidget* w) {
            auto* progress = qobject_cast<QProgressDialog*>(w);
            if (!progress) { // a message instead of the progress: closed, the test fails below
                QTest::keyClick(w, Qt::Key_Escape);
                return;
            }
            // The findings are carried out in variables and checked after the click, because a
            // failed check inside the callback would leave only the callback and not the test.
            progressText = progress->labelText();
            const QString shots = qEnvironmentVariable("QUORVIA_SCREENSHOTS");
            if (!shots.isEmpty())
                progress->grab().save(QDir(shots).filePath(QStringLiteral("Frmp-reading.png")));
            progressModal = progress->isModal();
            // Looked at before Cancel is pressed. Without it, an empty list afterwards could also
            // mean that no helper had ever been started.
            helperRan = !helperProcesses().isEmpty();
            auto* button = progress->findChild<QPushButton*>();
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
        },
        30000); // longer than the reader's own time limit
    cancel.start();
    // No Ok is queued with the file name, since a cancelled reading must not bring a message.
    Dialogs::setNextFileName(stalling);
    click("Send_Btn");
    QVERIFY(cancel.fired());
    QVERIFY2(!progressText.isEmpty(), "no progress window was shown");
    QVERIFY(progressModal);
    QVERIFY(helperRan);
    // Tries again for a while instead of checking once, since the process may still be ending when
    // the click returns.
    QTRY_VERIFY(helperProcesses().isEmpty()); // the helper was stopped, not left running
    // Cancelled: no message, the earlier file stays loaded.
    QCOMPARE(Dialogs::log().size(), shown + 1); // the file dialog alone
    QVERIFY(button("Save_Btn")->isEnabled());
    QCOMPARE(bytesOf(Frmp::workingCopyPath()), bytesOf(good));
    Dialogs::setNextAnswer(QMessageBox::Yes);
    Dialogs::setNextAnswer(QMessageBox::Ok);
    click("Save_Btn");
    // The good file's answers are stored from the state kept through the cancellation, with no
    // need to choose it again.
    QCOMPARE(*storedAnswers(QStringLiteral("1")), filled(QStringLiteral("6")));
}

// QTEST_MAIN supplies the QApplication that the widgets need. The moc output must follow the
// class, because its code refers to the full declaration.
QTEST_MAIN(TestSubjectFile)
#include "tst_subjectfile.moc"
