/*
 * Drives the FrmTest questionnaire window with mouse clicks and key presses and compares what it
 * shows with what reaches the Answer and IDE tables. A typical case stores a subject with
 * storeSubject(), opens the window on it with open(), acts on the window, and reads the tables
 * back with stored() or storedIdentity(). The subject has to be stored before open(), which aborts
 * the program when no row is found. Answers and inputs for dialogs have to be queued in Dialogs
 * before the action that raises them, and its log is then checked. The launcher cases go through
 * askTestCode() or runTestWindow() instead and reach the window from a timer callback.
 */
#include "AppFixture.h"
#include "ModalWidgetTimer.h"
#include "OtherWorkstation.h"
#include "SubjectBuilder.h"
#include "WidgetAccess.h"
#include "common/Twips.h"
#include "core/Database.h"
#include "core/QuestionTextStore.h"
#include "core/RecordView.h"
#include "kit/Dialogs.h"
#include "kit/IdentityValues.h"
#include "testwindow/FrmTest.h"
#include "testwindow/TestWindowLauncher.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtTest>

#include <map>

using namespace quorvia;
using quorvia::test::AppFixture;
using quorvia::test::find;
using quorvia::test::ModalWidgetTimer;
using quorvia::test::OtherWorkstation;
using quorvia::test::showsWholeText;
using quorvia::test::SubjectBuilder;
using quorvia::test::typeChars;

namespace {

// Expected when Next is pressed at item 75 or a larger number is typed; startText is its
// counterpart when Previous is pressed at number 0.
const QString endText = QStringLiteral("پايان");
const QString startText = QStringLiteral("شروع");
// Expected texts are compared character by character, so letter forms matter: this one is spelt
// with the Arabic kaf, while the option captions use the Persian one.
const QString numberOnlyText = QStringLiteral("شما بايد عدد وارد كنيد");

// Registers a subject with a fixed name and age; items not in the map are left without an answer.
// Clearing withIde or withAnswer leaves out one of the two rows, which gives the half-registered
// subjects of the launcher cases.
void storeSubject(const QString& code, const std::map<int, QString>& answers = {}, bool withIde = true,
                  bool withAnswer = true)
{
    SubjectBuilder subject(code);
    // Other cases expect these very values back, such as the age 34 in
    // saveAndExitKeepsAnswersAndIdentity(), so change them together.
    subject.names(QStringLiteral("مريم"), QStringLiteral("احمدي")).identity(&SubjectRecord::sen, "34");
    for (const auto& [item, value] : answers)
        subject.answer(item, value);
    if (!withIde)
        subject.withoutIdentity();
    if (!withAnswer)
        subject.withoutAnswers();
    subject.store();
}

// Reads through a RecordView of its own, so the result is what the database holds and not what the
// window shows. The column is named after the item number. A missing row gives "<no row>", so a
// comparison with an empty string also proves that the row exists.
QString stored(const QString& code, int item)
{
    RecordView answer(DatabaseKind::Main, "Answer");
    if (!answer.selectBy("Code", code))
        return QStringLiteral("<no row>");
    return answer.text(QString::number(item));
}

QString storedIdentity(const QString& code, const QString& column)
{
    RecordView ide(DatabaseKind::Main, "IDE");
    return ide.selectBy("Code", code) ? ide.text(column) : QStringLiteral("<no row>");
}

// Clicks an option where its round mark is, as a user would.
void clickOption(QRadioButton* option)
{
    // initFrom() copies the widget's rectangle and layout direction, and the style needs both to
    // place the mark: in a right-to-left layout it sits at the right edge.
    const QStyleOptionButton opt = [option] {
        QStyleOptionButton o;
        o.initFrom(option);
        return o;
    }();
    const QRect mark = option->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opt, option);
    // Without an explicit point mouseClick() would press the centre of the whole widget.
    QTest::mouseClick(option, Qt::LeftButton, {}, mark.center());
}

} // namespace

// The helpers find the window's children by object name through m_window, so they can be used only
// after a case has set it. The launcher cases leave m_window null and search the widget handed to
// their callback.
class TestFrmTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startShowsAnsweringState();
    void optionStoresItsValue_data();
    void optionStoresItsValue();
    void storedAnswerIsMarked();
    void outOfRangeValueMarksNothing();
    void nextAndPreviousAtTheEnds();
    void typedNumbers();
    void numberBoxRefusesLetters();
    void walkingThroughStoresNothing();
    void saveAndExitKeepsAnswersAndIdentity();
    void subjectDeletedMeanwhile();
    void changedElsewhereMeanwhile_data();
    void changedElsewhereMeanwhile();
    void escapeSavesOnlyAfterStart();
    void closeBoxKeepsAnswers();
    void identitySaveAndCodeBox();
    void identityValuesShowWhole();
    void onlyChangedIdentityIsWritten_data();
    void onlyChangedIdentityIsWritten();
    void windowWithoutSubjectTouchesNothing();
    void editedQuestionTextIsShown();
    void launcherRefuses_data();
    void launcherRefuses();
    void launcherOpensTheWindow();
    void longestQuestionShownWhole_data();
    void longestQuestionShownWhole();
    void placeholderTextsAreSaidFirst_data();
    void placeholderTextsAreSaidFirst();

