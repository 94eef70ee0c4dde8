/*
 * Checks loading a subject for scoring, storing the changed scores and names, and asking whether
 * an answer row exists. Before each case init opens databases in a fresh directory and stores
 * three subjects: 7 with identity and answers, 8 with answers alone, 9 with identity alone. Most
 * store cases load subject 7, alter the table behind the loaded copy, then store and read the row
 * back through RecordView, so that the result does not rest on ScoringStore's own reading.
 */
#include "SubjectBuilder.h"
#include "TestAppDir.h"
#include "TestDatabases.h"
#include "TestStore.h"
#include "core/Database.h"
#include "core/RecordView.h"
#include "core/ScoringStore.h"

#include <QSqlQuery>
#include <QtTest>

#include <memory>

using namespace quorvia;
using quorvia::test::openDatabases;
using quorvia::test::SubjectBuilder;
using quorvia::test::TestAppDir;

// Lets the type be a test data column; the macro has to stand at global scope, outside every
// namespace.
Q_DECLARE_METATYPE(std::optional<quorvia::FailureKind>)

namespace {

// Subject 7: registered with names, every item answered 2 except item 1 (6) and item 75 (5).
void addSeven()
{
    // The first scale scores 6 + 4 × 2 = 14 and the last 5 + 4 × 2 = 13, which makes items 1 and
    // 75 the high ones.
    SubjectBuilder("7")
        .names("Maryam", "Rezaei")
        .identity(&SubjectRecord::sen, "34")
        .identity(&SubjectRecord::group, "B")
        .answerAll("2")
        .answer(1, "6")
        .answer(75, "5")
        .store();
}

QStringList row(const QString& code, const QStringList& columns)
{
    RecordView ide(DatabaseKind::Main, "IDE");
    // A code not found gives an empty list, which fails a comparison with expected values.
    if (!ide.selectBy("Code", code))
        return {};
    QStringList values;
    for (const QString& c : columns)
        values << ide.text(c);
    return values;
}

QStringList storedScores(const QString& code)
{
    // Columns follow the order of ScaleTable, so position k holds the score of scale k. A score
    // not stored yet reads as empty text.
    QStringList columns;
    for (const ScaleInfo& s : ScaleTable())
        columns << s.scoreColumn.toString();
    return row(code, columns);
}

bool removeIdentity(const QString& code)
{
    // Deletes past ScoringStore, as another workstation would do it.
    RecordView ide(DatabaseKind::Main, "IDE");
    return ide.selectBy("Code", code) && ide.deleteRow();
}

// The loaded subject 7 with its computed scores and a new last name.
SubjectRecord scoredSeven(const ScoringSubject& seven)
{
    // The caller must have checked that seven.row holds a value. Fields not set below keep their
    // loaded values, so for store they are no changes.
    SubjectRecord wanted = seven.row->record;
    wanted.lName = "Karimi";
    for (int k = 0; k < ScaleCount; ++k)
        wanted.scores[k] = seven.scores.scores[k];
    return wanted;
}

} // namespace

class TestScoringStore : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void load_data();
    void load();
    void loadScoresStoredTextsAsBefore();
    void storeWritesOnlyWhatChanged();
    void nothingChangedTouchesNothing();
    void goneWhenDeletedMeanwhile_data();
    void goneWhenDeletedMeanwhile();
    void refusedWriteStoresNothing();
    void hasAnswerRow_data();
    void hasAnswerRow();

private:
    std::unique_ptr<TestAppDir> m_dir;
};

void TestScoringStore::init()
{
    // The directory has to exist before the databases are opened in it.
    m_dir = std::make_unique<TestAppDir>();
    QVERIFY(openDatabases().ok);
    addSeven();
    SubjectBuilder("8").withoutIdentity().answerAll("3").store();
    SubjectBuilder("9").withoutAnswers().store();
}

void TestScoringStore::cleanup()
{
    m_dir.reset();
}

