/*
 * Drives the main window Frm1 and its panels through real widget clicks, key presses and events,
 * then checks the dialogs logged, the rows stored and the windows left visible. Each test starts
 * from a store prepared by m_app, puts in the subjects or settings it needs, builds a Frm1 and
 * reaches controls by object name. Data that start-up reads must be written before the window is
 * built, and a panel must be opened before its controls are touched. Message boxes, prompts and
 * file dialogs are answered through Dialogs, which also keeps the log. The later tests cover the
 * single-instance lock, partly by running the built program as a second process.
 */
#include "AppFixture.h"
#include "ModalWidgetTimer.h"
#include "SubjectBuilder.h"
#include "TestStore.h"
#include "WidgetAccess.h"
#include "core/AnswerRecord.h"
#include "core/Database.h"
#include "core/PersianCalendar.h"
#include "core/RecordView.h"
#include "core/StoreSettings.h"
#include "core/SubjectRecord.h"
#include "imagecontrol/Pictobind.h"
#include "kit/Dialogs.h"
#include "main/BannerPicture.h"
#include "main/Frm1.h"
#include "main/RegistrationPanel.h"
#include "main/SingleInstance.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLockFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <future>
#include <thread>

using namespace quorvia;
using quorvia::test::AppFixture;
using quorvia::test::find;
using quorvia::test::ModalWidgetTimer;
using quorvia::test::SubjectBuilder;
using quorvia::test::typeChars;

namespace {

// Stores one subject known only by its code. Where several are stored, the order of the calls
// matters: the code proposal continues from the one stored last.
void storeSubject(const QString& code)
{
    SubjectBuilder(code).store();
}

// Hour, minute and second are all single digits, so a clock text without zero padding would fail
// the comparison with 09:05:07.
const QDateTime fixedNow(QDate(2026, 12, 14), QTime(9, 5, 7));

} // namespace

// QtTest runs the private slots in the order declared here, and a slot ending in _data supplies
// the rows for the slot of the same name. One object serves the whole run, so anything kept in a
// member survives from test to test unless init() or cleanup() resets it.
class TestFrm1 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startupShowsClinicAndVersion();
    void bannerLineIsTheLargestThatFits_data();
    void bannerLineIsTheLargestThatFits();
    void codeProposal_data();
    void codeProposal();
    void twoRegistrationsInARow();
    void checksInOrder_data();
    void checksInOrder();
    void duplicateCodeKeepsPanelOpen();
    void saveStoresBothRowsAndEmptiesTheNextRegistration();
    void closeAllPanelsAbandonsRegistration();
    void codeStoredMeanwhileByAnotherWorkstation();
    void ageKeyFilter();
    void menuNeedsASubject();
    void placeholderWarningLeadsToTheImport();
    void registrationBoxesHaveCleanNames();
    void registrationTabGoesDownEachColumn();
    void menuButtons_data();
    void menuButtons();
    void hints();
    void modalWindowButtons_data();
    void modalWindowButtons();
    void closingHandsOverToTheExitWindow_data();
    void closingHandsOverToTheExitWindow();
    void secondInstanceIsRefused();
    void staleLockDoesNotBlock();
    void secondProcessWaitsAtItsMessage();
    void secondProcessOnANewFolderCreatesNothing();
    void autoConfirmClosesByItself();
    void autoConfirmOkClosesAtOnce();

private:
    // Declared outside the slots section, otherwise QtTest would take it for a test.
    void fillAll(QWidget* w, const QString& code);
    // Shared by all tests; init() starts it and cleanup() stops it around every test function and
    // every data row.
    AppFixture m_app;
};

void TestFrm1::initTestCase()
{
    // Done once, before a window exists, so that the widths measured in the banner test and those
    // measured by the banner code come from the same fonts.
    AppFixture::installFonts();
}

void TestFrm1::init()
{
    // If the start fails, QtTest skips the test function itself, so no test runs against a
    // half-prepared store.
    QVERIFY(m_app.start());
}

void TestFrm1::cleanup()
{
    m_app.stop();
}

// Fills in a complete registration that passes every check; tests then empty or change single
// boxes. Click Command1 first, because the panel is built when it first opens. The code given here
// replaces whatever the panel proposed.
void TestFrm1::fillAll(QWidget* w, const QString& code)
{
    find<QLineEdit>(w, "Text11")->setText(code);
    find<QLineEdit>(w, "Text6")->setText("مريم");
    find<QLineEdit>(w, "Text4")->setText("احمدي");
    find<QLineEdit>(w, "Text5")->setText("34");
    // The lists are set by index. After this, saving stores متأهل for Combo1 (index 1) and C for
    // Combo3 (index 2), which the save test relies on.
    find<QComboBox>(w, "Combo1")->setCurrentIndex(1);
    find<QComboBox>(w, "Combo2")->setCurrentIndex(1);
    find<QComboBox>(w, "Combo3")->setCurrentIndex(2);
    find<QLineEdit>(w, "Text7")->setText("ليسانس");
}

