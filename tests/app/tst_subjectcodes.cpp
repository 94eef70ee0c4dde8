// A subject code is one thing however it is typed: every place where a code is typed finds
// (or refuses as taken) the subject stored as "12" whatever digits, spaces or invisible marks
// the typed text carries.

#include "AppFixture.h"
#include "SubjectBuilder.h"
#include "WidgetAccess.h"
#include "answersheet/AnswerSheetLauncher.h"
#include "answersheet/Frmpas2.h"
#include "core/Database.h"
#include "core/RecordView.h"
#include "exchange/Frmp.h"
#include "kit/Dialogs.h"
#include "main/Frm1.h"
#include "scoring/FrmkLID.h"
#include "subjects/FrmCode.h"
#include "testwindow/FrmTest.h"
#include "testwindow/TestWindowLauncher.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace quorvia;
using quorvia::test::AppFixture;
using quorvia::test::find;
using quorvia::test::SubjectBuilder;

namespace {

// Serves as a data column: each value picks one branch of the switches below. Directory is the one
// place that deletes the subject, so the row counts expected afterwards differ for it alone.
enum class Place { Registration, TestPrompt, TestWindow, Scoring, SubjectFile, AnswerSheet, Directory };

const QString FName = QStringLiteral("مريم");
const QString LName = QStringLiteral("احمدي");

void storeSubject(const QString& code)
{
    SubjectBuilder(code).names(FName, LName).store();
}

// Counts the whole table, since no selectBy() narrows the view first.
int rows(const QString& table)
{
    return RecordView(DatabaseKind::Main, table).count();
}

// Walks the IDE table from the first row to the last. The list keeps the order of the view, and
// the tests compare it with that order; an empty table gives an empty list.
QStringList storedCodes()
{
    QStringList codes;
    RecordView ide(DatabaseKind::Main, "IDE");
    for (bool more = ide.moveFirst(); more; more = ide.moveNext())
        codes << ide.text("Code");
    return codes;
}

} // namespace

class TestSubjectCodes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyPlaceFindsTheSubject_data();
    void everyPlaceFindsTheSubject();
    void registrationStoresTheOneForm_data();
    void registrationStoresTheOneForm();
    void invisibleOnlyCodeIsNoCode_data();
    void invisibleOnlyCodeIsNoCode();

private:
    // The trailing underscore is needed because register is a reserved word in C++.
    void register_(Frm1& w, const QString& code);
    AppFixture m_app;
};

void TestSubjectCodes::initTestCase()
{
    AppFixture::installFonts();
}

void TestSubjectCodes::init()
{
    QVERIFY(m_app.start());
}

void TestSubjectCodes::cleanup()
{
    m_app.stop();
}

// Fills in the other fields with acceptable values, so that only the code can decide how the
// registration ends. It checks nothing itself: a refusal is visible only in the dialog log and in
// the tables, which the caller must look at.
void TestSubjectCodes::register_(Frm1& w, const QString& code)
{
    find<QPushButton>(&w, "Command1")->click();
    find<QLineEdit>(&w, "Text11")->setText(code);
    find<QLineEdit>(&w, "Text6")->setText(FName);
    find<QLineEdit>(&w, "Text4")->setText(LName);
    find<QLineEdit>(&w, "Text5")->setText("34");
    find<QComboBox>(&w, "Combo1")->setCurrentIndex(1);
    find<QComboBox>(&w, "Combo2")->setCurrentIndex(1);
    find<QComboBox>(&w, "Combo3")->setCurrentIndex(2);
    find<QLineEdit>(&w, "Text7")->setText("ليسانس");
    find<QPushButton>(&w, "Command8")->click();
}

