/*
 * Checks that the audit trail accepts new rows but refuses changes to old ones, and that opening a
 * store creates, keeps and restores the objects that enforce this. init() makes a TestAppDir and
 * then opens the databases, and the tests send plain SQL over the connections that Database hands
 * out. reopen() closes and opens those databases while the TestAppDir stays, so the rows and
 * triggers left by the first half of a test are what the next opening finds.
 */
#include "TestAppDir.h"
#include "TestDatabases.h"
#include "TestStore.h"
#include "core/AuditTable.h"
#include "core/Database.h"
#include "core/OwnTables.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

using namespace quorvia;
using quorvia::test::openDatabases;
using quorvia::test::TestAppDir;
using quorvia::test::TestStore;

namespace {

// The store's databases that hold the audit trail: both files, or the one server database.
QList<DatabaseKind> auditedKinds()
{
    if (TestStore::isServer())
        return {DatabaseKind::Main};
    return {DatabaseKind::Main, DatabaseKind::Settings};
}

// Runs one statement on the connection of the given database. The error text is written only on
// failure, so a caller's string stays empty after a success.
bool exec(DatabaseKind kind, const QString& sql, QString* error = nullptr)
{
    QSqlQuery q(Database::connection(kind));
    if (q.exec(sql))
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}

// Counts the trail's rows that match a condition; the default condition matches them all. A failed
// query gives -1, which no expected count equals, so a missing table cannot pass for an empty one.
qlonglong count(DatabaseKind kind, const QString& where = QStringLiteral("1 = 1"))
{
    QSqlQuery q(Database::connection(kind));
    if (!q.exec(QStringLiteral("SELECT count(*) FROM \"AuditTrail\" WHERE %1").arg(where)) || !q.next())
        return -1;
    return q.value(0).toLongLong();
}

// The code is placed between the quotes as it stands, so callers pass plain text such as A1,
// without quotes of its own.
bool addRow(DatabaseKind kind, const QString& code)
{
    return exec(kind, QStringLiteral("INSERT INTO \"AuditTrail\" (\"At\", \"Action\", \"Code\") "
                                     "VALUES ('2024-01-01T00:00:00Z', 'register', '%1')")
                          .arg(code));
}

void reopen()
{
    Database::closeAll();
    const DatabaseStatus status = openDatabases();
    QVERIFY2(status.ok, qPrintable(quorvia::test::describe(status)));
}

} // namespace

class TestOwnTables : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void changesToTheTrailAreRefused_data();
    void changesToTheTrailAreRefused();
    void anOlderStoreGetsTheTable();
    void reopeningKeepsRowsAndObjects();
    void foreignTriggersGoOursStay();

private:
    std::unique_ptr<TestAppDir> m_dir;
};

void TestOwnTables::init()
{
    m_dir = std::make_unique<TestAppDir>();
    const DatabaseStatus status = openDatabases();
    QVERIFY2(status.ok, qPrintable(quorvia::test::describe(status)));
}

void TestOwnTables::cleanup()
{
    m_dir.reset();
}

void TestOwnTables::changesToTheTrailAreRefused_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<bool>("serverOnly");
    QTest::newRow("update one") << "UPDATE \"AuditTrail\" SET \"Code\" = 'x' WHERE \"Code\" = 'A1'" << false;
    QTest::newRow("update all") << "UPDATE \"AuditTrail\" SET \"Changes\" = NULL" << false;
    QTest::newRow("delete one") << "DELETE FROM \"AuditTrail\" WHERE \"Code\" = 'A1'" << false;
    QTest::newRow("delete all") << "DELETE FROM \"AuditTrail\"" << false;
    // Removes the rows without a DELETE, so a guard on DELETE alone would not be enough on a
    // server.
    QTest::newRow("truncate") << "TRUNCATE \"AuditTrail\"" << true;
}

void TestOwnTables::changesToTheTrailAreRefused()
{
    QFETCH(QString, statement);
    QFETCH(bool, serverOnly);
    if (serverOnly && !TestStore::isServer())
        QSKIP("a file has no TRUNCATE");
    for (const DatabaseKind kind : auditedKinds()) {
        QVERIFY(addRow(kind, QStringLiteral("A1")));
        QVERIFY(addRow(kind, QStringLiteral("A2")));
        QString error;
        QVERIFY2(!exec(kind, statement, &error), "the statement changed the audit trail");
        // The text of the refusal is checked too, because a misspelt column or a missing table
        // would also make the statement fail.
        QVERIFY2(error.contains(QLatin1String("never changed")), qPrintable(error));
        // A1 must still be there under its code: "update one" would bring this count to 0 and
        // leave the total at 2, while a delete would lower the total.
        QCOMPARE(count(kind, QStringLiteral("\"Code\" = 'A1'")), 1);
        QCOMPARE(count(kind), 2);
    }
}