void TestFrm1::startupShowsClinicAndVersion()
{
    {
        // The row and the logo file must be in place before Frm1 is constructed, since start-up
        // reads them. The block ends the view's life before the window opens the same table.
        RecordView theme(DatabaseKind::Settings, "Theme");
        theme.setValue("Name", "کلينيک آرامش");
        theme.setValue("Adress", "تهران");
        theme.setValue("T2", "@aramesh");
        theme.setValue("T6", "021-1234");
        theme.setValue("Check1", 1);
        QVERIFY(theme.writeRow());
    }
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QVERIFY(logo.save(m_app.file(".jpg"), "BMP")); // read by content, not by name

    Frm1 w;
    QVERIFY(!w.refusedAsSecondInstance());
    QCOMPARE(w.windowTitle(), QStringLiteral("Quorvia"));
    QCOMPARE(find<QLabel>(&w, "SkinLabel1")->text(), QStringLiteral("کلينيک آرامش"));
    QCOMPARE(find<QLabel>(&w, "SkinLabel9")->text(), QStringLiteral("Quorvia 2.2"));
    QCOMPARE(w.pos(), QPoint(156, 51));
    QCOMPARE(w.layoutDirection(), Qt::RightToLeft);
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    QCOMPARE(w.minimumSize(), w.maximumSize());
    // The two contact fields filled above come out in order, each followed by CR LF, the last one
    // included. Nothing else adds a line.
    QCOMPARE(w.clinicData().contactText, QStringLiteral("@aramesh\r\n021-1234\r\n"));
    QCOMPARE(w.clinicData().address, QStringLiteral("تهران"));
    QVERIFY(w.clinicData().logoFlag);
    QCOMPARE(w.clinicData().logo.size(), QSize(40, 20));
    QCOMPARE(w.currentSkinName(), QStringLiteral("1"));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    // The settings panel, built when it first opens, shows what start-up read: the logo flag
    // and the logo. On it, one hidden picture control without its context menu.
    find<QPushButton>(&w, "Command9")->click();
    QVERIFY(find<QCheckBox>(&w, "Check1")->isChecked());
    QCOMPARE(find<QLabel>(&w, "Picture2")->pixmap().size(), QSize(40, 20));
    // Drawn with its own proportions: a 2 : 1 logo in the 4 : 3 box fills its width, not its
    // height (a round logo stays round).
    const QImage box = find<QLabel>(&w, "Picture2")->grab().toImage();
    // Samples the middle column at height y. The thresholds allow for slight colour changes from
    // scaling. With a box of width b and height 3b/4, the 2 : 1 logo is b/2 high, which leaves b/8
    // free above and below; that is where the samples 8 pixels from the edges must miss the red.
    const auto isRed = [&](int y) {
        const QColor c = box.pixelColor(box.width() / 2, y);
        return c.red() > 200 && c.green() < 60 && c.blue() < 60;
    };
    QVERIFY(isRed(box.height() / 2));
    QVERIFY(!isRed(8));
    QVERIFY(!isRed(box.height() - 8));
    auto* picture = find<Pictobind>(find<QWidget>(&w, "Frame8"), "Pictobind1");
    // Frame8 is open at this point, so a false answer from isVisibleTo means the control itself is
    // hidden and not merely its panel.
    QVERIFY(!picture->isVisibleTo(&w));
    QVERIFY(!picture->RightClickMenu());
    QVERIFY(picture->PhotoField().isNull());

    // The menu, top to bottom.
    const QStringList menu{"Command1", "Command2", "Command3",  "Command4",   "Cmdpasokh",
                           "Command5", "Command9", "Command12", "Cmdupdate7", "Command6"};
    QWidget* frame7 = find<QWidget>(&w, "Frame7");
    // Starting at -1 lets a first button at height 0 pass. The strict comparison also rejects two
    // buttons standing side by side.
    int lastY = -1;
    for (const QString& name : menu) {
        auto* b = find<QPushButton>(frame7, name);
        QVERIFY2(b->geometry().y() > lastY, qPrintable(name));
        lastY = b->geometry().y();
    }
}

// The sizes reach the different ends of the search: a line that fits at the largest size, one that
// must shrink, and a width so small that only the lower limit is left.
void TestFrm1::bannerLineIsTheLargestThatFits_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("the main window's banner") << QSize(610, 443);
    QTest::newRow("wide and low") << QSize(900, 160);
    QTest::newRow("fits at the largest size") << QSize(2000, 300);
    QTest::newRow("narrow: the smallest size") << QSize(60, 400);
    QTest::newRow("tall and narrow") << QSize(250, 900);
}

// The size search starts from an estimate; it must end where trying every size would.
void TestFrm1::bannerLineIsTheLargestThatFits()
{
    QFETCH(QSize, size);
    const QString line = QStringLiteral("پرسشنامه طرحواره ها – نمره گذاري، نمودار و گزارش");
    // Measures with the same family and weight as the banner, because the width at a given pixel
    // size depends on both.
    const auto width = [&](int pixels) {
        QFont font(QStringLiteral("B Nazanin"));
        font.setBold(true);
        font.setPixelSize(pixels);
        return QFontMetrics(font).horizontalAdvance(line);
    };
    // The upper limit follows the height but never drops below 14: a height of 443 gives 40, 300
    // gives 27 and 160 gives 14.
    const int largest = qMax(14, size.height() / 11);
    // The answer when no larger size fits. Size 11 is not measured itself, so the line may still
    // be too wide at it, as in the narrow row.
    int expected = 11;
    for (int pixels = largest; pixels > 11; --pixels) {
        // The line must stay strictly under nine tenths of the width: for 610 pixels, below 549.
        if (width(pixels) < size.width() * 0.9) {
            expected = pixels;
            break;
        }
    }
    QCOMPARE(bannerSubtitlePixels(size), expected);
}

void TestFrm1::codeProposal_data()
{
    QTest::addColumn<QStringList>("stored"); // codes in stored order
    QTest::addColumn<QString>("proposal");
    // With nothing stored there is no code to continue from, so the box stays empty; it does not
    // start at 1.
    QTest::newRow("empty IDE") << QStringList{} << "";
    QTest::newRow("15") << QStringList{"3", "15"} << "16";
    // The code stored last is 15, not the highest one. 16 is taken, so the proposal moves on by
    // one more to 17.
    QTest::newRow("15 with 16 stored before it") << QStringList{"16", "15"} << "17";
    // The proposal steps past a taken code once only. From 15 it skips 16 and offers 17 although
    // 17 is stored; the duplicate check at saving is what catches that.
    QTest::newRow("17 taken too: no further check") << QStringList{"17", "16", "15"} << "17";
    // Without leading digits the number counts as 0, hence 1. In the next row 12b counts as 12,
    // and the letter is not carried over into 13.
    QTest::newRow("abc") << QStringList{"abc"} << "1";
    QTest::newRow("leading number") << QStringList{"12b"} << "13";
    QTest::newRow("carry") << QStringList{"0999"} << "1000";
    // Too long for a 64-bit integer, so converting the code to a number would lose it. The carry
    // has to run through every digit and add a new leading 1.
    QTest::newRow("longer than any integer")
        << QStringList{"99999999999999999999999"} << "100000000000000000000000";
}

