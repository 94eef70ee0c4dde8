/*
 * Checks copying between the program's SQLite files and a PostgreSQL server in both directions,
 * with the two modes Add and Replace. Each case gets a new server database and a temporary folder
 * from init; makeFiles writes source files with predictable rows, ServerFileCopy moves them, and
 * rows, ownRows and auditRows turn tables into text lists so that both sides can be compared
 * whole. Cases that must fail take such a list or a file hash beforehand and expect it unchanged.
 * File connections are kept in short scopes so that they are closed before the copy opens the same
 * file.
 */
#include "ServerDatabase.h"
#include "TestDatabases.h"
#include "core/OwnTables.h"
#include "core/Questionnaire.h"
#include "core/Schema.h"
#include "core/ServerFileCopy.h"
#include "core/ServerSchema.h"

#include <QCryptographicHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <optional>

using namespace quorvia;
using quorvia::test::ServerDatabase;

namespace {

// A connection under a name of its own, removed with this object.
class Connection {
public:
    // The name is kept apart from the handle because it is still needed once the handle has been
    // cleared.
    explicit Connection(QSqlDatabase db) : m_name(db.connectionName()), m_db(db) {}
    // The order matters: close, drop the handle, then remove the name, since Qt complains about a
    // connection removed while a handle to it exists. Queries made on db() must be gone by then
    // too, so declare them after the Connection.
    ~Connection()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase& db() { return m_db; }

private:
    QString m_name;
    QSqlDatabase m_db;
};

QString uniqueName()
{
    // addDatabase replaces a connection whose name is already in use, so two files open side by
    // side need different names.
    return QUuid::createUuid().toString(QUuid::Id128);
}

QSqlDatabase openFile(const QString& path)
{
    // SQLite creates a file that does not exist, so this serves for new files as well as for
    // existing ones.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), uniqueName());
    db.setDatabaseName(path);
    db.open();
    return db;
}

// Values are bound to the question marks in order. A failure is logged with its statement, since
// the caller sees only false.
bool run(QSqlDatabase& db, const QString& sql, const QVariantList& values = {})
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (q.exec())
        return true;
    qWarning() << sql << q.lastError().text();
    return false;
}

// A single workstation's databases as the program makes them, with `subjects` subjects
// (codes from `firstCode`), each with an answer row, one clinic-written question and a clinic name.
void makeFiles(const QString& main, const QString& settings, int subjects, int firstCode = 1)
{
    {
        // The checks in here return from makeFiles alone, though a failure still counts against
        // the running test.
        Connection c(openFile(main));
        QString error;
        QVERIFY2(Schema::create(c.db(), DatabaseKind::Main, &error), qPrintable(error));
        // One transaction for all subjects; otherwise SQLite would commit each insert by itself,
        // which is slow for several blocks of rows.
        QVERIFY(c.db().transaction());
        // Values vary with i so that shifted or lost rows show, and some are NULL. For i = 4 the
        // group is set, mahroom is 4, item 1 is "5" and item 75 is "6"; for i = 3 the group and
        // item 75 are NULL.
        for (int i = 0; i < subjects; ++i) {
            const QString code = QString::number(firstCode + i);
            // The names mix Arabic and Persian forms of the same letters, so a copy that unified
            // them would be noticed.
            QVERIFY(run(
                c.db(),
                QStringLiteral("INSERT INTO \"IDE\" (\"Code\", \"FName\", \"LName\", \"Date\", \"Group\", "
                               "\"mahroom\") VALUES (?, ?, ?, ?, ?, ?)"),
                {code, QStringLiteral("علي"), QStringLiteral("كريمی %1").arg(i), QStringLiteral("1403/01/15"),
                 i % 3 ? QVariant(QStringLiteral("گروه")) : QVariant(), i % 7}));
            QVERIFY(run(
                c.db(), QStringLiteral("INSERT INTO \"Answer\" (\"Code\", \"1\", \"75\") VALUES (?, ?, ?)"),
                {code, QString::number(1 + i % 6), i % 2 ? QVariant() : QVariant(QStringLiteral("6"))}));
        }
        // The one question text that differs from a new file's, which is why an import of this
        // file reports one question.
        QVERIFY(run(c.db(), QStringLiteral("UPDATE \"QUS\" SET \"QU\" = ? WHERE \"code\" = 3"),
                    {QStringLiteral("آيا خواب شما آرام است؟")}));
        QVERIFY(c.db().commit());
    }
    // An empty path means that the test needs no settings file.
    if (!settings.isEmpty()) {
        Connection c(openFile(settings));
        QString error;
        QVERIFY2(Schema::create(c.db(), DatabaseKind::Settings, &error), qPrintable(error));
        // A new settings row holds 1 in TH, so 7 tells the file's row from the server's.
        QVERIFY(run(c.db(), QStringLiteral("UPDATE \"Theme\" SET \"Name\" = ?, \"TH\" = 7"),
                    {QStringLiteral("کلینیک آرامش")}));
    }
}

