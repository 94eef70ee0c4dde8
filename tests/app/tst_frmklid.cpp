/*
 * Drives the scoring window through its own buttons and boxes and compares what it shows with what
 * the database rows hold. A test typically stores subjects with addSubject, opens FrmkLID, picks a
 * subject through select, then reads back shownScores, storedScores, the score summary and the
 * Dialogs log. Answers to message boxes are queued, or a ModalWidgetTimer is started, before the
 * click that raises the box, because that click returns after the box has closed. The two answer
 * patterns and their worked-out scores are shared, so changing a pattern changes expected values
 * in many tests. The application fixture is started and stopped around every test row, and the
 * tests count on finding no subjects at the start.
 */
#include "AppFixture.h"
#include "HeldDatabaseFile.h"
#include "ModalWidgetTimer.h"
#include "OtherWorkstation.h"
#include "SubjectBuilder.h"
#include "TestStore.h"
#include "WidgetAccess.h"
#include "common/Twips.h"
#include "core/Database.h"
#include "core/RecordView.h"
#include "kit/Dialogs.h"
#include "kit/Fonts.h"
#include "kit/IdentityValues.h"
#include "report/Frm3.h"
#include "report/ReportPreview.h"
#include "scoring/FrmkLID.h"
#include "scoring/ScoringLauncher.h"
#include "scoring/ScoringTexts.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

using namespace quorvia;
using quorvia::test::find;
using quorvia::test::showsWholeText;
using quorvia::test::SubjectBuilder;

namespace {

// The messages are compared character for character, so spaces and the exact Persian or Arabic
// letter forms count. This one is also used the other way round: databaseInUseIsSaidSo checks that
// it was not shown.
const QString NotFound = QStringLiteral("فردي با اين مشخصات وجود ندارد");
const QString NoCode = QStringLiteral("شما بايد شماره آزمودني مورد نظر را وارد كنيد");
// The trailing space belongs to the expected text; trimming it here would fail the comparison in
// scoreSheetOncePerSelection.
const QString NotReady =
    QStringLiteral("ابتدا روي انتخاب ـزمودني کليک کرده سپس کد آزمودني را وارد کنيد بعد روي پرينت کليک کنيد ");
const QString Detail = QString::fromLatin1(ReportTemplate::DetailBand);
const QString Footer = QString::fromLatin1(ReportTemplate::PageFooterBand);

// Previews are top-level windows even when they have a parent, so the application's window list
// finds them. A preview that has been closed but not yet deleted is skipped, because the tests
// count what the user can see.
QList<ReportPreview*> previews()
{
    QList<ReportPreview*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<ReportPreview*>(w); p && p->isVisible())
            found << p;
    return found;
}

// The filled elements of a report's detail band, name=caption.
QStringList captions(const ReportTemplate& report)
{
    QStringList texts;
    // The name goes in with the caption, so two reports compare equal only if the same elements
    // hold the same texts in the same order.
    for (const ReportElement& e : report.band(Detail)->elements)
        texts << e.name + QLatin1Char('=') + e.caption;
    return texts;
}

// The default person for a stored subject. Tests override just the fields they need to tell two
// subjects apart, and several expect these defaults by value, such as the two-digit age 34 that
// savesIdentityEdits types onto.
struct Identity {
    QString fName = QStringLiteral("مريم");
    QString lName = QStringLiteral("رضايي");
    QString sen = QStringLiteral("34");
    QString jens = QStringLiteral("زن");
    QString taahol = QStringLiteral("متأهل");
    QString tahsil = QStringLiteral("ليسانس");
    QString date = QStringLiteral("1403/02/15");
    QString time = QStringLiteral("10:30");
    QString group = QStringLiteral("B");
};

// Stores an Answer row (one character per item, '.' unanswered) and, when asked, an IDE row.
void addSubject(const QString& code, const QString& pattern, bool withIde = true, const Identity& who = {})
{
    SubjectBuilder subject(code);
    subject.names(who.fName, who.lName)
        .identity(&SubjectRecord::sen, who.sen)
        .identity(&SubjectRecord::jens, who.jens)
        .identity(&SubjectRecord::taahol, who.taahol)
        .identity(&SubjectRecord::tahsil, who.tahsil)
        .identity(&SubjectRecord::date, who.date)
        .identity(&SubjectRecord::time, who.time)
        .identity(&SubjectRecord::group, who.group);
    // Items are numbered from 1 while the pattern is indexed from 0, so item 3 is pattern[2]. The
    // pattern needs at least ItemCount characters, since at() does not allow reading past the end.
    for (int i = 1; i <= ItemCount; ++i)
        if (pattern.at(i - 1) != QLatin1Char('.'))
            subject.answer(i, QString(pattern.at(i - 1)));
    // Has to come before store(), which writes what the builder holds by then. The subject then
    // has answers but no IDE row.
    if (!withIde)
        subject.withoutIdentity();
    subject.store();
}

// Reads the scores from the database through a new RecordView, so the result owes nothing to what
// the window holds. No IDE row gives an empty list, whereas a row that has not been scored gives
// one empty string per scale. The tests rely on that difference: QStringList(15, QString()) means
// the row is there but unscored.
QStringList storedScores(const QString& code)
{
    RecordView ide(DatabaseKind::Main, QStringLiteral("IDE"));
    if (!ide.selectBy(QStringLiteral("Code"), code))
        return {};
    QStringList scores;
    for (const ScaleInfo& s : ScaleTable())
        scores << ide.text(s.scoreColumn.toString());
    return scores;
}

// A score box carries the name of its database column, so the same ScaleTable walk yields the
// scores in the same order as storedScores and the two lists can be compared directly.
QStringList shownScores(const FrmkLID& w)
{
    QStringList scores;
    for (const ScaleInfo& s : ScaleTable())
        scores << find<QLineEdit>(&w, s.scoreColumn.toString())->text();
    return scores;
}

QPushButton* button(const QWidget& w, const char* name)
{
    return find<QPushButton>(&w, QString::fromLatin1(name));
}

// Identity boxes are named like the IDE columns the tests read back, for example FName, LName and
// Sen, which lets identityValuesShowWhole use one string for both.
QLineEdit* box(const QWidget& w, const char* name)
{
    return find<QLineEdit>(&w, QString::fromLatin1(name));
}

// Picks a subject the way a user does. The code is queued first because click() runs the whole
// selection, prompt included, before it returns. An empty optional stands for a cancelled prompt,
// an empty string for one confirmed without typing. If the subject has unanswered items, the
// caller must also have arranged an answer to the warning.
void select(FrmkLID& w, std::optional<QString> code)
{
    Dialogs::setNextInput(std::move(code));
    button(w, "Command1")->click();
}

// Used to build answer patterns: repeat("52", 37) gives 74 characters, so one more is appended to
// reach the 75 items.
QString repeat(const char* digits, int times)
{
    return QString::fromLatin1(digits).repeated(times);
}

