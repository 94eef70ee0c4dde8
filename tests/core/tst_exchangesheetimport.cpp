/*
 * Checks that a filled-in sheet replaces one subject's stored answers, and that answers already
 * stored are found beforehand. The data rows describe which database rows exist for subject 12 and
 * whether the database is made to fail; SubjectBuilder stores that state before
 * ExchangeSheetImport is called. Results are read back with a plain query instead of through the
 * code under test. Subject 5 is a bystander whose answers must neither influence a result nor
 * change.
 */
#include "SubjectBuilder.h"
#include "TestAppDir.h"
#include "TestDatabases.h"
#include "TestStore.h"
#include "core/Database.h"
#include "core/ExchangeSheetImport.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <memory>
#include <optional>

using namespace quorvia;
using quorvia::test::openDatabases;
using quorvia::test::SubjectBuilder;
using quorvia::test::TestAppDir;
using quorvia::test::TestStore;

Q_DECLARE_METATYPE(std::optional<FailureKind>)
Q_DECLARE_METATYPE(std::optional<bool>)

namespace {

// The item columns of the code's Answer row as stored: null stays null; none when no row.
std::optional<QVariantList> storedItems(const QString& code)
{
    // The item columns are named by bare numbers, so the names need double quotes: unquoted, 1
    // would be read as the number one and not as a column. Index 0 of the result belongs to item
    // 1.
    QStringList columns;
    for (int item = 1; item <= ItemCount; ++item)
        columns << QStringLiteral("\"%1\"").arg(item);
    QSqlQuery q(Database::connection(DatabaseKind::Main));
    q.prepare(QStringLiteral("SELECT %1 FROM \"Answer\" WHERE \"Code\" = ?").arg(columns.join(u',')));
    q.addBindValue(code);
    // A failed query and a missing row both give nullopt.
    if (!q.exec() || !q.next())
        return std::nullopt;
    QVariantList values;
    for (int i = 0; i < ItemCount; ++i)
        values << q.value(i);
    return values;
}

// Makes the store refuse every change of an Answer row, in its own trigger language.
void refuseAnswerUpdates()
{
    QSqlQuery q(Database::connection(DatabaseKind::Main));
    // PostgreSQL triggers can only call a function, so one is created first; SQLite takes the
    // trigger body inline. Both raise an error before the row changes, which makes the update
    // statement itself fail.
    if (TestStore::isServer()) {
        QVERIFY2(q.exec(QStringLiteral("CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS "
                                       "$$ BEGIN RAISE EXCEPTION 'refused'; END $$")),
                 qPrintable(q.lastError().text()));
        QVERIFY2(
            q.exec(QStringLiteral(
                "CREATE TRIGGER refuse BEFORE UPDATE ON \"Answer\" FOR EACH ROW EXECUTE FUNCTION refuse()")),
            qPrintable(q.lastError().text()));
    } else {
        QVERIFY2(q.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON \"Answer\" BEGIN SELECT "
                                       "RAISE(ABORT, 'refused'); END")),
                 qPrintable(q.lastError().text()));
    }
}

// Takes the table out of reach under another name, so that every read of it fails.
void renameAway(const QString& table)
{
    QSqlQuery q(Database::connection(DatabaseKind::Main));
    // The placeholder occurs twice and arg() fills both: Answer becomes Answer_elsewhere.
    QVERIFY2(q.exec(QStringLiteral("ALTER TABLE \"%1\" RENAME TO \"%1_elsewhere\"").arg(table)),
             qPrintable(q.lastError().text()));
}

// Builds a sheet of answers between 1 and 6 with gaps. Item 1 gives 2, item 5 gives 6, item 6
// gives 1, and items 4 and 8 keep the empty value they got from the initialiser. store() repeats
// the same formula when it checks the columns.
ExchangeSheetImport::Responses sheet()
{
    ExchangeSheetImport::Responses responses{};
    for (int item = 1; item <= ItemCount; ++item)
        if (item % 4 != 0) // every fourth item unanswered
            responses[item - 1] = *Response::fromValue((item % 6) + 1);
    return responses;
}

} // namespace

// QtTest runs init() and cleanup() around each data row, so a trigger or a renamed table left by
// one row is not undone in the tests themselves.
class TestExchangeSheetImport : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void hasStoredAnswers_data();
    void hasStoredAnswers();
    void store_data();
    void store();

private:
    std::unique_ptr<TestAppDir> m_dir;
};

void TestExchangeSheetImport::init()
{
    // cleanup() has emptied m_dir by now. Otherwise the new directory would be built before the
    // assignment destroyed the old one, and two would exist at once.
    m_dir = std::make_unique<TestAppDir>();
    QVERIFY(openDatabases().ok);
}

void TestExchangeSheetImport::cleanup()
{
    m_dir.reset();
}