// Every row of a table as text, in stored order, without the row identity.
QStringList rows(QSqlDatabase& db, const TableDef& table, const QString& order)
{
    QStringList columns = table.columnNames();
    // Left out because identities may differ between two stores that hold the same rows.
    columns.removeAll(QStringLiteral("ID"));
    QStringList quoted;
    // Quoting is essential: an unquoted 1 or 75 would be read as a number instead of the item's
    // column.
    for (const QString& c : columns)
        quoted << Schema::quote(c);
    QSqlQuery q(db);
    // The order goes into the statement as it is, so callers quote it themselves. SQLite offers
    // rowid by itself; on the server it has to be a column of the table.
    if (!q.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                    .arg(quoted.join(u','), Schema::quote(table.name), order))) {
        // A failed read gives one odd row, so that it cannot pass for an empty table.
        qWarning() << q.lastError().text();
        return {QStringLiteral("unreadable")};
    }
    QStringList all;
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < columns.size(); ++i)
            values << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
        all << values.join(u'|');
    }
    return all;
}

// The rows of the clinic's options and of the sheets' verification, as text, in key order.
QStringList ownRows(QSqlDatabase& db)
{
    QStringList all;
    // Both tables go into one list, options first, so a single comparison covers them.
    for (const QString& sql :
         {QStringLiteral("SELECT \"Key\", \"Value\" FROM \"ClinicOptions\" ORDER BY 1"),
          QStringLiteral("SELECT \"Code\", \"VerifiedBy\", \"VerifiedAt\", \"Differing\" "
                         "FROM \"SheetVerification\" ORDER BY 1")}) {
        QSqlQuery q(db);
        if (!q.exec(sql))
            return {QStringLiteral("unreadable: ") + q.lastError().text()};
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values << q.value(i).toString();
            all << values.join(u'|');
        }
    }
    return all;
}

// The audit trail's rows as text (without their numbers, which each store gives anew), in time order.
QStringList auditRows(QSqlDatabase& db)
{
    QSqlQuery q(db);
    // The code, sixth in the list, settles the order of rows that carry the same time.
    if (!q.exec(QStringLiteral("SELECT \"At\", \"Workstation\", \"OsUser\", \"DbRole\", \"Action\", "
                               "\"Code\", \"Changes\" FROM \"AuditTrail\" ORDER BY 1, 6")))
        return {QStringLiteral("unreadable: ") + q.lastError().text()};
    QStringList all;
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < q.record().count(); ++i)
            values << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
        all << values.join(u'|');
    }
    return all;
}

bool addAuditRow(QSqlDatabase& db, const QString& at, const QVariant& code, const QVariant& role)
{
    // The placeholders stand in the order time, role, code, which is not the order of the
    // parameters.
    return run(db,
               QStringLiteral("INSERT INTO \"AuditTrail\" (\"At\", \"Workstation\", \"OsUser\", \"DbRole\", "
                              "\"Action\", \"Code\", \"Changes\") VALUES (?, 'reception', 'sara', ?, "
                              "'answers', ?, '[{\"field\":\"1\",\"old\":null,\"new\":\"3\"}]')"),
               {at, role, code});
}