// Subject A: scale k answered (k mod 6) + 1. Subject B: all "6" except items 3 and 12.
const QString PatternA = [] {
    QString p;
    // Five equal answers per scale, as a scale takes five consecutive items. Scale 0 gets "11111",
    // scale 5 gets "66666", and scale 6 starts over with "11111".
    for (int k = 0; k < ScaleCount; ++k)
        p += QString(5, QChar(u'1' + k % 6));
    return p;
}();
// Five times the answer given: scale 0 is 5 x 1 = 5, scale 5 is 5 x 6 = 30, and scale 14 is 5 x 3
// = 15 because 14 mod 6 is 2.
const QStringList ScoresA = {"5",  "10", "15", "20", "25", "30", "5", "10",
                             "15", "20", "25", "30", "5",  "10", "15"};
const QString PatternB = [] {
    // Index 2 is item 3 and index 11 is item 12, so scales 0 and 2 lose one answer each and score
    // 4 x 6 = 24, while the other scales reach 30.
    QString p(75, u'6');
    p[2] = u'.';
    p[11] = u'.';
    return p;
}();

} // namespace

// Qt Test calls initTestCase once, then init and cleanup around every test function and, where a
// matching _data slot exists, around every data row. A row therefore has to store its own subjects
// and cannot build on what an earlier row left behind.
class TestFrmkLID : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void opensEmpty();
    void selectionScoresAndStores();
    void refusals_data();
    void refusals();
    void unansweredWarning();
    void unansweredWarningWaitsForTheUser();
    void responseCheck_data();
    void responseCheck();
    void secondSubjectReplacesFirst();
    void warningShowsTheNewSubjectsScores();
    void answerRowWithoutSubjectRow();
    void savesIdentityEdits();
    void refusedScoresAreStoredBySaving();
    void changedElsewhereMeanwhile_data();
    void changedElsewhereMeanwhile();
    void subjectDeletedMeanwhile_data();
    void subjectDeletedMeanwhile();
    void databaseInUseIsSaidSo();
    void identityValuesShowWhole();
    void chartGetsACopy();
    void closingShowsMainWindow_data();
    void closingShowsMainWindow();
    void scoreSheetOncePerSelection_data();
    void scoreSheetOncePerSelection();
    void scoreSheetFailureKeepsReadyFlag();
    void chartReportsDescribeTheChartsSubject();

private:
    // Shared by the slots: init starts it, cleanup stops it, and databaseInUseIsSaidSo asks it for
    // the path of the database file.
    test::AppFixture m_app;
};

// Fonts go in once, before the first window is created; identityValuesShowWhole measures text in
// them.
void TestFrmkLID::initTestCase()
{
    test::AppFixture::installFonts();
}

void TestFrmkLID::init()
{
    // A failure here makes Qt Test skip the test function, so no test runs against an application
    // that did not start.
    QVERIFY(m_app.start());
}

void TestFrmkLID::cleanup()
{
    // Gathers hidden previews too, unlike previews(), and removes them before the application is
    // stopped. The guarded pointers turn null if deleting one preview takes another with it, and
    // deleting null does nothing.
    QList<QPointer<ReportPreview>> open;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<ReportPreview*>(w))
            open << p;
    qDeleteAll(open);
    m_app.stop();
}

void TestFrmkLID::opensEmpty()
{
    FrmkLID w;
    // A child widget counts as invisible while its window is hidden, so without show() the checks
    // on the two frames would pass whatever state they were in.
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("کليد گذاري"));
    QCOMPARE(w.pos(), pxPoint(2340, 765));
    QCOMPARE(w.layoutDirection(), Qt::RightToLeft);
    QVERIFY(!find<QFrame>(&w, QStringLiteral("Frame5"))->isVisible());
    QVERIFY(!find<QFrame>(&w, QStringLiteral("Frame1"))->isVisible());
    // The captions are compared with their leading and trailing spaces. Printing and charting
    // start out disabled because both need a selected subject.
    const struct {
        const char* name;
        const char16_t* caption;
        bool enabled;
    } buttons[] = {{"Command6", u"پرينت", false},
                   {"Cmdprof2", u"رسم نمودار ", false},
                   {"Command1", u"انتخاب آزمودني", true},
                   {"Command4", u" خروج", true},
                   {"Command3", u"ذخيره تغييرات", true}};
    for (const auto& b : buttons) {
        QCOMPARE(button(w, b.name)->text(), QString::fromUtf16(b.caption));
        QCOMPARE(button(w, b.name)->isEnabled(), b.enabled);
    }
    QCOMPARE(w.scoreSummary().unansweredCount, QStringLiteral("0"));
    QVERIFY(w.readyFlag().isEmpty());
    QVERIFY(box(w, "Code")->isReadOnly());
    for (const ScaleInfo& s : ScaleTable())
        QVERIFY(box(w, s.scoreColumn.toLatin1().constData())->isReadOnly());
}

void TestFrmkLID::selectionScoresAndStores()
{
    // A second subject with complete answers who is never selected. Its scores must still be empty
    // at the end, which shows that scoring writes to the selected row and no other.
    addSubject(QStringLiteral("1"), repeat("2", 75));
    addSubject(QStringLiteral("7"), PatternA);
    FrmkLID w;
    w.show();
    select(w, QStringLiteral("7"));

    const QList<Dialogs::Shown> log = Dialogs::log();
    QCOMPARE(log.size(), 1); // the prompt only: nothing unanswered
    QCOMPARE(log[0].kind, QStringLiteral("input"));
    QCOMPARE(log[0].text, QStringLiteral(" كدآزمودني مورد نظر را وارد كنيد "));
    QCOMPARE(log[0].title, QStringLiteral(" کد آزمودني را وارد کنيد"));

    QCOMPARE(storedScores(QStringLiteral("7")), ScoresA);
    QCOMPARE(storedScores(QStringLiteral("1")), QStringList(15, QString())); // others untouched
    QCOMPARE(shownScores(w), ScoresA);
    QCOMPARE(box(w, "FName")->text(), QStringLiteral("مريم"));
    QCOMPARE(box(w, "Date")->text(), QStringLiteral("1403/02/15"));
    QVERIFY(find<QFrame>(&w, QStringLiteral("Frame5"))->isVisible());
    QVERIFY(find<QFrame>(&w, QStringLiteral("Frame1"))->isVisible());
    QVERIFY(button(w, "Command6")->isEnabled());
    QVERIFY(button(w, "Cmdprof2")->isEnabled());
    QCOMPARE(w.readyFlag(), QStringLiteral("1"));
    QCOMPARE(w.subjectCode(), QStringLiteral("7"));
    QCOMPARE(w.scoreSummary().unansweredCount, QStringLiteral("0"));

    // Saves a picture of the window when the variable names a folder; an ordinary run skips this.
    const QString dir = qEnvironmentVariable("QUORVIA_SCREENSHOTS");
    if (!dir.isEmpty())
        w.grab().save(QDir(dir).filePath(QStringLiteral("FrmkLID.png")));
}

