/*
 * Makes commits fail by holding the main database open for reading while RecordView rows are
 * written inside a Transaction, then stores the same views again and looks at what arrived. The
 * inner blocks set the lifetimes: the reader and the failed transaction must both be gone before
 * the retry starts. Stored values and row counts are read with separate queries, so they show the
 * database and not what a view remembers. The last test checks the journal settings of both
 * databases instead.
 */
#include "DatabaseHolder.h"
#include "TestAppDir.h"
#include "TestDatabases.h"
#include "core/Database.h"
#include "core/RecordView.h"
#include "core/Transaction.h"

#include <QSqlQuery>
#include <QtTest>

using namespace quorvia;
using quorvia::test::DatabaseHolder;
using quorvia::test::openDatabases;
using quorvia::test::TestAppDir;

namespace {

// Keeps three cases apart: a missing row (or failed query) gives "<no row>", a column without a
// value gives an empty string, and otherwise the stored text comes back. The quotes make the item
// number a column name.
QString storedAnswer(const QString& code, int item)
{
    QSqlQuery q(Database::connection(DatabaseKind::Main));
    q.prepare(QStringLiteral("SELECT \"%1\" FROM Answer WHERE Code = ?").arg(item));
    q.addBindValue(code);
    if (!q.exec() || !q.next())
        return QStringLiteral("<no row>");
    return q.value(0).toString();
}

int rowsOf(const QString& table, const QString& code)
{
    QSqlQuery q(Database::connection(DatabaseKind::Main));
    q.prepare(QStringLiteral("SELECT count(*) FROM %1 WHERE Code = ?").arg(table));
    q.addBindValue(code);
    // count(*) yields a row even when nothing matches, so -1 means that the query failed and
    // cannot pass for the expected 0.
    return q.exec() && q.next() ? q.value(0).toInt() : -1;
}

// Sets the code alone, so the item columns of the stored row start without values.
void storeAnswerRow(const QString& code)
{
    RecordView answer(DatabaseKind::Main, QStringLiteral("Answer"));
    answer.addRow();
    answer.setValue(QStringLiteral("Code"), code);
    QVERIFY(answer.writeRow());
}

} // namespace

// A commit that cannot finish (another program reading the file, a disk full for a moment) rolls
// everything back; the views must still hold what was to be stored, so that it can be stored again.
class TestFailedCommit : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void changesOfAStoredRowSurvive_data();
    void changesOfAStoredRowSurvive();
    void newRowsSurvive();
    void successfulCommitStoresOnce();
    void writesAreDurable();

private:
    std::unique_ptr<TestAppDir> m_dir;
};

void TestFailedCommit::init()
{
    m_dir = std::make_unique<TestAppDir>();
    QVERIFY(openDatabases().ok);
    DatabaseHolder::setProgramWait(DatabaseKind::Main, 50);
}

void TestFailedCommit::cleanup()
{
    m_dir.reset();
}

void TestFailedCommit::changesOfAStoredRowSurvive_data()
{
    QTest::addColumn<int>("writes"); // writes of the row inside the failing transaction
    QTest::newRow("written once") << 1;
    QTest::newRow("written twice") << 2;
}

void TestFailedCommit::changesOfAStoredRowSurvive()
{
    QFETCH(int, writes);
    // The row is stored beforehand, so the view below changes an existing row; newRowsSurvive()
    // covers rows that are not stored yet.
    storeAnswerRow(QStringLiteral("7"));
    RecordView answer(DatabaseKind::Main, QStringLiteral("Answer"));
    QVERIFY(answer.selectBy(QStringLiteral("Code"), QStringLiteral("7")));
    for (int item = 1; item <= 20; ++item)
        answer.setValue(QString::number(item), QStringLiteral("5"));

    {
        // In rollback journal mode a reader does not stop SQLite from preparing changes, but the
        // commit needs the file exclusively. That is why writeRow() succeeds here while commit()
        // fails. Being declared first, the reader is destroyed after the transaction and holds its
        // lock until that has ended.
        DatabaseHolder reader(Database::path(DatabaseKind::Main), DatabaseHolder::Hold::Reading);
        // Without the lock the commit would succeed and the test would prove nothing.
        QVERIFY(reader.isHolding());
        Transaction tx(DatabaseKind::Main);
        for (int i = 0; i < writes; ++i)
            QVERIFY(answer.writeRow());
        QVERIFY(!tx.commit());
    }
    // Empty, not "<no row>": the row stored at the start is still there, and only the changes were
    // rolled back.
    QCOMPARE(storedAnswer(QStringLiteral("7"), 1), QString());
    QVERIFY(answer.isModified());

    // Later changes join the ones still pending; the next store holds both.
    answer.setValue(QStringLiteral("21"), QStringLiteral("2"));
    {
        Transaction tx(DatabaseKind::Main);
        QVERIFY(answer.writeRow());
        QVERIFY(tx.commit());
    }
    QVERIFY(!answer.isModified());
    // Items 1 to 20 were set before the failed commit and not again since, so their values can
    // only come from what the view kept.
    for (int item = 1; item <= 20; ++item)
        QCOMPARE(storedAnswer(QStringLiteral("7"), item), QStringLiteral("5"));
    QCOMPARE(storedAnswer(QStringLiteral("7"), 21), QStringLiteral("2"));
}

