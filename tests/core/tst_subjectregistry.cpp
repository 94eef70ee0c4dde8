/*
 * Exercises registering a subject, reading and saving its identity, proposing the next code and
 * telling whether anyone is registered. Each test prepares the store through the builder, calls
 * the registry, and compares the failure kind as an optional in which no value means success.
 * Where a case names a refused table, writes to it are blocked only after the preparation, and the
 * row counts and a second read then show what the store holds.
 */
#include "RefusedWrites.h"
#include "SubjectBuilder.h"
#include "TestAppDir.h"
#include "TestDatabases.h"
#include "core/RecordView.h"
#include "core/SubjectRegistry.h"

#include <QtTest>

#include <memory>
#include <optional>

using namespace quorvia;
using quorvia::test::openDatabases;
using quorvia::test::refuseWrites;
using quorvia::test::SubjectBuilder;
using quorvia::test::TestAppDir;

using Outcome = std::optional<FailureKind>; // none: the operation succeeded

Q_DECLARE_METATYPE(Outcome)

namespace {

// No selection is made, so this counts the whole table; the tests compare it with the number of
// subjects they stored.
int rows(const QString& table)
{
    return RecordView(DatabaseKind::Main, table).count();
}

// The code goes in exactly as typed, leaving any normalising to the registry. The first name
// differs from the one storeCodes gives, which lets a test tell a saved record from an untouched
// one.
SubjectRecord newSubject(const QString& typedCode)
{
    SubjectRecord s;
    s.code = typedCode;
    s.fName = QStringLiteral("مريم");
    s.lName = QStringLiteral("احمدي");
    s.sen = QStringLiteral("34");
    s.jens = QStringLiteral("زن");
    s.taahol = QStringLiteral("متاهل");
    s.tahsil = QStringLiteral("ليسانس");
    s.date = QStringLiteral("1403/02/05");
    s.time = QStringLiteral("10:11:12");
    s.group = QStringLiteral("A");
    return s;
}

// Goes through the builder and not registerSubject, so a code such as " 7" is kept with its space.
// The list order is the order of storing, on which the proposed code depends.
void storeCodes(const QStringList& codes)
{
    for (const QString& code : codes)
        SubjectBuilder(code).names(QStringLiteral("علي"), QStringLiteral("رضايي")).store();
}

// Joins the identity fields into one text, so a single comparison covers them and a mismatch
// prints both records. A field left out here would go unchecked in both the register and the save
// test.
QString identityText(const SubjectRecord& s)
{
    return QStringList{s.code, s.fName, s.lName, s.sen, s.jens, s.taahol, s.tahsil, s.date, s.time, s.group}
        .join(u'|');
}

} // namespace

class TestSubjectRegistry : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void registers_data();
    void registers();
    void readsAndSavesIdentity_data();
    void readsAndSavesIdentity();
    void proposesCode_data();
    void proposesCode();
    void knowsWhetherAnyoneIsRegistered();

private:
    std::unique_ptr<TestAppDir> m_dir;
};

void TestSubjectRegistry::init()
{
    m_dir = std::make_unique<TestAppDir>();
    QVERIFY(openDatabases().ok);
}

void TestSubjectRegistry::cleanup()
{
    m_dir.reset();
}

void TestSubjectRegistry::registers_data()
{
    QTest::addColumn<QStringList>("before"); // codes registered already
    QTest::addColumn<QString>("refused");    // a table whose writes the store refuses
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("stored"); // the code stored, when registered

    const Outcome ok;
    QTest::newRow("first subject") << QStringList{} << ""
                                   << "12" << ok << "12";
    QTest::newRow("persian digits and marks, one form")
        << QStringList{"5"} << "" << QStringLiteral(u"\u200F\u06F1\u06F2 ") << ok << "12";
    // Once the invisible marks and the space are gone the code is empty, which is refused as
    // NoCode with no row added.
    QTest::newRow("nothing left of the code")
        << QStringList{} << "" << QStringLiteral(u"\u200B \u200E") << Outcome(FailureKind::NoCode) << "";
    QTest::newRow("taken, typed another way") << QStringList{"12"} << "" << QStringLiteral(u"\u0661\u0662")
                                              << Outcome(FailureKind::Duplicate) << "";
    // The normal form "7" is free here, yet the typed text equals a stored code, so the duplicate
    // check has to look at both forms.
    QTest::newRow("taken by a code stored before normalising")
        << QStringList{" 7"} << ""
        << " 7" << Outcome(FailureKind::Duplicate) << "";
    // The reverse case: stored codes are compared as they stand, so " 7" does not block "7".
    QTest::newRow("an old code's normal form is free") << QStringList{" 7"} << ""
                                                       << "7" << ok << "7";
    QTest::newRow("answer row refused: neither row stays") << QStringList{"1"} << "Answer"
                                                           << "2" << Outcome(FailureKind::WriteFailed) << "";
    QTest::newRow("subject row refused") << QStringList{"1"} << "IDE"
                                         << "2" << Outcome(FailureKind::WriteFailed) << "";
}