void TestExchangeSheetImport::hasStoredAnswers_data()
{
    QTest::addColumn<bool>("answerRow");
    QTest::addColumn<QString>("item40");
    QTest::addColumn<bool>("unreadable");
    QTest::addColumn<std::optional<bool>>("answered"); // none: a failed read

    QTest::newRow("one answer") << true << "3" << false << std::optional(true);
    QTest::newRow("none answered") << true << "" << false << std::optional(false);
    // Whatever an item's column holds would be replaced, so it counts as answered.
    QTest::newRow("a value that is no response") << true << "9" << false << std::optional(true);
    QTest::newRow("no Answer row") << false << "" << false << std::optional(false);
    // An answer is stored here, so a failed read must be reported as a failure and not as "no
    // answers".
    QTest::newRow("unreadable") << true << "3" << true << std::optional<bool>();
}

void TestExchangeSheetImport::hasStoredAnswers()
{
    QFETCH(bool, answerRow);
    QFETCH(QString, item40);
    QFETCH(bool, unreadable);
    QFETCH(std::optional<bool>, answered);
    // Fully answered on purpose: a lookup not limited to the code would report true for subject 12
    // in the rows that expect false.
    SubjectBuilder("5").answerAll(QStringLiteral("2")).store();
    SubjectBuilder subject("12");
    subject.answer(40, item40);
    if (!answerRow)
        subject.withoutAnswers();
    subject.store();
    if (unreadable)
        renameAway(QStringLiteral("Answer"));

    const StoreResult<bool> found = ExchangeSheetImport::hasStoredAnswers(QStringLiteral("12"));
    // An empty expectation stands for the failed read. The test returns here because there is no
    // value to compare afterwards.
    if (!answered) {
        QCOMPARE(found.failureKind(), std::optional(FailureKind::ReadFailed));
        return;
    }
    QVERIFY(found.ok());
    QCOMPARE(*found, *answered);
}

void TestExchangeSheetImport::store_data()
{
    QTest::addColumn<bool>("ideRow");
    QTest::addColumn<bool>("answerRow");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<std::optional<FailureKind>>("failure");

    QTest::newRow("answers replaced") << true << true << false << std::optional<FailureKind>();
    // A missing identity row does not stop the import; the Answer row decides.
    QTest::newRow("answers only") << false << true << false << std::optional<FailureKind>();
    // The Answer row went after the subject was chosen (which gives a subject its row).
    QTest::newRow("Answer row gone") << true << false << false << std::optional(FailureKind::Gone);
    // Deleted meanwhile, perhaps by another workstation.
    QTest::newRow("deleted") << false << false << false << std::optional(FailureKind::Gone);
    QTest::newRow("refused") << true << true << true << std::optional(FailureKind::WriteFailed);
}

void TestExchangeSheetImport::store()
{
    QFETCH(bool, ideRow);
    QFETCH(bool, answerRow);
    QFETCH(bool, refused);
    QFETCH(std::optional<FailureKind>, failure);
    SubjectBuilder("5").answerAll(QStringLiteral("2")).store();
    // With neither row wanted, subject 12 is not built at all, which is the "deleted" case.
    if (ideRow || answerRow) {
        SubjectBuilder subject("12");
        // Starting from 6 everywhere shows that gaps in the sheet clear old answers: item 4 must
        // go from 6 to null.
        subject.answerAll(QStringLiteral("6"));
        if (!ideRow)
            subject.withoutIdentity();
        if (!answerRow)
            subject.withoutAnswers();
        subject.store();
    }
    // Set up after the subjects are stored, so that the trigger meets the import and not the
    // preparation.
    if (refused)
        refuseAnswerUpdates();
    // Stays nullopt when subject 12 has no Answer row. Comparing it again after a failure then
    // also proves that the import did not create one.
    const std::optional<QVariantList> before = storedItems(QStringLiteral("12"));
    const std::optional<QVariantList> otherBefore = storedItems(QStringLiteral("5"));

    const StoreOutcome stored = ExchangeSheetImport::store(QStringLiteral("12"), sheet());
    QCOMPARE(stored.failureKind(), failure);
    QCOMPARE(storedItems(QStringLiteral("5")), otherBefore);
    if (failure) {
        QCOMPARE(storedItems(QStringLiteral("12")), before);
        return;
    }
    const std::optional<QVariantList> after = storedItems(QStringLiteral("12"));
    QVERIFY(after);
    for (int item = 1; item <= ItemCount; ++item) {
        const QVariant& value = after->at(item - 1);
        if (item % 4 == 0)
            QVERIFY2(value.isNull(), qPrintable(QString::number(item))); // unanswered is stored as null
        else
            QCOMPARE(value.toString(), QString::number((item % 6) + 1));
    }
}

QTEST_MAIN(TestExchangeSheetImport)
#include "tst_exchangesheetimport.moc"
