/*
 * Checks what happens when two windows or workstations save the same subject after reading the
 * same state. The saves tested here take the state as read along with the new one, so a stale
 * basis can be detected and refused. Within one program a test makes two copies of one read and
 * saves them in either order; for another workstation, OtherWorkstation changes or deletes the
 * rows between read and save. init() stores subject 7 anew for every test row, and the helpers
 * read it back to show what was really kept.
 */
#include "OtherWorkstation.h"
#include "SubjectBuilder.h"
#include "TestAppDir.h"
#include "TestDatabases.h"
#include "core/AnswerSheetStore.h"
#include "core/RecordView.h"
#include "core/ScoringStore.h"
#include "core/SubjectRegistry.h"

#include <QtTest>

#include <memory>

using namespace quorvia;
using quorvia::test::openDatabases;
using quorvia::test::OtherWorkstation;
using quorvia::test::SubjectBuilder;
using quorvia::test::TestAppDir;

Q_DECLARE_METATYPE(std::optional<quorvia::FailureKind>)

namespace {

// Two windows (on two workstations, or two on one) that read subject 7 before either saved.
enum class Order { FirstSavesFirst, SecondSavesFirst };

const QString Mahroom = QStringLiteral("mahroom"); // the first scale's score column

// The starting point the tests count on: score 10 on the first scale, answer 2 to item 1 and
// answer 3 to item 2. Changing these values means changing the expectations below.
void addSeven()
{
    SubjectBuilder("7").names("Maryam", "Rezaei").score(Mahroom, 10).answer(1, "2").answer(2, "3").store();
}

// Opens a new view on each call, so it shows what is stored and not what a window holds. A missing
// row gives a text of its own, which can't be mistaken for an empty column.
QString stored(const QString& table, const QString& column)
{
    RecordView view(DatabaseKind::Main, table);
    return view.selectBy("Code", "7") ? view.text(column) : QStringLiteral("<no row>");
}

// After selectBy() the count covers the selected rows alone, so a second row stored for the same
// code would show as 2.
int rowsOfSeven(const QString& table)
{
    RecordView view(DatabaseKind::Main, table);
    return view.selectBy("Code", "7") ? view.count() : 0;
}

// A failed load gives a default sheet instead of dereferencing nothing; answerSheet() compares the
// code first, so that it doesn't go on with such a sheet.
AnswerSheet sheetOfSeven()
{
    const StoreResult<AnswerSheet> sheet = AnswerSheetStore::load("7");
    return sheet ? *sheet : AnswerSheet{};
}

// The load can succeed and still hold no row, so both are tested before the row is taken.
SubjectRow scoringRowOfSeven()
{
    const StoreResult<ScoringSubject> subject = ScoringStore::load("7");
    return subject && subject->row ? *subject->row : SubjectRow{};
}

} // namespace

class TestConcurrentSaves : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void identity_data();
    void identity();
    void scores_data();
    void scores();
    void answerSheet_data();
    void answerSheet();
    void changedThroughAnotherConnection_data();
    void changedThroughAnotherConnection();
    void deletedThroughAnotherConnection_data();
    void deletedThroughAnotherConnection();

private:
    std::unique_ptr<TestAppDir> m_dir;
};

void TestConcurrentSaves::init()
{
    m_dir = std::make_unique<TestAppDir>();
    QVERIFY(openDatabases().ok);
    addSeven();
}

void TestConcurrentSaves::cleanup()
{
    m_dir.reset();
}

// Each window changes one identity field; the later save of a field the earlier one changed
// too is refused with the columns named, and stores only when made again over the row as it
// is now. Different fields both store.
void TestConcurrentSaves::identity_data()
{
    QTest::addColumn<Order>("order");
    QTest::addColumn<bool>("sameField");
    QTest::newRow("same field, first saves first") << Order::FirstSavesFirst << true;
    QTest::newRow("same field, second saves first") << Order::SecondSavesFirst << true;
    QTest::newRow("different fields, first saves first") << Order::FirstSavesFirst << false;
    QTest::newRow("different fields, second saves first") << Order::SecondSavesFirst << false;
}

