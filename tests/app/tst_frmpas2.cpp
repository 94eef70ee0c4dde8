/*
 * Exercises an answer-entry window for 75 numbered items by clicking and typing into widgets found
 * by object name, then comparing the result with the database, the dialog log, the beep count and
 * the keyboard focus. A typical test stores a subject, opens the window, selects the subject's
 * code, types digits and reads the row back through a separate view. Expected dialogs get their
 * answer queued before the action that raises them, since that action does not return until the
 * dialog is answered. The window lives in a member that open() fills and cleanup() deletes before
 * the application fixture stops.
 */
#include "AppFixture.h"
#include "DatabaseHolder.h"
#include "ModalWidgetTimer.h"
#include "OtherWorkstation.h"
#include "SubjectBuilder.h"
#include "TestStore.h"
#include "WidgetAccess.h"
#include "answersheet/AnswerSheetLauncher.h"
#include "answersheet/Frmpas2.h"
#include "common/Twips.h"
#include "core/Database.h"
#include "core/RecordView.h"
#include "kit/Dialogs.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <map>

using namespace quorvia;
using quorvia::test::AppFixture;
using quorvia::test::DatabaseHolder;
using quorvia::test::find;
using quorvia::test::ModalWidgetTimer;
using quorvia::test::OtherWorkstation;
using quorvia::test::SubjectBuilder;
using quorvia::test::typeChars;

namespace {

// The window's texts as the clinic reads them, written out here so that a changed letter fails.
const QString CodeMissing = QStringLiteral(u"شما بايد شماره آزمودني مورد نظر را وارد كنيد");
// Tells the clerk to enter 1 (completely wrong) to 6 (completely right), and 0 for an unanswered
// item. The uneven spacing around the digits is part of the expected text, because the label is
// compared exactly.
const QString Instructions = QStringLiteral(
    u"جهت گزينه کاملاً غلط عدد1 ، گزينه تقريباً غلط عدد 2 ، گزينه بيشتر درست است تا غلط عدد 3 ، گزينه اندکي "
    u"درست عدد 4 ، گزينه تقريباً درست عدد 5،  گزينه کاملاً درست عدد6 و گزينه هاي بدون پاسخ عدد 0 را وارد "
    u"نماييد");
// Expected when the code typed belongs to no stored subject; the sheet already on screen then
// stays as it is.
const QString NoSuchSubject = QStringLiteral(u"فردي با اين مشخصات وجود ندارد");
const QString SaveChangesQuestion = QStringLiteral(u"تغييرات ذخيره شود؟");
const QString Saved = QStringLiteral(u"تغييرات با موفقيت ذخيره گرديد");
const QString StoreFailed = QStringLiteral(u"ذخيره اطلاعات انجام نشد");
// Arabic and Persian forms of the same letter stand side by side here, for example in the last two
// words. They look alike but compare as different, so normalising the text would break the match.
const QString SelectFirst =
    QStringLiteral(u"ابتدا کدآزمودني مورد نظر را وارد نموده سپس روي انتخاب آزمودني کليک كنيد");
const QString WindowCaption = QStringLiteral(u"پاسخنامه");

// Stores one subject to work on. Items left out of the map end up as empty fields, while
// withAnswer = false leaves the subject with no Answer row at all, which is a different starting
// state for the window.
void storeSubject(const QString& code, const std::map<int, QString>& answers = {}, bool withAnswer = true)
{
    SubjectBuilder subject(code);
    // The surname ends in the code, so the name box shows which subject is loaded: code 2 gives a
    // name ending in 2.
    subject.names(QStringLiteral("علي"), QStringLiteral("رضايي") + code);
    for (const auto& [item, value] : answers)
        subject.answer(item, value);
    if (!withAnswer)
        subject.withoutAnswers();
    subject.store();
}

// Reads one item from the database, not from the window, so it shows what a save really wrote. The
// marker text keeps a missing row apart from a row whose field is empty.
QString stored(const QString& code, int item)
{
    RecordView answer(DatabaseKind::Main, "Answer");
    if (!answer.selectBy("Code", code))
        return QStringLiteral("<no row>");
    // The Answer columns are named after the item numbers, "1" to "75".
    return answer.text(QString::number(item));
}

} // namespace