private:
    FrmTest* open(const QString& code, bool start = true);
    QLineEdit* number() { return find<QLineEdit>(m_window, "Text6"); }
    QGroupBox* panel() { return find<QGroupBox>(m_window, "Frame2"); }
    // Option numbers run against the stored values: option k stands for the value 7 - k, so
    // Option1 is "6" and Option6 is "1".
    QRadioButton* option(int k) { return find<QRadioButton>(m_window, QStringLiteral("Option%1").arg(k)); }
    int checkedOption();
    void next() { QTest::mouseClick(find<QPushButton>(m_window, "Cmdnext"), Qt::LeftButton); }
    void previous() { QTest::mouseClick(find<QPushButton>(m_window, "Cmdback"), Qt::LeftButton); }

    AppFixture m_app;
    // Owned by the test object: deleted in cleanup(), or earlier by a case that opens several
    // windows in turn.
    FrmTest* m_window = nullptr;
};

// Qt Test runs this once before the first case, whereas init() and cleanup() run around each case
// and each of its data rows.
void TestFrmTest::initTestCase()
{
    AppFixture::installFonts();
}

void TestFrmTest::init()
{
    // A failure here keeps Qt Test from running the case, so no case works without a started
    // fixture.
    QVERIFY(m_app.start());
}

// Qt Test calls this after a failed case too, so a window left open by an early return from
// QCOMPARE is still released. The window goes before the fixture is stopped.
void TestFrmTest::cleanup()
{
    delete m_window;
    // Without the reset, the cleanup after a case that opens no window, such as launcherRefuses(),
    // would delete the same pointer again.
    m_window = nullptr;
    m_app.stop();
}

// Shows the window for a stored subject and, unless start is false, presses Command1 so that the
// case begins at item 1 in the answering state. QVERIFY cannot be used in a function that returns
// a value, hence qFatal(). The previous pointer is overwritten, so a second call within one case
// needs the first window deleted beforehand.
FrmTest* TestFrmTest::open(const QString& code, bool start)
{
    m_window = new FrmTest;
    if (!m_window->loadSubject(code))
        qFatal("no Answer row for %s", qPrintable(code));
    m_window->show();
    // The checks on focus and the key presses depend on the window being active, not merely
    // visible.
    if (!QTest::qWaitForWindowActive(m_window))
        qFatal("test window did not become active");
    if (start)
        QTest::mouseClick(find<QPushButton>(m_window, "Command1"), Qt::LeftButton);
    return m_window;
}

// Returns the marked option's number, 0 for none and -1 for more than one. The loop goes on after
// the first hit, because stopping there would hide a second mark.
int TestFrmTest::checkedOption()
{
    int checked = 0;
    for (int k = 1; k <= 6; ++k) {
        if (option(k)->isChecked()) {
            if (checked != 0)
                return -1; // two marked
            checked = k;
        }
    }
    return checked;
}

void TestFrmTest::startShowsAnsweringState()
{
    storeSubject("12");
    open("12", false);
    const QStringList initial = {"SkinLabel3", "SkinLabel4", "Command1"};
    const QStringList answering = {"Frame1", "SkinLbl5", "Frame2", "Text6", "Cmdback", "Cmdnext", "Command5"};
    for (const QString& name : initial)
        QVERIFY2(find<QWidget>(m_window, name)->isVisible(), qPrintable(name));
    // The save button Command5 is among the hidden widgets, which goes with Escape having no
    // effect before Start.
    for (const QString& name : answering)
        QVERIFY2(!find<QWidget>(m_window, name)->isVisible(), qPrintable(name));
    QCOMPARE(m_window->pos(), pxPoint(2340, 765));

    QTest::mouseClick(find<QPushButton>(m_window, "Command1"), Qt::LeftButton);
    for (const QString& name : initial)
        QVERIFY2(!find<QWidget>(m_window, name)->isVisible(), qPrintable(name));
    for (const QString& name : answering)
        QVERIFY2(find<QWidget>(m_window, name)->isVisible(), qPrintable(name));
    QCOMPARE(find<QLabel>(m_window, "SkinLbl5")->geometry(), pxRect(480, 2370, 8535, 1455));
    QCOMPARE(number()->text(), QStringLiteral("1"));
    QCOMPARE(panel()->title(), QStringLiteral("1"));
    // The focus goes to the code box, which is read-only, so a digit pressed right after Start
    // does not change the item number.
    QCOMPARE(QApplication::focusWidget(), find<QWidget>(m_window, "txtCode"));
    // Being the default button is what lets Enter in the number box move on, as typedNumbers()
    // checks.
    QVERIFY(find<QPushButton>(m_window, "Cmdnext")->isDefault());
    // The question wraps inside its label instead of running past the window.
    QVERIFY(find<QLabel>(m_window, "SkinLbl5")->wordWrap());
    QVERIFY(m_window->rect().contains(panel()->geometry()));
}

void TestFrmTest::optionStoresItsValue_data()
{
    QTest::addColumn<int>("k");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("value");
    // Each row follows value = 7 - k: k = 3 gives "4" and k = 4 gives "3".
    QTest::newRow("Option1") << 1 << QStringLiteral("کاملاً درست") << "6";
    QTest::newRow("Option2") << 2 << QStringLiteral("تقريباً درست") << "5";
    QTest::newRow("Option3 is 4") << 3 << QStringLiteral("اندکي درست") << "4";
    QTest::newRow("Option4 is 3") << 4 << QStringLiteral("بيشتر درست است تا غلط") << "3";
    QTest::newRow("Option5") << 5 << QStringLiteral("تقريباً غلط") << "2";
    QTest::newRow("Option6") << 6 << QStringLiteral("کاملاً غلط") << "1";
}

