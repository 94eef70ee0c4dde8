// A read of the records that fails (the server gone, the tables unreadable) is told to the user
// as a failure in every window that looks a subject up, never as "no such subject", and nothing
// is stored on a check that could not be made.
#include "AppFixture.h"
#include "SubjectBuilder.h"
#include "UnreadableStore.h"
#include "WidgetAccess.h"
#include "answersheet/Frmpas2.h"
#include "kit/Dialogs.h"
#include "kit/KitTexts.h"
#include "main/Frm1.h"
#include "scoring/FrmkLID.h"
#include "subjects/FrmCode.h"
#include "testwindow/TestWindowLauncher.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace quorvia;
using namespace Qt::StringLiterals;
using quorvia::test::AppFixture;
using quorvia::test::find;
using quorvia::test::SubjectBuilder;

namespace {

enum class Step { DirectoryOpen, DirectoryDeletion, Scoring, TestLauncher, AnswerSheet, Registration };

// The windows' words for a subject that is not there.
const QStringList NotThere{u"فردي با اين کد وجود ندارد"_s, u"فردي با اين مشخصات وجود ندارد"_s};

void breakReads()
{
    QString problem;
    QVERIFY2(test::UnreadableStore::make(&problem), qPrintable(problem));
}

} // namespace

Q_DECLARE_METATYPE(Step)

class TestFailedReads : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void failedReadIsToldAsSuch_data();
    void failedReadIsToldAsSuch();

private:
    AppFixture m_app;
};

void TestFailedReads::initTestCase()
{
    AppFixture::installFonts();
}

void TestFailedReads::init()
{
    QVERIFY(m_app.start());
}

void TestFailedReads::cleanup()
{
    m_app.stop();
}

void TestFailedReads::failedReadIsToldAsSuch_data()
{
    QTest::addColumn<Step>("step");
    QTest::newRow("subject directory opened") << Step::DirectoryOpen;
    QTest::newRow("subject directory, deletion by code") << Step::DirectoryDeletion;
    QTest::newRow("scoring, subject selected") << Step::Scoring;
    QTest::newRow("test window, code asked") << Step::TestLauncher;
    QTest::newRow("answer sheet, subject selected") << Step::AnswerSheet;
    QTest::newRow("registration, code checked") << Step::Registration;
}

void TestFailedReads::failedReadIsToldAsSuch()
{
    QFETCH(Step, step);
    SubjectBuilder(u"1"_s).names(u"مريم"_s, u"احمدي"_s).answerAll(u"3"_s).store();
    Dialogs::setNextAnswer(QMessageBox::Ok); // the one message expected

    switch (step) {
    case Step::DirectoryOpen: {
        breakReads();
        auto* w = m_app.show<FrmCode>();
        // Told once the window is up; the list stays empty.
        QTRY_VERIFY(!Dialogs::loggedTexts().isEmpty());
        QCOMPARE(find<QTableView>(w, u"DataGrid1"_s)->model()->rowCount(), 0);
        break;
    }
    case Step::DirectoryDeletion: {
        auto* w = m_app.show<FrmCode>();
        breakReads();
        find<QLineEdit>(w, u"Text5"_s)->setText(u"1"_s);
        find<QPushButton>(w, u"Command2"_s)->click();
        break;
    }
    case Step::Scoring: {
        auto* w = m_app.show<FrmkLID>();
        breakReads();
        Dialogs::setNextInput(u"1"_s);
        find<QPushButton>(w, u"Command1"_s)->click();
        QVERIFY(w->subjectCode().isEmpty());
        break;
    }
    case Step::TestLauncher:
        breakReads();
        Dialogs::setNextInput(u"1"_s);
        QVERIFY(!askTestCode(nullptr).has_value());
        break;
    case Step::AnswerSheet: {
        auto* w = m_app.show<Frmpas2>();
        breakReads();
        find<QLineEdit>(w, u"Text4"_s)->setText(u"1"_s);
        find<QPushButton>(w, u"Command3"_s)->click();
        break;
    }
    case Step::Registration: {
        auto* w = m_app.show<Frm1>();
        find<QPushButton>(w, u"Command1"_s)->click();
        breakReads();
        // The code of the subject already there: a check that could not read must not pass it.
        find<QLineEdit>(w, u"Text11"_s)->setText(u"1"_s);
        find<QLineEdit>(w, u"Text6"_s)->setText(u"مريم"_s);
        find<QLineEdit>(w, u"Text4"_s)->setText(u"احمدي"_s);
        find<QLineEdit>(w, u"Text5"_s)->setText(u"34"_s);
        find<QComboBox>(w, u"Combo1"_s)->setCurrentIndex(1);
        find<QComboBox>(w, u"Combo2"_s)->setCurrentIndex(1);
        find<QComboBox>(w, u"Combo3"_s)->setCurrentIndex(2);
        find<QLineEdit>(w, u"Text7"_s)->setText(u"ليسانس"_s);
        find<QPushButton>(w, u"Command8"_s)->click();
        // The panel stays with what was typed.
        QCOMPARE(find<QLineEdit>(w, u"Text6"_s)->text(), u"مريم"_s);
        break;
    }
    }

    // The failure said once, last (after a window's question for the code).
    const QStringList shown = Dialogs::loggedTexts();
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown.last(), kit::DatabaseReadFailed);
    QCOMPARE(shown.count(kit::DatabaseReadFailed), 1);
    for (const QString& text : NotThere)
        QVERIFY(!shown.contains(text));
}

QTEST_MAIN(TestFailedReads)
#include "tst_failedreads.moc"