// Qt Test runs the private slots as tests, with init() and cleanup() around each data row, so no
// row sees the window of the one before. A slot ending in _data feeds the test of the same name.
class TestFrmpas2 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void gridLayout();
    void typedDigit_data();
    void typedDigit();
    void refusedKeys_data();
    void refusedKeys();
    void loadingNeitherMovesNorCounts();
    void autosaveEveryTwentyChanges();
    void secondSubject();
    void subjectWithoutAnswerRow();
    void selectAndSaveMessages();
    void subjectDeletedMeanwhile();
    void changedElsewhereMeanwhile_data();
    void changedElsewhereMeanwhile();
    void exitAsksWhenEntriesArePending_data();
    void exitAsksWhenEntriesArePending();
    void exitAsksForEntriesNoAutosaveStored_data();
    void exitAsksForEntriesNoAutosaveStored();
    void launcherPlacesTheWindow();

private:
    Frmpas2* open();
    void select(const QString& code);
    // The grid boxes are named Txt1_1 to Txt1_75, so the item number is enough to find one.
    QLineEdit* box(int item) { return find<QLineEdit>(m_window, QStringLiteral("Txt1_%1").arg(item)); }
    void type(int item, const QString& chars);
    void save() { QTest::mouseClick(find<QPushButton>(m_window, "Command1"), Qt::LeftButton); }

    AppFixture m_app;
    // Null until open() is called and again after cleanup(). A test that never calls open(), such
    // as the launcher test, leaves it null, and deleting null does nothing.
    Frmpas2* m_window = nullptr;
};

void TestFrmpas2::initTestCase()
{
    AppFixture::installFonts();
}

void TestFrmpas2::init()
{
    QVERIFY(m_app.start());
}

void TestFrmpas2::cleanup()
{
    // The window goes first, while the application state set up in init() still exists.
    delete m_window;
    m_window = nullptr;
    m_app.stop();
}

// Waits for the window to become active because the focus checks depend on it:
// QApplication::focusWidget() returns null while no window of the application is active. qFatal is
// used because QVERIFY contains a plain return, which does not compile in a function returning a
// pointer.
Frmpas2* TestFrmpas2::open()
{
    m_window = new Frmpas2;
    m_window->show();
    if (!QTest::qWaitForWindowActive(m_window))
        qFatal("answer-sheet window did not become active");
    return m_window;
}

// Selects a subject as the user would with the button. The code box is filled with setText, so no
// key events reach it; the Enter route is tested separately.
void TestFrmpas2::select(const QString& code)
{
    QLineEdit* codeBox = find<QLineEdit>(m_window, "Text4");
    codeBox->setText(code);
    QTest::mouseClick(find<QPushButton>(m_window, "Command3"), Qt::LeftButton);
}

// Puts the focus on a box and types into it as the user would, replacing its content.
void TestFrmpas2::type(int item, const QString& chars)
{
    box(item)->setFocus();
    // A box takes one character, so without the selection a digit typed into a filled box would
    // not fit. With it, the digit replaces the old one.
    box(item)->selectAll();
    QTest::keyClicks(box(item), chars);
}

void TestFrmpas2::gridLayout()
{
    storeSubject("1");
    open();
    QCOMPARE(m_window->pos(), pxPoint(2085, 745));
    QCOMPARE(find<QLabel>(m_window, "SkinLabel1")->text(), Instructions);
    QFrame* grid = find<QFrame>(m_window, "Frame1");
    // The grid stays hidden until a subject is selected, so there is nothing to type into before
    // that.
    QVERIFY(!grid->isVisible());
    select("1");
    QVERIFY(grid->isVisible());
    QVERIFY(m_window->rect().contains(grid->geometry()));

    for (int item = 1; item <= 75; ++item) {
        QLabel* label = find<QLabel>(m_window, QStringLiteral("SkinLbl1_%1").arg(item));
        QCOMPARE(label->text(), QString::number(item));
        QCOMPARE(box(item)->maxLength(), 1);
        // The number stands beside its box, on the right.
        QCOMPARE(label->geometry().center().y(), box(item)->geometry().center().y());
        // The layout runs right to left: the label has the larger x and so stands before its box
        // in reading order.
        QVERIFY(label->x() > box(item)->x());
    }
    // Four columns from the right: 1–20, 21–40, 41–60, 61–75, each top to bottom and aligned.
    for (int first : {1, 21, 41, 61}) {
        QCOMPARE(box(first)->y(), box(1)->y());
        // Compares with the column 20 items earlier, which must lie to the right by more than one
        // box width, so the columns cannot overlap.
        if (first > 1)
            QVERIFY(box(first)->x() < box(first - 20)->x() - box(1)->width());
        // The last column is shorter: for first = 61 the sum is 80, which is cut to 75.
        const int last = std::min(first + 19, 75);
        for (int item = first + 1; item <= last; ++item) {
            QCOMPARE(box(item)->x(), box(first)->x());
            QVERIFY(box(item)->y() > box(item - 1)->y());
        }
    }
    // A wider gap after every tenth item.
    const int step = box(2)->y() - box(1)->y();
    QVERIFY(box(11)->y() - box(10)->y() > step);
    QCOMPARE(box(10)->y() - box(9)->y(), step);
    // The same gap must appear in the second column, or its rows would no longer line up with
    // those of the first.
    QCOMPARE(box(31)->y() - box(30)->y(), box(11)->y() - box(10)->y());
    QCOMPARE(find<QLineEdit>(m_window, "Text10")->text(), QStringLiteral("علي رضايي1"));
}