void TestFrmTest::optionStoresItsValue()
{
    QFETCH(int, k);
    QFETCH(QString, caption);
    QFETCH(QString, value);
    storeSubject("12");
    open("12");
    // Changing the text is enough to move to item 12; no Enter or button is needed.
    number()->setText("12");
    QCOMPARE(option(k)->text(), caption);
    clickOption(option(k));
    QVERIFY(option(k)->isChecked());
    QCOMPARE(stored("12", 12), QString()); // reaches the database with the next move
    // Leaving the item is what writes the choice: the column is still empty on the line above and
    // holds the value after this click.
    next();
    QCOMPARE(stored("12", 12), value);
    QCOMPARE(number()->text(), QStringLiteral("13"));
    // The options stand top to bottom in this order, each tall enough to hit.
    if (k > 1)
        QVERIFY(option(k)->y() > option(k - 1)->y());
    QVERIFY(option(k)->height() >= 24);
}

// Walks over a filled, an empty and another filled item. Item 7 holds "5" and marks option 7 - 5 =
// 2, item 8 marks nothing, and item 9 holds "1" and marks option 6.
void TestFrmTest::storedAnswerIsMarked()
{
    storeSubject("12", {{7, "5"}, {9, "1"}});
    open("12");
    number()->setText("7");
    QCOMPARE(checkedOption(), 2); // "mostly true"
    next();                       // item 8 is empty: nothing stays marked from item 7
    QCOMPARE(checkedOption(), 0);
    next();
    QCOMPARE(checkedOption(), 6);
    // Choosing another option overwrites the stored one.
    clickOption(option(3));
    // Previous writes the pending choice just as Next does: option 3 replaces the "1" of item 9
    // with "4".
    previous();
    QCOMPARE(stored("12", 9), QStringLiteral("4"));
    // Item 7 was only shown and left, so its value has to be the one stored at the beginning.
    QCOMPARE(stored("12", 7), QStringLiteral("5"));
}

// Item 3 holds "2" and marks option 7 - 2 = 5, while no option stands for the "9" of item 4.
// Passing over that item must not write the missing mark back, or the "9" would be lost.
void TestFrmTest::outOfRangeValueMarksNothing()
{
    storeSubject("12", {{3, "2"}, {4, "9"}});
    open("12");
    number()->setText("3");
    QCOMPARE(checkedOption(), 5);
    next();
    QCOMPARE(checkedOption(), 0);
    next();
    QCOMPARE(stored("12", 4), QStringLiteral("9")); // left as stored
}

// The two ends differ. Next at 75 gives the end message at once and stays there. Previous at 1
// first goes silently to number 0, which still shows item 1, and only a second Previous gives the
// start message and returns the number to 1.
void TestFrmTest::nextAndPreviousAtTheEnds()
{
    storeSubject("12");
    open("12");
    number()->setText("75");
    next();
    QCOMPARE(Dialogs::loggedTexts(), QStringList{endText});
    QCOMPARE(number()->text(), QStringLiteral("75"));
    QCOMPARE(panel()->title(), QStringLiteral("75"));

    // Empties the log, so that the checks below see only the messages of the lower end and not the
    // end message from above.
    Dialogs::reset();
    Dialogs::setAutoConfirmScale(0.01);
    number()->setText("1");
    const QString firstQuestion = find<QLabel>(m_window, "SkinLbl5")->text();
    previous();
    QCOMPARE(number()->text(), QStringLiteral("0"));
    QCOMPARE(panel()->title(), QStringLiteral("1"));
    QCOMPARE(find<QLabel>(m_window, "SkinLbl5")->text(), firstQuestion);
    QVERIFY(Dialogs::loggedTexts().isEmpty());
    // At 0 a choice still goes to the item on screen.
    clickOption(option(1));
    previous();
    QCOMPARE(Dialogs::loggedTexts(), QStringList{startText});
    QCOMPARE(number()->text(), QStringLiteral("1"));
    QCOMPARE(stored("12", 1), QStringLiteral("6"));
    // From 0, Next leads to 1 and not to 2, because 0 already shows item 1.
    number()->setText("0");
    next();
    QCOMPARE(number()->text(), QStringLiteral("1"));
    QCOMPARE(panel()->title(), QStringLiteral("1"));
}

// The window follows the number box with every keystroke. Typing 40 therefore passes through item
// 4, whose "3" marks option 4, before reaching item 40, whose "6" marks option 1.
void TestFrmTest::typedNumbers()
{
    storeSubject("12", {{4, "3"}, {40, "6"}});
    open("12");
    number()->setFocus();
    number()->selectAll();
    QTest::keyClick(number(), Qt::Key_4);
    QCOMPARE(panel()->title(), QStringLiteral("4"));
    QCOMPARE(checkedOption(), 4);
    QTest::keyClick(number(), Qt::Key_0);
    QCOMPARE(panel()->title(), QStringLiteral("40"));
    QCOMPARE(checkedOption(), 1);

    // 99 typed digit by digit: item 9, then the end and item 75.
    number()->selectAll();
    QTest::keyClick(number(), Qt::Key_9);
    QCOMPARE(panel()->title(), QStringLiteral("9"));
    QVERIFY(Dialogs::loggedTexts().isEmpty());
    // The second 9 makes 99, which is beyond the last item: the message appears and the box is set
    // back to 75.
    QTest::keyClick(number(), Qt::Key_9);
    QCOMPARE(Dialogs::loggedTexts(), QStringList{endText});
    QCOMPARE(number()->text(), QStringLiteral("75"));
    QCOMPARE(panel()->title(), QStringLiteral("75"));

    // An emptied box shows item 1.
    number()->setText("5");
    number()->clear();
    QCOMPARE(number()->text(), QStringLiteral("1"));
    QCOMPARE(panel()->title(), QStringLiteral("1"));

    // A Persian keyboard's digits count as digits.
    number()->selectAll();
    typeChars(number(), QStringLiteral("۶"));
    // The box holds the Latin digit afterwards, not the Persian one that was typed.
    QCOMPARE(number()->text(), QStringLiteral("6"));
    QCOMPARE(panel()->title(), QStringLiteral("6"));

    // Enter in the box presses Next.
    QTest::keyClick(number(), Qt::Key_Return);
    QCOMPARE(number()->text(), QStringLiteral("7"));
}

