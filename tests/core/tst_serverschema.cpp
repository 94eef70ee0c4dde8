/*
 * Runs ServerSchema against a PostgreSQL database: what create() builds, what the server itself
 * then refuses, and what check() reports once the schema is damaged. A test opens a
 * ServerDatabase, requires the server, wraps the connection in Connection and calls create()
 * before it stores or damages anything. The _data slots supply SQL as text rows, and the slot of
 * the same name runs that SQL and compares the outcome. No state is shared between tests, so they
 * do not depend on the order they run in.
 */
#include "ServerDatabase.h"
#include "core/Questionnaire.h"
#include "core/Schema.h"
#include "core/ServerSchema.h"
#include "kit/DatabaseProblemText.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using namespace quorvia;
using quorvia::test::ServerDatabase;

namespace {

// The connection of one test case to its own server database, removed afterwards.
class Connection {
public:
    // The name given here is the one the destructor removes, so the two literals must stay equal.
    // Tests declare this object after the ServerDatabase and before their queries; reverse
    // destruction then ends the queries first, the connection next and the database object last.
    explicit Connection(const ServerDatabase& server) : m_db(server.connect(QStringLiteral("schema"))) {}
    ~Connection()
    {
        // Qt wants no QSqlDatabase copy alive when a connection is removed, so the member is
        // emptied first.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("schema"));
    }
    QSqlDatabase& db() { return m_db; }

private:
    QSqlDatabase m_db;
};

// Gives the first column of the first row. A failed statement or an empty result gives an invalid
// QVariant, which toInt() turns into 0.
QVariant scalar(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next())
        return {};
    return q.value(0);
}

} // namespace