void TestFrmkLID::refusals_data()
{
    // The column type is optional so that a cancelled prompt and an empty entry can be told apart
    // as input, although both lead to the same message.
    QTest::addColumn<std::optional<QString>>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("cancelled") << std::optional<QString>() << NoCode;
    QTest::newRow("empty") << std::optional<QString>(QString()) << NoCode;
    QTest::newRow("unknown code") << std::optional<QString>(QStringLiteral("99")) << NotFound;
    // Code 5 has identity data but no answers. It counts as not found, so an IDE row alone does
    // not make a subject selectable.
    QTest::newRow("IDE row only") << std::optional<QString>(QStringLiteral("5")) << NotFound;
    // Spaces are dropped before the lookup: a padded unknown code is still unknown.
    QTest::newRow("padded unknown code") << std::optional<QString>(QStringLiteral(" 99 ")) << NotFound;
    // The whole entry has to be looked up as a literal code. If the quote took part in the query,
    // the condition would match existing subjects such as 7 and the message would not appear.
    QTest::newRow("quote in code") << std::optional<QString>(QStringLiteral("7' OR '1'='1")) << NotFound;
}

// Puts subject 8 on display first, then tries a selection that is refused. Any change to the
// window, the summary or the stored rows after that is a failure, since a refusal must leave the
// earlier selection fully usable.
void TestFrmkLID::refusals()
{
    QFETCH(std::optional<QString>, typed);
    QFETCH(QString, message);
    addSubject(QStringLiteral("7"), PatternA);
    addSubject(QStringLiteral("8"), PatternB);
    SubjectBuilder(QStringLiteral("5")).withoutAnswers().store();
    FrmkLID w;
    w.show();
    Dialogs::setNextAnswer(QMessageBox::Ok); // B's unanswered warning
    select(w, QStringLiteral("8"));
    const ScoreSummary before = w.scoreSummary();
    const QStringList shownBefore = shownScores(w);
    // Empties the log so that the two entries expected below are the prompt and the refusal,
    // without those of the first selection. No answer is queued for the refusal: it closes by
    // itself, and the small scale keeps that wait short.
    Dialogs::reset();
    Dialogs::setAutoConfirmScale(0.01);

    select(w, typed);
    const QList<Dialogs::Shown> log = Dialogs::log();
    QCOMPARE(log.size(), 2);
    QCOMPARE(log[1].text, message);
    QCOMPARE(log[1].title, QStringLiteral("پيام"));
    QCOMPARE(log[1].icon, QMessageBox::NoIcon);

    // The previous subject stays on display and in the window's state.
    QCOMPARE(w.subjectCode(), QStringLiteral("8"));
    QCOMPARE(w.scoreSummary(), before);
    QCOMPARE(shownScores(w), shownBefore);
    QCOMPARE(storedScores(QStringLiteral("7")), QStringList(15, QString()));
    QCOMPARE(storedScores(QStringLiteral("5")), QStringList(15, QString()));
    // Saving now still writes the previous subject's row, not another one.
    box(w, "FName")->setText(QStringLiteral("سارا"));
    // setText() clears the modified mark that real typing would set, so it is set by hand to make
    // this count as an edit by the user.
    box(w, "FName")->setModified(true);
    button(w, "Command3")->click();
    RecordView ide(DatabaseKind::Main, QStringLiteral("IDE"));
    QVERIFY(ide.selectBy(QStringLiteral("Code"), QStringLiteral("8")));
    QCOMPARE(ide.text(QStringLiteral("FName")), QStringLiteral("سارا"));
    // Subject 7 kept its own first name, so the save followed the selected subject and not the
    // code that was refused.
    QVERIFY(ide.selectBy(QStringLiteral("Code"), QStringLiteral("7")));
    QCOMPARE(ide.text(QStringLiteral("FName")), QStringLiteral("مريم"));
}

void TestFrmkLID::unansweredWarning()
{
    addSubject(QStringLiteral("8"), PatternB);
    FrmkLID w;
    w.show();
    Dialogs::setNextAnswer(QMessageBox::Ok);
    select(w, QStringLiteral("8"));
    const QList<Dialogs::Shown> log = Dialogs::log();
    // Entry 0 is the prompt for the code and entry 1 the warning.
    QCOMPARE(log.size(), 2);
    QCOMPARE(log[1].text, QStringLiteral("شما به سوالات زير پاسخ نداده ايد\n\n 3   12  "));
    QCOMPARE(log[1].title, QStringLiteral("پيام"));
    QCOMPARE(log[1].icon, QMessageBox::Warning);
    // Scoring goes on, the empty items counting 0.
    QCOMPARE(w.scoreSummary().unansweredCount, QStringLiteral("2"));
    // Scale 0 covers items 1 to 5 with item 3 empty, and scale 2 covers items 11 to 15 with item
    // 12 empty, so both give 4 x 6 = 24. Scale 1, items 6 to 10, is complete and gives 30.
    QCOMPARE(storedScores(QStringLiteral("8")).first(), QStringLiteral("24"));
    QCOMPARE(storedScores(QStringLiteral("8")).at(2), QStringLiteral("24"));
    QCOMPARE(storedScores(QStringLiteral("8")).at(1), QStringLiteral("30"));
}

void TestFrmkLID::responseCheck_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("unanswered");
    QTest::addColumn<QString>("run");
    QTest::addColumn<QStringList>("rules"); // the warning's lines under its heading; none: fit

    // Every run in this pattern is five long, so the expected text also fixes which of equal runs
    // is named: the first, starting at item 1.
    QTest::newRow("fit") << PatternA << QStringLiteral("0") << QStringLiteral("5 بار پاسخ 1 از سوال 1")
                         << QStringList{};
    // The empty item 12 breaks the row of sixes, so the longest run goes from item 13 to item 75,
    // which is 63 items. Two unanswered items stay within the limit of 7, so one rule is listed.
    QTest::newRow("one answer down the sheet")
        << PatternB << QStringLiteral("2") << QStringLiteral("63 بار پاسخ 6 از سوال 13")
        << QStringList{QStringLiteral("15 سوال يا بيشتر پشت سر هم يک پاسخ دارند.")};
    QString eightBlank = PatternA;
    // Empties the even items 2 to 16, eight in all and one more than the limit of 7. The gaps also
    // break up the early runs: items 17 to 20 give four answers of 4, so the first run of five is
    // the one of 5s from item 21 to 25.
    for (int item = 2; item <= 16; item += 2)
        eightBlank[item - 1] = u'.';
    QTest::newRow("eight unanswered")
        << eightBlank << QStringLiteral("8") << QStringLiteral("5 بار پاسخ 5 از سوال 21")
        << QStringList{QStringLiteral("بيش از 7 سوال بي پاسخ مانده است.")};
}

// Beside the scores: the unanswered count, the longest run of one answer, and a warning naming
// each of the clinic's limits the sheet passes.
void TestFrmkLID::responseCheck()
{
    QFETCH(QString, pattern);
    QFETCH(QString, unanswered);
    QFETCH(QString, run);
    QFETCH(QStringList, rules);
    addSubject(QStringLiteral("8"), pattern);
    FrmkLID w;
    w.show();
    Dialogs::setNextAnswer(QMessageBox::Ok);
    select(w, QStringLiteral("8"));
    QCOMPARE(find<QLabel>(&w, QStringLiteral("UnansweredCount"))->text(),
             QStringLiteral("سوالات بي پاسخ: ") + unanswered);
    QCOMPARE(find<QLabel>(&w, QStringLiteral("LongestRun"))->text(),
             QStringLiteral("بيشترين پاسخ يکسان پشت سر هم: ") + run);
    QLabel* warning = find<QLabel>(&w, QStringLiteral("SheetWarning"));
    // The label is checked for being hidden as well as shown: a sheet within the limits must
    // display no warning at all.
    QCOMPARE(warning->isVisible(), !rules.isEmpty());
    if (!rules.isEmpty())
        QCOMPARE(warning->text(),
                 QStringLiteral("هشدار: اين پاسخنامه براي نمره گذاري مناسب نيست.\n") + rules.join(u'\n'));
    // Scored and stored all the same: the warning informs, it does not refuse.
    QVERIFY(!storedScores(QStringLiteral("8")).first().isEmpty());
}