// Crosses 7 places with 11 typed forms into 77 rows, with tags such as "test window, persian
// digits". A new form is therefore tried in each place without further code.
void TestSubjectCodes::everyPlaceFindsTheSubject_data()
{
    QTest::addColumn<Place>("place");
    QTest::addColumn<QString>("typed");

    const std::pair<const char*, Place> places[] = {
        {"registration", Place::Registration}, {"test prompt", Place::TestPrompt},
        {"test window", Place::TestWindow},    {"scoring prompt", Place::Scoring},
        {"subject file", Place::SubjectFile},  {"answer sheet", Place::AnswerSheet},
        {"directory", Place::Directory},
    };
    const std::pair<const char*, QString> forms[] = {
        {"ascii", QStringLiteral("12")},
        {"persian digits", QStringLiteral(u"\u06F1\u06F2")},
        {"arabic-indic digits", QStringLiteral(u"\u0661\u0662")},
        {"surrounding spaces", QStringLiteral("  12 ")},
        {"right-to-left mark", QStringLiteral(u"\u200F12")},
        {"left-to-right mark inside", QStringLiteral(u"1\u200E2")},
        {"zero-width joiner and space", QStringLiteral(u"\u200D1\u200B2")},
        {"embedding around", QStringLiteral(u"\u202B\u06F1\u06F2\u202C")},
        {"isolate and no-break space", QStringLiteral(u"\u2067\u00A012\u2069")},
        {"byte-order mark", QStringLiteral(u"\uFEFF12")},
        {"mixed digit sets", QStringLiteral(u"\u06F12")},
    };
    for (const auto& [placeName, place] : places)
        for (const auto& [formName, typed] : forms)
            QTest::addRow("%s, %s", placeName, formName) << place << typed;
}

// The subject stored as "12" is the one found: its name shows, or it is refused as taken, or
// it is deleted.
void TestSubjectCodes::everyPlaceFindsTheSubject()
{
    QFETCH(Place, place);
    QFETCH(QString, typed);
    storeSubject("12");
    storeSubject("7"); // a second subject, so that "found" cannot mean "the only one"

    // Each branch keeps its window in a block of its own, so the window is destroyed before the
    // row counts after the switch are taken.
    switch (place) {
    case Place::Registration: {
        Frm1 w;
        register_(w, typed);
        // The whole log is compared, so the refusal must be the only message: a confirmation of a
        // stored subject beside it would fail here.
        QCOMPARE(Dialogs::loggedTexts(), QStringList{QStringLiteral("فردديگري با اين کد ثبت شده")});
        QCOMPARE(storedCodes(), (QStringList{"12", "7"}));
        break;
    }
    case Place::TestPrompt: {
        // The reply has to be queued before the call, because askTestCode() returns only after the
        // prompt has been answered.
        Dialogs::setNextInput(typed);
        const std::optional<QString> code = askTestCode(nullptr);
        QVERIFY2(code.has_value(), qPrintable(Dialogs::loggedTexts().join('|')));
        QCOMPARE(*code, QStringLiteral("12"));
        break;
    }
    case Place::TestWindow: {
        FrmTest w;
        QVERIFY(w.loadSubject(typed));
        // The window must show the stored form of the code, not the text that was passed in.
        QCOMPARE(find<QLineEdit>(&w, "txtCode")->text(), QStringLiteral("12"));
        QCOMPARE(find<QLineEdit>(&w, "txtFName")->text(), FName);
        break;
    }
    case Place::Scoring: {
        FrmkLID w;
        Dialogs::setNextInput(typed);
        Dialogs::setNextAnswer(QMessageBox::Ok); // the list of unanswered items
        find<QPushButton>(&w, "Command1")->click();
        QCOMPARE(w.subjectCode(), QStringLiteral("12"));
        QCOMPARE(find<QLineEdit>(&w, "FName")->text(), FName);
        break;
    }
    case Place::SubjectFile: {
        Frmp w;
        Dialogs::setNextInput(typed);
        find<QPushButton>(&w, "Print_Btn")->click();
        QCOMPARE(find<QLabel>(&w, "SkinLblName")->text(), FName + u' ' + LName);
        break;
    }
    case Place::AnswerSheet: {
        Frmpas2 w;
        find<QLineEdit>(&w, "Text4")->setText(typed);
        find<QPushButton>(&w, "Command3")->click();
        QCOMPARE(find<QLineEdit>(&w, "Text10")->text(), FName + u' ' + LName);
        break;
    }
    case Place::Directory: {
        FrmCode w;
        find<QLineEdit>(&w, "Text5")->setText(typed);
        Dialogs::setNextAnswer(QMessageBox::Yes);
        find<QPushButton>(&w, "Command2")->click();
        QCOMPARE(storedCodes(), QStringList{"7"});
        break;
    }
    }
    // Both tables must agree. A refused registration leaves the two stored subjects as they were,
    // with no stray row in either table, and a deletion takes the Answer row along with the IDE
    // row, leaving 1 in each.
    QCOMPARE(rows("IDE"), place == Place::Directory ? 1 : 2);
    QCOMPARE(rows("Answer"), place == Place::Directory ? 1 : 2);
}