void TestScoringStore::load_data()
{
    QTest::addColumn<QString>("code");
    // An empty optional means that load must succeed.
    QTest::addColumn<std::optional<FailureKind>>("failure");
    QTest::addColumn<bool>("hasRow");
    QTest::addColumn<int>("firstScore");
    QTest::newRow("registered and answered") << "7" << std::optional<FailureKind>() << true << 14;
    // Five items answered 3 make 15; the missing identity shows as an empty row, not as a failure.
    QTest::newRow("answers without identity") << "8" << std::optional<FailureKind>() << false << 15;
    QTest::newRow("identity without answers") << "9" << std::optional(FailureKind::NotFound) << false << 0;
    QTest::newRow("unknown code") << "10" << std::optional(FailureKind::NotFound) << false << 0;
    // Were the code pasted into the statement, the OR would match every row; NotFound shows that
    // it is taken as a plain value.
    QTest::newRow("quote in code") << "7' OR '1'='1" << std::optional(FailureKind::NotFound) << false << 0;
}

void TestScoringStore::load()
{
    QFETCH(QString, code);
    QFETCH(bool, hasRow);
    QFETCH(int, firstScore);
    const StoreResult<ScoringSubject> loaded = ScoringStore::load(code);
    // Compared before the early return, so that an unexpected success or failure shows in both
    // kinds of case.
    QTEST(loaded.failureKind(), "failure");
    if (!loaded)
        return;
    QCOMPARE(loaded->code, code);
    QCOMPARE(loaded->row.has_value(), hasRow);
    QCOMPARE(loaded->scores.scores[0], firstScore);
    QVERIFY(loaded->scores.unanswered.isEmpty());
    if (hasRow) {
        QCOMPARE(loaded->row->record.fName, QStringLiteral("Maryam"));
        QCOMPARE(loaded->row->record.group, QStringLiteral("B"));
        QCOMPARE(loaded->scores.sixes[0], QList<int>{1});
        QCOMPARE(loaded->scores.high, (QList<int>{1, 75}));
        QVERIFY(loaded->row->record.scores[0].isNull()); // never scored
    }
}

// Texts no window writes (rows of other programs) are scored by their leading number, and only an
// empty one is unanswered: the scores and lists the scoring window has always shown for them.
void TestScoringStore::loadScoresStoredTextsAsBefore()
{
    SubjectBuilder("20")
        .answerAll("1")
        .answer(1, "x")
        .answer(2, "7")
        .answer(3, " ")
        .answer(4, "")
        .answer(5, "5")
        .store();
    const StoreResult<ScoringSubject> loaded = ScoringStore::load("20");
    QVERIFY(loaded);
    // "x", the blank and the empty text add 0, while 7 counts in full.
    QCOMPARE(loaded->scores.scores[0], 0 + 7 + 0 + 0 + 5);
    QCOMPARE(loaded->scores.unanswered, QList<int>{4});
    QCOMPARE(loaded->scores.fives[0], QList<int>{5});
    // The 7 raises the score but does not count as a high answer.
    QCOMPARE(loaded->scores.high, QList<int>{5});
}

// Only the columns the window changed are written: what another workstation stored meanwhile in
// the others stays.
void TestScoringStore::storeWritesOnlyWhatChanged()
{
    const StoreResult<ScoringSubject> seven = ScoringStore::load("7");
    QVERIFY(seven && seven->row);
    {
        // Changes the first name after seven was loaded, so the loaded copy still says Maryam.
        RecordView other(DatabaseKind::Main, "IDE");
        QVERIFY(other.selectBy("Code", "7"));
        other.setValue("FName", "Sara");
        QVERIFY(other.writeRow());
    }
    // The first name is Maryam both here and in the loaded row, so it is no change, and the Sara
    // stored meanwhile must survive.
    const SubjectRecord wanted = scoredSeven(*seven);
    const StoreOutcome stored = ScoringStore::store(*seven->row, wanted);
    QVERIFY2(stored, stored ? "" : qPrintable(stored.failure().detail));

    QCOMPARE(row("7", {"FName", "LName", "Sen", "Group"}), (QStringList{"Sara", "Karimi", "34", "B"}));
    QStringList expected;
    for (int k = 0; k < ScaleCount; ++k)
        expected << QString::number(seven->scores.scores[k]);
    QCOMPARE(storedScores("7"), expected);
    QCOMPARE(expected.first(), QStringLiteral("14"));
    QCOMPARE(storedScores("9"), QStringList(ScaleCount, QString())); // another subject untouched

    // The same values again: stored as they are.
    SubjectRow now = *seven->row;
    // Stands for the subject loaded anew after the store: record and wanted agree in every field.
    now.record = wanted;
    QVERIFY(ScoringStore::store(now, wanted));
    QCOMPARE(storedScores("7"), expected);
}