void TestFrm1::codeProposal()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, proposal);
    for (const QString& code : stored)
        storeSubject(code);
    Frm1 w;
    find<QPushButton>(&w, "Command1")->click();
    QCOMPARE(find<QLineEdit>(&w, "Text11")->text(), proposal);
    // Only the row with nothing stored gets here. Saving with the empty code box stops at the
    // first check, so exactly one message is logged.
    if (proposal.isEmpty()) {
        find<QPushButton>(&w, "Command8")->click();
        QCOMPARE(Dialogs::loggedTexts(), QStringList{"کد آزمودني را وارد کنيد"});
    }
}

void TestFrm1::twoRegistrationsInARow()
{
    storeSubject("7");
    Frm1 w;
    w.show();
    find<QPushButton>(&w, "Command1")->click();
    QCOMPARE(find<QLineEdit>(&w, "Text11")->text(), QStringLiteral("8"));
    fillAll(&w, "8");
    find<QPushButton>(&w, "Command8")->click();
    // An empty log shows that the first save went through without a message. It also means the
    // single text expected below belongs to the second save.
    QVERIFY(Dialogs::log().isEmpty());

    find<QPushButton>(&w, "Command1")->click();
    QCOMPARE(find<QLineEdit>(&w, "Text11")->text(), QStringLiteral("9"));
    // The first one's code cannot be reused.
    find<QLineEdit>(&w, "Text11")->setText("8");
    fillAll(&w, "8");
    find<QPushButton>(&w, "Command8")->click();
    QCOMPARE(Dialogs::loggedTexts(), QStringList{"فردديگري با اين کد ثبت شده"});
    // Two rows: code 7 stored at the beginning and code 8 from the first registration. The refused
    // one adds none.
    QCOMPARE(RecordView(DatabaseKind::Main, "IDE").count(), 2);
}

// Each row empties some controls of an otherwise complete registration and names the one message
// and the focus that must follow. Rows with several empty controls show which check comes first.
void TestFrm1::checksInOrder_data()
{
    QTest::addColumn<QStringList>("emptied"); // controls left empty
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("all empty: only the code")
        << QStringList{"Text11", "Text6", "Text4", "Text5", "Combo1", "Combo2", "Combo3", "Text7"}
        << "کد آزمودني را وارد کنيد"
        << "Text11";
    QTest::newRow("first name") << QStringList{"Text6"} << "نام آزمودني را وارد کنيد"
                                << "Text6";
    QTest::newRow("last name") << QStringList{"Text4"} << "نام خانوادگي آزمودني را وارد کنيد"
                               << "Text4";
    // Age comes before gender in the tab order, yet gender is checked first. Only a row with both
    // empty can show this.
    QTest::newRow("age and gender: gender first")
        << QStringList{"Text5", "Combo2"} << "جنسيت آزمودني را مشخص کنيد"
        << "Combo2";
    QTest::newRow("age") << QStringList{"Text5"} << "سن آزمودني را وارد کنيد"
                         << "Text5";
    QTest::newRow("marital") << QStringList{"Combo1"} << "وضعيت تاهل آزمودني را مشخص کنيد"
                             << "Combo1";
    QTest::newRow("group") << QStringList{"Combo3"} << "گروه را مشخص کنيد"
                           << "Combo3";
    QTest::newRow("education") << QStringList{"Text7"} << "ميزان تحصيلات آزمودني را وارد کنيد"
                               << "Text7";
}

void TestFrm1::checksInOrder()
{
    QFETCH(QStringList, emptied);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    Frm1 w;
    w.show();
    // Focus takes effect only in an active window, and the test ends by asking where the focus
    // went.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    find<QPushButton>(&w, "Command1")->click();
    fillAll(&w, "5");
    for (const QString& name : emptied) {
        QWidget* control = find<QWidget>(&w, name);
        // A text box is cleared, whereas a list is set to index -1, which in a QComboBox means
        // nothing is chosen.
        if (auto* box = qobject_cast<QLineEdit*>(control))
            box->clear();
        else
            find<QComboBox>(&w, name)->setCurrentIndex(-1);
    }
    find<QPushButton>(&w, "Command8")->click();
    // One message even when all the boxes are empty: saving stops at the first check that fails.
    QCOMPARE(Dialogs::loggedTexts(), QStringList{message});
    QCOMPARE(Dialogs::log().first().title, QStringLiteral("پيام"));
    // Guards the next line, as focusWidget() returns null when nothing in the window has had the
    // focus. QVERIFY leaves the test at once on failure.
    QVERIFY(w.focusWidget());
    QCOMPARE(w.focusWidget()->objectName(), focus);
    QVERIFY(find<QWidget>(&w, "Frame10")->isVisible());
    QCOMPARE(RecordView(DatabaseKind::Main, "IDE").count(), 0);
}

void TestFrm1::duplicateCodeKeepsPanelOpen()
{
    storeSubject("5");
    Frm1 w;
    w.show();
    find<QPushButton>(&w, "Command1")->click();
    fillAll(&w, "5");
    find<QLineEdit>(&w, "Text7")->setText("   "); // blanks only pass the check
    find<QPushButton>(&w, "Command8")->click();
    QCOMPARE(Dialogs::loggedTexts(), QStringList{"فردديگري با اين کد ثبت شده"});
    QVERIFY(find<QWidget>(&w, "Frame10")->isVisible());
    QCOMPARE(find<QLineEdit>(&w, "Text6")->text(), QStringLiteral("مريم"));
    // Command1 stays disabled as long as the panel is open, so a second registration cannot be
    // started over the one being typed.
    QVERIFY(!find<QPushButton>(&w, "Command1")->isEnabled());

    // Correct the code and save again.
    find<QLineEdit>(&w, "Text11")->setText("6");
    find<QPushButton>(&w, "Command8")->click();
    QVERIFY(!find<QWidget>(&w, "Frame10")->isVisible());
    RecordView ide(DatabaseKind::Main, "IDE");
    QVERIFY(ide.selectBy("Code", "6"));
    // The three blanks are stored as typed, without trimming.
    QCOMPARE(ide.text("Tahsil"), QStringLiteral("   "));
}

