/*
 * Drives the windows and file writers that store something into a failed store and then out of it
 * again. makeStore or the file test brings a window to the point of storing and returns a Store of
 * closures. The test then records the tables or the file, blocks writing through a lock or a full
 * disk, runs act and compares. After that checkFailedAndRetry looks at the messages and the
 * screen, makes writing possible, repeats the action and reads the result back. The record has to
 * be taken before the block, and the dialog log emptied before each action, or the comparisons
 * would cover the preparation too.
 */
#include "AppFixture.h"
#include "DatabaseHolder.h"
#include "ExchangeFiles.h"
#include "SmallFileSystem.h"
#include "SubjectBuilder.h"
#include "TestAppDir.h"
#include "WidgetAccess.h"
#include "answersheet/Frmpas2.h"
#include "core/AppDir.h"
#include "core/Database.h"
#include "core/RecordView.h"
#include "core/SkinSelection.h"
#include "exchange/Frmp.h"
#include "kit/Dialogs.h"
#include "main/Frm1.h"
#include "report/WordExport.h"
#include "scoring/FrmkLID.h"
#include "testwindow/FrmTest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <functional>
#include <memory>

using namespace quorvia;
using quorvia::test::AppFixture;
using quorvia::test::DatabaseHolder;
using quorvia::test::ExchangeShape;
using quorvia::test::filled;
using quorvia::test::find;
using quorvia::test::SmallFileSystem;
using quorvia::test::SubjectBuilder;
using quorvia::test::TestAppDir;

namespace {

// The "document created" message, naming the document between left-to-right marks.
QString documentCreated(const QString& path)
{
    // Has to equal the logged message in full, marks and line breaks included, because the success
    // check looks for whole entries of the log.
    return QStringLiteral(": فايل شما\n\n\u200E%1\u200E\n\n. ساخته شد").arg(path);
}
// Part of a message is enough here, since the failure check searches for this text inside each
// logged message.
const QString StoreFailed = QStringLiteral("ذخيره اطلاعات انجام نشد");

// Every row of every table of a database, as text: what a failed store must leave unchanged.
QString dump(DatabaseKind kind)
{
    // Reads through the program's own connection, so the database must be readable at that moment.
    // Ordering by rowid keeps two dumps of unchanged tables equal.
    QString out;
    QSqlDatabase db = Database::connection(kind);
    for (const QString& table : db.tables()) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table)))
            return QStringLiteral("<unreadable>");
        while (q.next()) {
            out += table + QLatin1Char(':');
            // Each value is closed by a bar, so a row of table T holding 7, NULL and x becomes
            // "T:7||x|". A null and an empty text look the same.
            for (int i = 0; i < q.record().count(); ++i)
                out += q.value(i).toString() + QLatin1Char('|');
            out += QLatin1Char('\n');
        }
    }
    return out;
}

QString stored(DatabaseKind kind, const QString& table, const QString& keyColumn, const QVariant& key,
               const QString& column)
{
    // The marker text keeps a missing row apart from a row whose column is empty, which a plain
    // empty string could not do.
    RecordView view(kind, table);
    return view.selectBy(keyColumn, key) ? view.text(column) : QStringLiteral("<no row>");
}

QString storedAnswer(const QString& code, int item)
{
    // The answer columns are named by item number, so item 12 is read from the column "12".
    return stored(DatabaseKind::Main, QStringLiteral("Answer"), QStringLiteral("Code"), code,
                  QString::number(item));
}

void storeSubject(const QString& code, const QString& answer)
{
    // Every subject gets the same first name. The scoring case relies on it: it types one letter
    // after this name and expects the joined word.
    SubjectBuilder(code).names(QStringLiteral("علي"), QStringLiteral("رضايي")).answerAll(answer).store();
}

// An exchange file whose only row answers every item with the digit.
QString exchangeFile(const QString& path, const QString& digit)
{
    // The file carries code 9 while the case that loads it has subject 2 selected and looks for
    // the answers there, so the code in the file must not decide where they are stored.
    ExchangeShape shape;
    shape.code = QStringLiteral("9");
    shape.rows = {filled(digit)};
    writeExchange(path, shape);
    return path;
}

