/*
 * Checks how long a read transaction holds the main database file and how it gets along with a
 * store on the same data. Before each test, init() creates a new application directory, opens the
 * databases and stores one Answer row with code 7, which the tests then select or change. Whether
 * the file is locked is found out from outside, by a second SQLite connection that tries to take
 * it exclusively.
 */
#include "TestAppDir.h"
#include "TestDatabases.h"
#include "core/Database.h"
#include "core/ReadTransaction.h"
#include "core/RecordView.h"
#include "core/Transaction.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using namespace quorvia;
using quorvia::test::openDatabases;
using quorvia::test::TestAppDir;

namespace {

// A failed QVERIFY returns from this helper only, not from its caller, but Qt Test still records
// the failure.
void storeAnswerRow(const QString& code)
{
    Transaction tx(DatabaseKind::Main);
    RecordView answer(DatabaseKind::Main, QStringLiteral("Answer"));
    answer.addRow();
    answer.setValue(QStringLiteral("Code"), code);
    QVERIFY(answer.writeRow());
    QVERIFY(tx.commit());
}

// Whether another program could store into the main file right now (it may not wait).
bool anotherProgramCanStore()
{
    // A connection under its own name has its own SQLite locks, so it stands in for another
    // program within the same process.
    const QString name = QStringLiteral("tst_readtransaction-other");
    bool stored = false;
    {
        // The query and the connection object must be gone before removeDatabase(), or Qt warns
        // that the connection is still in use; hence the inner block.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        // Must be set before open(). With its default timeout the driver would wait for the lock
        // instead of reporting at once.
        other.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        other.setDatabaseName(Database::path(DatabaseKind::Main));
        if (other.open()) {
            QSqlQuery q(other);
            // With a rollback journal this fails even if another connection only holds a read
            // lock. The ROLLBACK gives the lock back and leaves the data unchanged.
            stored = q.exec(QStringLiteral("BEGIN EXCLUSIVE"));
            if (stored)
                q.exec(QStringLiteral("ROLLBACK"));
        }
        other.close();
    }
    QSqlDatabase::removeDatabase(name);
    return stored;
}

// The column name needs its quotes: a bare 1 would select the number. The marker text keeps a
// missing row or failed query apart from an empty answer.
QString storedFirstAnswer(const QString& code)
{
    QSqlQuery q(Database::connection(DatabaseKind::Main));
    q.prepare(QStringLiteral("SELECT \"1\" FROM \"Answer\" WHERE \"Code\" = ?"));
    q.addBindValue(code);
    return q.exec() && q.next() ? q.value(0).toString() : QStringLiteral("<no row>");
}

} // namespace

class TestReadTransaction : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void holdsTheFileUntilItEnds();
    void storingAfterTheReadsStores();
    void insideAStoreItLeavesTheStoreAlone();

private:
    // Held by pointer so that init() can create a new directory for each test and cleanup() can
    // remove the object before the next.
    std::unique_ptr<TestAppDir> m_dir;
};

void TestReadTransaction::init()
{
    m_dir = std::make_unique<TestAppDir>();
    QVERIFY(openDatabases().ok);
    storeAnswerRow(QStringLiteral("7"));
}

void TestReadTransaction::cleanup()
{
    m_dir.reset();
}

void TestReadTransaction::holdsTheFileUntilItEnds()
{
    if (Database::isServer())
        QSKIP("a server store has no file lock; the read transaction does nothing there");
    {
        ReadTransaction reads(DatabaseKind::Main);
        QVERIFY(reads.isActive());
        RecordView answer(DatabaseKind::Main, QStringLiteral("Answer"));
        QVERIFY(answer.selectBy(QStringLiteral("Code"), QStringLiteral("7")));
        QVERIFY(!anotherProgramCanStore()); // the reads share one lock, still held
    }
    QVERIFY(anotherProgramCanStore()); // and released at the end of the scope

    // Here end() gives up the file early, while the transaction object and the record are both
    // still in scope.
    ReadTransaction reads(DatabaseKind::Main);
    RecordView answer(DatabaseKind::Main, QStringLiteral("Answer"));
    reads.end();
    QVERIFY(anotherProgramCanStore());
}

void TestReadTransaction::storingAfterTheReadsStores()
{
    // A window's lookups may still be open when it stores what it found.
    ReadTransaction reads(DatabaseKind::Main);
    RecordView answer(DatabaseKind::Main, QStringLiteral("Answer"));
    QVERIFY(answer.selectBy(QStringLiteral("Code"), QStringLiteral("7")));
    answer.setValue(QStringLiteral("1"), QStringLiteral("4"));
    {
        Transaction tx(DatabaseKind::Main);
        QVERIFY(tx.isActive());
        QVERIFY(answer.writeRow());
        QVERIFY(tx.commit());
    }
    // The store has ended the read transaction, although its object is still in scope; the lock
    // check below confirms that nothing stays held.
    QVERIFY(!reads.isActive());
    QCOMPARE(storedFirstAnswer(QStringLiteral("7")), QStringLiteral("4"));
    if (!Database::isServer())
        QVERIFY(anotherProgramCanStore());
}

void TestReadTransaction::insideAStoreItLeavesTheStoreAlone()
{
    RecordView answer(DatabaseKind::Main, QStringLiteral("Answer"));
    QVERIFY(answer.selectBy(QStringLiteral("Code"), QStringLiteral("7")));
    Transaction tx(DatabaseKind::Main);
    answer.setValue(QStringLiteral("1"), QStringLiteral("2"));
    QVERIFY(answer.writeRow());
    {
        ReadTransaction reads(DatabaseKind::Main);
        // Within a store the read transaction stays inactive, so its end at the closing brace must
        // not end the store; the commit below would fail otherwise.
        QVERIFY(!reads.isActive());
        RecordView again(DatabaseKind::Main, QStringLiteral("Answer"));
        QVERIFY(again.selectBy(QStringLiteral("Code"), QStringLiteral("7")));
        // The value 2 is not committed yet, but reads inside the store already see it.
        QCOMPARE(again.text(QStringLiteral("1")), QStringLiteral("2"));
    }
    QVERIFY(tx.commit());
    QCOMPARE(storedFirstAnswer(QStringLiteral("7")), QStringLiteral("2"));
}

QTEST_GUILESS_MAIN(TestReadTransaction)
#include "tst_readtransaction.moc"
