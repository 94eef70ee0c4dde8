/*
 * Tests the comparison of a second entry of an answer sheet with the stored first one, and the
 * mark that records it. storeSubject() writes two subjects and returns the sheet of subject 12; a
 * test derives a second sheet from it, passes both to SheetVerificationStore::verify() with the
 * chosen values, then reads sheet and mark back from the store. Refused calls must leave both as
 * they were. The last test changes a marked sheet in several ways and checks whether the mark
 * survives.
 */
#include "SubjectBuilder.h"
#include "TestAppDir.h"
#include "TestDatabases.h"
#include "core/AnswerSheetStore.h"
#include "core/ExchangeSheetImport.h"
#include "core/SheetVerificationStore.h"
#include "core/SubjectRemoval.h"

#include <QtTest>

#include <functional>
#include <memory>

using namespace quorvia;
using quorvia::test::openDatabases;
using quorvia::test::SubjectBuilder;
using quorvia::test::TestAppDir;

namespace {

const QString Code = QStringLiteral("12");
const QString Who = QStringLiteral("typist2");

// The result of fromValue() is dereferenced unchecked, so pass only values it accepts; the tests
// use 1 to 6.
Response r(int value)
{
    return *Response::fromValue(value);
}

// Subject 12 answering item i with (i mod 6) + 1, beside subject 5 whose rows no case may touch.
AnswerSheet storeSubject()
{
    SubjectBuilder("5").answerAll("2").store();
    SubjectBuilder subject(Code);
    // Neighbouring items get different values and none is blank: item 4 holds 5, item 30 holds 1,
    // item 50 holds 3 and item 75 holds 4. The tests below choose their slips against these.
    for (int item = 1; item <= ItemCount; ++item)
        subject.answer(item, QString::number(item % 6 + 1));
    subject.store();
    const StoreResult<AnswerSheet> sheet = AnswerSheetStore::load(Code);
    return sheet ? *sheet : AnswerSheet{};
}

// Two layers are looked at: whether the read worked, and whether it found a mark. A failed read
// counts as not verified.
bool verified(const QString& code)
{
    const auto read = SheetVerificationStore::read(code);
    return read.ok() && read->has_value();
}

// Loads the sheet anew, so comparisons see what was stored and not an object in memory. A failed
// load gives a default-constructed sheet.
AnswerSheet stored(const QString& code)
{
    const StoreResult<AnswerSheet> sheet = AnswerSheetStore::load(code);
    return sheet ? *sheet : AnswerSheet{};
}

using Choices = QMap<int, Response>;

} // namespace

// The alias is needed because the comma in QMap<int, Response> would split the macro's argument.
// The macro itself has to stand outside any namespace.
Q_DECLARE_METATYPE(Choices)

class TestSheetVerification : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls init() before and cleanup() after each test function, and for each data row, so
    // every case starts with its own directory and databases.
    void init();
    void cleanup();

    void equalSecondEntryMarksVerified();
    void differencesStoreOnlyTheChosenValues();
    void choicesMustNameExactlyTheDifferences_data();
    void choicesMustNameExactlyTheDifferences();
    void sheetChangedMeanwhileIsRefused();
    void changedSheetLosesItsMark_data();
    void changedSheetLosesItsMark();

private:
    std::unique_ptr<TestAppDir> m_dir;
};

void TestSheetVerification::init()
{
    // The directory has to exist before the databases are opened.
    m_dir = std::make_unique<TestAppDir>();
    QVERIFY(openDatabases().ok);
}

void TestSheetVerification::cleanup()
{
    m_dir.reset();
}

void TestSheetVerification::equalSecondEntryMarksVerified()
{
    const AnswerSheet first = storeSubject();
    QVERIFY(!verified(Code));
    // One second of slack lets a time stored in whole seconds pass: a mark made at 10.7 and kept
    // as 10 is still later than 9.7.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    const StoreResult<SheetVerification> done = SheetVerificationStore::verify(first, first, {}, Who);
    QVERIFY(done.ok());
    QCOMPARE(done->differing, 0);
    const auto read = SheetVerificationStore::read(Code);
    QVERIFY(read.ok() && read->has_value());
    // The first star opens the result, the second the optional mark inside it.
    QCOMPARE(**read, *done);
    QCOMPARE((*read)->verifiedBy, Who);
    QVERIFY((*read)->verifiedAt >= before && (*read)->verifiedAt <= QDateTime::currentDateTimeUtc());
    QCOMPARE(stored(Code), first);
    // The mark belongs to one subject; the neighbour must not gain it.
    QVERIFY(!verified(QStringLiteral("5")));
}

// Three slips in the second entry: the paper says the first was right at 4, the second at 30,
// and neither at 75. Only 30 and 75 change; every other item stays as the first entry had it.
void TestSheetVerification::differencesStoreOnlyTheChosenValues()
{
    const AnswerSheet first = storeSubject();
    AnswerSheet second = first;
    second.setResponse(4, r(1));
    second.setResponse(30, Response());
    second.setResponse(75, r(2));
    QCOMPARE(first.itemsDifferingFrom(second), (QList<int>{4, 30, 75}));
    // One choice of each kind: item 4 keeps the first entry's 5, item 30 takes the second's blank,
    // and item 75 gets 6, which neither entry has (4 and 2).
    const QMap<int, Response> chosen{{4, first.response(4)}, {30, second.response(30)}, {75, r(6)}};
    const StoreResult<SheetVerification> done = SheetVerificationStore::verify(first, second, chosen, Who);
    QVERIFY(done.ok());
    // Counts the items on which the entries differed, not the two whose stored value changes.
    QCOMPARE(done->differing, 3);
    AnswerSheet expected = first;
    expected.setResponse(30, Response());
    expected.setResponse(75, r(6));
    QCOMPARE(stored(Code), expected);
    QVERIFY(verified(Code));
}