QByteArray bytesOf(const QString& path)
{
    // A file that cannot be opened gives a marker, not empty bytes, so a deleted file differs from
    // one that was emptied.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void click(QWidget* root, const char* name)
{
    // QAbstractButton::click() runs the connected slots before it returns, and does nothing on a
    // disabled button.
    find<QAbstractButton>(root, QString::fromLatin1(name))->click();
}

QLineEdit* box(QWidget* root, const QString& name)
{
    return find<QLineEdit>(root, name);
}

// Answers every message box that waits for the user with its accepting button, as a user
// reading it would; the log of the dialog seam records what it said.
class MessageCloser : public QObject {
public:
    // The timer also ticks inside the nested event loop of a modal message. That is what lets a
    // click() blocked behind a message return to the test without a user.
    MessageCloser()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // QUORVIA_SCREENSHOTS=<folder> keeps a picture of each message as the user saw it.
            if (const QString shots = qEnvironmentVariable("QUORVIA_SCREENSHOTS"); !shots.isEmpty()) {
                // The data row names the picture: the first message of the row "logo flag" is
                // saved as logo-flag-1.png. The counter starts again with each closer, and init()
                // makes a new closer for each row.
                const QString row = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
                box->grab().save(QDir(shots).filePath(QStringLiteral("%1-%2.png").arg(row).arg(++m_shots)));
            }
            // Goes by role and not by caption, so the language of the buttons does not matter. A
            // box with neither an accepting nor a yes button is left open. The loop ends at the
            // first match because the click may already have closed the box.
            for (QAbstractButton* b : box->buttons()) {
                const auto role = box->buttonRole(b);
                if (role == QMessageBox::AcceptRole || role == QMessageBox::YesRole) {
                    b->click();
                    return;
                }
            }
        });
        m_timer.start(10);
    }

private:
    QTimer m_timer;
    int m_shots = 0;
};

// A small file system of its own as the application directory, for cases that fill the disk;
// the databases are closed on it and the directory put back when this goes.
class AppDirOnSmallDisk {
public:
    // The disk is 4 MiB, which has to hold both databases and still be quick to fill. When it
    // cannot be mounted nothing is changed, and the test has to ask isMounted() before going on.
    AppDirOnSmallDisk() : m_disk(4 * 1024 * 1024)
    {
        if (!m_disk.isMounted())
            return;
        // Open connections still point into the earlier directory, so they are closed before the
        // directory changes. The test opens the databases again afterwards, on the small disk.
        Database::closeAll();
        setAppDir(m_disk.path());
    }
    // The body runs before m_disk is destroyed, so the databases are closed while their file
    // system is still there. The check mirrors the constructor: without a mount there is nothing
    // to undo.
    ~AppDirOnSmallDisk()
    {
        if (!m_disk.isMounted())
            return;
        Database::closeAll();
        setAppDir(QString());
    }
    // A copy would run the closing and the resetting of the directory a second time.
    AppDirOnSmallDisk(const AppDirOnSmallDisk&) = delete;
    AppDirOnSmallDisk& operator=(const AppDirOnSmallDisk&) = delete;

    SmallFileSystem& disk() { return m_disk; }

private:
    SmallFileSystem m_disk;
};

// One window that stores something: how to reach the store, what it must keep on screen when
// the store fails, and what the tables hold once it succeeded.
struct Store {
    // Picks the database that is dumped and locked. A case that stores in the settings has to
    // change it, or the test would block and compare the wrong one.
    DatabaseKind kind = DatabaseKind::Main;
    // Owns the window for as long as the closures may run. Those of the Frm1 cases capture a bare
    // pointer and depend on this member.
    std::shared_ptr<QWidget> window;
    std::function<void()> act;
    std::function<void()> retry; // the user's second try; act again when empty
    // Has no fallback, unlike retry: kept and storedNow are called without a test for emptiness,
    // and calling an empty std::function throws. A case with nothing to check still sets an empty
    // lambda.
    std::function<void()> kept;
    std::function<void()> storedNow;
    QString failure = StoreFailed; // the message must contain it
    // These are whole messages, compared entry by entry, whereas failure may be a fragment.
    QStringList successes;         // none of these may be shown on failure
};

