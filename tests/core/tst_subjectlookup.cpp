/*
 * Checks how a typed subject code is brought to one form and how a lookup then picks a subject's
 * rows by it. The normalising test calls the plain function on text alone, while the lookup tests
 * first store subjects through the builder and then compare what the find call reports. The data
 * slots supply the rows that the slots of the same name fetch. Before each row a new application
 * directory is made and the databases are opened, so no test may count on subjects stored by
 * another.
 */
#include "SubjectBuilder.h"
#include "TestAppDir.h"
#include "TestDatabases.h"
#include "TestStore.h"
#include "core/Database.h"
#include "core/RecordView.h"
#include "core/SubjectCode.h"
#include "core/SubjectLookup.h"

#include <QtTest>

#include <memory>

using namespace quorvia;
using quorvia::test::openDatabases;
using quorvia::test::SubjectBuilder;
using quorvia::test::TestAppDir;
using Needs = SubjectLookup::Needs;
using Outcome = SubjectLookup::Outcome;

// Test data columns keep their values in a QVariant, which needs the enum types known to the
// meta-type system.
Q_DECLARE_METATYPE(SubjectLookup::Needs)
Q_DECLARE_METATYPE(SubjectLookup::Outcome)

namespace {

// Gives 0 when the select does not succeed, so the caller has a plain number to compare.
int answerRows(const QString& code)
{
    RecordView answer(DatabaseKind::Main, "Answer");
    return answer.selectBy("Code", code) ? answer.count() : 0;
}

} // namespace

class TestSubjectLookup : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void normalize_data();
    void normalize();
    void findsByTheRowTheWindowNeeds_data();
    void findsByTheRowTheWindowNeeds();
    void codeStoredBeforeNormalisingIsFoundAsTyped();

private:
    std::unique_ptr<TestAppDir> m_dir;
};

void TestSubjectLookup::init()
{
    // The directory object has to exist before the databases are opened, and it lives in a member
    // to outlast this function.
    m_dir = std::make_unique<TestAppDir>();
    QVERIFY(openDatabases().ok);
}

void TestSubjectLookup::cleanup()
{
    m_dir.reset();
}

void TestSubjectLookup::normalize_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("code");
    QTest::newRow("ascii") << "12"
                           << "12";
    // Runs through all ten digits; the leading zero stays, since a code is text and not a number.
    QTest::newRow("persian digits") << QStringLiteral(
                                           u"\u06F0\u06F1\u06F2\u06F3\u06F4\u06F5\u06F6\u06F7\u06F8\u06F9")
                                    << "0123456789";
    QTest::newRow("arabic-indic digits")
        << QStringLiteral(u"\u0660\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669") << "0123456789";
    QTest::newRow("spaces, tab, line break, no-break space") << QStringLiteral(u"\t 12\u00A0\r\n") << "12";
    // Trimming once and then dropping the marks would leave " 12 ", because the marks shield the
    // spaces next to the digits.
    QTest::newRow("marks between spaces") << QStringLiteral(u" \u200F 12 \u200E ") << "12";
    QTest::newRow("marks inside") << QStringLiteral(u"1\u200C2\u061C3\u2066") << "123";
    QTest::newRow("inner space kept") << "12 a"
                                      << "12 a";
    QTest::newRow("letters kept") << QStringLiteral(u"\u0627\u0644\u0641")
                                  << QStringLiteral(u"\u0627\u0644\u0641");
    QTest::newRow("only invisible") << QStringLiteral(u"\u200B\uFEFF \u202E") << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestSubjectLookup::normalize()
{
    QFETCH(QString, typed);
    QFETCH(QString, code);
    QCOMPARE(normalizeSubjectCode(typed), code);
}

// The outcome follows the needed row alone: with only an Answer row stored, asking for answers
// finds the subject and asking for the subject row does not.
void TestSubjectLookup::findsByTheRowTheWindowNeeds_data()
{
    QTest::addColumn<bool>("ideRow");
    QTest::addColumn<bool>("answerRow");
    QTest::addColumn<Needs>("needs");
    QTest::addColumn<Outcome>("outcome");

    QTest::newRow("both rows, needs answers") << true << true << Needs::AnswerRow << Outcome::Found;
    QTest::newRow("both rows, needs subject") << true << true << Needs::SubjectRow << Outcome::Found;
    QTest::newRow("subject only, needs answers") << true << false << Needs::AnswerRow << Outcome::NotFound;
    QTest::newRow("subject only, needs subject") << true << false << Needs::SubjectRow << Outcome::Found;
    QTest::newRow("answers only, needs answers") << false << true << Needs::AnswerRow << Outcome::Found;
    QTest::newRow("answers only, needs subject") << false << true << Needs::SubjectRow << Outcome::NotFound;
    QTest::newRow("neither") << false << false << Needs::SubjectRow << Outcome::NotFound;
}

// A lookup only reads: a subject without an Answer row still has none afterwards.
void TestSubjectLookup::findsByTheRowTheWindowNeeds()
{
    QFETCH(bool, ideRow);
    QFETCH(bool, answerRow);
    QFETCH(Needs, needs);
    QFETCH(Outcome, outcome);
    // Another subject is present in every case, so "neither" means that code 12 is missing, not
    // that the store is empty.
    SubjectBuilder("5").store();
    if (ideRow || answerRow) {
        SubjectBuilder subject("12");
        if (!ideRow)
            subject.withoutIdentity();
        if (!answerRow)
            subject.withoutAnswers();
        subject.store();
    }

    // A mark, two Persian digits and a trailing space: this comes down to "12", the code stored
    // above.
    const SubjectLookup::Result found = SubjectLookup::find(QStringLiteral(u"\u200F\u06F1\u06F2 "), needs);
    QCOMPARE(found.outcome, outcome);
    // Checked ahead of the early return, so the cases that find nothing are also held to leaving
    // the Answer table as it was.
    QCOMPARE(answerRows("12"), answerRow ? 1 : 0);
    if (outcome != Outcome::Found)
        return;
    QCOMPARE(found.code, QStringLiteral("12"));
    QCOMPARE(found.hasSubjectRow, ideRow);
    QCOMPARE(found.hasAnswerRow, answerRow);
}

// Rows typed before codes were made one form hold their code exactly as typed; typing it the
// same way still finds them, and the normal form wins when both exist.
void TestSubjectLookup::codeStoredBeforeNormalisingIsFoundAsTyped()
{
    // The normal form would be "12", which is not stored yet, so the first find can succeed only
    // by the exact text.
    const QString legacy = QStringLiteral(u" \u06F1\u06F2");
    SubjectBuilder(legacy).store();
    SubjectLookup::Result found = SubjectLookup::find(legacy, Needs::AnswerRow);
    QVERIFY(found.found());
    QCOMPARE(found.code, legacy);
    QVERIFY(found.hasSubjectRow);

    SubjectBuilder("12").store();
    found = SubjectLookup::find(legacy, Needs::SubjectRow);
    QCOMPARE(found.code, QStringLiteral("12"));
}

QTEST_MAIN(TestSubjectLookup)
#include "tst_subjectlookup.moc"