void TestFrmTest::numberBoxRefusesLetters()
{
    storeSubject("12");
    open("12");
    number()->setFocus();
    number()->selectAll();
    // The whole text is selected, so an accepted letter would replace the "1"; the refusal has to
    // leave the box as it was.
    QTest::keyClicks(number(), "x");
    QCOMPARE(number()->text(), QStringLiteral("1"));
    QCOMPARE(Dialogs::beeps(), 1);
    QCOMPARE(Dialogs::loggedTexts(), QStringList{numberOnlyText});

    QLineEdit* age = find<QLineEdit>(m_window, "txtSen");
    age->setFocus();
    age->selectAll();
    // The letter brings the second beep, 1 to 3 fill the box, and 4 and 5 are dropped without a
    // sound, so the count ends at 2.
    QTest::keyClicks(age, "a12345");
    QCOMPARE(age->text(), QStringLiteral("123")); // three digits at most
    QCOMPARE(Dialogs::beeps(), 2);
}

void TestFrmTest::walkingThroughStoresNothing()
{
    storeSubject("12");
    open("12");
    // 74 presses lead from item 1 to item 75. One more would bring the end message and break the
    // empty log checked below.
    for (int i = 1; i < 75; ++i)
        next();
    QCOMPARE(panel()->title(), QStringLiteral("75"));
    QVERIFY(Dialogs::loggedTexts().isEmpty());
    // Leaving an item without a choice must store nothing, not even a default value.
    for (int item = 1; item <= 75; ++item)
        QCOMPARE(stored("12", item), QString());
}

void TestFrmTest::saveAndExitKeepsAnswersAndIdentity()
{
    storeSubject("12", {{40, "2"}, {75, "6"}});
    storeSubject("13", {{5, "4"}});
    open("12");
    for (int item = 1; item <= 30; ++item) {
        // Cycles through all six options. Option (item % 6) + 1 stores 7 minus that number, which
        // is the 6 - (item % 6) expected below: item 5 takes option 6 and stores "1", item 6 takes
        // option 1 and stores "6".
        clickOption(option((item % 6) + 1));
        // There is no Next after item 30, so its answer can reach the database only through
        // Command5.
        if (item < 30)
            next();
    }
    QLineEdit* fName = find<QLineEdit>(m_window, "txtFName");
    fName->setText(QStringLiteral("زهرا"));
    QTest::mouseClick(find<QPushButton>(m_window, "Command5"), Qt::LeftButton);
    QVERIFY(!m_window->isVisible());
    QCOMPARE(m_window->result(), int(QDialog::Accepted));
    for (int item = 1; item <= 30; ++item)
        QCOMPARE(stored("12", item), QString::number(6 - (item % 6)));
    // Items never visited keep what they had: "2" at item 40, nothing at the others.
    for (int item = 31; item <= 74; ++item)
        QCOMPARE(stored("12", item), item == 40 ? QStringLiteral("2") : QString());
    QCOMPARE(stored("12", 75), QStringLiteral("6"));
    QCOMPARE(stored("13", 5), QStringLiteral("4")); // another subject untouched
    QCOMPARE(storedIdentity("12", "FName"), QStringLiteral("زهرا"));
    QCOMPARE(storedIdentity("12", "Sen"), QStringLiteral("34"));
}

// The subject under test is deleted elsewhere and the next one registered may take its row
// numbers: its answers are stored nowhere, the window says why and stays open with them.
void TestFrmTest::subjectDeletedMeanwhile()
{
    storeSubject("800", {{1, "2"}});
    open("800");
    clickOption(option(1)); // "6"
    {
        RecordView ide(DatabaseKind::Main, "IDE");
        RecordView answer(DatabaseKind::Main, "Answer");
        // Both rows have to go, and && lets deleteRow() run only once selectBy() has found the
        // row.
        QVERIFY(ide.selectBy("Code", "800") && ide.deleteRow());
        QVERIFY(answer.selectBy("Code", "800") && answer.deleteRow());
    }
    storeSubject("801", {{1, "3"}});
    // Has to be queued before the click, because the message appears while the click is being
    // handled.
    Dialogs::setNextAnswer(QMessageBox::Ok);
    QTest::mouseClick(find<QPushButton>(m_window, "Command5"), Qt::LeftButton);
    QCOMPARE(
        Dialogs::loggedTexts(),
        QStringList{QStringLiteral("اين آزمودني در اين فاصله (از پنجره ديگر يا رايانه ديگري) حذف شده است و "
                                   "تغييرات ذخيره نشد")});
    QVERIFY(m_window->isVisible());
    // A save aimed at a reused row number would have put the "6" chosen above here.
    QCOMPARE(stored("801", 1), QStringLiteral("3"));
    QCOMPARE(storedIdentity("801", "FName"), QStringLiteral("مريم"));
    QVERIFY(option(1)->isChecked());
}