// Makes the main window and lets the caller fill in the closures. The window is owned by the Store
// before build runs, so the pointer handed to build stays valid in the closures kept there.
Store frm1Store(const std::function<void(Frm1*, Store&)>& build)
{
    Store s;
    auto w = std::make_shared<Frm1>();
    s.window = w;
    build(w.get(), s);
    return s;
}

// Prepares the case named by the data row up to the last step before storing, and leaves that step
// to act. Families are matched by the start of the name and variants by its end, with the last
// else taking the remaining variant, so a new variant needs a branch of its own before that else.
// The checks used here leave just the function they stand in, so callers ask currentTestFailed()
// afterwards.
Store makeStore(const QString& which)
{
    if (which == QLatin1String("registration")) {
        return frm1Store([](Frm1* w, Store& s) {
            click(w, "Command1");
            // Code 5 is free, because fillDatabases() stores subjects 1 and 2.
            box(w, QStringLiteral("Text11"))->setText(QStringLiteral("5"));
            box(w, QStringLiteral("Text6"))->setText(QStringLiteral("مريم"));
            box(w, QStringLiteral("Text4"))->setText(QStringLiteral("احمدي"));
            box(w, QStringLiteral("Text5"))->setText(QStringLiteral("34"));
            for (const char* list : {"Combo1", "Combo2", "Combo3"})
                find<QComboBox>(w, QString::fromLatin1(list))->setCurrentIndex(1);
            box(w, QStringLiteral("Text7"))->setText(QStringLiteral("ليسانس"));
            s.act = [w] { click(w, "Command8"); };
            s.kept = [w] {
                // isVisibleTo() asks whether the panel would show if its window did; frm1Store
                // does not show the window itself.
                QVERIFY(find<QWidget>(w, QStringLiteral("Frame10"))->isVisibleTo(w));
                QCOMPARE(box(w, QStringLiteral("Text11"))->text(), QStringLiteral("5"));
                QCOMPARE(box(w, QStringLiteral("Text6"))->text(), QStringLiteral("مريم"));
            };
            s.storedNow = [] {
                QCOMPARE(stored(DatabaseKind::Main, QStringLiteral("IDE"), QStringLiteral("Code"),
                                QStringLiteral("5"), QStringLiteral("FName")),
                         QStringLiteral("مريم"));
                // The two subjects stored beforehand plus the new one make 3. The answer table
                // must grow by a row as well, so a registration that reached one table alone fails
                // here.
                QCOMPARE(RecordView(DatabaseKind::Main, QStringLiteral("IDE")).count(), 3);
                QCOMPARE(RecordView(DatabaseKind::Main, QStringLiteral("Answer")).count(), 3);
                // An empty answer passes and a missing row does not, since that would read "<no
                // row>".
                QCOMPARE(storedAnswer(QStringLiteral("5"), 1), QString());
            };
        });
    }
    if (which == QLatin1String("clinic details")) {
        return frm1Store([](Frm1* w, Store& s) {
            // The clinic's details are in the settings database, so that one is dumped and locked.
            s.kind = DatabaseKind::Settings;
            click(w, "Command9");
            click(w, "Command67");
            box(w, QStringLiteral("Text2"))->setText(QStringLiteral("کلينيک آرامش"));
            s.act = [w] { click(w, "Command64"); };
            s.kept = [w] {
                QVERIFY(find<QWidget>(w, QStringLiteral("Frame9"))->isVisibleTo(w));
                QCOMPARE(box(w, QStringLiteral("Text2"))->text(), QStringLiteral("کلينيک آرامش"));
            };
            s.storedNow = [] {
                RecordView theme(DatabaseKind::Settings, QStringLiteral("Theme"));
                QCOMPARE(theme.text(QStringLiteral("Name")), QStringLiteral("کلينيک آرامش"));
            };
        });
    }
    if (which == QLatin1String("logo flag")) {
        return frm1Store([](Frm1* w, Store& s) {
            s.kind = DatabaseKind::Settings;
            click(w, "Command9");
            // The click toggles the box, so the case needs it unchecked at the start. The failed
            // click must leave it unchecked for the second one to store 1.
            s.act = [w] { click(w, "Check1"); };
            // The box goes on showing what is stored, so that a click stores the change again.
            s.kept = [w] { QVERIFY(!find<QCheckBox>(w, QStringLiteral("Check1"))->isChecked()); };
            s.storedNow = [w] {
                QVERIFY(find<QCheckBox>(w, QStringLiteral("Check1"))->isChecked());
                RecordView theme(DatabaseKind::Settings, QStringLiteral("Theme"));
                QCOMPARE(theme.text(QStringLiteral("Check1")), QStringLiteral("1"));
            };
        });
    }
    if (which == QLatin1String("question editor")) {
        return frm1Store([](Frm1* w, Store& s) {
            click(w, "Command9");
            click(w, "Cmndedit");
            find<QPlainTextEdit>(w, QStringLiteral("Text22"))->setPlainText(QStringLiteral("سوال تازه"));
            s.act = [w] { click(w, "Command16"); };
            s.successes = {QStringLiteral("تغييرات با موفقيت ذخيره شد")};
            s.kept = [w] {
                QCOMPARE(find<QPlainTextEdit>(w, QStringLiteral("Text22"))->toPlainText(),
                         QStringLiteral("سوال تازه"));
            };
            s.storedNow = [] {
                // The check reads the question with code 1, which is the one the editor has to
                // open on.
                QCOMPARE(stored(DatabaseKind::Main, QStringLiteral("QUS"), QStringLiteral("code"), 1,
                                QStringLiteral("QU")),
                         QStringLiteral("سوال تازه"));
            };
        });
    }
    if (which.startsWith(QLatin1String("test window"))) {
        Store s;
        auto w = std::make_shared<FrmTest>();
        s.window = w;
        w->loadSubject(QStringLiteral("2"));
        w->show();
        click(w.get(), "Command1");
        find<QRadioButton>(w.get(), QStringLiteral("Option2"))->click(); // item 1: "5"
        // Serves the "next" variant as it stands; the other two variants replace it below.
        s.storedNow = [] { QCOMPARE(storedAnswer(QStringLiteral("2"), 1), QStringLiteral("5")); };
        if (which.endsWith(QLatin1String("next"))) {
            s.act = [w] { click(w.get(), "Cmdnext"); };
            s.kept = [w] { QVERIFY(w->isVisible()); };
        } else if (which.endsWith(QLatin1String("save and exit"))) {
            s.act = [w] { click(w.get(), "Command5"); };
            s.kept = [w] { QVERIFY(w->isVisible()); };
            // The window may close just when the store succeeded: after the failure kept wants it
            // visible, after the retry it must be gone.
            s.storedNow = [w] {
                QCOMPARE(storedAnswer(QStringLiteral("2"), 1), QStringLiteral("5"));
                QVERIFY(!w->isVisible());
            };
        } else {
            box(w.get(), QStringLiteral("txtFName"))->setText(QStringLiteral("سارا"));
            s.act = [w] { click(w.get(), "Command2"); };
            s.successes = {QStringLiteral("ذخيره شد")};
            s.kept = [w] {
                QCOMPARE(box(w.get(), QStringLiteral("txtFName"))->text(), QStringLiteral("سارا"));
            };
            s.storedNow = [] {
                QCOMPARE(stored(DatabaseKind::Main, QStringLiteral("IDE"), QStringLiteral("Code"),
                                QStringLiteral("2"), QStringLiteral("FName")),
                         QStringLiteral("سارا"));
            };
        }
        return s;
    }
    if (which.startsWith(QLatin1String("answer sheet"))) {
        Store s;
        auto w = std::make_shared<Frmpas2>();
        s.window = w;
        w->show();
        box(w.get(), QStringLiteral("Text4"))->setText(QStringLiteral("2"));
        click(w.get(), "Command3");
        auto cell = [w](int item) { return box(w.get(), QStringLiteral("Txt1_%1").arg(item)); };
        // For the autosave variant every change but the last one needed is typed here. With N for
        // AutosaveEvery, items 1 to N-1 are filled now and act types item N. The other variants
        // type three items, to stay below the count.
        const int typed = which.endsWith(QLatin1String("autosave")) ? Frmpas2::AutosaveEvery - 1 : 3;
        for (int item = 1; item <= typed; ++item)
            QTest::keyClick(cell(item), Qt::Key_5);
        s.successes = {QStringLiteral("تغييرات با موفقيت ذخيره گرديد")};
        s.kept = [w, cell, typed] {
            // In the "another subject" variant act writes 1 into this box, so the check also
            // demands that the sheet is back at subject 2 once its answers could not be stored.
            QCOMPARE(box(w.get(), QStringLiteral("Text4"))->text(), QStringLiteral("2"));
            for (int item = 1; item <= typed; ++item)
                QCOMPARE(cell(item)->text(), QStringLiteral("5"));
        };
        s.storedNow = [typed] {
            for (int item = 1; item <= typed; ++item)
                QCOMPARE(storedAnswer(QStringLiteral("2"), item), QStringLiteral("5"));
        };
        if (which.endsWith(QLatin1String("autosave"))) {
            // The change that reaches the count stores all of them.
            s.act = [cell] { QTest::keyClick(cell(Frmpas2::AutosaveEvery), Qt::Key_5); };
            // Saves with the button instead of typing the key again, so the retry shows that the
            // pending answers were not lost with the failed autosave.
            s.retry = [w] { click(w.get(), "Command1"); };
        } else if (which.endsWith(QLatin1String("another subject"))) {
            // Opening subject 1 makes the sheet store the answers typed for subject 2 first, and
            // storedNow looks for them under 2.
            s.act = [w] {
                box(w.get(), QStringLiteral("Text4"))->setText(QStringLiteral("1"));
                click(w.get(), "Command3");
            };
        } else {
            s.act = [w] { click(w.get(), "Command1"); };
        }
        return s;
    }
    if (which.startsWith(QLatin1String("scoring"))) {
        Store s;
        auto w = std::make_shared<FrmkLID>();
        s.window = w;
        w->show();
        // The code is queued before the click because the click asks for it. Queuing it inside the
        // closure gives each run an answer of its own.
        auto select = [w] {
            Dialogs::setNextInput(QStringLiteral("1"));
            click(w.get(), "Command1");
        };
        s.successes = {};
        if (which.endsWith(QLatin1String("scores"))) {
            // The scores are stored as the subject is selected; a failure leaves them pending
            // for the save-changes button.
            s.act = select;
            s.retry = [w] { click(w.get(), "Command3"); };
            // 15 is the score of subject 1, whose items are all answered 3. It must be on screen
            // even though it could not be stored.
            s.kept = [w] { QCOMPARE(box(w.get(), QStringLiteral("mahroom"))->text(), QStringLiteral("15")); };
            s.storedNow = [] {
                QCOMPARE(stored(DatabaseKind::Main, QStringLiteral("IDE"), QStringLiteral("Code"),
                                QStringLiteral("1"), QStringLiteral("mahroom")),
                         QStringLiteral("15"));
            };
        } else {
            // Selecting here, while the database is still writable, gets the scores stored
            // beforehand, so the name typed next is the change that act has to store.
            select();
            QLineEdit* name = box(w.get(), QStringLiteral("FName"));
            name->setFocus();
            name->end(false);
            // Typed as keys and not set with setText(), which would clear the modified flag that
            // kept checks. The caret was put at the end, so the letter follows the stored name.
            quorvia::test::typeChars(name, QStringLiteral("ه"));
            s.act = [w] { click(w.get(), "Command3"); };
            s.kept = [w] {
                QCOMPARE(box(w.get(), QStringLiteral("FName"))->text(), QStringLiteral("عليه"));
                // The edit has to stay marked as modified after the failure, not merely visible.
                QVERIFY(box(w.get(), QStringLiteral("FName"))->isModified());
            };
            s.storedNow = [] {
                QCOMPARE(stored(DatabaseKind::Main, QStringLiteral("IDE"), QStringLiteral("Code"),
                                QStringLiteral("1"), QStringLiteral("FName")),
                         QStringLiteral("عليه"));
            };
        }
        return s;
    }
    if (which == QLatin1String("subject file")) {
        Store s;
        auto w = std::make_shared<Frmp>();
        s.window = w;
        w->show();
        // The button asks for the code of the subject, so the 2 is queued before it is clicked.
        // The file name for the next button is queued in the same way.
        Dialogs::setNextInput(QStringLiteral("2"));
        click(w.get(), "Print_Btn");
        Dialogs::setNextFileName(exchangeFile(appFile(QStringLiteral("sent.QUORVIA")), QStringLiteral("4")));
        click(w.get(), "Send_Btn");
        s.act = [w] { click(w.get(), "Save_Btn"); };
        s.successes = {QStringLiteral("اطلاعات با موفقيت ذخيره شد")};
        // The retry clicks the same button, and a click on a disabled one would do nothing.
        s.kept = [w] { QVERIFY(find<QPushButton>(w.get(), QStringLiteral("Save_Btn"))->isEnabled()); };
        s.storedNow = [] {
            QCOMPARE(storedAnswer(QStringLiteral("2"), 1), QStringLiteral("4"));
            QCOMPARE(storedAnswer(QStringLiteral("2"), 75), QStringLiteral("4"));
        };
        return s;
    }
    // A row name without a case ends the whole run. qFatal() does not return, so no Store has to
    // be given back here.
    qFatal("no store %s", qPrintable(which));
}

} // namespace