void TestFrmpas2::typedDigit_data()
{
    // "field" is the text expected both in the box and in the row after a save; "focus" is the
    // item that holds the focus after the key. A typed 0 means unanswered, so its field is empty
    // although the focus still moves on.
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("focus");
    QTest::newRow("3 in box 12") << 12 << "3"
                                 << "3" << 13;
    QTest::newRow("0 in box 30") << 30 << "0"
                                 << "" << 31;
    QTest::newRow("6 in box 75 keeps focus") << 75 << "6"
                                             << "6" << 75;
    QTest::newRow("Persian 5 in box 4") << 4 << QStringLiteral("۵") << "5" << 5;
    QTest::newRow("1 in box 20 moves to 21") << 20 << "1"
                                             << "1" << 21;
}

void TestFrmpas2::typedDigit()
{
    QFETCH(int, item);
    QFETCH(QString, typed);
    QFETCH(QString, field);
    QFETCH(int, focus);
    // Every box holds something beforehand, so that replacing and selection show.
    std::map<int, QString> answers;
    for (int i = 1; i <= 75; ++i)
        answers[i] = "2";
    storeSubject("8", answers);
    open();
    select("8");
    box(item)->setFocus();
    box(item)->selectAll();
    // keyClicks works with Latin-1 characters, so a Persian digit, whose code lies above 127, has
    // to go through typeChars. The window must turn it into the plain digit: "۵" is stored as "5".
    if (typed.at(0).unicode() < 128)
        QTest::keyClicks(box(item), typed);
    else
        typeChars(box(item), typed);
    QCOMPARE(box(item)->text(), field);
    QCOMPARE(QApplication::focusWidget(), box(focus));
    // The next box gets its content selected, so the clerk's next digit replaces it. Box 75 has no
    // next box and is left out of this check.
    if (focus != item)
        QCOMPARE(box(focus)->selectedText(), QStringLiteral("2"));
    QCOMPARE(stored("8", item), QStringLiteral("2")); // not stored before a save
    save();
    QCOMPARE(stored("8", item), field);
    QCOMPARE(Dialogs::loggedTexts(), QStringList{Saved});
}

void TestFrmpas2::refusedKeys_data()
{
    // A key of 0 means the row sends its characters instead. Return and keypad Enter have separate
    // key codes in Qt, so each needs its own row.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("chars");
    QTest::newRow("7") << 0 << "7";
    QTest::newRow("9") << 0 << "9";
    QTest::newRow("letter") << 0 << "a";
    QTest::newRow("Persian 8") << 0 << QStringLiteral("۸");
    QTest::newRow("Enter") << int(Qt::Key_Return) << "";
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << "";
}

void TestFrmpas2::refusedKeys()
{
    QFETCH(int, key);
    QFETCH(QString, chars);
    storeSubject("8", {{12, "4"}});
    open();
    select("8");
    box(12)->setFocus();
    // With the old digit selected, a key that was wrongly accepted would overwrite it or clear it,
    // which the check for "4" would show.
    box(12)->selectAll();
    if (key != 0)
        QTest::keyClick(box(12), Qt::Key(key));
    else
        typeChars(box(12), chars);
    QCOMPARE(Dialogs::beeps(), 1);
    QVERIFY(Dialogs::log().isEmpty()); // no message
    QCOMPARE(box(12)->text(), QStringLiteral("4"));
    QCOMPARE(QApplication::focusWidget(), box(12));
    // Enter is among the refused keys, and it must not close the window either.
    QVERIFY(m_window->isVisible());
    save();
    QCOMPARE(stored("8", 12), QStringLiteral("4"));
}