void TestFrmTest::changedElsewhereMeanwhile_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("item2After"); // stored
    QTest::addColumn<QString>("item7After"); // stored
    QTest::addColumn<int>("markedAfter");    // the option marked for item 2
    QTest::addColumn<bool>("closed");
    // The other workstation's "5" for item 2 is option 2, the "4" chosen here is option 3. Reload
    // shows theirs, while the other two rows keep the choice made here.
    QTest::newRow("reload: theirs") << int(QMessageBox::Reset) << "5"
                                    << "1" << 2 << false;
    // Storing replaces the whole set of answers and not just item 2: item 7 goes back to empty, as
    // this window had read it, and the "1" from the other side is gone.
    QTest::newRow("store mine over theirs") << int(QMessageBox::Save) << "4"
                                            << "" << 3 << true;
    QTest::newRow("cancel: nothing stored, choice kept") << int(QMessageBox::Cancel) << "5"
                                                         << "1" << 3 << false;
}

// Another workstation changes the answers while the subject is answering here: Save and exit
// names the items that differ, theirs and yours, and the user chooses whose answers stay.
void TestFrmTest::changedElsewhereMeanwhile()
{
    QFETCH(int, answer);
    QFETCH(bool, closed);
    storeSubject("800", {{2, "3"}});
    open("800");
    number()->setText("2");
    // No move follows the click, so the choice is still pending in the window when the other
    // workstation writes.
    clickOption(option(3)); // "4"
    {
        OtherWorkstation other;
        // Covers both kinds of difference: item 2 was changed on both sides, item 7 only on the
        // other.
        QVERIFY(other.exec(R"(UPDATE "Answer" SET "2" = '5', "7" = '1' WHERE "Code" = '800')"));
    }
    Dialogs::setNextAnswer(QMessageBox::StandardButton(answer));
    QTest::mouseClick(find<QPushButton>(m_window, "Command5"), Qt::LeftButton);
    // In each line the stored value stands first and the one from this window second; an item
    // without an answer appears as the word for empty.
    QCOMPARE(Dialogs::loggedTexts(),
             QStringList{QStringLiteral(u"از وقتي اين پنجره اطلاعات اين آزمودني را خواند، اين اطلاعات در جاي "
                                        u"ديگري (پنجره يا رايانه ديگري) "
                                        u"تغيير کرده است و چيزي ذخيره نشد.\n\n"
                                        u"موارد تغيير کرده (ثبت شده در بانک / وارد شده در اين پنجره):\n"
                                        u"سؤال 2: «5» / «4»\n"
                                        u"سؤال 7: «1» / «خالي»\n\n"
                                        u"مي توانيد اطلاعات ثبت شده را دوباره بخوانيد (آنچه وارد کرده ايد "
                                        u"کنار گذاشته مي شود) يا اطلاعات خود "
                                        u"را به جاي آن ذخيره کنيد.")});
    // QTEST compares with the data column of the given name, so these expectations come straight
    // from the current row.
    QTEST(stored("800", 2), "item2After");
    QTEST(stored("800", 7), "item7After");
    QCOMPARE(m_window->isVisible(), !closed);
    // Closing only hides the window and cleanup() deletes it, so its title and marks can still be
    // read after the row that closes it.
    QCOMPARE(panel()->title(), QStringLiteral("2"));
    QTEST(checkedOption(), "markedAfter");
    QCOMPARE(storedIdentity("800", "FName"), QStringLiteral("مريم"));
}

// A plain QDialog would close on Escape at once. Here the key does nothing before Start and
// afterwards saves and closes.
void TestFrmTest::escapeSavesOnlyAfterStart()
{
    storeSubject("12");
    open("12", false);
    QTest::keyClick(m_window, Qt::Key_Escape);
    QVERIFY(m_window->isVisible()); // no Save and exit before Start

    QTest::mouseClick(find<QPushButton>(m_window, "Command1"), Qt::LeftButton);
    number()->setText("8");
    clickOption(option(5));
    // The key goes to a text box, to show that Escape works wherever the focus is and also saves
    // the choice not yet written by a move.
    QTest::keyClick(find<QLineEdit>(m_window, "txtLName"), Qt::Key_Escape);
    QVERIFY(!m_window->isVisible());
    QCOMPARE(stored("12", 8), QStringLiteral("2"));
}

// Closing the window must save both the pending choice, option 4 stored as "3", and an identity
// box that was edited without pressing the save button.
void TestFrmTest::closeBoxKeepsAnswers()
{
    storeSubject("12");
    open("12");
    number()->setText("3");
    clickOption(option(4));
    find<QLineEdit>(m_window, "txtTahsil")->setText(QStringLiteral("ليسانس"));
    QVERIFY(m_window->close());
    QVERIFY(!m_window->isVisible());
    QCOMPARE(stored("12", 3), QStringLiteral("3"));
    QCOMPARE(storedIdentity("12", "Tahsil"), QStringLiteral("ليسانس"));
}