class TestServerSchema : public QObject {
    Q_OBJECT

private slots:
    void createsWhatTheFilesHave()
    {
        ServerDatabase server;
        QUORVIA_REQUIRE_SERVER(server);
        Connection c(server);
        QString error;
        // Shows that the database starts without these tables, so what is found below came from
        // create().
        QVERIFY(ServerSchema::presentTables(c.db(), &error).isEmpty());
        QVERIFY2(ServerSchema::create(c.db(), &error), qPrintable(error));

        // QStringList equality includes order, so this fixes the sequence in which the tables are
        // reported as well as their presence.
        QCOMPARE(ServerSchema::presentTables(c.db(), &error),
                 (QStringList{QStringLiteral("IDE"), QStringLiteral("Answer"), QStringLiteral("QUS"),
                              QStringLiteral("Theme")}));
        SchemaProblem problem;
        QVERIFY2(ServerSchema::check(c.db(), &problem), qPrintable(DatabaseProblemText::schema(problem)));

        // Each table: rowid first, then the columns of the SQLite file in their order.
        for (const TableDef* table : ServerSchema::tables()) {
            const QSqlRecord record = c.db().record(table->name);
            QStringList names;
            for (int i = 0; i < record.count(); ++i)
                names << record.fieldName(i);
            // The whole list is compared, so an extra, missing or moved column fails: a table
            // defined with n columns must show n + 1 names here.
            QCOMPARE(names, QStringList{QStringLiteral("rowid")} + table->columnNames());
        }

        QCOMPARE(scalar(c.db(), QStringLiteral("SELECT count(*) FROM \"QUS\"")).toInt(), ItemCount);
        QSqlQuery q(c.db());
        // Ordering by rowid ties row position to item number: the first row must carry code 1, the
        // last ItemCount. The count above already rules out further rows.
        QVERIFY(q.exec(QStringLiteral("SELECT \"code\", \"QU\" FROM \"QUS\" ORDER BY rowid")));
        for (int item = 1; item <= ItemCount; ++item) {
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), item);
            QCOMPARE(q.value(1).toString(), Schema::placeholderQuestion(item));
        }
        // The settings table starts with exactly one row, which the last next() confirms. Name
        // must be SQL NULL, which a comparison with an empty string would not tell apart from
        // empty text.
        QVERIFY(q.exec(QStringLiteral("SELECT \"ID\", \"TH\", \"Check1\", \"Name\" FROM \"Theme\"")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toLongLong(), 1);
        QCOMPARE(q.value(1).toInt(), 1);
        QCOMPARE(q.value(2).toInt(), 0);
        QVERIFY(q.value(3).isNull());
        QVERIFY(!q.next());
    }

    // The insert names neither ID nor rowid, so the server has to fill both. ID is a generated
    // column, and PostgreSQL refuses an explicit value for one in an UPDATE.
    void idIsTheRowIdentity()
    {
        ServerDatabase server;
        QUORVIA_REQUIRE_SERVER(server);
        Connection c(server);
        QString error;
        QVERIFY2(ServerSchema::create(c.db(), &error), qPrintable(error));
        QSqlQuery q(c.db());
        QVERIFY2(q.exec(QStringLiteral("INSERT INTO \"IDE\" (\"Code\") VALUES ('7'), ('8')")),
                 qPrintable(q.lastError().text()));
        QVERIFY(q.exec(QStringLiteral("SELECT rowid, \"ID\" FROM \"IDE\" ORDER BY rowid")));
        // Starting from 0 makes the first rowid prove itself positive, and each later one must
        // exceed its predecessor.
        qint64 previous = 0;
        while (q.next()) {
            QCOMPARE(q.value(1).toLongLong(), q.value(0).toLongLong());
            QVERIFY(q.value(0).toLongLong() > previous);
            previous = q.value(0).toLongLong();
        }
        // Fails if the loop never ran, since an empty result would otherwise pass unnoticed.
        QVERIFY(previous > 0);
        // A row keeps its identity: ID cannot be written apart from it.
        QVERIFY(!q.exec(QStringLiteral("UPDATE \"IDE\" SET \"ID\" = 99")));
    }

    // In each row, first must be accepted and second refused by the server, without any program
    // code in between.
    void serverRefusesWhatTheProgramMustNotStore_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("IDE code twice") << QStringLiteral("INSERT INTO \"IDE\" (\"Code\") VALUES ('12')")
                                        << QStringLiteral("INSERT INTO \"IDE\" (\"Code\") VALUES ('12')");
        QTest::newRow("Answer code twice")
            << QStringLiteral("INSERT INTO \"Answer\" (\"Code\") VALUES ('12')")
            << QStringLiteral("INSERT INTO \"Answer\" (\"Code\") VALUES ('12')");
        // Uniqueness has to hold for updates too: 13 becoming 12 collides with the row already
        // there.
        QTest::newRow("code changed to one taken")
            << QStringLiteral("INSERT INTO \"IDE\" (\"Code\") VALUES ('12'), ('13')")
            << QStringLiteral("UPDATE \"IDE\" SET \"Code\" = '12' WHERE \"Code\" = '13'");
        // The insert shows that a single character fits, and gives the UPDATE a row to act on. On
        // an empty table the UPDATE would succeed with nothing changed.
        QTest::newRow("response of two characters")
            << QStringLiteral("INSERT INTO \"Answer\" (\"Code\", \"75\") VALUES ('12', '6')")
            << QStringLiteral("UPDATE \"Answer\" SET \"1\" = '12'");
    }

    void serverRefusesWhatTheProgramMustNotStore()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        ServerDatabase server;
        QUORVIA_REQUIRE_SERVER(server);
        Connection c(server);
        QString error;
        QVERIFY2(ServerSchema::create(c.db(), &error), qPrintable(error));
        QSqlQuery q(c.db());
        // Must succeed, or the refusal below could have a cause other than the rule under test.
        QVERIFY2(q.exec(first), qPrintable(q.lastError().text()));
        QVERIFY(!q.exec(second));
    }

    // The expected messages are compared whole, so a change of wording in DatabaseProblemText has
    // to be repeated here.
    void checkNamesWhatIsWrong_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("problem");
        QTest::newRow("table missing")
            << QStringLiteral("DROP TABLE \"Answer\"") << QStringLiteral("جدول Answer در آن نيست");
        QTest::newRow("column missing") << QStringLiteral("ALTER TABLE \"IDE\" DROP COLUMN \"LName\"")
                                        << QStringLiteral("ستون LName در جدول IDE نيست");
        QTest::newRow("response column missing")
            << QStringLiteral("ALTER TABLE \"Answer\" DROP COLUMN \"75\"")
            << QStringLiteral("ستون 75 در جدول Answer نيست");
        QTest::newRow("row identity missing") << QStringLiteral("ALTER TABLE \"QUS\" DROP COLUMN rowid")
                                              << QStringLiteral("ستون rowid در جدول QUS نيست");
        // The view offers the same columns and row as the renamed table, so the kind of object is
        // the one thing left to complain about.
        QTest::newRow("a view in place of a table")
            << QStringLiteral(
                   "ALTER TABLE \"Theme\" RENAME TO \"T\"; CREATE VIEW \"Theme\" AS SELECT * FROM \"T\"")
            << QStringLiteral("Theme در آن يک جدول نيست");
        // All tables and columns stay intact here; check() has to look at content as well as
        // structure.
        QTest::newRow("settings row missing")
            << QStringLiteral("DELETE FROM \"Theme\"") << QStringLiteral("رديف تنظيمات در جدول Theme نيست");
    }

    void checkNamesWhatIsWrong()
    {
        QFETCH(QString, damage);
        QFETCH(QString, problem);
        ServerDatabase server;
        QUORVIA_REQUIRE_SERVER(server);
        Connection c(server);
        QString error;
        QVERIFY2(ServerSchema::create(c.db(), &error), qPrintable(error));
        QSqlQuery q(c.db());
        // Each part is executed and verified by itself. The separator is a semicolon plus a space,
        // so that pair must not occur inside a statement; damage without it runs as one piece.
        for (const QString& statement : damage.split(QStringLiteral("; ")))
            QVERIFY2(q.exec(statement), qPrintable(q.lastError().text()));
        SchemaProblem found;
        QVERIFY(!ServerSchema::check(c.db(), &found));
        QCOMPARE(DatabaseProblemText::schema(found), problem);
    }

    // The found column holds the type as PostgreSQL spells it, not as the damage wrote it:
    // varchar(300) comes back as character varying(300).
    void checkNamesAColumnOfAnotherType_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("found");
        QTest::newRow("responses longer than one character")
            << QStringLiteral("ALTER TABLE \"Answer\" ALTER COLUMN \"75\" TYPE varchar(300)") << "Answer"
            << "75"
            << "character varying(300)";
        QTest::newRow("a score as text")
            << QStringLiteral("ALTER TABLE \"IDE\" ALTER COLUMN \"mahroom\" TYPE text") << "IDE"
            << "mahroom"
            << "text";
        // PostgreSQL has no automatic cast from text to integer, so the change of type needs a
        // USING expression; the table is empty, and NULL will do.
        QTest::newRow("a code as a number")
            << QStringLiteral("ALTER TABLE \"IDE\" ALTER COLUMN \"Code\" TYPE integer USING NULL") << "IDE"
            << "Code"
            << "integer";
        // Dropping the expression leaves an ordinary column still of type bigint. The reported
        // type therefore looks right, and the mismatch lies in ID no longer being generated.
        QTest::newRow("ID no longer the row identity")
            << QStringLiteral("ALTER TABLE \"Theme\" ALTER COLUMN \"ID\" DROP EXPRESSION") << "Theme"
            << "ID"
            << "bigint";
        QTest::newRow("row identity of another type")
            << QStringLiteral("ALTER TABLE \"QUS\" ALTER COLUMN rowid TYPE integer") << "QUS"
            << "rowid"
            << "integer";
    }

    // A column of another type than the program makes would cut, refuse or change what is
    // stored into it: the check fails and names it.
    void checkNamesAColumnOfAnotherType()
    {
        QFETCH(QString, damage);
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, found);
        ServerDatabase server;
        QUORVIA_REQUIRE_SERVER(server);
        Connection c(server);
        QString error;
        QVERIFY2(ServerSchema::create(c.db(), &error), qPrintable(error));
        QSqlQuery q(c.db());
        QVERIFY2(q.exec(damage), qPrintable(q.lastError().text()));
        SchemaProblem problem;
        // The optional third argument receives table, column and found type separately, which lets
        // the test compare them without parsing a message.
        ServerSchema::ColumnMismatch mismatch;
        QVERIFY(!ServerSchema::check(c.db(), &problem, &mismatch));
        QCOMPARE(mismatch.table, table);
        QCOMPARE(mismatch.column, column);
        QCOMPARE(mismatch.found, found);
    }

    void createIsAllOrNothing()
    {
        ServerDatabase server;
        QUORVIA_REQUIRE_SERVER(server);
        Connection c(server);
        QSqlQuery q(c.db());
        // One table of that name already there: nothing else may be left behind.
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE \"Theme\" (x integer)")));
        QString error;
        // The existing Theme has a single unrelated column, yet its name alone must make create()
        // fail and fill in the error.
        QVERIFY(!ServerSchema::create(c.db(), &error));
        QVERIFY(!error.isEmpty());
        // Theme survives, and IDE, Answer and QUS are absent: whatever create() had made before
        // failing is gone again.
        QCOMPARE(ServerSchema::presentTables(c.db(), &error), QStringList{QStringLiteral("Theme")});
    }
};

// Runs the slots under a QCoreApplication, without a display. The moc include below is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestServerSchema)
#include "tst_serverschema.moc"