void TestFrmpas2::loadingNeitherMovesNorCounts()
{
    storeSubject("8", {{4, "5"}, {9, "1"}});
    open();
    QLineEdit* codeBox = find<QLineEdit>(m_window, "Text4");
    codeBox->setFocus();
    codeBox->setText("8");
    QTest::keyClick(codeBox, Qt::Key_Return); // Enter in the code box selects
    QCOMPARE(box(4)->text(), QStringLiteral("5"));
    QCOMPARE(box(9)->text(), QStringLiteral("1"));
    QCOMPARE(box(5)->text(), QString());
    QCOMPARE(QApplication::focusWidget(), codeBox);
    // Filling 75 boxes counted nothing: nineteen typed changes do not reach the autosave.
    for (int item = 21; item <= 39; ++item)
        type(item, "3");
    QCOMPARE(stored("8", 21), QString());
    type(40, "3");
    QCOMPARE(stored("8", 40), QStringLiteral("3"));
}

void TestFrmpas2::autosaveEveryTwentyChanges()
{
    storeSubject("8");
    open();
    select("8");
    // Typing on from box 1 as a clerk would: each digit lands in the box that has the focus.
    box(1)->setFocus();
    // item % 6 + 1 stays within the accepted digits 1 to 6: item 5 gives 6 and item 6 gives 1. The
    // keys go to whichever box has the focus, so a wrong move would put later digits into the
    // wrong boxes.
    for (int item = 1; item <= 19; ++item)
        QTest::keyClicks(QApplication::focusWidget(), QString::number(item % 6 + 1));
    QCOMPARE(QApplication::focusWidget(), box(20));
    QCOMPARE(stored("8", 1), QString());
    // The twentieth change triggers the autosave. The formula would give 3 for item 20, so the 4
    // also shows that the box just typed is part of what was stored.
    QTest::keyClicks(box(20), "4");
    for (int item = 1; item <= 20; ++item)
        QCOMPARE(stored("8", item), item == 20 ? QStringLiteral("4") : QString::number(item % 6 + 1));
    // An autosave that succeeds is silent, unlike the Command1 button, which reports success.
    QVERIFY(Dialogs::log().isEmpty());

    // The twenty-first change starts a new count.
    QTest::keyClicks(box(21), "6");
    QCOMPARE(stored("8", 21), QString());
    // A typed 0 counts twice: once for the digit, once for the box emptying itself.
    for (int item = 22; item <= 30; ++item)
        QTest::keyClicks(box(item), "0");
    QCOMPARE(stored("8", 21), QString()); // 1 + 18 = 19 counts
    // This is the twentieth count since the last autosave, so it stores item 21, which had been
    // waiting, together with item 31.
    QTest::keyClicks(box(31), "5");
    QCOMPARE(stored("8", 21), QStringLiteral("6"));
    QCOMPARE(stored("8", 31), QStringLiteral("5"));

    // Backspace is a change too, and empties the field.
    box(21)->setFocus();
    box(21)->deselect();
    // The cursor goes behind the digit with nothing selected, so Backspace removes that one
    // character. Emptying a box moves the focus on just as typing does.
    box(21)->end(false);
    QTest::keyClick(box(21), Qt::Key_Backspace);
    QCOMPARE(box(21)->text(), QString());
    QCOMPARE(QApplication::focusWidget(), box(22));
    save();
    QCOMPARE(stored("8", 21), QString());
}