void TestFrm1::saveStoresBothRowsAndEmptiesTheNextRegistration()
{
    Frm1 w;
    w.show();
    // The panel is built when it first opens; from the next opening on it reads the test's clock.
    find<QPushButton>(&w, "Command1")->click();
    find<RegistrationPanel>(&w)->setClock([] { return fixedNow; });
    // Cancelling enables Command1 again, which a click needs. The following click is then the
    // opening that takes its date and time from the fixed clock.
    find<QPushButton>(&w, "Command10")->click();
    find<QPushButton>(&w, "Command1")->click();
    QVERIFY(!find<QPushButton>(&w, "Command1")->isEnabled());
    // The Persian year 1405 begins on 21 March 2026. Its first eight months have 6 x 31 + 2 x 30 =
    // 246 days, so the ninth begins on 22 November and 14 December is its 23rd day.
    QCOMPARE(find<QLineEdit>(&w, "Text8")->text(), QStringLiteral("1405/09/23"));
    QCOMPARE(find<QLineEdit>(&w, "Text9")->text(), QStringLiteral("09:05:07"));
    QVERIFY(find<QLineEdit>(&w, "Text9")->isReadOnly());
    fillAll(&w, "101");
    find<QComboBox>(&w, "Combo2")->setCurrentText("زن");
    find<QPushButton>(&w, "Command8")->click();

    QVERIFY(Dialogs::log().isEmpty()); // no message on success
    QVERIFY(!find<QWidget>(&w, "Frame10")->isVisible());
    QVERIFY(find<QPushButton>(&w, "Command1")->isEnabled());

    RecordView ide(DatabaseKind::Main, "IDE");
    QVERIFY(ide.selectBy("Code", "101"));
    // Reads the row that selectBy has just found, so the call must follow a successful selection.
    const SubjectRecord s = SubjectRecord::fromView(ide);
    QCOMPARE(s.fName, QStringLiteral("مريم"));
    QCOMPARE(s.lName, QStringLiteral("احمدي"));
    QCOMPARE(s.sen, QStringLiteral("34"));
    QCOMPARE(s.jens, QStringLiteral("زن"));
    QCOMPARE(s.taahol, QStringLiteral("متأهل"));
    QCOMPARE(s.group, QStringLiteral("C"));
    QCOMPARE(s.tahsil, QStringLiteral("ليسانس"));
    QCOMPARE(s.date, QStringLiteral("1405/09/23"));
    QCOMPARE(s.time, QStringLiteral("09:05:07"));
    // A new subject's scores must be null, not 0, so that a subject who has not been scored can be
    // told from one who scored zero.
    for (const QVariant& score : s.scores)
        QVERIFY(score.isNull());

    // Saving creates the answer row together with the subject row, under the same code and with
    // every answer still empty.
    RecordView answer(DatabaseKind::Main, "Answer");
    QVERIFY(answer.selectBy("Code", "101"));
    QCOMPARE(answer.count(), 1);
    for (const QString& a : AnswerRecord::fromView(answer).answers)
        QVERIFY(a.isEmpty());

    // The next registration starts empty, lists included: a subject saved without choosing
    // never gets the previous one's gender, marital status or group.
    find<QPushButton>(&w, "Command1")->click();
    for (const char* list : {"Combo1", "Combo2", "Combo3"}) {
        QVERIFY2(find<QComboBox>(&w, list)->currentIndex() == -1, list);
        QVERIFY2(find<QComboBox>(&w, list)->currentText().isEmpty(), list);
    }
    QVERIFY(find<QLineEdit>(&w, "Text6")->text().isEmpty());
    // The proposal continues from 101, the code just saved.
    QCOMPARE(find<QLineEdit>(&w, "Text11")->text(), QStringLiteral("102"));
    find<QLineEdit>(&w, "Text6")->setText(QStringLiteral("علي"));
    find<QLineEdit>(&w, "Text4")->setText(QStringLiteral("رضايي"));
    find<QLineEdit>(&w, "Text5")->setText(QStringLiteral("40"));
    find<QLineEdit>(&w, "Text7")->setText(QStringLiteral("ديپلم"));
    find<QPushButton>(&w, "Command8")->click();
    // All the text boxes are filled and the three lists left alone, so the first list to be
    // checked, gender, stops the save. Had a list kept its old choice, another message or none
    // would appear.
    QCOMPARE(Dialogs::loggedTexts(), QStringList{"جنسيت آزمودني را مشخص کنيد"});
    QVERIFY(!ide.selectBy("Code", "102"));
}