// Lets the real message box open instead of queuing an answer, to show that this warning stays
// until the user responds, unlike the messages that close themselves.
void TestFrmkLID::unansweredWarningWaitsForTheUser()
{
    addSubject(QStringLiteral("8"), PatternB);
    FrmkLID w;
    w.show();
    bool stillOpen = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The callback runs while select() is still blocked inside the open box, so clicking OK in it
    // is what lets select() return.
    test::ModalWidgetTimer answer([&](QWidget* modal) {
        // Inside the callback this name hides the box() helper.
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        icon = box->icon();
        QTest::qWait(100); // ten times the shortened auto-confirm interval
        stillOpen = box->isVisible();
        box->button(QMessageBox::Ok)->click();
    });
    answer.start();
    select(w, QStringLiteral("8"));
    QVERIFY(answer.fired());
    QCOMPARE(answer.seenTitle(), QStringLiteral("پيام"));
    QCOMPARE(answer.seenText(), QStringLiteral("شما به سوالات زير پاسخ نداده ايد\n\n 3   12  "));
    QCOMPARE(icon, QMessageBox::Warning);
    QVERIFY(stillOpen);
    QCOMPARE(w.readyFlag(), QStringLiteral("1"));
}

void TestFrmkLID::secondSubjectReplacesFirst()
{
    addSubject(QStringLiteral("8"), PatternB);
    Identity other;
    other.fName = QStringLiteral("علي");
    // Odd items are answered 5, even items 2, and the last item 1. Nothing is left empty, so the
    // selection raises no warning, and there are no sixes that could be mistaken for those of
    // subject 8.
    addSubject(QStringLiteral("9"), repeat("52", 37) + "1", true, other);
    FrmkLID w;
    w.show();
    Dialogs::setNextAnswer(QMessageBox::Ok);
    select(w, QStringLiteral("8"));
    select(w, QStringLiteral("9"));

    const ScoreSummary& s = w.scoreSummary();
    QCOMPARE(s.unansweredCount, QStringLiteral("0"));
    QVERIFY(s.unansweredList.isEmpty());
    // Subject 8 had sixes in its scales; one remaining here would mean the summary was added to
    // rather than rebuilt.
    for (int k = 0; k < ScaleCount; ++k)
        QVERIFY(s.sixes[k].isEmpty());
    // Scale 0 holds items 1 to 5 with answers 5, 2, 5, 2, 5: items 1, 3 and 5 are the fives, and
    // the sum is the 19 expected below.
    QCOMPARE(s.fives[0], QStringLiteral(" 1, 3, 5,"));
    QCOMPARE(s.fives[1], QStringLiteral(" 7, 9,"));
    QVERIFY(s.highList.startsWith(QStringLiteral("  1,  3,  5,  7,  9,")));
    QCOMPARE(w.subjectCode(), QStringLiteral("9"));
    QCOMPARE(box(w, "FName")->text(), QStringLiteral("علي"));
    QCOMPARE(shownScores(w).first(), QStringLiteral("19"));
    QCOMPARE(storedScores(QStringLiteral("9")).first(), QStringLiteral("19"));
    // Scoring subject 9 must leave the scores stored earlier for subject 8 as they were.
    QCOMPARE(storedScores(QStringLiteral("8")).at(1), QStringLiteral("30"));
}

// While the unanswered-items message waits, the window shows the new subject's name beside the
// new subject's scores, never the previous subject's.
void TestFrmkLID::warningShowsTheNewSubjectsScores()
{
    // The first subject gets a different first name, since two subjects with the default name
    // could not be told apart in the check below.
    Identity first;
    first.fName = QStringLiteral("علي");
    addSubject(QStringLiteral("9"), repeat("52", 37) + "1", true, first);
    addSubject(QStringLiteral("8"), PatternB);
    FrmkLID w;
    w.show();
    select(w, QStringLiteral("9"));
    QCOMPARE(shownScores(w).first(), QStringLiteral("19"));

    QStringList scoresSeen;
    QString nameSeen;
    // Takes its readings while the warning is open and closes it afterwards. The checks follow
    // once select() has returned, when the box shows its final name and the row its final scores.
    test::ModalWidgetTimer answer([&](QWidget* modal) {
        scoresSeen = shownScores(w);
        nameSeen = box(w, "FName")->text();
        qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Ok)->click();
    });
    answer.start();
    select(w, QStringLiteral("8"));
    QVERIFY(answer.fired());
    QCOMPARE(nameSeen, box(w, "FName")->text());
    QCOMPARE(scoresSeen, storedScores(QStringLiteral("8")));
}

void TestFrmkLID::answerRowWithoutSubjectRow()
{
    addSubject(QStringLiteral("7"), PatternA);
    // Stores the answers alone. Subject 7 has a complete pair of rows, so a write that went to the
    // wrong row would show up there.
    addSubject(QStringLiteral("12"), PatternA, false);
    FrmkLID w;
    w.show();
    select(w, QStringLiteral("12"));
    QCOMPARE(Dialogs::log().size(), 1); // no message
    QVERIFY(!w.hasSubjectRow());
    // The scores are computed from the answers, so they appear even though there is no IDE row to
    // store them in.
    QCOMPARE(shownScores(w), ScoresA);
    QVERIFY(box(w, "FName")->text().isEmpty());
    QVERIFY(box(w, "Code")->text().isEmpty());
    QVERIFY(button(w, "Cmdprof2")->isEnabled());
    QCOMPARE(RecordView(DatabaseKind::Main, QStringLiteral("IDE")).count(), 1);
    // An empty list, not 15 empty strings: no IDE row was created for code 12.
    QVERIFY(storedScores(QStringLiteral("12")).isEmpty());
    QCOMPARE(storedScores(QStringLiteral("7")), QStringList(15, QString()));
    button(w, "Command3")->click(); // nothing to save into
    QCOMPARE(RecordView(DatabaseKind::Main, QStringLiteral("IDE")).count(), 1);
}