// Every window that stores: when the store fails (the database held by another program, the
// disk full), the user is told, what was typed stays on screen, the tables are as before, and
// the same action stores it once the database can be written again.
class TestStoreFailures : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { AppFixture::installFonts(); }
    void init();
    void cleanup();

    void databaseHeldByAnotherProgram_data();
    void databaseHeldByAnotherProgram();
    void databaseOnAFullDisk_data();
    void databaseOnAFullDisk();
    void filesOnAFullDisk_data();
    void filesOnAFullDisk();

private:
    void checkFailedAndRetry(Store& s, const std::function<void()>& makeWritable);
    void fillDatabases();

    // Made by init() and dropped by cleanup(), which QtTest runs around every data row, so no row
    // inherits a timer or a picture count.
    std::unique_ptr<MessageCloser> m_closer;
};

void TestStoreFailures::init()
{
    Dialogs::reset();
    // Set again after each reset that comes before an action, here and in the tests.
    Dialogs::setAutoConfirmScale(0.01);
    m_closer = std::make_unique<MessageCloser>();
}

void TestStoreFailures::cleanup()
{
    m_closer.reset();
    Dialogs::reset();
}

void TestStoreFailures::fillDatabases()
{
    // A failure here leaves just this function. The tests notice it at the currentTestFailed()
    // check that follows makeStore().
    QVERIFY(AppFixture::openDatabases());
    // The scoring cases use subject 1, which has answers to score; the windows that enter answers
    // start from the empty subject 2.
    storeSubject(QStringLiteral("1"), QStringLiteral("3")); // every item answered 3
    storeSubject(QStringLiteral("2"), QString());           // no answers yet
}