void TestFrmpas2::secondSubject()
{
    std::map<int, QString> first;
    std::map<int, QString> second;
    for (int i = 1; i <= 75; ++i) {
        first[i] = QString::number(i % 6 + 1);
        // Every fourth item is left empty for the second subject. Since the first subject has all
        // 75 filled, a box that was not cleared on the switch would show an old digit.
        if (i % 4 != 0)
            second[i] = QString::number((i * 5) % 6 + 1);
    }
    storeSubject("1", first);
    storeSubject("2", second);
    open();
    select("1");
    type(3, "1");
    // The first subject had 1 here (60 % 6 + 1), so the typed 0 must empty a field that was
    // filled. With the change in box 3 this makes three counts, far below twenty, so only the
    // switch can have stored them.
    type(60, "0");
    select("2");
    for (int i = 1; i <= 75; ++i)
        QCOMPARE(box(i)->text(), second.count(i) ? second[i] : QString());
    QCOMPARE(find<QLineEdit>(m_window, "Text10")->text(), QStringLiteral("علي رضايي2"));
    // The first subject's entries were stored before the switch.
    QCOMPARE(stored("1", 3), QStringLiteral("1"));
    QCOMPARE(stored("1", 60), QString());
    // An item nobody touched must keep its value when the entries are stored.
    QCOMPARE(stored("1", 4), first[4]);

    // An unknown code changes nothing on screen.
    select("77");
    QCOMPARE(Dialogs::loggedTexts().last(), NoSuchSubject);
    QCOMPARE(box(1)->text(), second[1]);
    QCOMPARE(find<QLineEdit>(m_window, "Text10")->text(), QStringLiteral("علي رضايي2"));
}

void TestFrmpas2::subjectWithoutAnswerRow()
{
    storeSubject("4", {}, false);
    open();
    select("4");
    QVERIFY(find<QFrame>(m_window, "Frame1")->isVisible());
    // Without the row that selecting creates, stored() would return its "<no row>" marker here.
    QCOMPARE(stored("4", 1), QString()); // an empty row now exists
    type(7, "5");
    save();
    QCOMPARE(stored("4", 7), QStringLiteral("5"));
    QCOMPARE(Dialogs::loggedTexts(), QStringList{Saved});
}

void TestFrmpas2::selectAndSaveMessages()
{
    storeSubject("1");
    open();
    select("");
    save();
    find<QLineEdit>(m_window, "Text4")->setText("1");
    save(); // typed but never selected: nothing to store
    // The three texts belong to selecting with an empty code, saving with no subject, and saving
    // with a code typed but not selected. What counts for a save is the loaded subject, not the
    // text in the code box.
    QCOMPARE(Dialogs::loggedTexts(), (QStringList{CodeMissing, SelectFirst, SelectFirst}));
    QVERIFY(!find<QFrame>(m_window, "Frame1")->isVisible());
    for (const auto& shown : Dialogs::log())
        QCOMPARE(shown.title, QStringLiteral("پيام"));
}

// The sheet's subject is deleted elsewhere (another window or workstation), and the next subject
// registered may take its row number: a save afterwards stores nowhere, says so instead of
// "saved", and keeps the entries on screen.
void TestFrmpas2::subjectDeletedMeanwhile()
{
    storeSubject("800", {{2, "3"}});
    open();
    select("800");
    // Leaves one unsaved entry, so the later save has something to store.
    type(2, "4");
    {
        RecordView ide(DatabaseKind::Main, "IDE");
        RecordView answer(DatabaseKind::Main, "Answer");
        // Both rows of the subject are removed, as a deletion elsewhere would do, while the window
        // still holds the loaded sheet.
        QVERIFY(ide.selectBy("Code", "800") && ide.deleteRow());
        QVERIFY(answer.selectBy("Code", "800") && answer.deleteRow());
    }
    // The new subject has 1 in the same item. If the save went by row number alone, the 4 typed
    // for subject 800 could land here, which the check on 801 would show.
    storeSubject("801", {{2, "1"}});
    Dialogs::setNextAnswer(QMessageBox::Ok);
    save();
    QCOMPARE(
        Dialogs::loggedTexts(),
        QStringList{QStringLiteral("اين آزمودني در اين فاصله (از پنجره ديگر يا رايانه ديگري) حذف شده است و "
                                   "تغييرات ذخيره نشد")});
    QCOMPARE(stored("801", 2), QStringLiteral("1"));
    QCOMPARE(stored("800", 2), QStringLiteral("<no row>"));
    QCOMPARE(box(2)->text(), QStringLiteral("4"));
}