void TestFrmkLID::savesIdentityEdits()
{
    addSubject(QStringLiteral("7"), PatternA);
    FrmkLID w;
    w.show();
    select(w, QStringLiteral("7"));
    QLineEdit* name = box(w, "LName");
    // Selecting the old name first makes the typed letters replace it instead of being added to
    // it.
    name->selectAll();
    // The letter travels as the text of the key event with an unknown key code, because these
    // Persian letters have no Latin key to name.
    for (QChar c : QStringLiteral("کريمي"))
        QTest::sendKeyEvent(QTest::Click, name, Qt::Key_unknown, QString(c), Qt::NoModifier);
    // The box already holds 34 and typing continues at its end: the 1 still fits, and the
    // remaining digits are dropped at the three-character limit, leaving 341.
    QTest::keyClicks(box(w, "Sen"), QStringLiteral("12345"));
    button(w, "Command3")->click();
    RecordView ide(DatabaseKind::Main, QStringLiteral("IDE"));
    QVERIFY(ide.selectBy(QStringLiteral("Code"), QStringLiteral("7")));
    QCOMPARE(ide.text(QStringLiteral("LName")), QStringLiteral("کريمي"));
    QCOMPARE(ide.text(QStringLiteral("Sen")), QStringLiteral("341")); // at most three characters
    QCOMPARE(ide.text(QStringLiteral("FName")), QStringLiteral("مريم"));
    QCOMPARE(ide.text(QStringLiteral("mahroom")), QStringLiteral("5"));
}

// Scores the store refuses are said so and stay on screen: "save changes" stores them, with the
// identity edited meanwhile, once the store takes them.
void TestFrmkLID::refusedScoresAreStoredBySaving()
{
    addSubject(QStringLiteral("7"), PatternA);
    // The trigger is created after the subject is stored and refuses updates to IDE. Reading still
    // works, so the selection succeeds and scoring fails exactly at the point of storing.
    QSqlQuery refuse(Database::connection(DatabaseKind::Main));
    const bool server = test::TestStore::isServer();
    // PostgreSQL needs a separate function for a trigger to call, while SQLite takes the statement
    // inside the trigger itself. The table name is quoted because PostgreSQL would otherwise fold
    // it to lower case.
    if (server) {
        QVERIFY(
            refuse.exec("CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'no'; END $$ "
                        "LANGUAGE plpgsql"));
        QVERIFY(refuse.exec(
            "CREATE TRIGGER refuse BEFORE UPDATE ON \"IDE\" FOR EACH ROW EXECUTE FUNCTION refuse()"));
    } else {
        QVERIFY(refuse.exec(
            "CREATE TRIGGER refuse BEFORE UPDATE ON \"IDE\" BEGIN SELECT RAISE(ABORT, 'no'); END"));
    }
    FrmkLID w;
    w.show();
    Dialogs::setNextAnswer(QMessageBox::Ok);
    select(w, QStringLiteral("7"));
    QCOMPARE(Dialogs::log().last().text, scoring::StoreFailed);
    QCOMPARE(Dialogs::log().last().icon, QMessageBox::Warning);
    // Screen and store now differ: the window holds the computed scores while the row is still
    // unscored. Saving has to close that gap.
    QCOMPARE(shownScores(w), ScoresA);
    QCOMPARE(storedScores(QStringLiteral("7")), QStringList(15, QString()));

    // PostgreSQL requires the table in DROP TRIGGER; SQLite does not accept it there.
    QVERIFY(refuse.exec(server ? "DROP TRIGGER refuse ON \"IDE\"" : "DROP TRIGGER refuse"));
    QLineEdit* name = box(w, "LName");
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Karimi"));
    const qsizetype shownBefore = Dialogs::log().size();
    button(w, "Command3")->click();
    // An unchanged log means the save went through without any message, neither a conflict nor
    // another refusal.
    QCOMPARE(Dialogs::log().size(), shownBefore);
    QCOMPARE(storedScores(QStringLiteral("7")), ScoresA);
    RecordView ide(DatabaseKind::Main, QStringLiteral("IDE"));
    QVERIFY(ide.selectBy(QStringLiteral("Code"), QStringLiteral("7")));
    QCOMPARE(ide.text(QStringLiteral("LName")), QStringLiteral("Karimi"));
    QCOMPARE(ide.text(QStringLiteral("FName")), QStringLiteral("مريم"));
}

void TestFrmkLID::changedElsewhereMeanwhile_data()
{
    // The button is carried as an int and turned back into a StandardButton when it is queued.
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("lNameAfter"); // stored
    QTest::addColumn<QString>("lNameBoxAfter");
    QTest::addColumn<QString>("fNameBoxAfter"); // stored: always theirs
    // Reloading discards the typed name: the stored value and the box both end up as Ahmadi.
    QTest::newRow("reload: theirs") << int(QMessageBox::Reset) << "Ahmadi"
                                    << "Ahmadi"
                                    << "Other";
    // Only the box the user changed goes over theirs; the first name stays as they stored it.
    QTest::newRow("store mine over theirs") << int(QMessageBox::Save) << "Karimi"
                                            << "Karimi"
                                            << "Other";
    // Cancelling is the one choice after which box and store differ: the row keeps Ahmadi, while
    // the box still shows the typed Karimi. The untouched first name box also keeps its old value.
    QTest::newRow("cancel: nothing stored, typing kept") << int(QMessageBox::Cancel) << "Ahmadi"
                                                         << "Karimi"
                                                         << "مريم";
}

// Another workstation changes the subject's names while the last name is being edited here: the
// save names what differs, theirs and yours, and the user chooses whose values stay.
void TestFrmkLID::changedElsewhereMeanwhile()
{
    // The expected results come from the data row and are compared by QTEST under their column
    // names, so adding a choice takes just another row.
    QFETCH(int, answer);
    addSubject(QStringLiteral("800"), PatternA);
    FrmkLID w;
    w.show();
    select(w, QStringLiteral("800"));
    QLineEdit* lName = box(w, "LName");
    lName->selectAll();
    QTest::keyClicks(lName, QStringLiteral("Karimi"));
    {
        // The block ends the other workstation before the save, so the change is complete by the
        // time the window compares its values with the row.
        test::OtherWorkstation other;
        QVERIFY(other.exec(R"(UPDATE "IDE" SET "FName" = 'Other', "LName" = 'Ahmadi' WHERE "Code" = '800')"));
    }
    const qsizetype shownBefore = Dialogs::log().size();
    Dialogs::setNextAnswer(QMessageBox::StandardButton(answer));
    button(w, "Command3")->click();

    QCOMPARE(Dialogs::log().size(), shownBefore + 1);
    // The first name is listed although it was not edited here, because the comparison is between
    // the row and the window's values. The age and the other fields are the same on both sides and
    // are left out.
    QCOMPARE(Dialogs::log().last().text,
             QStringLiteral(u"از وقتي اين پنجره اطلاعات اين آزمودني را خواند، اين اطلاعات در جاي ديگري "
                            u"(پنجره يا رايانه ديگري) "
                            u"تغيير کرده است و چيزي ذخيره نشد.\n\n"
                            u"موارد تغيير کرده (ثبت شده در بانک / وارد شده در اين پنجره):\n"
                            u"نام: «Other» / «مريم»\n"
                            u"نام خانوادگي: «Ahmadi» / «Karimi»\n\n"
                            u"مي توانيد اطلاعات ثبت شده را دوباره بخوانيد (آنچه وارد کرده ايد کنار گذاشته مي "
                            u"شود) يا اطلاعات خود "
                            u"را به جاي آن ذخيره کنيد."));
    RecordView ide(DatabaseKind::Main, QStringLiteral("IDE"));
    QVERIFY(ide.selectBy(QStringLiteral("Code"), QStringLiteral("800")));
    QTEST(ide.text(QStringLiteral("LName")), "lNameAfter");
    QCOMPARE(ide.text(QStringLiteral("FName")), QStringLiteral("Other"));
    // Whatever the user chooses, the scores stored at selection stay in place.
    QCOMPARE(storedScores(QStringLiteral("800")), ScoresA);
    QTEST(lName->text(), "lNameBoxAfter");
    // A box the user did not touch shows what is stored now: theirs, after storing mine over it.
    QTEST(box(w, "FName")->text(), "fNameBoxAfter");
}