// Runs right after the failed action, while the dialog log still holds its messages. The order
// matters: the messages and the screen are checked before writing is made possible again, and the
// tables after the retry. It is the last step of its callers, so a failed check in it needs no
// further handling there.
void TestStoreFailures::checkFailedAndRetry(Store& s, const std::function<void()>& makeWritable)
{
    const QStringList shown = Dialogs::loggedTexts();
    bool told = false;
    for (const QString& text : shown)
        told = told || text.contains(s.failure);
    // Prints everything that was shown, so that a wrong message can be told from a missing one.
    QVERIFY2(told, qPrintable(shown.join(u'\n')));
    for (const QString& success : std::as_const(s.successes))
        QVERIFY2(!shown.contains(success), qPrintable(success));
    s.kept();
    // The checks inside kept leave only its lambda. Without this test the retry would run on after
    // a failed check.
    if (QTest::currentTestFailed())
        return;

    makeWritable();
    // Empties the log so that the failure message of the first try is not taken for one of the
    // retry.
    Dialogs::reset();
    Dialogs::setAutoConfirmScale(0.01);
    (s.retry ? s.retry : s.act)();
    QVERIFY2(!Dialogs::loggedTexts().join(u'\n').contains(s.failure),
             qPrintable(Dialogs::loggedTexts().join(u'\n')));
    s.storedNow();
}