void TestSubjectRegistry::registers()
{
    QFETCH(QStringList, before);
    QFETCH(QString, refused);
    QFETCH(QString, typed);
    QFETCH(Outcome, outcome);
    QFETCH(QString, stored);

    storeCodes(before);
    // Must follow storeCodes, or the subjects meant to exist beforehand would be refused as well.
    if (!refused.isEmpty())
        QVERIFY(refuseWrites(DatabaseKind::Main, refused));

    const SubjectRecord subject = newSubject(typed);
    const StoreResult<QString> result = SubjectRegistry::registerSubject(subject);
    QCOMPARE(result.failureKind(), outcome);
    // An outcome that holds a value is a failure and adds nothing. Both tables are counted, so a
    // registration that left a row in just one of them would fail here.
    const int added = outcome ? 0 : 1;
    QCOMPARE(rows("IDE"), before.size() + added);
    QCOMPARE(rows("Answer"), before.size() + added);
    if (outcome)
        return;
    QCOMPARE(*result, stored);
    const StoreResult<SubjectRecord> back = SubjectRegistry::readIdentity(stored);
    QVERIFY(back);
    // The code is the one field expected to differ from what was passed in; the rest must come
    // back unchanged.
    SubjectRecord expected = subject;
    expected.code = stored;
    QCOMPARE(identityText(*back), identityText(expected));
    RecordView answer(DatabaseKind::Main, "Answer");
    QVERIFY(answer.selectBy("Code", stored));
    QVERIFY(answer.value("1").isNull()); // an empty answer sheet
}

void TestSubjectRegistry::readsAndSavesIdentity_data()
{
    QTest::addColumn<QString>("code");    // the subject saved
    QTest::addColumn<QString>("refused"); // a table whose writes the store refuses
    QTest::addColumn<Outcome>("read");
    QTest::addColumn<Outcome>("saved");

    const Outcome ok;
    QTest::newRow("stored") << "7"
                            << "" << ok << ok;
    QTest::newRow("stored before normalising, by its exact text") << " 8"
                                                                  << "" << ok << ok;
    // The same missing subject is told differently: reading says NotFound, saving says Gone.
    QTest::newRow("not registered") << "9"
                                    << "" << Outcome(FailureKind::NotFound) << Outcome(FailureKind::Gone);
    QTest::newRow("store refuses") << "7"
                                   << "IDE" << ok << Outcome(FailureKind::WriteFailed);
}

void TestSubjectRegistry::readsAndSavesIdentity()
{
    QFETCH(QString, code);
    QFETCH(QString, refused);
    QFETCH(Outcome, read);
    QFETCH(Outcome, saved);

    storeCodes({"7", " 8"});
    // The code "70" starts with "7", so a save that matched more than the exact code would show up
    // in this subject's name.
    SubjectBuilder("70").names(QStringLiteral("ديگري"), QStringLiteral("ديگري")).store();
    if (!refused.isEmpty())
        QVERIFY(refuseWrites(DatabaseKind::Main, refused));

    const StoreResult<SubjectRecord> found = SubjectRegistry::readIdentity(code);
    QCOMPARE(found.failureKind(), read);
    if (found)
        QCOMPARE(found->fName, QStringLiteral("علي"));

    SubjectRecord changed = newSubject(code);
    // For a code that is not registered there is no record to hand over as the earlier state, so
    // one holding just the code takes its place.
    SubjectRecord asRead;
    asRead.code = code;
    QCOMPARE(SubjectRegistry::saveIdentity(found ? *found : asRead, changed).failureKind(), saved);
    const StoreResult<SubjectRecord> after = SubjectRegistry::readIdentity(code);
    if (!saved)
        QCOMPARE(identityText(*after), identityText(changed));
    else if (after)
        QCOMPARE(after->fName, QStringLiteral("علي"));
    // Nobody else changed.
    QCOMPARE(SubjectRegistry::readIdentity("70")->fName, QStringLiteral("ديگري"));
    // The three subjects stored above and no more: saving the unregistered "9" must not create a
    // row.
    QCOMPARE(rows("IDE"), 3);
}

void TestSubjectRegistry::proposesCode_data()
{
    QTest::addColumn<QStringList>("codes"); // in the order registered
    QTest::addColumn<QString>("proposed");

    QTest::newRow("nobody registered") << QStringList{} << "";
    // The proposal follows the subject registered last, not the highest code: 3 gives 4, although
    // 5 exists.
    QTest::newRow("one more than the last") << QStringList{"5", "3"} << "4";
    // Counting goes on past taken codes: the last is 6, 7 is in use, so 8 is proposed.
    QTest::newRow("the next one is taken") << QStringList{"5", "7", "6"} << "8";
    QTest::newRow("leading zeros and blanks") << QStringList{" 0099"} << "100";
    QTest::newRow("persian digits") << QStringList{QStringLiteral(u"\u06F1\u06F9")} << "20";
    QTest::newRow("number followed by letters") << QStringList{"19 a"} << "20";
    // Text without digits counts as zero and gives "1", unlike an empty store, which gives an
    // empty proposal.
    QTest::newRow("no number") << QStringList{"abc"} << "1";
    // The carry runs through every digit and the result is one digit longer, so the sum cannot be
    // done in a built-in integer type.
    QTest::newRow("longer than any integer")
        << QStringList{"99999999999999999999999"} << "100000000000000000000000";
}

void TestSubjectRegistry::proposesCode()
{
    QFETCH(QStringList, codes);
    QFETCH(QString, proposed);
    storeCodes(codes);
    const StoreResult<QString> code = SubjectRegistry::proposeCode();
    // An empty store must also succeed here; its empty proposal is a value, not a failure.
    QVERIFY(code);
    QCOMPARE(*code, proposed);
}

void TestSubjectRegistry::knowsWhetherAnyoneIsRegistered()
{
    QCOMPARE(SubjectRegistry::hasSubjects().value(), false);
    // Answers left without their subject count: the Answer table is what is asked.
    SubjectBuilder("3").withoutIdentity().store();
    QCOMPARE(SubjectRegistry::hasSubjects().value(), true);
}

QTEST_MAIN(TestSubjectRegistry)
#include "tst_subjectregistry.moc"