void TestFrmkLID::subjectDeletedMeanwhile_data()
{
    QTest::addColumn<bool>("reregistered");
    QTest::newRow("deleted") << false;
    // The next subject registered may take the deleted one's row number.
    QTest::newRow("deleted, then another registered") << true;
}

// The subject on display is deleted elsewhere (another window or workstation): an edit saved
// afterwards is stored nowhere, in particular not into another subject's row, and the window
// says why and keeps the edit.
void TestFrmkLID::subjectDeletedMeanwhile()
{
    QFETCH(bool, reregistered);
    Identity other;
    other.fName = QStringLiteral("علي");
    other.lName = QStringLiteral("احمدي");
    addSubject(QStringLiteral("800"), PatternA);
    FrmkLID w;
    w.show();
    select(w, QStringLiteral("800"));
    {
        RecordView ide(DatabaseKind::Main, QStringLiteral("IDE"));
        RecordView answer(DatabaseKind::Main, QStringLiteral("Answer"));
        QVERIFY(ide.selectBy(QStringLiteral("Code"), QStringLiteral("800")) && ide.deleteRow());
        QVERIFY(answer.selectBy(QStringLiteral("Code"), QStringLiteral("800")) && answer.deleteRow());
    }
    // The new subject is stored after the deletion, since the number must have become free before
    // another row can take it over.
    if (reregistered)
        addSubject(QStringLiteral("801"), PatternB, true, other);
    const qsizetype shownBefore = Dialogs::log().size();

    QLineEdit* name = box(w, "FName");
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Edited"));
    Dialogs::setNextAnswer(QMessageBox::Ok);
    button(w, "Command3")->click();

    QCOMPARE(Dialogs::log().size(), shownBefore + 1);
    QCOMPARE(Dialogs::log().last().text,
             QStringLiteral(
                 "اين آزمودني در اين فاصله (از پنجره ديگر يا رايانه ديگري) حذف شده است و تغييرات ذخيره نشد"));
    QCOMPARE(name->text(), QStringLiteral("Edited"));
    RecordView ide(DatabaseKind::Main, QStringLiteral("IDE"));
    // Without another registration the table must stay empty, so saving does not bring the deleted
    // subject back as a new row.
    QCOMPARE(ide.count(), reregistered ? 1 : 0);
    if (reregistered) {
        // The other subject's names are checked as well as the row count, because an edit written
        // into the wrong row would leave the count unchanged.
        QVERIFY(ide.selectBy(QStringLiteral("Code"), QStringLiteral("801")));
        QCOMPARE(ide.text(QStringLiteral("FName")), other.fName);
        QCOMPARE(ide.text(QStringLiteral("LName")), other.lName);
    }
}

// A subject looked up while another program holds the database for itself is not "no such
// subject": the window says the database is in use and, asked to, looks again.
void TestFrmkLID::databaseInUseIsSaidSo()
{
    // On a server there is no database file for another program to hold.
    QUORVIA_SKIP_ON_SERVER("about the database file");
    addSubject(QStringLiteral("7"), PatternA);
    FrmkLID w;
    w.show();
    // Created last, as storing the subject above already needs access to the database. The check
    // that follows makes sure the file is really held; without that the test would prove nothing.
    test::HeldDatabaseFile other(m_app.file("quorvia.adz"));
    QVERIFY(other.holds());
    QString shown;
    test::ModalWidgetTimer answer(
        [&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            shown = box->text();
            // The file is let go before Retry is clicked, so the second lookup finds it free and
            // the selection can complete.
            other.release();
            // If the message has no Retry button it is closed, which lets select() return and the
            // test fail on its checks instead of hanging.
            if (QAbstractButton* retry = box->button(QMessageBox::Retry))
                retry->click();
            else
                box->close(); // a message that offers nothing of the kind
        },
        60000);
    answer.start();
    select(w, QStringLiteral("7"));

    QVERIFY(answer.fired());
    QVERIFY2(shown.contains(QStringLiteral("در اختيار برنامه ديگري است")), qPrintable(shown));
    QVERIFY(!Dialogs::loggedTexts().contains(NotFound));
    QCOMPARE(w.subjectCode(), QStringLiteral("7"));
    QCOMPARE(shownScores(w), ScoresA);
}

void TestFrmkLID::identityValuesShowWhole()
{
    // Every value of the registration lists, and education as clinics type it, in its box at
    // the window's font: shown whole, inside the window.
    QList<std::pair<QString, Identity>> subjects;
    for (const QString& value : IdentityValues::commonEducation()) {
        Identity who;
        who.tahsil = value;
        subjects.append({QStringLiteral("Tahsil"), who});
    }
    for (const QString& value : IdentityValues::maritalStatuses()) {
        Identity who;
        who.taahol = value;
        subjects.append({QStringLiteral("Taahol"), who});
    }
    for (const QString& value : IdentityValues::genders()) {
        Identity who;
        who.jens = value;
        subjects.append({QStringLiteral("Jens"), who});
    }
    // List index i becomes code i + 1, and the loop below turns the index back into the code in
    // the same way. PatternA has no empty items, so no selection here stops at a warning.
    for (qsizetype i = 0; i < subjects.size(); ++i)
        addSubject(QString::number(i + 1), PatternA, true, subjects.at(i).second);

    FrmkLID w;
    w.show();
    // Measuring starts after the window is on screen, when its layout and fonts have taken effect.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    for (qsizetype i = 0; i < subjects.size(); ++i) {
        select(w, QString::number(i + 1));
        const QString column = subjects.at(i).first;
        QLineEdit* field = box(w, column.toLatin1().constData());
        QTRY_VERIFY(field->isVisible());
        QVERIFY2(showsWholeText(field), qPrintable(column + ": " + field->text()));
        // The corner is translated into window coordinates. A box could show its whole text and
        // still reach past the edge of the window, which the check before this one would not
        // notice.
        QVERIFY(w.rect().contains(field->mapTo(&w, field->rect().bottomRight())));
    }
    if (!qEnvironmentVariableIsEmpty("QUORVIA_SHOTS"))
        w.grab().save(qEnvironmentVariable("QUORVIA_SHOTS") + "/scoring-identity.png");
}