void TestFrmTest::onlyChangedIdentityIsWritten_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("storedValue");
    QTest::addColumn<QString>("typed"); // empty: the box is left alone
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("viaSaveButton");

    // A QLineEdit takes 32767 characters by default. A name of 40000 does not fit, so writing the
    // box back would shorten the column.
    const QString longName = QString(40000, QChar(u'\u0645'));
    QTest::newRow("long first name, untouched") << "FName" << longName << QString() << longName << false;
    QTest::newRow("long first name, saved by the save button")
        << "FName" << longName << QString() << longName << true;
    QTest::newRow("persian age digits, untouched")
        << "Sen" << QStringLiteral(u"\u06F3\u06F4") << QString() << QStringLiteral(u"\u06F3\u06F4") << false;
    QTest::newRow("education with a line break, untouched")
        << "Tahsil" << QStringLiteral("ليسانس\nروانشناسي") << QString() << QStringLiteral("ليسانس\nروانشناسي")
        << false;
    QTest::newRow("last name changed")
        << "LName" << QStringLiteral("احمدي") << QStringLiteral("کريمي") << QStringLiteral("کريمي") << false;
    QTest::newRow("age changed") << "Sen" << QStringLiteral("34") << QStringLiteral("45")
                                 << QStringLiteral("45") << true;
}

// Opening and closing the window leaves every identity column as stored; a box the user
// changed is written, and only that one.
void TestFrmTest::onlyChangedIdentityIsWritten()
{
    QFETCH(QString, column);
    QFETCH(QString, storedValue);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(bool, viaSaveButton);
    storeSubject("12");
    const QString longName = QString(40000, QChar(u'\u0645'));
    {
        // The values are put into the row directly, after storeSubject() has written its fixed
        // ones and before the window reads them.
        RecordView ide(DatabaseKind::Main, "IDE");
        QVERIFY(ide.selectBy("Code", "12"));
        ide.setValue(column, storedValue);
        if (column != "FName")
            ide.setValue("FName", longName); // a neighbour that must survive the change
        QVERIFY(ide.writeRow());
    }
    open("12");
    // An empty typed value means that no box is touched, so the row checks opening and saving
    // alone.
    if (!typed.isEmpty()) {
        QLineEdit* box = find<QLineEdit>(m_window, "txt" + column);
        box->selectAll();
        typeChars(box, typed);
    }
    // Command2 saves and leaves the window open, so in these rows Command5 saves a second time,
    // and neither save may alter an untouched column.
    if (viaSaveButton)
        QTest::mouseClick(find<QPushButton>(m_window, "Command2"), Qt::LeftButton);
    QTest::mouseClick(find<QPushButton>(m_window, "Command5"), Qt::LeftButton);

    QCOMPARE(storedIdentity("12", column), expected);
    // The length is enough to reveal a name cut by its box: 40000 against 32767.
    QCOMPARE(storedIdentity("12", "FName").size(), column == "FName" ? expected.size() : longName.size());
}

// The code box shows the key by which the subject's rows are found and is read-only, so the
// identity save cannot move the data to another code.
void TestFrmTest::identitySaveAndCodeBox()
{
    storeSubject("12");
    open("12");
    QLineEdit* code = find<QLineEdit>(m_window, "txtCode");
    QCOMPARE(code->text(), QStringLiteral("12"));
    QVERIFY(code->isReadOnly());
    QCOMPARE(find<QLineEdit>(m_window, "txtFName")->text(), QStringLiteral("مريم"));

    QLineEdit* age = find<QLineEdit>(m_window, "txtSen");
    age->setFocus();
    age->selectAll();
    // Persian digits typed here end up as the Latin "41" in the database as well as in the box.
    typeChars(age, QStringLiteral("۴۱"));
    QTest::mouseClick(find<QPushButton>(m_window, "Command2"), Qt::LeftButton);
    QCOMPARE(Dialogs::loggedTexts(), QStringList{QStringLiteral("ذخيره شد")});
    QCOMPARE(storedIdentity("12", "Sen"), QStringLiteral("41"));
    QCOMPARE(age->text(), QStringLiteral("41"));
    QVERIFY(m_window->isVisible());
    QCOMPARE(storedIdentity("12", "Code"), QStringLiteral("12"));
}

void TestFrmTest::identityValuesShowWhole()
{
    // Every value of the registration lists, and education as clinics type it, in its box at
    // the window's font: shown whole, inside the window.
    const std::pair<QString, QStringList> values[] = {{"Taahol", IdentityValues::maritalStatuses()},
                                                      {"Jens", IdentityValues::genders()},
                                                      {"Tahsil", IdentityValues::commonEducation()}};
    // Each sample gets a subject of its own, numbered 1, 2, 3 and so on, so no value is left over
    // from the round before.
    int code = 0;
    for (const auto& [column, samples] : values) {
        for (const QString& value : samples) {
            const QString subject = QString::number(++code);
            storeSubject(subject);
            RecordView ide(DatabaseKind::Main, "IDE");
            QVERIFY(ide.selectBy("Code", subject));
            ide.setValue(column, value);
            QVERIFY(ide.writeRow());
            open(subject);
            QLineEdit* box = find<QLineEdit>(m_window, "txt" + column);
            QTRY_VERIFY(box->isVisible());
            QCOMPARE(box->text(), value);
            QVERIFY2(showsWholeText(box), qPrintable(column + ": " + value));
            // The corner is translated into window coordinates first, since a widget's rect()
            // always starts at its own origin.
            QVERIFY(m_window->rect().contains(box->mapTo(m_window, box->rect().bottomRight())));
            // open() overwrites the pointer and cleanup() frees only the last window, so each
            // round has to delete its own.
            delete m_window;
            m_window = nullptr;
        }
    }
}