// Another workstation stores the same code after this one's check found it free: the server's
// unique index refuses the second store, and the clerk reads the registration's own message.
void TestFrm1::codeStoredMeanwhileByAnotherWorkstation()
{
    if (!quorvia::test::TestStore::isServer())
        QSKIP("only a server has another workstation storing between the check and the store");
    // Read on this thread before the other one starts. The thread uses it by reference, which
    // holds because it is joined before this function ends.
    const StoreSettings server = StoreSettings::read();
    Frm1 w;
    find<QPushButton>(&w, "Command1")->click();
    fillAll(&w, "8");

    // The other workstation has stored code 8 in a transaction it has not committed yet: this
    // one's check does not see it, and its insert waits on the unique index until the commit.
    std::promise<bool> inserted;
    // Plays the other workstation on a connection of its own. A Qt SQL connection may be used only
    // in the thread that created it, so this one is added, used and removed entirely in here.
    std::thread other([&server, &inserted] {
        const QString name = QStringLiteral("other-workstation");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            db.setHostName(server.host());
            db.setPort(server.port());
            db.setDatabaseName(server.name());
            db.setUserName(server.user());
            QSqlQuery q(db);
            const bool ok = db.open() && db.transaction() &&
                            q.exec(QStringLiteral("INSERT INTO \"IDE\" (\"Code\") VALUES ('8')")) &&
                            q.exec(QStringLiteral("INSERT INTO \"Answer\" (\"Code\") VALUES ('8')"));
            // Reported after the inserts but before the commit. From this moment code 8 is held in
            // the unique index while other connections still cannot see the row.
            inserted.set_value(ok);
            // Commits once this workstation's insert waits for it (or after a generous while).
            QSqlQuery waiting(db);
            // At most 3000 rounds of 10 ms, about 30 seconds. If the inserts failed, ok is false
            // and the loop is skipped, so the main thread is not kept waiting.
            for (int tries = 0; ok && tries < 3000; ++tries) {
                // pg_locks lists lock requests, and one that is not granted is a session waiting.
                // An insert of a key held by an open transaction waits in this way until that
                // transaction ends.
                if (waiting.exec(QStringLiteral("SELECT count(*) FROM pg_locks WHERE NOT granted")) &&
                    waiting.next() && waiting.value(0).toInt() > 0)
                    break;
                QThread::msleep(10);
            }
            db.commit();
            db.close();
        }
        // The block above has destroyed the queries and the QSqlDatabase by now. Removing a
        // connection while such objects still refer to it makes Qt warn that it is in use.
        QSqlDatabase::removeDatabase(name);
    });
    // Waits until the other rows are inserted. The result is only kept here and checked after
    // join(): a QVERIFY failing earlier would leave the function with the thread still running,
    // and destroying a joinable std::thread ends the program.
    const bool otherInserted = inserted.get_future().get();
    // Blocks inside the insert until the other thread commits, and then fails on the unique index.
    find<QPushButton>(&w, "Command8")->click();
    other.join();
    QVERIFY(otherInserted);

    QCOMPARE(Dialogs::loggedTexts(), QStringList{"فردديگري با اين کد ثبت شده"});
    QCOMPARE(RecordView(DatabaseKind::Main, "IDE").count(), 1);
    // The single answer row is the other workstation's: the refused registration leaves neither of
    // its two rows behind.
    QCOMPARE(RecordView(DatabaseKind::Main, "Answer").count(), 1);
    // The panel stays open with what was typed, to be stored under another code.
    QCOMPARE(find<QLineEdit>(&w, "Text6")->text(), QStringLiteral("مريم"));
}

void TestFrm1::closeAllPanelsAbandonsRegistration()
{
    Frm1 w;
    w.show();
    find<QPushButton>(&w, "Command1")->click();
    fillAll(&w, "1");
    find<QPushButton>(&w, "Command9")->click(); // settings: closes all panels first
    QVERIFY(!find<QWidget>(&w, "Frame10")->isVisible());
    QVERIFY(find<QWidget>(&w, "Frame8")->isVisible());
    // Closing the panel from outside must also enable Command1 again, just as saving and
    // cancelling do.
    QVERIFY(find<QPushButton>(&w, "Command1")->isEnabled());
    QCOMPARE(RecordView(DatabaseKind::Main, "IDE").count(), 0);

    find<QPushButton>(&w, "Command1")->click();
    fillAll(&w, "1");
    find<QPushButton>(&w, "Command10")->click(); // cancel
    QVERIFY(!find<QWidget>(&w, "Frame10")->isVisible());
    QCOMPARE(RecordView(DatabaseKind::Main, "IDE").count(), 0);
    QCOMPARE(RecordView(DatabaseKind::Main, "Answer").count(), 0);

    // The question editor is built when it first opens.
    find<QPushButton>(&w, "Command9")->click();
    find<QPushButton>(&w, "Cmndedit")->click();
    // The panels are shown directly because opening the settings panel through its button closes
    // the others first. By now each has been built, so closeAllPanels() has all five visible at
    // once to hide.
    for (const char* panel : {"Frame6", "Frame8", "Frame9", "Frame1", "Frame10"}) {
        find<QWidget>(&w, panel)->show();
    }
    w.closeAllPanels();
    for (const char* panel : {"Frame6", "Frame8", "Frame9", "Frame1", "Frame10"})
        QVERIFY2(!find<QWidget>(&w, panel)->isVisible(), panel);
}

void TestFrm1::ageKeyFilter()
{
    Frm1 w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    find<QPushButton>(&w, "Command1")->click();
    auto* age = find<QLineEdit>(&w, "Text5");
    age->setFocus();
    QTest::keyClicks(age, "2");
    // The letter is refused with one beep and one message, and the 2 typed before it stays.
    QTest::keyClick(age, Qt::Key_A);
    QCOMPARE(age->text(), QStringLiteral("2"));
    QCOMPARE(Dialogs::beeps(), 1);
    QCOMPARE(Dialogs::loggedTexts(), QStringList{"شما بايد عدد وارد كنيد"});
    QTest::keyClicks(age, "34"); // a third digit cannot be typed
    QCOMPARE(age->text(), QStringLiteral("23"));

    // The digits a Persian keyboard types are stored as ASCII digits.
    age->clear();
    typeChars(age, QString::fromUtf16(u"\u06F2\u06F3"));
    QCOMPARE(age->text(), QStringLiteral("23"));
    QTest::keyClick(age, Qt::Key_Backspace);
    QCOMPARE(age->text(), QStringLiteral("2"));
    // Still the one beep from the letter: the surplus digit, the Persian digits and Backspace pass
    // without a sound.
    QCOMPARE(Dialogs::beeps(), 1);
}