void TestFrmkLID::chartGetsACopy()
{
    addSubject(QStringLiteral("8"), PatternB);
    // Subject 7 differs from subject 8 in scores and empty items, so a chart that followed the
    // later selection would show it in the checks below.
    addSubject(QStringLiteral("7"), PatternA);
    FrmkLID w;
    w.show();
    Dialogs::setNextAnswer(QMessageBox::Ok);
    select(w, QStringLiteral("8"));
    button(w, "Cmdprof2")->click();
    Frm3* chart = w.chartWindow();
    QVERIFY(chart);
    QVERIFY(chart->isVisible());
    QVERIFY(w.isVisible()); // the scoring window stays open
    QCOMPARE(chart->pos(), pxPoint(2340, 265));

    // Kept as a value, to be compared with the chart's data again after the scoring window has
    // moved on.
    const ChartInput in = chart->chartInput();
    QCOMPARE(in.scores[1], QStringLiteral("30"));
    QCOMPARE(in.scores[0], QStringLiteral("24"));
    QCOMPARE(in.code, QStringLiteral("8"));
    QCOMPARE(in.nameLine, QStringLiteral("مريم رضايي"));
    QCOMPARE(in.age, QStringLiteral("34"));
    QCOMPARE(in.marital, QStringLiteral("متأهل"));
    QCOMPARE(in.gender, QStringLiteral("زن"));
    QCOMPARE(in.education, QStringLiteral("ليسانس"));
    QCOMPARE(in.group, QStringLiteral("B"));
    QCOMPARE(in.date, QStringLiteral("1403/02/15"));
    // The list names items answered 5 or 6. Item 3 is unanswered, so it goes from 2 straight to 4.
    QVERIFY(in.note.startsWith(QStringLiteral("سوالات با نمره 5 يا 6 : \r\n  1,  2,  4,  5,  6,")));
    QCOMPARE(in.note, QStringLiteral("سوالات با نمره 5 يا 6 : \r\n") + w.scoreSummary().highList);
    QCOMPARE(chart->scoreSummary(), w.scoreSummary());
    QCOMPARE(chart->unansweredCount(), QStringLiteral("2"));

    // Another selection leaves the open chart describing its own subject.
    select(w, QStringLiteral("7"));
    QCOMPARE(chart->chartInput(), in);
    QCOMPARE(chart->scoreSummary().unansweredCount, QStringLiteral("2"));
    // The count is read once more after the chart has been activated, so that coming to the front
    // does not make it pick up the scoring window's current subject.
    chart->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(chart));
    QCOMPARE(chart->unansweredCount(), QStringLiteral("2"));

    // Esc closes the chart only, and brings the scoring window forward.
    QTest::keyClick(chart, Qt::Key_Escape);
    QVERIFY(w.isVisible());
    QTRY_VERIFY(w.isActiveWindow());
    // The chart is deleted some time after it closes, so the test waits for the scoring window's
    // pointer to become null.
    QTRY_VERIFY(w.chartWindow() == nullptr);
}

void TestFrmkLID::closingShowsMainWindow_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("close box") << 0;
    QTest::newRow("exit button") << 1;
    QTest::newRow("Esc") << 2;
}

void TestFrmkLID::closingShowsMainWindow()
{
    QFETCH(int, how);
    // Stands in for the application's main window, which openScoringWindow hides and which must
    // come back whichever way the scoring window is closed.
    QWidget mainWindow;
    mainWindow.show();
    ClinicData clinic;
    clinic.clinicName = QStringLiteral("کلينيک");
    clinic.contactText = QStringLiteral("021-555\r\n");
    // A guarded pointer, because the window deletes itself after closing; it turning null is how
    // the test sees that.
    QPointer<FrmkLID> w = openScoringWindow(&mainWindow, clinic);
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QVERIFY(!mainWindow.isVisible());
    QCOMPARE(w->pos(), pxPoint(2340, 765));
    QCOMPARE(w->clinicData().contactText, QStringLiteral("021-555\r\n"));

    if (how == 0) {
        w->close();
    } else if (how == 1) {
        button(*w, "Command4")->click();
    } else {
        w->activateWindow();
        // Waits until the window is active, so that Esc arrives under the same conditions as when
        // a user presses it.
        QVERIFY(QTest::qWaitForWindowActive(w.data()));
        QTest::keyClick(w.data(), Qt::Key_Escape);
    }
    // The main window must be back by the time closing returns, while the deletion checked next
    // may come later.
    QVERIFY(mainWindow.isVisible());
    QTRY_VERIFY(w.isNull());
}

void TestFrmkLID::scoreSheetOncePerSelection_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("unanswered");
    QTest::newRow("all answered") << PatternA << false;
    QTest::newRow("items 3 and 12 unanswered") << PatternB << true;
}

void TestFrmkLID::scoreSheetOncePerSelection()
{
    QFETCH(QString, pattern);
    QFETCH(bool, unanswered);
    // The sheet's clinic name and address come from this settings row, and its contact line from
    // the ClinicData handed over on opening. The ClinicData below has no clinic name, so the one
    // found on the sheet can only be the name stored here.
    RecordView theme(DatabaseKind::Settings, QStringLiteral("Theme"));
    theme.setValue(QStringLiteral("Name"), QStringLiteral("کلينيک آرامش"));
    theme.setValue(QStringLiteral("Adress"), QStringLiteral("تهران، ونک"));
    QVERIFY(theme.writeRow());
    addSubject(QStringLiteral("7"), pattern);
    QWidget mainWindow;
    mainWindow.show();
    ClinicData clinic;
    clinic.contactText = QStringLiteral("021-555\r\n");
    QPointer<FrmkLID> w = openScoringWindow(&mainWindow, clinic);
    QSignalSpy shown(w.data(), &FrmkLID::reportShown);
    // Queues an OK only when the pattern will raise the warning. With complete answers there is no
    // such box, and a queued answer would be left over for a later one.
    const auto selectSeven = [&] {
        if (unanswered)
            Dialogs::setNextAnswer(QMessageBox::Ok);
        select(*w, QStringLiteral("7"));
    };

    selectSeven();
    button(*w, "Command6")->click();
    QCOMPARE(shown.count(), 1);
    // Printing uses up the ready flag that the selection had set to "1"; the second click further
    // down depends on it being empty.
    QCOMPARE(w->readyFlag(), QString());
    QCOMPARE(previews().size(), 1);
    ReportPreview* first = previews().first();
    // The preview passed along with the signal is the very window on screen. The next check shows
    // that it does not block the scoring window.
    QCOMPARE(first, shown.first().first().value<ReportPreview*>());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    // Refers to the first preview's own report, so that preview has to stay alive until the
    // comparison after the second print.
    const ReportTemplate& sheet = first->report();
    QCOMPARE(sheet.dataRows(), 1);
    QCOMPARE(sheet.caption(Detail, QStringLiteral("clinicName")), QStringLiteral("کلينيک آرامش"));
    QCOMPARE(sheet.caption(Detail, QStringLiteral("address")), QStringLiteral("آدرس: تهران، ونک"));
    QCOMPARE(sheet.caption(Detail, QStringLiteral("fName")), QStringLiteral("مريم"));
    QCOMPARE(sheet.caption(Detail, QStringLiteral("lName")), QStringLiteral("رضايي"));
    QCOMPARE(sheet.caption(Detail, QStringLiteral("age")), QStringLiteral("34"));
    QCOMPARE(sheet.caption(Detail, QStringLiteral("education")), QStringLiteral("ليسانس"));
    QCOMPARE(sheet.caption(Detail, QStringLiteral("date")), QStringLiteral("1403/02/15"));
    QCOMPARE(sheet.caption(Detail, QStringLiteral("contact")), QStringLiteral("021-555\r\n"));
    QStringList printed;
    // The sheet numbers its score elements from 0, score0 to score14, in the order of ScaleTable.
    for (int k = 0; k < ScaleCount; ++k)
        printed << sheet.caption(Detail, QStringLiteral("score%1").arg(k));
    QCOMPARE(printed, shownScores(*w)); // unanswered items counted 0, as shown
    if (!unanswered)
        QCOMPARE(printed, ScoresA);

    // Again without a new selection: the message, closing itself, and nothing printed.
    const int dialogsBefore = Dialogs::log().size();
    button(*w, "Command6")->click();
    QCOMPARE(shown.count(), 1);
    QCOMPARE(previews().size(), 1);
    QCOMPARE(Dialogs::log().size(), dialogsBefore + 1);
    const Dialogs::Shown message = Dialogs::log().last();
    QCOMPARE(message.kind, QStringLiteral("message"));
    QCOMPARE(message.title, QStringLiteral("پيام"));
    QCOMPARE(message.text, NotReady);
    QCOMPARE(message.icon, QMessageBox::NoIcon);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);

    // Selecting the same subject again allows one more print, with the same values.
    selectSeven();
    button(*w, "Command6")->click();
    QCOMPARE(shown.count(), 2);
    QCOMPARE(previews().size(), 2);
    // The signal argument leads to the second preview. Its element texts must equal those of the
    // first, although selecting again has scored the subject a second time.
    QCOMPARE(captions(shown.last().first().value<ReportPreview*>()->report()), captions(sheet));

    // The previews belong to the main window: they stay when the scoring window closes.
    QPointer<ReportPreview> kept(first);
    QCOMPARE(kept->parentWidget(), &mainWindow);
    w->close();
    QTRY_VERIFY(w.isNull());
    QVERIFY(kept);
    QCOMPARE(previews().size(), 2);
    kept->close();
    QTRY_VERIFY(kept.isNull());
}