void TestConcurrentSaves::identity()
{
    QFETCH(Order, order);
    QFETCH(bool, sameField);
    // Dereferenced without a check, which relies on init() having stored subject 7.
    const SubjectRecord asRead = *SubjectRegistry::readIdentity("7");
    SubjectRecord first = asRead;
    first.fName = "Sara";
    // Copied from asRead and not from first: both windows hold the same old row, and neither knows
    // of the other's change.
    SubjectRecord second = asRead;
    (sameField ? second.fName : second.lName) = "Nina";
    const bool firstEarlier = order == Order::FirstSavesFirst;
    // With the same field and SecondSavesFirst, earlier holds Nina and later holds Sara, so Nina
    // is stored and the save of Sara is refused.
    const SubjectRecord& earlier = firstEarlier ? first : second;
    const SubjectRecord& later = firstEarlier ? second : first;

    QVERIFY(SubjectRegistry::saveIdentity(asRead, earlier).ok());
    // The same asRead again, now out of date for the column the earlier save changed. With
    // different fields this save succeeds despite the variable's name, since its own column is
    // still as it was read.
    const StoreOutcome refused = SubjectRegistry::saveIdentity(asRead, later);
    if (!sameField) {
        QVERIFY(refused.ok());
        QCOMPARE(stored("IDE", "FName"), QStringLiteral("Sara"));
        QCOMPARE(stored("IDE", "LName"), QStringLiteral("Nina"));
        return;
    }
    QCOMPARE(refused.failureKind(), std::optional(FailureKind::Changed));
    QCOMPARE(refused.failure().detail, QStringLiteral("FName"));
    QCOMPARE(stored("IDE", "FName"), earlier.fName);

    // Stored over theirs on purpose: saved again with the row as it is now.
    const SubjectRecord now = *SubjectRegistry::readIdentity("7");
    // Built on the current row, so FName is the one difference from the basis and the last name
    // stays as stored.
    SubjectRecord again = now;
    again.fName = later.fName;
    QVERIFY(SubjectRegistry::saveIdentity(now, again).ok());
    QCOMPARE(stored("IDE", "FName"), later.fName);
    QCOMPARE(stored("IDE", "LName"), QStringLiteral("Rezaei"));
}

void TestConcurrentSaves::scores_data()
{
    // Shares the rows of identity(), so scores() must fetch the same two columns, order and
    // sameField.
    identity_data();
}

// The scoring window stores scores and identity together: the same rule per column.
void TestConcurrentSaves::scores()
{
    QFETCH(Order, order);
    QFETCH(bool, sameField);
    const SubjectRow asRead = scoringRowOfSeven();
    QCOMPARE(asRead.record.code, QStringLiteral("7"));
    SubjectRecord first = asRead.record;
    // The scores 21 and 34 differ from each other and from the stored 10, so the value found
    // afterwards tells which save won.
    first.scores[0] = 21;
    SubjectRecord second = asRead.record;
    if (sameField)
        second.scores[0] = 34;
    else
        second.lName = "Karimi";
    const bool firstEarlier = order == Order::FirstSavesFirst;
    const SubjectRecord& earlier = firstEarlier ? first : second;
    const SubjectRecord& later = firstEarlier ? second : first;

    QVERIFY(ScoringStore::store(asRead, earlier).ok());
    const StoreOutcome refused = ScoringStore::store(asRead, later);
    if (!sameField) {
        QVERIFY(refused.ok());
        QCOMPARE(stored("IDE", Mahroom), QStringLiteral("21"));
        QCOMPARE(stored("IDE", "LName"), QStringLiteral("Karimi"));
        return;
    }
    QCOMPARE(refused.failureKind(), std::optional(FailureKind::Changed));
    QCOMPARE(stored("IDE", Mahroom), earlier.scores[0].toString());

    const SubjectRow now = scoringRowOfSeven();
    SubjectRecord again = now.record;
    again.scores[0] = later.scores[0];
    QVERIFY(ScoringStore::store(now, again).ok());
    QCOMPARE(stored("IDE", Mahroom), later.scores[0].toString());
}

// A sheet is stored only while the whole stored sheet is what the window read: answers typed on
// two workstations never end up mixed, not even on different items.
void TestConcurrentSaves::answerSheet_data()
{
    QTest::addColumn<Order>("order");
    QTest::addColumn<int>("secondItem"); // the first window answers item 1
    QTest::newRow("same item, first saves first") << Order::FirstSavesFirst << 1;
    QTest::newRow("same item, second saves first") << Order::SecondSavesFirst << 1;
    // Item 9 has no answer from addSeven(), so here the two windows touch different items, one of
    // them still blank.
    QTest::newRow("another item, first saves first") << Order::FirstSavesFirst << 9;
    QTest::newRow("another item, second saves first") << Order::SecondSavesFirst << 9;
}

void TestConcurrentSaves::answerSheet()
{
    QFETCH(Order, order);
    QFETCH(int, secondItem);
    const AnswerSheet asRead = sheetOfSeven();
    QCOMPARE(asRead.code, QStringLiteral("7"));
    AnswerSheet first = asRead;
    first.setResponse(1, *Response::fromValue(5));
    AnswerSheet second = asRead;
    second.setResponse(secondItem, *Response::fromValue(6));
    const bool firstEarlier = order == Order::FirstSavesFirst;
    const AnswerSheet& earlier = firstEarlier ? first : second;
    const AnswerSheet& later = firstEarlier ? second : first;
    // Each save is told which items its window changed; the lists follow the same swap as earlier
    // and later.
    const QList<int> earlierItems = firstEarlier ? QList<int>{1} : QList<int>{secondItem};
    const QList<int> laterItems = firstEarlier ? QList<int>{secondItem} : QList<int>{1};

    QVERIFY(AnswerSheetStore::save(asRead, earlier, earlierItems).ok());
    const StoreOutcome refused = AnswerSheetStore::save(asRead, later, laterItems);
    QCOMPARE(refused.failureKind(), std::optional(FailureKind::Changed));
    // The failure names the item that changed in the store, not the one being saved. With
    // FirstSavesFirst and item 9, the refused save wanted item 9 and the detail is "1".
    QCOMPARE(refused.failure().detail, QString::number(earlierItems.first()));
    QCOMPARE(sheetOfSeven(), earlier);

    // Stored over theirs on purpose: the sheet on screen, over the sheet as it is now.
    const AnswerSheet now = sheetOfSeven();
    // The items are worked out against the current sheet, not taken from laterItems. If the first
    // window stored item 1 and the second answered item 9, the second sheet differs in both, and
    // writing item 9 alone would leave the first window's answer to item 1 in the result.
    QVERIFY(AnswerSheetStore::save(now, later, later.itemsDifferingFrom(now)).ok());
    QCOMPARE(sheetOfSeven(), later);
}