void TestFailedCommit::newRowsSurvive()
{
    // Registration: both rows of a subject in one transaction.
    RecordView ide(DatabaseKind::Main, QStringLiteral("IDE"));
    RecordView answer(DatabaseKind::Main, QStringLiteral("Answer"));
    ide.addRow();
    ide.setValue(QStringLiteral("Code"), QStringLiteral("12"));
    ide.setValue(QStringLiteral("FName"), QStringLiteral("مريم"));
    answer.addRow();
    answer.setValue(QStringLiteral("Code"), QStringLiteral("12"));
    {
        DatabaseHolder reader(Database::path(DatabaseKind::Main), DatabaseHolder::Hold::Reading);
        QVERIFY(reader.isHolding());
        Transaction tx(DatabaseKind::Main);
        QVERIFY(ide.writeRow());
        QVERIFY(answer.writeRow());
        // The first write did not make the row permanent, so this second one must not leave the
        // view believing that it is stored.
        QVERIFY(ide.writeRow()); // a second write of a new row in the same transaction
        QVERIFY(!tx.commit());
    }
    QCOMPARE(rowsOf(QStringLiteral("IDE"), QStringLiteral("12")), 0);
    QCOMPARE(rowsOf(QStringLiteral("Answer"), QStringLiteral("12")), 0);
    // Had the views stopped counting as new, the retry would try to update rows that the rollback
    // removed.
    QVERIFY(ide.isNewRow());
    QVERIFY(answer.isNewRow());
    QCOMPARE(ide.text(QStringLiteral("FName")), QStringLiteral("مريم"));

    {
        Transaction tx(DatabaseKind::Main);
        QVERIFY(ide.writeRow());
        QVERIFY(answer.writeRow());
        QVERIFY(tx.commit());
    }
    QCOMPARE(rowsOf(QStringLiteral("IDE"), QStringLiteral("12")), 1);
    QCOMPARE(rowsOf(QStringLiteral("Answer"), QStringLiteral("12")), 1);
    // A fresh view has to read the name from the database; ide would return the value it was
    // given.
    RecordView check(DatabaseKind::Main, QStringLiteral("IDE"));
    QVERIFY(check.selectBy(QStringLiteral("Code"), QStringLiteral("12")));
    QCOMPARE(check.text(QStringLiteral("FName")), QStringLiteral("مريم"));
}

void TestFailedCommit::successfulCommitStoresOnce()
{
    RecordView answer(DatabaseKind::Main, QStringLiteral("Answer"));
    answer.addRow();
    answer.setValue(QStringLiteral("Code"), QStringLiteral("3"));
    {
        Transaction tx(DatabaseKind::Main);
        QVERIFY(answer.writeRow());
        QVERIFY(tx.commit());
    }
    QVERIFY(!answer.isNewRow());
    QVERIFY(!answer.isModified());
    // A later transaction that fails does not bring back what the earlier one stored.
    {
        DatabaseHolder reader(Database::path(DatabaseKind::Main), DatabaseHolder::Hold::Reading);
        Transaction tx(DatabaseKind::Main);
        // This change is not set again later. The final transaction calls writeRow() alone and
        // must still store 6 for item 4.
        answer.setValue(QStringLiteral("4"), QStringLiteral("6"));
        QVERIFY(answer.writeRow());
        QVERIFY(!tx.commit());
    }
    // The failed commit concerned a change to a row already stored. If the view went back to being
    // new, the next write would insert the row again, and the count below expects 1.
    QVERIFY(!answer.isNewRow());
    {
        Transaction tx(DatabaseKind::Main);
        QVERIFY(answer.writeRow());
        QVERIFY(tx.commit());
    }
    QCOMPARE(rowsOf(QStringLiteral("Answer"), QStringLiteral("3")), 1);
    QCOMPARE(storedAnswer(QStringLiteral("3"), 4), QStringLiteral("6"));
}

void TestFailedCommit::writesAreDurable()
{
    // With the rollback journal, only EXTRA makes a commit survive a power cut right after it.
    for (const DatabaseKind kind : {DatabaseKind::Main, DatabaseKind::Settings}) {
        // Asked on the program's own connection, because SQLite keeps the synchronous setting per
        // connection and not in the file.
        QSqlQuery q(Database::connection(kind));
        QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("delete"));
        QVERIFY(q.exec(QStringLiteral("PRAGMA synchronous")) && q.next());
        QCOMPARE(q.value(0).toInt(), 3); // EXTRA
    }
}

QTEST_GUILESS_MAIN(TestFailedCommit)
#include "tst_failedcommit.moc"