void TestStoreFailures::databaseHeldByAnotherProgram_data()
{
    QTest::addColumn<QString>("store");
    QTest::addColumn<bool>("exclusive"); // else a reader keeps the commit from finishing
    // The name serves both as the row's tag and as the key makeStore() looks up.
    for (const char* store :
         {"registration", "clinic details", "logo flag", "question editor", "test window next",
          "test window save and exit", "test window identity", "answer sheet autosave", "answer sheet save",
          "scoring changes", "subject file"})
        QTest::newRow(store) << QString::fromLatin1(store) << true;
    // Stores that run as another subject is read can only fail at their commit.
    QTest::newRow("answer sheet another subject") << QStringLiteral("answer sheet another subject") << false;
    QTest::newRow("scoring scores") << QStringLiteral("scoring scores") << false;
}

void TestStoreFailures::databaseHeldByAnotherProgram()
{
    QFETCH(QString, store);
    QFETCH(bool, exclusive);
    // Declared first and so destroyed last, after the holder and the window that use the databases
    // in this directory.
    TestAppDir dir;
    fillDatabases();
    Store s = makeStore(store);
    QVERIFY(!QTest::currentTestFailed());
    // A registration first checks that the code is free, which cannot read a held database:
    // it says the database is held by another program, as a lookup does.
    if (store == QLatin1String("registration"))
        s.failure = QStringLiteral("در اختيار برنامه ديگري است");
    // Taken after makeStore(), whose preparation may itself store something, and before the lock,
    // because an exclusive lock would keep the dump from reading.
    const QString before = dump(s.kind);
    Dialogs::reset();
    Dialogs::setAutoConfirmScale(0.01);

    auto holder = std::make_unique<DatabaseHolder>(
        Database::path(s.kind), exclusive ? DatabaseHolder::Hold::Exclusive : DatabaseHolder::Hold::Reading);
    QVERIFY(holder->isHolding());
    DatabaseHolder::setProgramWait(s.kind, 50);
    s.act();
    // Released before the comparison for the same reason: the dump reads through the program's
    // connection. The database is therefore writable again already, and the step passed on below
    // is empty.
    holder->release();
    QCOMPARE(dump(s.kind), before);
    checkFailedAndRetry(s, [] {});
}