qint64 count(QSqlDatabase& db, const QString& table)
{
    QSqlQuery q(db);
    // A failed count gives -1, which no table can have.
    if (!q.exec(QStringLiteral("SELECT count(*) FROM %1").arg(Schema::quote(table))) || !q.next())
        return -1;
    return q.value(0).toLongLong();
}

QByteArray fileHash(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives an empty array, which differs from any hash.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

class TestServerFileCopy : public QObject {
    Q_OBJECT

    // Every case starts from a fresh server database with the program's tables and a folder of
    // its own for files.
    std::optional<ServerDatabase> m_server;
    // Optionals, because init has to build them anew for each case.
    std::optional<Connection> m_connection;
    std::optional<QTemporaryDir> m_dir;

    // Valid only after init has filled m_connection.
    QSqlDatabase& server() { return m_connection->db(); }

private slots:
    void init()
    {
        m_server.emplace();
        QUORVIA_REQUIRE_SERVER(*m_server);
        m_connection.emplace(m_server->connect(uniqueName()));
        QString error;
        QVERIFY2(ServerSchema::create(server(), &error), qPrintable(error));
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
    }

    void cleanup()
    {
        // The connection goes before the server object, because PostgreSQL does not drop a
        // database that still has a session. Resetting an empty optional does nothing, so this
        // also holds when init stopped early.
        m_connection.reset();
        m_server.reset();
        m_dir.reset();
    }

    // Files to the server and back: every row, value and NULL as it was, across several blocks.
    void filesToServerAndBack()
    {
        const QString main = m_dir->filePath(QStringLiteral("quorvia.adz"));
        const QString settings = m_dir->filePath(QStringLiteral("quorvia2.adz"));
        // Two full blocks and 17 rows more, so the copy crosses block borders and ends with a
        // partly filled block.
        const int subjects = 2 * ServerFileCopy::BlockRows + 17;
        makeFiles(main, settings, subjects);

        const CopyReport in = ServerFileCopy::toServer(server(), main, settings, ServerFileCopy::Mode::Add);
        QVERIFY2(in.ok, qPrintable(in.error));
        QCOMPARE(in.subjects, subjects);
        QCOMPARE(in.answers, subjects);
        QCOMPARE(in.questions, 1); // only the text the clinic wrote
        QVERIFY(in.settings);

        const QString backMain = m_dir->filePath(QStringLiteral("back.adz"));
        const QString backSettings = m_dir->filePath(QStringLiteral("back2.adz"));
        const CopyReport out = ServerFileCopy::toFile(server(), backMain, backSettings);
        QVERIFY2(out.ok, qPrintable(out.error));
        QCOMPARE(out.subjects, subjects);
        // The way out writes and counts all questions, while the way in counted only the one that
        // was changed.
        QCOMPARE(out.questions, ItemCount);

        Connection before(openFile(main));
        Connection after(openFile(backMain));
        SchemaProblem problem;
        // Equal rows are not enough: the program must also accept the new file's structure as its
        // own.
        QVERIFY2(Schema::check(after.db(), DatabaseKind::Main, &problem),
                 qPrintable(test::describe(problem)));
        // Ordering by ID while leaving it out of the text compares the sequence of rows without
        // demanding equal numbers.
        for (const TableDef* table : {&Schema::ide(), &Schema::answer()})
            QCOMPARE(rows(after.db(), *table, QStringLiteral("\"ID\"")),
                     rows(before.db(), *table, QStringLiteral("\"ID\"")));
        QCOMPARE(rows(after.db(), Schema::qus(), QStringLiteral("rowid")),
                 rows(before.db(), Schema::qus(), QStringLiteral("rowid")));
        // Indexes as a new file of the program has them.
        QSqlQuery index(after.db());
        QVERIFY(index.exec(
            QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = 'IDE_Code'")));
        QVERIFY(index.next());
        QCOMPARE(index.value(0).toInt(), 1);

        Connection settingsBefore(openFile(settings));
        Connection settingsAfter(openFile(backSettings));
        QVERIFY2(Schema::check(settingsAfter.db(), DatabaseKind::Settings, &problem),
                 qPrintable(test::describe(problem)));
        QCOMPARE(rows(settingsAfter.db(), Schema::theme(), QStringLiteral("\"ID\"")),
                 rows(settingsBefore.db(), Schema::theme(), QStringLiteral("\"ID\"")));
    }

    // An import that cannot be taken whole changes nothing on the server.
    void refusedImportWritesNothing_data()
    {
        // The damage is a statement run on the source file; the other two columns hold the code
        // expected in the report's conflicts or duplicates, empty for none.
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("conflict");
        QTest::addColumn<QString>("duplicate");
        // The server holds 502 in Latin digits. The two spellings must count as one code, and the
        // report gives it as the file spells it.
        QTest::newRow("code on the server typed in Persian digits")
            << QStringLiteral("UPDATE \"IDE\" SET \"Code\" = '۵۰۲' WHERE \"Code\" = '4'")
            << QStringLiteral("۵۰۲") << QString();
        // The file has no identity for 501, so comparing the IDE tables alone would miss this
        // conflict.
        QTest::newRow("answer row only, with a code on the server")
            << QStringLiteral("INSERT INTO \"Answer\" (\"Code\") VALUES ('501')") << QStringLiteral("501")
            << QString();
        // Codes 3 and 4 become 3 twice within the file; the report adds the table to the code.
        QTest::newRow("code twice in the file")
            << QStringLiteral("UPDATE \"IDE\" SET \"Code\" = '3' WHERE \"Code\" = '4'") << QString()
            << QStringLiteral("3 (IDE)");
        // No code clashes here, so both lists stay empty and the error text alone tells of the
        // refusal.
        QTest::newRow("response the server cannot hold")
            << QStringLiteral("UPDATE \"Answer\" SET \"9\" = '12' WHERE \"Code\" = '5'") << QString()
            << QString();
    }

    void refusedImportWritesNothing()
    {
        QFETCH(QString, damage);
        QFETCH(QString, conflict);
        QFETCH(QString, duplicate);
        // The server holds the subjects 501 and 502 of another workstation.
        const QString first = m_dir->filePath(QStringLiteral("first.adz"));
        makeFiles(first, QString(), 2, 501);
        QVERIFY(ServerFileCopy::toServer(server(), first, QString(), ServerFileCopy::Mode::Add).ok);
        const QStringList ideBefore = rows(server(), Schema::ide(), QStringLiteral("rowid"));
        const QStringList qusBefore = rows(server(), Schema::qus(), QStringLiteral("rowid"));

        const QString main = m_dir->filePath(QStringLiteral("quorvia.adz"));
        const QString settings = m_dir->filePath(QStringLiteral("quorvia2.adz"));
        // More than one block, so that a refusal may come after some rows have already been sent.
        makeFiles(main, settings, ServerFileCopy::BlockRows + 3);
        {
            // A scope of its own closes the file before toServer reads it.
            Connection f(openFile(main));
            QVERIFY(run(f.db(), damage));
        }
        const CopyReport report =
            ServerFileCopy::toServer(server(), main, settings, ServerFileCopy::Mode::Add);
        QVERIFY(!report.ok);
        QVERIFY(!report.error.isEmpty());
        QCOMPARE(report.conflicts, conflict.isEmpty() ? QStringList() : QStringList{conflict});
        QCOMPARE(report.duplicates, duplicate.isEmpty() ? QStringList() : QStringList{duplicate});
        // Must be 0 even if rows were sent before the refusal, since none of them stayed.
        QCOMPARE(report.subjects, 0);
        QCOMPARE(rows(server(), Schema::ide(), QStringLiteral("rowid")), ideBefore);
        // The two rows are the answers of 501 and 502.
        QCOMPARE(count(server(), QStringLiteral("Answer")), 2);
        QCOMPARE(rows(server(), Schema::qus(), QStringLiteral("rowid")), qusBefore);
        // With the ID left out, TH is the first column of the row; the import would have made it
        // 7.
        QCOMPARE(rows(server(), Schema::theme(), QStringLiteral("rowid")).value(0).section(u'|', 0, 0),
                 QStringLiteral("1")); // settings row untouched (TH still 1)
    }

    void sourceThatIsNotAMainDatabase_data()
    {
        // A case uses one of the two columns: content is written as raw bytes when sql is empty,
        // otherwise sql runs in a new SQLite file.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("sql");
        QTest::newRow("text file") << QByteArray("not a database\n") << QString();
        QTest::newRow("database without Answer")
            << QByteArray() << QStringLiteral("CREATE TABLE \"IDE\" (x)");
    }

    void sourceThatIsNotAMainDatabase()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, sql);
        const QString path = m_dir->filePath(QStringLiteral("x.adz"));
        if (sql.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        } else {
            Connection f(openFile(path));
            QVERIFY(run(f.db(), sql));
        }
        // Taken once the file has been closed, so a difference later can only come from the copy.
        const QByteArray before = fileHash(path);
        // Replace is the harder mode to refuse, as it takes the place of the server's rows: the
        // questions counted below must all still be there.
        const CopyReport report =
            ServerFileCopy::toServer(server(), path, QString(), ServerFileCopy::Mode::Replace);
        QVERIFY(!report.ok);
        // Starting with the path, the error tells which file was refused.
        QVERIFY2(report.error.startsWith(path), qPrintable(report.error));
        QCOMPARE(count(server(), QStringLiteral("QUS")), ItemCount);
        QCOMPARE(fileHash(path), before);
    }

    // A replace (a restore) puts exactly the file's rows in place, with their IDs, and new rows
    // follow the highest of them.
    void replaceKeepsTheFilesRows()
    {
        const QString current = m_dir->filePath(QStringLiteral("current.adz"));
        // Codes 900 to 929, none of them in the backup, so a row left over from before the restore
        // would show.
        makeFiles(current, QString(), 30, 900);
        QVERIFY(ServerFileCopy::toServer(server(), current, QString(), ServerFileCopy::Mode::Add).ok);

        const QString backup = m_dir->filePath(QStringLiteral("backup.mdbB"));
        makeFiles(backup, QString(), 5);
        {
            Connection f(openFile(backup));
            // Leaves a gap in the identities: the five rows have 1 to 5, and the last one moves to
            // 5 + 40 = 45.
            QVERIFY(
                run(f.db(), QStringLiteral("UPDATE \"IDE\" SET \"ID\" = \"ID\" + 40 WHERE \"Code\" = '5'")));
        }
        const CopyReport report =
            ServerFileCopy::toServer(server(), backup, QString(), ServerFileCopy::Mode::Replace);
        QVERIFY2(report.ok, qPrintable(report.error));
        QCOMPARE(report.subjects, 5);
        Connection f(openFile(backup));
        // The text of rows leaves the ID out, so the identities are checked separately through the
        // maximum below.
        for (const TableDef* table : {&Schema::ide(), &Schema::answer(), &Schema::qus()})
            QCOMPARE(rows(server(), *table, QStringLiteral("rowid")),
                     rows(f.db(), *table, QStringLiteral("rowid")));
        QSqlQuery q(server());
        QVERIFY(q.exec(QStringLiteral("SELECT max(\"ID\") FROM \"IDE\"")) && q.next());
        QCOMPARE(q.value(0).toLongLong(), 45);
        // The server's numbering has to move on past the restored rows: after 45 the next is 46.
        // Had it gone on from its own count, a later insert could meet an ID already in use.
        QVERIFY(q.exec(QStringLiteral("INSERT INTO \"IDE\" (\"Code\") VALUES ('77') RETURNING \"ID\"")) &&
                q.next());
        QCOMPARE(q.value(0).toLongLong(), 46);
    }

    // The clinic's options and the sheets' verification go into a copy of the server and come back
    // with a restore; an import of another store's file leaves them as they are.
    void optionsAndVerificationTravel()
    {
        QString error;
        // These tables must exist before rows can be put into them by hand.
        QVERIFY2(OwnTables::ensureOnServer(server(), &error), qPrintable(error));
        const QString current = m_dir->filePath(QStringLiteral("current.adz"));
        makeFiles(current, QString(), 3);
        QVERIFY(ServerFileCopy::toServer(server(), current, QString(), ServerFileCopy::Mode::Add).ok);
        QVERIFY(run(server(),
                    QStringLiteral("INSERT INTO \"ClinicOptions\" VALUES ('VerificationRequired', '1')")));
        QVERIFY(run(server(), QStringLiteral("INSERT INTO \"SheetVerification\" VALUES "
                                             "('2', 'typist2', '2026-12-14T08:30:00Z', 3)")));
        const QStringList stored = ownRows(server());
        // One option and one verified sheet; this also rules out the single row that a failed read
        // would give.
        QCOMPARE(stored.size(), 2);

        const QString copy = m_dir->filePath(QStringLiteral("copy.adz"));
        const CopyReport out = ServerFileCopy::toFile(server(), copy, QString());
        QVERIFY2(out.ok, qPrintable(out.error));
        {
            Connection f(openFile(copy));
            QCOMPARE(ownRows(f.db()), stored);
        }

        const QString other = m_dir->filePath(QStringLiteral("other.adz"));
        makeFiles(other, QString(), 2, 500);
        // Add takes over subjects and answers, but the options and verified sheets must stay this
        // server's own.
        QVERIFY(ServerFileCopy::toServer(server(), other, QString(), ServerFileCopy::Mode::Add).ok);
        QCOMPARE(ownRows(server()), stored);

        // Emptied first, so that whatever stands here after the restore can only have come from
        // the copy.
        QVERIFY(run(server(), QStringLiteral("DELETE FROM \"ClinicOptions\"")));
        QVERIFY(run(server(), QStringLiteral("DELETE FROM \"SheetVerification\"")));
        const CopyReport restore =
            ServerFileCopy::toServer(server(), copy, QString(), ServerFileCopy::Mode::Replace);
        QVERIFY2(restore.ok, qPrintable(restore.error));
        QCOMPARE(ownRows(server()), stored);

        // A backup older than the tables: none of its sheets is verified, its options the defaults.
        QVERIFY(ServerFileCopy::toServer(server(), current, QString(), ServerFileCopy::Mode::Replace).ok);
        // The file current was made without these tables, so Replace has to empty them instead of
        // leaving the last restore's rows.
        QCOMPARE(ownRows(server()), QStringList());
    }

    // The trail goes into every copy; coming back, rows already on the server are kept (the trail
    // cannot be deleted) and only the file's others are added, so that none stands twice.
    void auditTrailTravels()
    {
        QString error;
        QVERIFY2(OwnTables::ensureOnServer(server(), &error), qPrintable(error));
        const QString current = m_dir->filePath(QStringLiteral("current.adz"));
        makeFiles(current, QString(), 3);
        QVERIFY(ServerFileCopy::toServer(server(), current, QString(), ServerFileCopy::Mode::Add).ok);
        QVERIFY(addAuditRow(server(), QStringLiteral("2026-12-14T08:30:00.000Z"), QStringLiteral("2"),
                            QStringLiteral("typist")));
        // Code and role are NULL here on purpose: in SQL, NULL = NULL is not true, so a plain
        // comparison would take this row for a new one and add it again at a restore.
        QVERIFY(addAuditRow(server(), QStringLiteral("2026-12-14T09:00:00.000Z"), QVariant(), QVariant()));
        const QStringList stored = auditRows(server());
        QCOMPARE(stored.size(), 2);

        const QString copy = m_dir->filePath(QStringLiteral("copy.adz"));
        const CopyReport out = ServerFileCopy::toFile(server(), copy, QString());
        QVERIFY2(out.ok, qPrintable(out.error));
        {
            Connection f(openFile(copy));
            QCOMPARE(auditRows(f.db()), stored);
        }

        // A change after the backup stays; the backup's rows are not added a second time.
        QVERIFY(addAuditRow(server(), QStringLiteral("2026-12-15T10:00:00.000Z"), QStringLiteral("3"),
                            QStringLiteral("typist")));
        // Three rows: the two in the copy and the one added since.
        const QStringList later = auditRows(server());
        // Restored twice, because the second round starts from rows that the first one has already
        // dealt with.
        for (int restores = 0; restores < 2; ++restores) {
            const CopyReport restore =
                ServerFileCopy::toServer(server(), copy, QString(), ServerFileCopy::Mode::Replace);
            QVERIFY2(restore.ok, qPrintable(restore.error));
            QCOMPARE(auditRows(server()), later);
        }

        // An import adds the other store's trail to this one's.
        const QString other = m_dir->filePath(QStringLiteral("other.adz"));
        makeFiles(other, QString(), 2, 500);
        QStringList expected = later;
        {
            Connection f(openFile(other));
            // makeFiles does not create the trail, so the table is added to this file first.
            QVERIFY(run(f.db(), OwnTables::fileCreateStatement(*OwnTables::find(QStringLiteral("AuditTrail")),
                                                               true)));
            // Earlier than the server's rows, so in time order it comes first.
            QVERIFY(addAuditRow(f.db(), QStringLiteral("2026-12-13T07:00:00.000Z"), QStringLiteral("500"),
                                QVariant()));
            // The file's one row followed by the three on the server gives the four expected after
            // the import.
            expected = auditRows(f.db()) + later;
        }
        const CopyReport imported =
            ServerFileCopy::toServer(server(), other, QString(), ServerFileCopy::Mode::Add);
        QVERIFY2(imported.ok, qPrintable(imported.error));
        QCOMPARE(auditRows(server()), expected);

        // A backup older than the trail is accepted and leaves it as it was.
        const CopyReport old =
            ServerFileCopy::toServer(server(), current, QString(), ServerFileCopy::Mode::Replace);
        QVERIFY2(old.ok, qPrintable(old.error));
        QCOMPARE(auditRows(server()), expected);
    }

    // Stopped part-way, neither the server nor a file in the destination's place has changed.
    void stoppedCopyChangesNothing()
    {
        const QString current = m_dir->filePath(QStringLiteral("current.adz"));
        // Three blocks, so that stopping at the second leaves work both done and undone.
        makeFiles(current, QString(), 3 * ServerFileCopy::BlockRows, 5000);
        QVERIFY(ServerFileCopy::toServer(server(), current, QString(), ServerFileCopy::Mode::Add).ok);
        const QStringList serverBefore = rows(server(), Schema::ide(), QStringLiteral("rowid"));

        int blocks = 0;
        // True means go on: the first call makes blocks 1 and continues, the second makes it 2 and
        // stops.
        const auto stopAtSecond = [&blocks] { return ++blocks < 2; };
        const QString backup = m_dir->filePath(QStringLiteral("backup.adz"));
        makeFiles(backup, QString(), 3 * ServerFileCopy::BlockRows);
        const CopyReport restore = ServerFileCopy::toServer(server(), backup, QString(),
                                                            ServerFileCopy::Mode::Replace, stopAtSecond);
        QVERIFY(!restore.ok);
        QVERIFY(restore.stopped);
        // Whatever the restore had removed or written by then must be undone.
        QCOMPARE(rows(server(), Schema::ide(), QStringLiteral("rowid")), serverBefore);

        const QString destination = m_dir->filePath(QStringLiteral("old.adz"));
        // An existing file at the destination, to show that it is not replaced before the copy is
        // complete.
        QFile::copy(backup, destination);
        const QByteArray destinationBefore = fileHash(destination);
        // The lambda shares this counter; without the reset the next copy would stop at its very
        // first call.
        blocks = 0;
        const CopyReport out = ServerFileCopy::toFile(server(), destination, QString(), stopAtSecond);
        QVERIFY(!out.ok);
        QVERIFY(out.stopped);
        QCOMPARE(fileHash(destination), destinationBefore);
        // The three are current.adz, backup.adz and old.adz; a fourth would be a leftover of the
        // stopped copy.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files).size(), 3); // nothing left beside it
    }
};

QTEST_GUILESS_MAIN(TestServerFileCopy)
#include "tst_serverfilecopy.moc"