void TestFrm1::menuNeedsASubject()
{
    Frm1 w;
    w.show();
    // Counts hidden top-level windows too, so a window that was created but never shown would also
    // be noticed.
    const int windowsBefore = QApplication::topLevelWidgets().size();
    for (const char* name : {"Command2", "Command3", "Command4"})
        find<QPushButton>(&w, name)->click();
    QVERIFY(Dialogs::log().isEmpty());
    QVERIFY(w.isVisible());
    QCOMPARE(QApplication::topLevelWidgets().size(), windowsBefore);

    // Stored while the window is already open: the buttons must look for subjects when clicked,
    // not at start-up.
    storeSubject("1");
    // The test button asks for the code (cancelled here, which it refuses).
    Dialogs::setNextInput(std::nullopt);
    find<QPushButton>(&w, "Command2")->click();
    // Two entries: the prompt for the code, then the refusal that follows its cancelling.
    QCOMPARE(Dialogs::log().size(), 2);
    QCOMPARE(Dialogs::log()[0].title, QStringLiteral("Enter Code "));
    QCOMPARE(Dialogs::log()[1].text, QStringLiteral("شما بايد شماره آزمودني مورد نظر را وارد كنيد"));

    // The scoring button opens the scoring window without waiting and hides the main window.
    find<QPushButton>(&w, "Command1")->click();
    find<QPushButton>(&w, "Command3")->click();
    QVERIFY(!w.isVisible());
    QWidget* scoring = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == "FrmkLID" && top->isVisible())
            scoring = top;
    QVERIFY(scoring);
    // The main window is hidden now, so isVisible() would be false for any panel. isVisibleTo(&w)
    // tells whether the panel was closed itself.
    QVERIFY(!find<QWidget>(&w, "Frame10")->isVisibleTo(&w)); // panels closed first
    scoring->close();
    // Polls while events are processed, because the main window may come back only after the close
    // has been handled.
    QTRY_VERIFY(w.isVisible());

    // The subject list opens modally, with the panels closed first.
    find<QPushButton>(&w, "Command1")->click();
    // Has to be started before the click. The click returns only when the modal list has closed,
    // so the closing must come from a timer running inside that dialog's event loop.
    ModalWidgetTimer list([](QWidget* modal) { modal->close(); });
    list.start();
    find<QPushButton>(&w, "Command4")->click();
    QVERIFY(list.fired());
    QCOMPARE(list.seenTitle(), QStringLiteral("کد آزمودني"));
    QVERIFY(!find<QWidget>(&w, "Frame10")->isVisibleTo(&w));
}

// A screen reader says each registration box by its label's words, without the colon.
void TestFrm1::registrationBoxesHaveCleanNames()
{
    Frm1 w;
    w.show();
    find<QPushButton>(&w, "Command1")->click();
    int named = 0;
    for (QLabel* label : find<QWidget>(&w, "Frame10")->findChildren<QLabel*>()) {
        // Labels without a buddy do not belong to a box and have no name to check.
        if (!label->buddy())
            continue;
        const QString name = label->buddy()->accessibleName();
        QVERIFY2(!name.isEmpty() && !name.contains(u':') && name == name.trimmed(),
                 qPrintable(label->text()));
        ++named;
    }
    // Without this count the test would pass with nothing checked if the labels lost their
    // buddies.
    QVERIFY(named >= 10);
    QCOMPARE(find<QLineEdit>(&w, "Text6")->accessibleName(), QStringLiteral("نام"));
}

void TestFrm1::registrationTabGoesDownEachColumn()
{
    Frm1 w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    find<QPushButton>(&w, "Command1")->click();
    // The eleven stops from the first name to the cancel button. The code box Text11 is not among
    // them, while Text9 is a stop although it is read-only.
    const QStringList expected{"Text6", "Text4",  "Text5",  "Combo2",   "Text8",    "Text9",
                               "Text7", "Combo1", "Combo3", "Command8", "Command10"};
    QCOMPARE(QApplication::focusWidget()->objectName(),
             QStringLiteral("Text6")); // the first name, at opening
    QStringList visited;
    // Notes the focus before pressing Tab, so the list begins with the box focused at opening.
    // Where the last Tab leads is not checked.
    for (int i = 0; i < expected.size(); ++i) {
        visited << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(visited, expected);
}

// On a new installation the test button says the texts are placeholders and offers the question
// editor's import, which opens on the settings panel with its file dialog.
void TestFrm1::placeholderWarningLeadsToTheImport()
{
    storeSubject("1");
    Frm1 w;
    w.show();
    // All three replies are set before the click, since that one click runs through the prompt,
    // the question and the file dialog before it returns.
    Dialogs::setNextInput(QStringLiteral("1"));
    Dialogs::setNextAnswer(QMessageBox::Yes);
    Dialogs::setNextFileName(QString()); // the file dialog cancelled
    find<QPushButton>(&w, "Command2")->click();

    const QList<Dialogs::Shown> log = Dialogs::log();
    // Three entries in order: the prompt for the code, the question about the placeholder texts
    // and the file dialog.
    QCOMPARE(log.size(), 3);
    QVERIFY2(log[1].text.contains(QStringLiteral("75")), qPrintable(log[1].text));
    QCOMPARE(log[2].kind, QStringLiteral("open"));
    QVERIFY(find<QWidget>(&w, "Frame1")->isVisible()); // the question editor
}

void TestFrm1::menuButtons_data()
{
    // The position is the index in the Frame7 layout, starting at 0. Captions and hints are
    // compared character by character, so the blanks at their beginning and end count.
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::newRow("register")
        << 0 << "Command1"
        << "ثبت نام آزمودني"
        << " شما بايد هر آزمودني را ابتدا ثبت نام کرده و سپس روي دکمه اجراي تست کليک کرده "
           "و کد آزمودني را وارد کنيد";
    QTest::newRow("test")
        << 1 << "Command2"
        << "اجراي تست"
        << " جهت جواب دادن به سؤالها روي اين دکمه کليک کنيد و کد آزمودني مورد نظر را وارد کنيد ";
    QTest::newRow("scoring") << 2 << "Command3"
                             << "کليد گذاري"
                             << " جهت کليد گذاري روي اين دکمه کليک مي کنيد";
    QTest::newRow("subject list")
        << 3 << "Command4"
        << "نمايش کد آزمودني"
        << " درصورتيکه کد آزمودني را فراموش کرده ايد با کليک بر روي  اين قسمت مي توانيد آن را بدست بياوريد";
    QTest::newRow("answer sheet") << 4 << "Cmdpasokh"
                                  << "پاسخنامه"
                                  << "";
    QTest::newRow("subject file") << 5 << "Command5"
                                  << "فايل آزمودني"
                                  << "";
    QTest::newRow("settings")
        << 6 << "Command9"
        << "تنظيمات"
        << "با کليک بر روي اين دکمه شمامي توانيد:1- تم برنامه را عوض کنيد 2- نام و آدرس کلينيک را وارد کنيد";
    QTest::newRow("about") << 7 << "Command12"
                           << "درباره ما"
                           << "";
    QTest::newRow("update") << 8 << "Cmdupdate7"
                            << "بروز رساني"
                            << "";
    QTest::newRow("exit") << 9 << "Command6"
                          << "خروج"
                          << "";
}

void TestFrm1::menuButtons()
{
    QFETCH(int, position);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    Frm1 w;
    w.show();
    auto* button = find<QPushButton>(&w, name.toLatin1().constData());
    QCOMPARE(find<QWidget>(&w, "Frame7")->layout()->indexOf(button), position); // top to bottom
    QCOMPARE(button->text(), caption);
    // Sent straight to the button, so the result does not depend on where the real mouse pointer
    // is.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(button, &enter);
    QCOMPARE(w.hintText(), hint); // no hint: the line stays hidden
}

void TestFrm1::hints()
{
    Frm1 w;
    w.show();
    QVERIFY(w.hintText().isEmpty());
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(find<QPushButton>(&w, "Command3"), &enter);
    QCOMPARE(w.hintText(), QStringLiteral(" جهت کليد گذاري روي اين دکمه کليک مي کنيد"));
    // A button without a hint leaves the line as it is.
    QCoreApplication::sendEvent(find<QPushButton>(&w, "Cmdpasokh"), &enter);
    QCOMPARE(w.hintText(), QStringLiteral(" جهت کليد گذاري روي اين دکمه کليک مي کنيد"));
    // A move over a button reaches the menu as well: the hint stays.
    auto* frame7 = find<QWidget>(&w, "Frame7");
    // A widget's geometry is given in its parent's coordinates, which is what a move event
    // delivered to the menu frame carries.
    const QPoint overButton = find<QPushButton>(&w, "Command3")->geometry().center();
    QMouseEvent overMove(QEvent::MouseMove, overButton, frame7->mapToGlobal(overButton), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame7, &overMove);
    QVERIFY(!w.hintText().isEmpty());
    // The menu's bare background clears it.
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), frame7->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame7, &move);
    QVERIFY(w.hintText().isEmpty());
    QVERIFY(!find<QLabel>(&w, "SkinLabel2")->isVisible());
    // So does the window's own background.
    QCoreApplication::sendEvent(find<QPushButton>(&w, "Command9"), &enter);
    QVERIFY(!w.hintText().isEmpty());
    const QPointF corner(3, w.height() - 3);
    QMouseEvent onWindow(QEvent::MouseMove, corner, w.mapToGlobal(corner), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &onWindow);
    QVERIFY(w.hintText().isEmpty());
}