void TestStoreFailures::databaseOnAFullDisk_data()
{
    QTest::addColumn<QString>("store");
    for (const char* store :
         {"registration", "clinic details", "answer sheet save", "test window save and exit", "subject file"})
        QTest::newRow(store) << QString::fromLatin1(store);
}

void TestStoreFailures::databaseOnAFullDisk()
{
    QFETCH(QString, store);
    // Outlives the Store declared after it, so the window is gone before the databases are closed
    // and the disk is removed.
    AppDirOnSmallDisk appDir;
    SmallFileSystem& disk = appDir.disk();
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.whyNot()));
    fillDatabases();
    Store s = makeStore(store);
    QVERIFY(!QTest::currentTestFailed());
    const QString before = dump(s.kind);
    Dialogs::reset();
    Dialogs::setAutoConfirmScale(0.01);

    // Filled last: creating the databases, storing the subjects and preparing the window all need
    // room.
    QVERIFY(disk.fill());
    s.act();
    // The disk is still full here. Reading needs no room, and drain() follows only once the
    // messages have been checked.
    QCOMPARE(dump(s.kind), before);
    checkFailedAndRetry(s, [&disk] { disk.drain(); });
}

void TestStoreFailures::filesOnAFullDisk_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("theme number") << "skin";
    QTest::newRow("clinic logo") << "logo";
    QTest::newRow("document export") << "docx";
}