void TestSubjectCodes::registrationStoresTheOneForm_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("persian digits") << QStringLiteral(u"\u06F1\u06F3") << "13";
    QTest::newRow("arabic-indic digits") << QStringLiteral(u"\u0661\u0663") << "13";
    QTest::newRow("spaces and marks") << QStringLiteral(u" \u200F13\u200E ") << "13";
    // Only the mark goes and only the digit changes: the three letters stay, and the Persian one
    // becomes an ASCII 1.
    QTest::newRow("text code keeps its letters")
        << QStringLiteral(u"\u200Fالف\u06F1") << QStringLiteral("الف1");
}

// Both rows of a new subject carry the one form, so every later lookup finds them.
void TestSubjectCodes::registrationStoresTheOneForm()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    Frm1 w;
    register_(w, typed);
    // The list must hold this one code and nothing else, so a second row under the typed form
    // would fail as well. The Answer row is then looked up by the stored form, not the typed one.
    QCOMPARE(storedCodes(), QStringList{stored});
    RecordView answer(DatabaseKind::Main, "Answer");
    QVERIFY(answer.selectBy("Code", stored));
}

void TestSubjectCodes::invisibleOnlyCodeIsNoCode_data()
{
    QTest::addColumn<Place>("place");
    QTest::addColumn<QString>("missing");
    QTest::newRow("registration") << Place::Registration << QStringLiteral("کد آزمودني را وارد کنيد");
    QTest::newRow("test prompt") << Place::TestPrompt
                                 << QStringLiteral("شما بايد شماره آزمودني مورد نظر را وارد كنيد");
    QTest::newRow("answer sheet") << Place::AnswerSheet
                                  << QStringLiteral("شما بايد شماره آزمودني مورد نظر را وارد كنيد");
}

// A code of only spaces and marks is no code: the place asks for one instead of looking it up.
void TestSubjectCodes::invisibleOnlyCodeIsNoCode()
{
    QFETCH(Place, place);
    QFETCH(QString, missing);
    // Two spaces around a right-to-left mark and a zero-width space: the text is not empty, yet
    // nothing of it remains once these are dropped.
    const QString typed = QStringLiteral(u" \u200F\u200B ");
    switch (place) {
    case Place::Registration: {
        Frm1 w;
        register_(w, typed);
        break;
    }
    case Place::TestPrompt:
        Dialogs::setNextInput(typed);
        QVERIFY(!askTestCode(nullptr));
        break;
    case Place::AnswerSheet: {
        Frmpas2 w;
        find<QLineEdit>(&w, "Text4")->setText(typed);
        find<QPushButton>(&w, "Command3")->click();
        break;
    }
    // Makes a data row for a place without a branch fail, instead of passing with nothing tried.
    default:
        QFAIL("no such row");
    }
    // Checked before last() is called, which must not be used on an empty list.
    QVERIFY(!Dialogs::loggedTexts().isEmpty());
    QCOMPARE(Dialogs::loggedTexts().last(), missing); // after the prompt, where there is one
    // This message would mean that the empty code had been looked up, rather than recognised as
    // missing.
    QVERIFY(!Dialogs::loggedTexts().contains(QStringLiteral("فردي با اين مشخصات وجود ندارد")));
    // This test stores no subject of its own, so a single row here would come from a registration
    // that went through without a code.
    QCOMPARE(rows("IDE"), 0);
}

// The class is declared in a .cpp file, so the moc output for its Q_OBJECT has to be included
// here, after the declaration.
QTEST_MAIN(TestSubjectCodes)
#include "tst_subjectcodes.moc"