// loadSubject() is never called here. The window can be started, answered and closed, yet subject
// 12 must keep its "3" instead of receiving the "6" chosen below.
void TestFrmTest::windowWithoutSubjectTouchesNothing()
{
    storeSubject("12", {{1, "3"}});
    m_window = new FrmTest;
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    QTest::mouseClick(find<QPushButton>(m_window, "Command1"), Qt::LeftButton);
    QCOMPARE(checkedOption(), 0);
    clickOption(option(1));
    next();
    QVERIFY(m_window->close());
    QCOMPARE(stored("12", 1), QStringLiteral("3"));
    QCOMPARE(storedIdentity("12", "FName"), QStringLiteral("مريم"));
}

void TestFrmTest::editedQuestionTextIsShown()
{
    storeSubject("12");
    {
        // The question rows are changed before open(), so the window reads the edited text of item
        // 5 and finds no row for item 6.
        RecordView qus(DatabaseKind::Main, "QUS");
        QVERIFY(qus.selectBy("code", 5));
        qus.setValue("QU", QStringLiteral("جمله تازه براي پرسش پنجم"));
        QVERIFY(qus.writeRow());
        QVERIFY(qus.selectBy("code", 6));
        QVERIFY(qus.deleteRow());
    }
    open("12");
    QVERIFY(!find<QLabel>(m_window, "SkinLbl5")->text().isEmpty());
    number()->setText("5");
    QCOMPARE(find<QLabel>(m_window, "SkinLbl5")->text(), QStringLiteral("جمله تازه براي پرسش پنجم"));
    // An item without its question row shows no text but still takes an answer.
    next();
    QCOMPARE(find<QLabel>(m_window, "SkinLbl5")->text(), QString());
    clickOption(option(2));
    next();
    QCOMPARE(stored("12", 6), QStringLiteral("5"));
}

void TestFrmTest::launcherRefuses_data()
{
    QTest::addColumn<std::optional<QString>>("typed");
    QTest::addColumn<QString>("message");
    // An empty optional stands for a cancelled prompt, an optional holding an empty string for a
    // confirmed but empty one; both lead to the same message.
    QTest::newRow("cancelled") << std::optional<QString>()
                               << QStringLiteral("شما بايد شماره آزمودني مورد نظر را وارد كنيد");
    QTest::newRow("empty") << std::optional<QString>(QString())
                           << QStringLiteral("شما بايد شماره آزمودني مورد نظر را وارد كنيد");
    QTest::newRow("unknown") << std::optional<QString>("99")
                             << QStringLiteral("فردي با اين مشخصات وجود ندارد");
    // Subject 7 is stored without an Answer row, so an identity alone is not enough to take the
    // test.
    QTest::newRow("only in IDE") << std::optional<QString>("7")
                                 << QStringLiteral("فردي با اين مشخصات وجود ندارد");
    // Subject 12 exists, so a row would be found if the quotes were read as part of a query; the
    // input has to be compared as one plain text.
    QTest::newRow("quote in code") << std::optional<QString>("12' OR '1'='1")
                                   << QStringLiteral("فردي با اين مشخصات وجود ندارد");
}

void TestFrmTest::launcherRefuses()
{
    QFETCH(std::optional<QString>, typed);
    QFETCH(QString, message);
    storeSubject("12");
    storeSubject("7", {}, true, false);
    Dialogs::setNextInput(typed);
    QVERIFY(!askTestCode(nullptr).has_value());
    const auto log = Dialogs::log();
    // Two entries in a fixed order: the prompt for the code, then the message giving the reason
    // for the refusal.
    QCOMPARE(log.size(), 2);
    QCOMPARE(log[0].kind, QStringLiteral("input"));
    QCOMPARE(log[0].text, QStringLiteral(" كدآزمودني مورد نظر را وارد كنيد "));
    QCOMPARE(log[0].title, QStringLiteral("Enter Code "));
    QCOMPARE(log[1].text, message);
    QCOMPARE(log[1].title, QStringLiteral("پيام"));
}

// The clinic's own wording of the 75 items, as after the question editor's import.
void enterQuestionTexts()
{
    // All 75 are replaced, because a single placeholder left over makes runTestWindow() warn
    // first, and the caller expects nothing but the prompt in the log.
    QStringList texts;
    for (int item = 1; item <= 75; ++item)
        texts << QStringLiteral("جمله شماره %1 درباره آزمودني").arg(item);
    QVERIFY(QuestionTextStore::writeAll(texts));
}

void TestFrmTest::launcherOpensTheWindow()
{
    enterQuestionTexts();
    storeSubject("12", {{1, "3"}});
    storeSubject("5", {}, false, true); // answers only, no identity
    Dialogs::setNextInput(QStringLiteral("12"));
    QPoint shownAt;
    QString shownName;
    // runTestWindow() returns only after the window has closed, so everything done inside it
    // happens in this callback. Position and name are copied out for the checks that follow.
    ModalWidgetTimer timer([&](QWidget* w) {
        shownAt = w->pos();
        shownName = w->objectName();
        QTest::mouseClick(find<QPushButton>(w, "Command1"), Qt::LeftButton);
        QCOMPARE(find<QGroupBox>(w, "Frame2")->title(), QStringLiteral("1"));
        // The stored "3" belongs to option 7 - 3 = 4.
        QVERIFY(find<QRadioButton>(w, "Option4")->isChecked());
        QTest::mouseClick(find<QPushButton>(w, "Command5"), Qt::LeftButton);
    });
    timer.start();
    runTestWindow(nullptr);
    // Without this check, a window that never appeared would silently skip the comparisons inside
    // the callback.
    QVERIFY(timer.fired());
    QCOMPARE(shownName, QStringLiteral("FrmTest"));
    QCOMPARE(shownAt, pxPoint(2340, 765));
    QCOMPARE(Dialogs::log().size(), 1); // the prompt only

    // A subject known only by its answers can still take the test.
    Dialogs::setNextInput(QStringLiteral("5"));
    ModalWidgetTimer second([&](QWidget* w) {
        QTest::mouseClick(find<QPushButton>(w, "Command1"), Qt::LeftButton);
        clickOption(find<QRadioButton>(w, "Option1"));
        // close() alone has to store the choice: Option1 arrives as "6" in the check below.
        w->close();
    });
    second.start();
    runTestWindow(nullptr);
    QVERIFY(second.fired());
    QCOMPARE(stored("5", 1), QStringLiteral("6"));
}