void TestStoreFailures::filesOnAFullDisk()
{
    QFETCH(QString, file);
    AppDirOnSmallDisk appDir;
    SmallFileSystem& disk = appDir.disk();
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.whyNot()));
    QVERIFY(AppFixture::openDatabases());
    // Holds the picture to be chosen, away from the small disk, so that filling the disk affects
    // the target and not the source.
    QTemporaryDir elsewhere;

    Store s;
    QString path;
    if (file == QLatin1String("skin")) {
        // Gives the file earlier content, so the comparison after the failure shows that 3 was
        // neither replaced by 12 nor cut short.
        QVERIFY(writeSkinName(QStringLiteral("3")));
        path = skinSelectionPath();
        auto w = std::make_shared<Frm1>();
        s.window = w;
        click(w.get(), "Command9");
        click(w.get(), "Command68");
        auto* number = box(w.get(), QStringLiteral("Txtthema"));
        s.act = [number] { number->setText(QStringLiteral("12")); };
        // Setting the text a QLineEdit already holds emits no textChanged, so the box is cleared
        // first to make 12 a change again.
        s.retry = [number] {
            number->clear();
            number->setText(QStringLiteral("12"));
        };
        s.failure = QStringLiteral("شماره تم ذخيره نشد");
        s.kept = [number] { QCOMPARE(number->text(), QStringLiteral("12")); };
        s.storedNow = [] { QCOMPARE(readSkinName(), QStringLiteral("12")); };
    } else if (file == QLatin1String("logo")) {
        path = appFile(QStringLiteral(".jpg"));
        // The earlier logo measures 20 by 20 and the chosen one 8 by 6, so the size alone tells
        // which of them is in the file. The format is passed to save() because the file name would
        // otherwise decide it.
        QImage earlier(20, 20, QImage::Format_RGB32);
        earlier.fill(Qt::red);
        QVERIFY(earlier.save(path, "BMP"));
        // Small enough to sit in the write buffer until the final flush, where the disk is full.
        QImage chosen(8, 6, QImage::Format_RGB32);
        chosen.fill(Qt::blue);
        const QString source = QDir(elsewhere.path()).filePath(QStringLiteral("logo.png"));
        QVERIFY(chosen.save(source));
        auto w = std::make_shared<Frm1>();
        s.window = w;
        click(w.get(), "Command9");
        // The file name is queued within the action, so the retry, which runs the same closure,
        // finds one waiting too.
        s.act = [w, source] {
            Dialogs::setNextFileName(source);
            click(w.get(), "Command65");
        };
        s.failure = QStringLiteral("لوگو ذخيره نشد");
        s.successes = {QStringLiteral(" لوگو ذخيره شد")};
        s.kept = [] {};
        s.storedNow = [path] { QCOMPARE(QImage(path).size(), QSize(8, 6)); };
    } else {
        path = QDir(disk.path()).filePath(QStringLiteral("quorvia.docx"));
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("earlier document") > 0);
        earlier.close();
        auto exporter = std::make_shared<WordExport>();
        exporter->setDocumentPath(path);
        // Reports the document as opened without starting another program.
        exporter->setOpener([](const QString&) { return true; });
        // Shared because act writes it while kept and storedNow read it later, after this block
        // has ended.
        auto outcome = std::make_shared<WordExport::Outcome>();
        QImage chart(300, 200, QImage::Format_RGB32);
        chart.fill(Qt::white);
        s.act = [exporter, outcome, chart] {
            *outcome = exporter->run(nullptr, chart, QStringLiteral("متن"));
        };
        s.failure = QStringLiteral("ساخته نشد");
        s.successes = {documentCreated(path)};
        s.kept = [outcome] { QCOMPARE(int(*outcome), int(WordExport::Outcome::NotCreated)); };
        s.storedNow = [outcome, path] {
            QCOMPARE(int(*outcome), int(WordExport::Outcome::Created));
            // A docx file is a zip package, and those begin with "PK". The earlier content begins
            // with "earlier", so an old file left in place cannot pass.
            QVERIFY(bytesOf(path).startsWith("PK"));
        };
    }
    // Read once the earlier file is complete and before the disk is filled.
    const QByteArray before = bytesOf(path);
    Dialogs::reset();
    Dialogs::setAutoConfirmScale(0.01);

    QVERIFY(disk.fill());
    s.act();
    QCOMPARE(bytesOf(path), before); // the earlier file is whole and unchanged
    checkFailedAndRetry(s, [&disk] { disk.drain(); });
}

// The moc output included after it supplies the meta-object code of the test class, which is
// needed because Q_OBJECT stands in a source file and not in a header.
QTEST_MAIN(TestStoreFailures)
#include "tst_storefailures.moc"