void TestFrm1::modalWindowButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("window");
    // Whether the registration panel, opened before the click, is still open once the modal window
    // has closed.
    QTest::addColumn<bool>("panelsStay");
    QTest::newRow("update") << "Cmdupdate7"
                            << "FrmUpdate" << true;
    QTest::newRow("answer sheet") << "Cmdpasokh"
                                  << "Frmpas2" << true;
    QTest::newRow("subject file") << "Command5"
                                  << "Frmp" << false;
    QTest::newRow("about") << "Command12"
                           << "about" << false;
}

void TestFrm1::modalWindowButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, window);
    QFETCH(bool, panelsStay);
    Frm1 w;
    w.show();
    find<QPushButton>(&w, "Command1")->click();
    // Each opens its window modally over the main window; the about window is known by its title.
    QString name;
    // Runs inside the modal window's event loop while the click below is still waiting. It notes
    // the name before closing, and the name is compared after the click returns.
    ModalWidgetTimer modal([&](QWidget* shown) {
        name = shown->objectName() == QLatin1String("About") ? shown->windowTitle() : shown->objectName();
        shown->close();
    });
    modal.start();
    find<QPushButton>(&w, button.toLatin1().constData())->click();
    QVERIFY(modal.fired());
    QCOMPARE(name, window);
    // The update and answer-sheet buttons leave the panels as they are; the others close them first.
    QCOMPARE(find<QWidget>(&w, "Frame10")->isVisibleTo(&w), panelsStay);
}

void TestFrm1::closingHandsOverToTheExitWindow_data()
{
    // Either the name of the button to click or the word close, which stands for closing the
    // window directly.
    QTest::addColumn<QString>("how");
    QTest::newRow("exit button") << "Command6";
    QTest::newRow("close box") << "close";
}

void TestFrm1::closingHandsOverToTheExitWindow()
{
    QFETCH(QString, how);
    auto exitWindows = [] {
        QList<QWidget*> found;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == "exitpro" && top->isVisible())
                found << top;
        return found;
    };
    Frm1 w;
    w.show();
    find<QPushButton>(&w, "Command1")->click();
    // A complete registration, left unsaved on purpose: only closing the window can be the reason
    // that no row is stored.
    fillAll(&w, "3");
    if (how == "close")
        w.close();
    else
        find<QPushButton>(&w, how)->click();
    QVERIFY(!w.isVisible());
    const QList<QWidget*> shown = exitWindows();
    QCOMPARE(shown.size(), 1); // once, however the window was closed
    // Integer division gives the point (333, 100).
    QCOMPARE(shown.first()->pos(), QPoint(5000 / 15, 1500 / 15));
    QCOMPARE(RecordView(DatabaseKind::Main, "IDE").count(), 0); // the open registration is abandoned
    // A window left open would be found again by exitWindows() in the next row, which expects
    // exactly one.
    delete shown.first();
}

void TestFrm1::secondInstanceIsRefused()
{
    // Another process's lock: same file, held by a live process (this one, through its own handle).
    QLockFile other(m_app.file("quorvia.lock"));
    // Taken before Frm1 is built, because the constructor is where the lock is tried. The 0 means
    // try once without waiting.
    QVERIFY(other.tryLock(0));
    const QByteArray before = QFile(m_app.file("quorvia.adz")).exists() ? QByteArray("db") : QByteArray();
    Dialogs::setNextAnswer(QMessageBox::Ok);
    Frm1 w;
    // The object is constructed even when refused. The caller learns of the refusal only from this
    // flag and must ask for it.
    QVERIFY(w.refusedAsSecondInstance());
    QCOMPARE(Dialogs::log().size(), 1);
    QCOMPARE(Dialogs::log().first().text, QStringLiteral("برنامه در حال اجراست"));
    QCOMPARE(Dialogs::log().first().title, QStringLiteral("Warnnig"));
    QCOMPARE(Dialogs::log().first().icon, QMessageBox::Information);
    Q_UNUSED(before);
}