void TestSheetVerification::choicesMustNameExactlyTheDifferences_data()
{
    QTest::addColumn<Choices>("chosen");
    // The item number the failure must name.
    QTest::addColumn<int>("where");
    // Items 4 and 30 differ, but only 4 has a choice, so 30 is reported.
    QTest::newRow("one left unresolved") << Choices{{4, r(1)}} << 30;
    // Both differences are resolved, but item 5 is 6 in both entries, so a choice for it is
    // refused even though nothing is left open.
    QTest::newRow("an item the entries agree on") << Choices{{4, r(1)}, {30, r(2)}, {5, r(1)}} << 5;
}

void TestSheetVerification::choicesMustNameExactlyTheDifferences()
{
    QFETCH(Choices, chosen);
    QFETCH(int, where);
    const AnswerSheet first = storeSubject();
    AnswerSheet second = first;
    second.setResponse(4, r(1));
    second.setResponse(30, r(2));
    const StoreResult<SheetVerification> done = SheetVerificationStore::verify(first, second, chosen, Who);
    QVERIFY(done.failedWith(FailureKind::Invalid));
    QCOMPARE(done.failure().where, where);
    // The valid choice for item 4 must not have been stored either: a refusal is total.
    QCOMPARE(stored(Code), first);
    QVERIFY(!verified(Code));
}

// Until resolved nothing of the first entry changes; a change made by someone else meanwhile
// is not overwritten by a resolution compared with the sheet as it was.
void TestSheetVerification::sheetChangedMeanwhileIsRefused()
{
    const AnswerSheet first = storeSubject();
    AnswerSheet meanwhile = first;
    // Takes 6, or 1 if the item already holds 6, so the value is sure to change; here 3 becomes 6.
    meanwhile.setResponse(50, r(6) == first.response(50) ? r(1) : r(6));
    QVERIFY(AnswerSheetStore::save(first, meanwhile, {50}).ok());
    // Built from the old sheet, not from meanwhile. The entries then differ at item 10 alone and
    // the choice covers it, so the outdated first sheet is the only ground for refusal, and item
    // 50 is the one named.
    AnswerSheet second = first;
    second.setResponse(10, r(6) == first.response(10) ? r(1) : r(6));
    const StoreResult<SheetVerification> done =
        SheetVerificationStore::verify(first, second, {{10, second.response(10)}}, Who);
    QVERIFY(done.failedWith(FailureKind::Invalid));
    QCOMPARE(done.failure().where, 50);
    QCOMPARE(stored(Code), meanwhile);
    QVERIFY(!verified(Code));
}

using Change = std::function<bool(const AnswerSheet&)>;
// Lets a data row carry the action itself. The declaration must precede addColumn<Change>().
Q_DECLARE_METATYPE(Change)

void TestSheetVerification::changedSheetLosesItsMark_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("stillVerified");
    QTest::newRow("an item saved with another value") << Change([](const AnswerSheet& s) {
        AnswerSheet changed = s;
        changed.setResponse(7, Response());
        return AnswerSheetStore::save(s, changed, {7}).ok();
    }) << false;
    // Saving equal values is no change, so the mark has to stay.
    QTest::newRow("the whole sheet saved as it is")
        << Change([](const AnswerSheet& s) { return AnswerSheetStore::save(s, s).ok(); }) << true;
    QTest::newRow("responses imported from a file") << Change([](const AnswerSheet& s) {
        ExchangeSheetImport::Responses responses = s.responses;
        // Picks a value different from the present one, whatever that is; an import of identical
        // responses would prove nothing.
        responses[0] = r(responses[0] == r(6) ? 1 : 6);
        return ExchangeSheetImport::store(Code, responses).ok();
    }) << false;
    // The new subject reuses the code, so a mark left behind by the removal would show up as its
    // own.
    QTest::newRow("the subject removed and registered again") << Change([](const AnswerSheet&) {
        if (!SubjectRemoval::remove(Code).ok())
            return false;
        SubjectBuilder(Code).answerAll("3").store();
        return true;
    }) << false;
}

void TestSheetVerification::changedSheetLosesItsMark()
{
    QFETCH(Change, change);
    QFETCH(bool, stillVerified);
    const AnswerSheet first = storeSubject();
    QVERIFY(SheetVerificationStore::verify(first, first, {}, Who).ok());
    // Subject 5 is marked as well, so the final check can show that a change to subject 12 leaves
    // other marks alone.
    QVERIFY(SheetVerificationStore::verify(stored(QStringLiteral("5")), stored(QStringLiteral("5")), {}, Who)
                .ok());
    // The change has to succeed, or the state of the mark afterwards would say nothing about it.
    QVERIFY(change(first));
    QCOMPARE(verified(Code), stillVerified);
    QVERIFY(verified(QStringLiteral("5")));
}

QTEST_GUILESS_MAIN(TestSheetVerification)
#include "tst_sheetverification.moc"