void TestScoringStore::nothingChangedTouchesNothing()
{
    const StoreResult<ScoringSubject> seven = ScoringStore::load("7");
    QVERIFY(seven && seven->row);
    // With the row gone, a store that looked for it would fail, so success below proves that it
    // did not look.
    QVERIFY(removeIdentity("7"));
    // Nothing to store: done, without looking for the row.
    QVERIFY(ScoringStore::store(*seven->row, seven->row->record));
    // Something to store into a row no longer there.
    QVERIFY(ScoringStore::store(*seven->row, scoredSeven(*seven)).failedWith(FailureKind::Gone));
}

void TestScoringStore::goneWhenDeletedMeanwhile_data()
{
    QTest::addColumn<QString>("registeredAfter");
    QTest::newRow("deleted") << QString();
    // The next subject registered may take the deleted one's row number.
    QTest::newRow("deleted, then another registered") << "11";
}

void TestScoringStore::goneWhenDeletedMeanwhile()
{
    QFETCH(QString, registeredAfter);
    const StoreResult<ScoringSubject> seven = ScoringStore::load("7");
    QVERIFY(seven && seven->row);
    // Subject 8 has no identity, so once 9 and 7 are removed the table holds no row.
    QVERIFY(removeIdentity("9")); // an empty table: on a file, the next row takes the first number
    QVERIFY(removeIdentity("7"));
    if (!registeredAfter.isEmpty())
        SubjectBuilder(registeredAfter).names("Ali", "Ahmadi").withoutAnswers().store();

    // The row number may now belong to subject 11, so finding a row under it is not enough: store
    // must notice that it is another subject's.
    const StoreOutcome stored = ScoringStore::store(*seven->row, scoredSeven(*seven));
    QVERIFY(stored.failedWith(FailureKind::Gone));
    if (!registeredAfter.isEmpty()) {
        // The newcomer must have received neither the name Karimi nor the scores meant for subject
        // 7.
        QCOMPARE(row(registeredAfter, {"FName", "LName"}), (QStringList{"Ali", "Ahmadi"}));
        QCOMPARE(storedScores(registeredAfter), QStringList(ScaleCount, QString()));
    }
}

void TestScoringStore::refusedWriteStoresNothing()
{
    QSqlQuery refuse(Database::connection(DatabaseKind::Main));
    // Both triggers make every update of IDE fail while reads still work, so load succeeds and
    // store is refused. PostgreSQL needs a function for the trigger to call; SQLite takes the
    // statement directly.
    if (test::TestStore::isServer()) {
        QVERIFY(
            refuse.exec("CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'no'; END $$ "
                        "LANGUAGE plpgsql"));
        QVERIFY(refuse.exec(
            "CREATE TRIGGER refuse BEFORE UPDATE ON \"IDE\" FOR EACH ROW EXECUTE FUNCTION refuse()"));
    } else {
        QVERIFY(refuse.exec(
            "CREATE TRIGGER refuse BEFORE UPDATE ON \"IDE\" BEGIN SELECT RAISE(ABORT, 'no'); END"));
    }
    const StoreResult<ScoringSubject> seven = ScoringStore::load("7");
    QVERIFY(seven && seven->row);
    const StoreOutcome stored = ScoringStore::store(*seven->row, scoredSeven(*seven));
    QVERIFY(stored.failedWith(FailureKind::WriteFailed));
    QVERIFY(!stored.failure().detail.isEmpty());
    // Name and scores are both looked at, so a half-stored change would show.
    QCOMPARE(row("7", {"LName"}), QStringList{"Rezaei"});
    QCOMPARE(storedScores("7"), QStringList(ScaleCount, QString()));
}

void TestScoringStore::hasAnswerRow_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("has");
    QTest::newRow("registered and answered") << "7" << true;
    QTest::newRow("answers without identity") << "8" << true;
    // The answer row alone decides: 8 has one without an identity, 9 an identity without one.
    QTest::newRow("identity without answers") << "9" << false;
    QTest::newRow("unknown code") << "10" << false;
}

void TestScoringStore::hasAnswerRow()
{
    QFETCH(QString, code);
    const StoreResult<bool> has = ScoringStore::hasAnswerRow(code);
    // Tells that the lookup worked; the answer itself may still be false and is compared next.
    QVERIFY(has);
    QTEST(has.value(), "has");
}

QTEST_MAIN(TestScoringStore)
#include "tst_scoringstore.moc"