// Another workstation stored answers of the subject after this window loaded it: the save
// stores nothing, names the items that differ (theirs / yours), and does what the user chose.
void TestFrmpas2::changedElsewhereMeanwhile_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("item2After"); // stored and on screen
    QTest::addColumn<QString>("item7After"); // stored
    // Kept apart from the stored value because the two differ after a cancel: the row holds their
    // 5 while the box still shows the typed 4.
    QTest::addColumn<QString>("box2After");
    QTest::addColumn<bool>("saved");
    QTest::newRow("reload: theirs") << int(QMessageBox::Reset) << "5"
                                    << "1"
                                    << "5" << false;
    // Storing over theirs writes this window's whole view: item 7, which the user never touched,
    // goes back from 1 to empty.
    QTest::newRow("store mine over theirs") << int(QMessageBox::Save) << "4"
                                            << ""
                                            << "4" << true;
    QTest::newRow("cancel: nothing stored, typing kept") << int(QMessageBox::Cancel) << "5"
                                                         << "1"
                                                         << "4" << false;
}

void TestFrmpas2::changedElsewhereMeanwhile()
{
    QFETCH(int, answer);
    QFETCH(bool, saved);
    storeSubject("800", {{2, "3"}});
    open();
    select("800");
    type(2, "4");
    {
        OtherWorkstation other;
        // Item 2 now differs from both the loaded 3 and the typed 4, and item 7 changed where the
        // user typed nothing. The conflict message has to list both.
        QVERIFY(other.exec(R"(UPDATE "Answer" SET "2" = '5', "7" = '1' WHERE "Code" = '800')"));
    }
    Dialogs::setNextAnswer(QMessageBox::StandardButton(answer));
    save();
    // Each item line gives the stored value first and the window's value second, in item order; an
    // empty value is written as a word.
    const QString conflict = QStringLiteral(
        u"از وقتي اين پنجره اطلاعات اين آزمودني را خواند، اين اطلاعات در جاي ديگري (پنجره يا رايانه ديگري) "
        u"تغيير کرده است و چيزي ذخيره نشد.\n\n"
        u"موارد تغيير کرده (ثبت شده در بانک / وارد شده در اين پنجره):\n"
        u"سؤال 2: «5» / «4»\n"
        u"سؤال 7: «1» / «خالي»\n\n"
        u"مي توانيد اطلاعات ثبت شده را دوباره بخوانيد (آنچه وارد کرده ايد کنار گذاشته مي شود) يا اطلاعات خود "
        u"را به جاي آن ذخيره کنيد.");
    QStringList said{conflict};
    // Only storing over the other values adds the success message; reloading and cancelling end
    // with the question.
    if (saved)
        said << Saved;
    QCOMPARE(Dialogs::loggedTexts(), said);
    QTEST(stored("800", 2), "item2After");
    QTEST(stored("800", 7), "item7After");
    QTEST(box(2)->text(), "box2After");
}

void TestFrmpas2::exitAsksWhenEntriesArePending_data()
{
    // NoButton marks the rows where no question may appear, so no answer is queued for them.
    // "field" is what item 50 holds in the database after the exit attempt.
    QTest::addColumn<bool>("typeFirst");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("byEscape");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("field");
    QTest::newRow("nothing pending") << false << int(QMessageBox::NoButton) << false << true << "";
    QTest::newRow("nothing pending, Esc") << false << int(QMessageBox::NoButton) << true << true << "";
    QTest::newRow("yes stores") << true << int(QMessageBox::Yes) << false << true << "6";
    QTest::newRow("no drops") << true << int(QMessageBox::No) << false << true << "";
    QTest::newRow("cancel stays") << true << int(QMessageBox::Cancel) << false << false << "";
    QTest::newRow("Esc asks too") << true << int(QMessageBox::Yes) << true << true << "6";
}

void TestFrmpas2::exitAsksWhenEntriesArePending()
{
    QFETCH(bool, typeFirst);
    QFETCH(int, answer);
    QFETCH(bool, byEscape);
    QFETCH(bool, closed);
    QFETCH(QString, field);
    storeSubject("8");
    open();
    select("8");
    if (typeFirst)
        type(50, "6");
    if (answer != QMessageBox::NoButton)
        Dialogs::setNextAnswer(QMessageBox::StandardButton(answer));
    // Typing in box 50 moved the focus to 51, so Escape is sent there.
    if (byEscape)
        QTest::keyClick(box(51), Qt::Key_Escape);
    else
        QTest::mouseClick(find<QPushButton>(m_window, "Command2"), Qt::LeftButton);
    // A cancelled exit must leave the window open, with nothing stored and the entry still in its
    // box.
    QCOMPARE(!m_window->isVisible(), closed);
    QCOMPARE(stored("8", 50), field);
    const QStringList asked = typeFirst ? QStringList{SaveChangesQuestion} : QStringList{};
    QCOMPARE(Dialogs::loggedTexts(), asked);
    if (!closed)
        QCOMPARE(box(50)->text(), QStringLiteral("6")); // still on screen, still pending
}

