/*
 * Checks the test server itself: databases made side by side share nothing, text survives a round
 * trip, and a database disappears with its ServerDatabase object even if a connection was left
 * open. Each test opens named Qt connections and removes the names at its end, after the handles
 * and queries using them are gone.
 */
#include "ServerDatabase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using quorvia::test::ServerDatabase;

// The throwaway server every server-backed test relies on: reachable through Qt's driver,
// one fresh database per case, and Persian text stored as it was given.
class TestTestServer : public QObject {
    Q_OBJECT

private slots:
    void databasesAreFreshAndSeparate()
    {
        ServerDatabase first;
        QUORVIA_REQUIRE_SERVER(first);
        ServerDatabase second;
        QUORVIA_REQUIRE_SERVER(second);
        QVERIFY(first.name() != second.name());
        {
            // The block ends the handles and queries before removeDatabase(), which warns about a
            // connection still in use and leaves its queries unusable.
            QSqlDatabase a = first.connect(QStringLiteral("a"));
            QVERIFY2(a.isOpen(), qPrintable(a.lastError().text()));
            QSqlQuery q(a);
            QVERIFY2(q.exec(QStringLiteral("CREATE TABLE t (x integer)")), qPrintable(q.lastError().text()));
            QSqlDatabase b = second.connect(QStringLiteral("b"));
            QVERIFY2(b.isOpen(), qPrintable(b.lastError().text()));
            QSqlQuery tables(b);
            // The table was created in the first database only, so a count of 0 here shows both
            // that the second is new and that it is a different one.
            QVERIFY(tables.exec(QStringLiteral(
                "SELECT count(*) FROM information_schema.tables WHERE table_schema = 'public'")));
            QVERIFY(tables.next());
            QCOMPARE(tables.value(0).toInt(), 0);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("a"));
        QSqlDatabase::removeDatabase(QStringLiteral("b"));
    }

    void persianTextComesBackUnchanged()
    {
        ServerDatabase server;
        QUORVIA_REQUIRE_SERVER(server);
        // Arabic and Persian yeh and kaf side by side, Persian digits, a zero-width non-joiner.
        const QString text = QStringLiteral("علي كريمي یکی ۱۲۳ می\u200Cرود");
        {
            QSqlDatabase db = server.connect(QStringLiteral("c"));
            QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE t (x text)")));
            QVERIFY(q.prepare(QStringLiteral("INSERT INTO t (x) VALUES (?)")));
            q.addBindValue(text);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
            QVERIFY(q.exec(QStringLiteral("SELECT x, length(x) FROM t")));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), text);
            // PostgreSQL counts characters and QString counts UTF-16 units. They agree, at 24,
            // because no character here needs two units. Text garbled on the way in and restored
            // on the way out would pass the comparison above but give another length.
            QCOMPARE(q.value(1).toInt(), text.size());
        }
        QSqlDatabase::removeDatabase(QStringLiteral("c"));
    }

    void droppedWithItsConnectionsOpen()
    {
        QString name;
        {
            ServerDatabase server;
            QUORVIA_REQUIRE_SERVER(server);
            name = server.name();
            // The handle goes before the server object does, but Qt keeps the connection
            // registered under its name, so it outlives the handle.
            QSqlDatabase db = server.connect(QStringLiteral("left-open"));
            QVERIFY(db.isOpen());
        }
        ServerDatabase other;
        QUORVIA_REQUIRE_SERVER(other);
        QSqlDatabase db = other.connect(QStringLiteral("lookup"));
        QVERIFY(db.isOpen());
        {
            QSqlQuery q(db);
            // pg_database is shared by the whole server, so the dropped name can be looked up from
            // any other database.
            q.prepare(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = ?"));
            q.addBindValue(name);
            QVERIFY(q.exec() && q.next());
            QCOMPARE(q.value(0).toInt(), 0);
        }
        // Lets go of the last handle to "lookup" before its name is removed.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("lookup"));
        QSqlDatabase::removeDatabase(QStringLiteral("left-open"));
    }
};

QTEST_GUILESS_MAIN(TestTestServer)
#include "tst_testserver.moc"