// A print that cannot be made must not use up the selection. The answers are removed after
// selecting, printing is tried, and once they are back the same selection prints without being
// made again.
void TestFrmkLID::scoreSheetFailureKeepsReadyFlag()
{
    addSubject(QStringLiteral("7"), PatternA);
    FrmkLID w;
    w.show();
    select(w, QStringLiteral("7"));
    QSignalSpy shown(&w, &FrmkLID::reportShown);
    {
        // The subject's Answer row is gone: there is nothing to print for.
        RecordView answer(DatabaseKind::Main, QStringLiteral("Answer"));
        QVERIFY(answer.selectBy(QStringLiteral("Code"), QStringLiteral("7")));
        QVERIFY(answer.deleteRow());
    }
    const int dialogsBefore = Dialogs::log().size();
    button(w, "Command6")->click();
    QCOMPARE(shown.count(), 0);
    QVERIFY(previews().isEmpty());
    QCOMPARE(Dialogs::log().size(), dialogsBefore); // silently
    QCOMPARE(w.readyFlag(), QStringLiteral("1"));   // the user may try again

    // Restores the answers alone, since the subject's IDE row was never removed and must not be
    // stored twice.
    addSubject(QStringLiteral("7"), PatternA, false);
    button(w, "Command6")->click();
    QCOMPARE(shown.count(), 1);
    QCOMPARE(w.readyFlag(), QString());
}

void TestFrmkLID::chartReportsDescribeTheChartsSubject()
{
    addSubject(QStringLiteral("8"), PatternB);
    Identity other;
    // A different first name for subject 7, so that a report mixing the two subjects would show it
    // in the name line.
    other.fName = QStringLiteral("علي");
    addSubject(QStringLiteral("7"), PatternA, true, other);
    QWidget mainWindow;
    mainWindow.show();
    QPointer<FrmkLID> w = openScoringWindow(&mainWindow, ClinicData{});
    Dialogs::setNextAnswer(QMessageBox::Ok);
    select(*w, QStringLiteral("8"));
    // Copied now, because scoreSummary() follows the window's selection and will describe subject
    // 7 further down.
    const ScoreSummary summaryB = w->scoreSummary();
    button(*w, "Cmdprof2")->click();
    QPointer<Frm3> chart = w->chartWindow();
    QVERIFY(chart);

    // The scoring window moves on to another subject; the chart still shows subject 8.
    select(*w, QStringLiteral("7"));
    // Makes sure the two summaries really differ; otherwise the comparisons with the report could
    // not tell whose data was printed.
    QVERIFY(w->scoreSummary() != summaryB);
    QSignalSpy shown(chart.data(), &Frm3::reportShown);
    find<QPushButton>(chart, QStringLiteral("cmdprint2"))->click();
    QCOMPARE(shown.count(), 1);
    // The report is copied out of the preview, so the checks do not depend on that window staying
    // open.
    const ReportTemplate details = shown.first().first().value<ReportPreview*>()->report();
    for (int k = 0; k < ScaleCount; ++k) {
        QCOMPARE(details.caption(Detail, QStringLiteral("fives%1").arg(k)), summaryB.fives[k]);
        QCOMPARE(details.caption(Detail, QStringLiteral("sixes%1").arg(k)), summaryB.sixes[k]);
    }
    // Scale 0 of subject 8 has sixes at items 1, 2, 4 and 5, with item 3 empty, and no fives at
    // all.
    QCOMPARE(details.caption(Detail, QStringLiteral("sixes0")), QStringLiteral(" 1, 2, 4, 5,"));
    QCOMPARE(details.caption(Detail, QStringLiteral("fives0")), QString());
    QCOMPARE(details.caption(Detail, QStringLiteral("name")), QStringLiteral("مريم رضايي"));
    QCOMPARE(details.caption(Detail, QStringLiteral("unanswered")), QStringLiteral("2"));

    // The chart report from the real button, for the same subject.
    find<QPushButton>(chart, QStringLiteral("cmdprint"))->click();
    // Waited for rather than checked at once, so the chart report may arrive after the click has
    // returned.
    QTRY_COMPARE(shown.count(), 2);
    const ReportTemplate chartReport = shown.last().first().value<ReportPreview*>()->report();
    QCOMPARE(chartReport.caption(Detail, QStringLiteral("name")), QStringLiteral("مريم رضايي"));
    QCOMPARE(chartReport.caption(Detail, QStringLiteral("note")),
             QStringLiteral("سوالات با نمره 5 يا 6 : \r\n") + summaryB.highList);
    QVERIFY(!chartReport.picture(Detail, QStringLiteral("chart")).isNull());
    // Printing must leave the chart window in its normal screen layout.
    QVERIFY(!chart->isPrintLayout());

    // Both previews outlive the chart and the scoring window.
    QCOMPARE(previews().size(), 2);
    w->close();
    QTRY_VERIFY(w.isNull());
    // The chart goes together with the scoring window, whereas the previews, as children of the
    // main window, stay open.
    QVERIFY(chart.isNull());
    QCOMPARE(previews().size(), 2);
    for (ReportPreview* p : previews())
        QCOMPARE(p->parentWidget(), &mainWindow);
}

// Supplies main() with an application object and runs the slots. The moc output is included below
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestFrmkLID)
#include "tst_frmklid.moc"