void TestFrm1::staleLockDoesNotBlock()
{
    // A lock file left by a process that no longer runs.
    QProcess gone;
    gone.start("true");
    QVERIFY(gone.waitForFinished());
    const qint64 deadPid = gone.processId() ? gone.processId() : 999999;
    QFile lock(m_app.file("quorvia.lock"));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    // Follows the layout QLockFile writes: process id, application name and host name, one to a
    // line. The host must be this machine, because QLockFile can look for a running process only
    // locally.
    lock.write(QByteArray::number(999999 + deadPid % 7) + "\nquorvia\n" +
               QSysInfo::machineHostName().toUtf8() + "\n");
    // Closing writes the buffered text to disk, so Frm1 finds a complete lock file.
    lock.close();
    Frm1 w;
    QVERIFY(!w.refusedAsSecondInstance());
    QVERIFY(Dialogs::log().isEmpty());
    // A window created again in the same process passes too.
    Frm1 again;
    QVERIFY(!again.refusedAsSecondInstance());
}

void TestFrm1::secondProcessWaitsAtItsMessage()
{
    // The real program, copied into a folder of its own whose lock this test holds.
    const QString built = QStringLiteral(QUORVIA_APP_DIR);
    for (const char* file : {"quorvia", "libPictobind.so"})
        QVERIFY(QFile::copy(built + "/" + file, m_app.file(file)));
    // The copy can be started only if it is executable, so it gets the permissions of the built
    // program.
    QFile::setPermissions(m_app.file("quorvia"), QFile::permissions(built + "/quorvia"));
    // The test's own connections are closed before the time stamp is taken; a later change to the
    // database could then come only from the second process.
    Database::closeAll();
    const QDateTime dbTime = QFileInfo(m_app.file("quorvia.adz")).lastModified();
    QLockFile held(m_app.file("quorvia.lock"));
    QVERIFY(held.tryLock(0));
    // The lock's content while this test holds it. The same bytes must be there at the end, which
    // shows that the refused process neither replaced nor removed the lock.
    const QByteArray lockBefore = [&] {
        QFile f(m_app.file("quorvia.lock"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the program run where there is no display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    second.setProcessEnvironment(env);
    second.start(m_app.file("quorvia"), {});
    QVERIFY(second.waitForStarted());
    // It shows its message and waits for OK; it does not go on to a main window.
    QVERIFY(!second.waitForFinished(1500));
    // Nobody can press OK in the other process, so it is ended by force. Waiting for its end comes
    // before the checks, so that it can no longer touch the files being examined.
    second.kill();
    second.waitForFinished();
    QCOMPARE(QFileInfo(m_app.file("quorvia.adz")).lastModified(), dbTime);
    // SQLite keeps a file with this suffix beside the database during a write, so one left over
    // would mean the kill had interrupted a write.
    QVERIFY(!QFile::exists(m_app.file("quorvia.adz-journal")));
    QFile lock(m_app.file("quorvia.lock"));
    QVERIFY(lock.open(QIODevice::ReadOnly));
    QCOMPARE(lock.readAll(), lockBefore); // the running instance keeps its lock
}

void TestFrm1::secondProcessOnANewFolderCreatesNothing()
{
    // A new installation whose lock is held by a running copy: the copy that is refused must not
    // create the databases the running copy is about to create and use.
    QTemporaryDir fresh;
    const QString built = QStringLiteral(QUORVIA_APP_DIR);
    for (const char* file : {"quorvia", "libPictobind.so"})
        QVERIFY(QFile::copy(built + "/" + file, fresh.filePath(file)));
    QFile::setPermissions(fresh.filePath("quorvia"), QFile::permissions(built + "/quorvia"));
    QLockFile held(fresh.filePath("quorvia.lock"));
    QVERIFY(held.tryLock(0));

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    second.setProcessEnvironment(env);
    second.start(fresh.filePath("quorvia"), {});
    QVERIFY(second.waitForStarted());
    QVERIFY(!second.waitForFinished(1500)); // at its message
    second.kill();
    second.waitForFinished();
    QVERIFY(!QFile::exists(fresh.filePath("quorvia.adz")));
    QVERIFY(!QFile::exists(fresh.filePath("quorvia2.adz")));
}

void TestFrm1::autoConfirmClosesByItself()
{
    // A scale of 1 therefore stands for one second.
    Dialogs::setAutoConfirmScale(0.05); // 50 ms
    QString title;
    QString text;
    int buttons = 0;
    // Starts with a value other than the expected one, so the comparison with NoIcon passes only
    // if the icon was really read from the box.
    QMessageBox::Icon icon = QMessageBox::Warning;
    // The values are copied out while the box is open, since it has gone when autoConfirm returns.
    // A QVERIFY failing in here leaves only the lambda; the checks after the call then fail on the
    // starting values.
    ModalWidgetTimer look([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        buttons = box->buttons().size();
        icon = box->icon();
    });
    look.start();
    Dialogs::autoConfirm(nullptr, "سلام"); // returns only once the box has closed
    QVERIFY(look.fired());
    QCOMPARE(title, QStringLiteral("پيام"));
    QCOMPARE(text, QStringLiteral("سلام"));
    QCOMPARE(buttons, 1);
    QCOMPARE(icon, QMessageBox::NoIcon);
    // The box must not stay behind as the active modal window, where it would block input to the
    // others.
    QVERIFY(!QApplication::activeModalWidget());
}

void TestFrm1::autoConfirmOkClosesAtOnce()
{
    // One second times 1000 is 1000 seconds, or 16 minutes 40 seconds. A prompt return can
    // therefore come only from the OK button.
    Dialogs::setAutoConfirmScale(1000); // the timer would take over 15 minutes
    ModalWidgetTimer press(
        [](QWidget* modal) { qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Ok)->click(); });
    // Started first, because autoConfirm holds this thread until the box closes.
    press.start();
    Dialogs::autoConfirm(nullptr, "x");
    QVERIFY(press.fired());
}

// Creates the QApplication that widgets need and runs the slots. The moc output is included after
// it because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestFrm1)
#include "tst_frm1.moc"