void TestOwnTables::anOlderStoreGetsTheTable()
{
    // What a store made before the table existed looks like (an older backup too).
    for (const DatabaseKind kind : auditedKinds())
        QVERIFY(exec(kind, QStringLiteral("DROP TABLE \"AuditTrail\"")));
    // The function is a separate object that outlives the table, so it is dropped as well, after
    // the table.
    if (TestStore::isServer())
        QVERIFY(exec(DatabaseKind::Main, QStringLiteral("DROP FUNCTION quorvia_audit_unchangeable()")));
    reopen();
    for (const DatabaseKind kind : auditedKinds()) {
        QCOMPARE(count(kind), 0);
        QVERIFY(addRow(kind, QStringLiteral("B1")));
        // B1 has to be in the table first. In a file a trigger runs once per affected row, so a
        // DELETE on an empty table would succeed and prove nothing.
        QVERIFY(!exec(kind, QStringLiteral("DELETE FROM \"AuditTrail\"")));
        QCOMPARE(count(kind), 1);
    }
}

void TestOwnTables::reopeningKeepsRowsAndObjects()
{
    for (const DatabaseKind kind : auditedKinds())
        QVERIFY(addRow(kind, QStringLiteral("C1")));
    // Our own triggers and indexes are not taken for another's on opening.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("removing objects")));
    reopen();
    // The second opening starts from what the first one left, so a step that works only once would
    // show here.
    reopen();
    for (const DatabaseKind kind : auditedKinds()) {
        QCOMPARE(count(kind), 1);
        QVERIFY(!exec(kind, QStringLiteral("UPDATE \"AuditTrail\" SET \"Code\" = 'x'")));
        QVERIFY(!exec(kind, QStringLiteral("DELETE FROM \"AuditTrail\"")));
        QCOMPARE(count(kind, QStringLiteral("\"Code\" = 'C1'")), 1);
    }
}

void TestOwnTables::foreignTriggersGoOursStay()
{
    QUORVIA_SKIP_ON_SERVER("a file changed elsewhere (a restored backup) is cleaned on opening");
    const DatabaseKind kind = DatabaseKind::Main;
    QVERIFY(addRow(kind, QStringLiteral("D1")));
    // Another's trigger that would wipe the trail, and ours replaced by one under its name that
    // lets everything through.
    QString error;
    QVERIFY2(exec(kind,
                  QStringLiteral("CREATE TRIGGER wipe AFTER INSERT ON \"AuditTrail\" BEGIN "
                                 "UPDATE \"AuditTrail\" SET \"Code\" = NULL; END"),
                  &error),
             qPrintable(error));
    QVERIFY(exec(kind, QStringLiteral("DROP TRIGGER \"AuditTrail_NoDelete\"")));
    // The replacement keeps the expected name but its body refuses nothing, so a check by name
    // alone would accept it.
    QVERIFY(
        exec(kind, QStringLiteral("CREATE TRIGGER \"AuditTrail_NoDelete\" BEFORE DELETE ON \"AuditTrail\" "
                                  "BEGIN SELECT 1; END")));
    reopen();
    QSqlQuery q(Database::connection(kind));
    QVERIFY(q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' ORDER BY name")));
    QStringList triggers;
    while (q.next())
        triggers << q.value(0).toString();
    QCOMPARE(triggers,
             (QStringList{QStringLiteral("AuditTrail_NoDelete"), QStringLiteral("AuditTrail_NoUpdate")}));
    // The list of names is the same for our trigger and its replacement; only a refused DELETE
    // shows that ours is back.
    QVERIFY(!exec(kind, QStringLiteral("DELETE FROM \"AuditTrail\"")));
    QVERIFY(addRow(kind, QStringLiteral("D2")));
    // D1 and D2 both keep their codes. Had "wipe" survived, inserting D2 would have run its UPDATE
    // over the whole table.
    QCOMPARE(count(kind, QStringLiteral("\"Code\" IS NOT NULL")), 2);
}

QTEST_GUILESS_MAIN(TestOwnTables)
#include "tst_owntables.moc"