void TestFrmTest::longestQuestionShownWhole_data()
{
    QTest::addColumn<int>("length");
    QTest::newRow("a short item keeps the full size") << 40;
    QTest::newRow("260 characters") << 260;
    QTest::newRow("the longest the question editor stores") << 400;
}

// Whatever the length of the wording (up to what the question editor stores), the subject reads
// the whole item: the text is laid out in the label's room at a size where all its lines fit.
void TestFrmTest::longestQuestionShownWhole()
{
    QFETCH(int, length);
    QString text;
    const QString words = QStringLiteral("من اغلب احساس مي کنم که ديگران مرا درک نمي کنند و ");
    // Appends the whole phrase until the text is long enough and then cuts it to the exact length,
    // possibly in the middle of a word.
    while (text.size() < length)
        text += words;
    text = text.left(length);
    // Index 0 is item 1, the one shown right after Start. The other texts can stay as they are,
    // because open() does not go through the launcher and its warning.
    QStringList texts = QuestionTextStore::readAll();
    texts[0] = text;
    QVERIFY(QuestionTextStore::writeAll(texts));
    storeSubject("12", {});
    auto* w = open("12");
    auto* question = find<QLabel>(w, "SkinLbl5");
    QCOMPARE(question->text(), text);
    const QRect room = question->contentsRect();
    // Measures the text at the label's width, with its own font and wrapping, in a rectangle so
    // tall that the height never limits it. The result is the height really needed, to be compared
    // with the room there is.
    const QRect needed =
        QFontMetrics(question->font())
            .boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap | question->alignment(), text);
    QVERIFY2(needed.height() <= room.height(),
             qPrintable(QStringLiteral("%1 pixels of text in %2").arg(needed.height()).arg(room.height())));
    // Long texts are fitted by reducing the font, but not below 9 points; a text of 40 characters
    // keeps the full 14.
    QVERIFY(question->font().pointSizeF() >= 9);
    if (length <= 40)
        QCOMPARE(question->font().pointSizeF(), 14.0);
}

void TestFrmTest::placeholderTextsAreSaidFirst_data()
{
    QTest::addColumn<int>("textsEntered"); // how many of the 75 the clinic has worded
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("imports");
    QTest::newRow("new installation, start anyway") << 0 << QMessageBox::Ignore << true << false;
    QTest::newRow("new installation, import") << 0 << QMessageBox::Yes << false << true;
    QTest::newRow("new installation, cancel") << 0 << QMessageBox::Cancel << false << false;
    // One placeholder among 75 is enough for the warning, which then has to name the number 1.
    QTest::newRow("one item left as shipped, cancel") << 74 << QMessageBox::Cancel << false << false;
}

// A test is never given with the new database's placeholder texts without the clinician knowing.
void TestFrmTest::placeholderTextsAreSaidFirst()
{
    QFETCH(int, textsEntered);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, opens);
    QFETCH(bool, imports);
    if (textsEntered > 0) {
        QStringList texts = QuestionTextStore::readAll();
        // Fills the list from the front, so a count of 74 leaves only item 75 with its shipped
        // text.
        for (int i = 0; i < textsEntered; ++i)
            texts[i] = QStringLiteral("متن %1").arg(i + 1);
        QVERIFY(QuestionTextStore::writeAll(texts));
    }
    storeSubject("12", {{1, "3"}});
    Dialogs::setNextInput(QStringLiteral("12"));
    Dialogs::setNextAnswer(answer);
    bool shown = false;
    // Closing the window lets runTestWindow() return. In the rows where the test is not opened,
    // shown keeps its initial false.
    ModalWidgetTimer timer([&](QWidget* w) {
        shown = w->objectName() == QStringLiteral("FrmTest");
        w->close();
    });
    timer.start();
    int importRequests = 0;
    // The launcher reports the wish to import through this callback; counting the calls also
    // reveals a second one.
    runTestWindow(nullptr, [&] { ++importRequests; });

    const QList<Dialogs::Shown> log = Dialogs::log();
    QCOMPARE(log.size(), 2);
    QCOMPARE(log[1].icon, QMessageBox::Warning);
    // The warning names how many texts are still placeholders: 75 - 0 = 75 on a new installation,
    // 75 - 74 = 1 in the last row.
    QVERIFY2(log[1].text.contains(QString::number(75 - textsEntered)), qPrintable(log[1].text));
    QCOMPARE(log[1].defaultButton, QMessageBox::Yes); // the import, not the test, is what Enter does
    QCOMPARE(shown, opens);
    QCOMPARE(importRequests, imports ? 1 : 0);
}

// The class is declared in a .cpp, so the generated moc code has to be included below it for its
// slots and meta-object to be linked in.
QTEST_MAIN(TestFrmTest)
#include "tst_frmtest.moc"