// Another workstation's change, committed through a connection of its own between the read and
// the save: nothing of the save is stored.
void TestConcurrentSaves::changedThroughAnotherConnection_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("identity") << "identity";
    QTest::newRow("scores") << "scores";
    QTest::newRow("answer sheet") << "answer sheet";
}

void TestConcurrentSaves::changedThroughAnotherConnection()
{
    QFETCH(QString, what);
    // All three are read before the other connection writes, so whichever one the row tests is out
    // of date by the time it is saved.
    const SubjectRecord identity = *SubjectRegistry::readIdentity("7");
    const SubjectRow row = scoringRowOfSeven();
    const AnswerSheet sheet = sheetOfSeven();

    OtherWorkstation other;
    QVERIFY(other.isOpen());
    // Starts as a success, so a branch that failed to assign its outcome would be caught by the
    // last comparison.
    StoreOutcome saved = Done{};
    if (what == "identity") {
        QVERIFY(other.exec("UPDATE \"IDE\" SET \"FName\" = ? WHERE \"Code\" = '7'", {"Other"}));
        SubjectRecord mine = identity;
        mine.fName = "Mine";
        saved = SubjectRegistry::saveIdentity(identity, mine);
        QCOMPARE(stored("IDE", "FName"), QStringLiteral("Other"));
    } else if (what == "scores") {
        QVERIFY(other.exec("UPDATE \"IDE\" SET \"mahroom\" = 40 WHERE \"Code\" = '7'"));
        SubjectRecord mine = row.record;
        mine.scores[0] = 12;
        saved = ScoringStore::store(row, mine);
        QCOMPARE(stored("IDE", Mahroom), QStringLiteral("40"));
    } else {
        // The other workstation changes item 2 while this one answers item 1. The save must still
        // be refused, and item 1 must keep its first answer.
        QVERIFY(other.exec("UPDATE \"Answer\" SET \"2\" = '4' WHERE \"Code\" = '7'"));
        AnswerSheet mine = sheet;
        mine.setResponse(1, *Response::fromValue(6));
        saved = AnswerSheetStore::save(sheet, mine, {1});
        QCOMPARE(stored("Answer", "1"), QStringLiteral("2"));
        QCOMPARE(stored("Answer", "2"), QStringLiteral("4"));
    }
    QCOMPARE(saved.failureKind(), std::optional(FailureKind::Changed));
}

// A subject deleted on another workstation is reported as gone by every save and never stored
// anew.
void TestConcurrentSaves::deletedThroughAnotherConnection_data()
{
    changedThroughAnotherConnection_data();
}

void TestConcurrentSaves::deletedThroughAnotherConnection()
{
    QFETCH(QString, what);
    const SubjectRecord identity = *SubjectRegistry::readIdentity("7");
    const SubjectRow row = scoringRowOfSeven();
    const AnswerSheet sheet = sheetOfSeven();
    {
        // The block ends the other connection before the saves, so that they meet deleted rows and
        // not an open connection.
        OtherWorkstation other;
        QVERIFY(other.exec("DELETE FROM \"IDE\" WHERE \"Code\" = '7'"));
        // Both tables lose their row, so each of the three saves finds its subject gone, whichever
        // table it writes to.
        QVERIFY(other.exec("DELETE FROM \"Answer\" WHERE \"Code\" = '7'"));
    }
    StoreOutcome saved = Done{};
    if (what == "identity") {
        SubjectRecord mine = identity;
        mine.fName = "Mine";
        saved = SubjectRegistry::saveIdentity(identity, mine);
    } else if (what == "scores") {
        SubjectRecord mine = row.record;
        mine.scores[0] = 12;
        saved = ScoringStore::store(row, mine);
    } else {
        AnswerSheet mine = sheet;
        mine.setResponse(1, *Response::fromValue(6));
        saved = AnswerSheetStore::save(sheet, mine, {1});
    }
    QCOMPARE(saved.failureKind(), std::optional(FailureKind::Gone));
    // Both tables are checked in each case, so a save that brought back a row in the table it
    // isn't mainly about would also fail.
    QCOMPARE(rowsOfSeven("IDE"), 0);
    QCOMPARE(rowsOfSeven("Answer"), 0);
}

QTEST_MAIN(TestConcurrentSaves)
#include "tst_concurrentsaves.moc"