void TestFrmpas2::exitAsksForEntriesNoAutosaveStored_data()
{
    QTest::addColumn<bool>("autosaveFails"); // boxes 1 … 20 typed while the database is held
    QTest::addColumn<bool>("lastBox");       // box 75 typed (it moves on to no other box)
    QTest::newRow("only the last box") << false << true;
    QTest::newRow("autosave failed") << true << false;
    QTest::newRow("autosave failed, then the last box") << true << true;
}

// Entries that no autosave stored are pending whatever the count of changes says: the last box
// counts no change, and a failed autosave starts a new count.
void TestFrmpas2::exitAsksForEntriesNoAutosaveStored()
{
    QFETCH(bool, autosaveFails);
    QFETCH(bool, lastBox);
    if (autosaveFails)
        QUORVIA_SKIP_ON_SERVER("the database is held through its file");
    storeSubject("8");
    open();
    select("8");
    if (autosaveFails) {
        DatabaseHolder holder(Database::path(DatabaseKind::Main), DatabaseHolder::Hold::Exclusive);
        // Without a real hold the autosave would succeed, and the test would not reach the failure
        // it is about.
        QVERIFY(holder.isHolding());
        DatabaseHolder::setProgramWait(DatabaseKind::Main, 50);
        Dialogs::setNextAnswer(QMessageBox::Ok);
        // Exactly AutosaveEvery changes are typed, so one autosave is tried and one failure is
        // shown. The holder is destroyed at the end of this block, which lets the save on exit
        // reach the database.
        for (int item = 1; item <= Frmpas2::AutosaveEvery; ++item)
            type(item, QString::number(item % 6 + 1));
        QCOMPARE(Dialogs::loggedTexts(), QStringList{StoreFailed});
    }
    if (lastBox)
        type(75, "4");
    // Clears the failure message from the log, so that the check below sees only what Exit shows.
    Dialogs::reset();
    Dialogs::setNextAnswer(QMessageBox::Yes);
    QTest::mouseClick(find<QPushButton>(m_window, "Command2"), Qt::LeftButton);

    QVERIFY2(Dialogs::loggedTexts() == QStringList{SaveChangesQuestion},
             qPrintable(QStringLiteral("Exit did not ask to store the entries; shown: [%1]")
                            .arg(Dialogs::loggedTexts().join(u'|'))));
    QVERIFY(!m_window->isVisible());
    // The entries of the failed autosave must all arrive with the save on exit. In the row without
    // a failure these boxes were never typed in, so they stay empty.
    for (int item = 1; item <= Frmpas2::AutosaveEvery; ++item)
        QCOMPARE(stored("8", item), autosaveFails ? QString::number(item % 6 + 1) : QString());
    QCOMPARE(stored("8", 75), lastBox ? QStringLiteral("4") : QString());
}

void TestFrmpas2::launcherPlacesTheWindow()
{
    QPoint shownAt;
    bool gridHidden = false;
    // runAnswerSheet() does not return while its window is open, so the timer must be running
    // first; its callback then reads the window and closes it. No subject is selected, so Exit
    // asks nothing. The results are kept in locals and checked afterwards, because a failed
    // QVERIFY inside the lambda would leave only the lambda.
    ModalWidgetTimer timer([&](QWidget* w) {
        shownAt = w->pos();
        gridHidden = !find<QFrame>(w, "Frame1")->isVisible();
        QTest::mouseClick(find<QPushButton>(w, "Command2"), Qt::LeftButton);
    });
    timer.start();
    runAnswerSheet(nullptr);
    QVERIFY(timer.fired());
    QCOMPARE(timer.seenTitle(), WindowCaption);
    QCOMPARE(shownAt, pxPoint(2085, 745));
    QVERIFY(gridHidden);
}

// Supplies main() with the application object the widgets need. The moc include after it is
// required because a class with Q_OBJECT is defined in a source file instead of a header.
QTEST_MAIN(TestFrmpas2)
#include "tst_frmpas2.moc"
