/*
 * Checks the database layer on real files: creating and accepting them at start-up, refusing
 * unusable ones, and reading and writing rows through RecordView. A test makes its own TestAppDir,
 * often prepares or alters a file there, calls Database::openAll() and then looks at the status or
 * the rows. To act as another program, helpers open the same file through named SQLite connections
 * of their own. Such a connection is closed and removed before the program's own calls are tested.
 * Tests that depend on SQLite files or locks skip themselves when the store is a server.
 */
#include "TestAppDir.h"
#include "TestStore.h"
#include "core/AnswerRecord.h"
#include "core/ClinicSettings.h"
#include "core/Database.h"
#include "core/QuestionRecord.h"
#include "core/RecordView.h"
#include "core/Schema.h"
#include "core/StoreBackup.h"
#include "core/SubjectRecord.h"
#include "core/Transaction.h"
#include "kit/DatabaseProblemText.h"

#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using namespace quorvia;
using quorvia::test::TestAppDir;

namespace {

// A file that can't be opened gives an empty result, which can't equal the 32 bytes of a real
// hash.
QByteArray fileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Inserts through a view of its own, so views a test already holds must see the row through the
// store. A failed check here marks the test as failed but returns from this function alone; the
// calling test goes on.
void addSubject(const QString& code, const QString& fName = QStringLiteral("علي"))
{
    RecordView ide(DatabaseKind::Main, QStringLiteral("IDE"));
    ide.addRow();
    SubjectRecord r;
    r.code = code;
    r.fName = fName;
    r.identityTo(ide);
    QVERIFY(ide.writeRow());
}

// Builds a database file that SQLite accepts but that lacks something.
void writeForeignDatabase(const QString& path, const QString& sql)
{
    {
        // The inner block destroys the query and the connection object before removeDatabase(),
        // which Qt requires; otherwise it warns that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        // The text is cut at every semicolon, so a statement with semicolons inside it, such as a
        // trigger, can't be passed here; runOn() takes a list for that.
        for (const QString& statement : sql.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            QVERIFY2(q.exec(statement), qPrintable(statement));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
}

// Another program writing the file at once, without waiting: its write fails while this program
// still holds a read lock on the file.
bool anotherProgramCanWrite(const QString& path)
{
    const QString name = QStringLiteral("other-writer");
    bool written = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // With Qt's default timeout SQLite would wait for a lock to go away, and a lock held
        // briefly too long would pass unnoticed.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        // The update has to reach a stored row: SQLite then needs the exclusive lock to commit,
        // and it doesn't get that while another connection still reads.
        written =
            db.open() && QSqlQuery(db).exec(QStringLiteral("UPDATE QUS SET QU = QU || '' WHERE code = 1"));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return written;
}

// Reads the name as it stands in the file, past the program's own connection and views. The
// placeholder text comes back for a missing row as well as for a file that can't be opened.
QString storedFName(const QString& path, const QString& code)
{
    const QString name = QStringLiteral("other-reader");
    QString fName = QStringLiteral("<no row>");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QSqlQuery q(db);
        if (db.open() && q.prepare(QStringLiteral("SELECT FName FROM IDE WHERE Code = ?"))) {
            q.addBindValue(code);
            if (q.exec() && q.next())
                fName = q.value(0).toString();
        }
        // Releases the prepared statement before the connection under it is closed.
        q = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return fName;
}

// Runs statements on a database file through a connection of its own, as another program would.
void runOn(const QString& path, const QStringList& statements)
{
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other-program"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        // Run one by one and not split at semicolons, so the bodies of the triggers in
        // ForeignObjects stay whole.
        for (const QString& statement : statements)
            QVERIFY2(q.exec(statement), qPrintable(statement));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other-program"));
}

// What another program added to a main database: triggers that rewrite or remove subjects, a
// view, an index under one of ours and one more (both refusing a repeated name), the planner's
// statistics, and a table of its own with its index.
const QStringList ForeignObjects{
    QStringLiteral("CREATE TRIGGER rewrite AFTER INSERT ON IDE BEGIN UPDATE IDE SET FName = 'x'; END"),
    QStringLiteral("CREATE TRIGGER hide AFTER UPDATE ON Answer BEGIN DELETE FROM IDE; END"),
    QStringLiteral("CREATE VIEW everyone AS SELECT * FROM IDE"),
    QStringLiteral("DROP INDEX IDE_Code"),
    QStringLiteral("CREATE UNIQUE INDEX IDE_Code ON IDE (FName)"),
    QStringLiteral("CREATE UNIQUE INDEX one_per_name ON IDE (LName)"),
    QStringLiteral("CREATE TABLE notes (t TEXT)"),
    QStringLiteral("CREATE INDEX notes_t ON notes (t)"),
    QStringLiteral("ANALYZE"),
};

// The objects of the open main database, "type name", sorted.
QStringList mainObjects()
{
    // If the query fails, the list stays empty and can't match the expected one. Sorting makes the
    // result independent of the order in which the objects were created.
    QSqlQuery q(Database::connection(DatabaseKind::Main));
    QStringList found;
    if (q.exec(QStringLiteral("SELECT type, name FROM sqlite_master")))
        while (q.next())
            found << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
    found.sort();
    return found;
}

// What mainObjects() must give once ForeignObjects has been applied and the file opened again: the
// triggers, the view, one_per_name and the statistics table are gone, while the table notes and
// its index stay. The entries must be kept in sorted order, capitals before small letters, so
// "index notes_t" follows "index QUS_code".
const QStringList OwnObjectsAndNotes{"index Answer_Code",
                                     "index AuditTrail_At",
                                     "index AuditTrail_Code",
                                     "index IDE_Code",
                                     "index IDE_FName",
                                     "index IDE_Group",
                                     "index IDE_LName",
                                     "index QUS_code",
                                     "index notes_t",
                                     "index sqlite_autoindex_ClinicOptions_1",
                                     "index sqlite_autoindex_SheetVerification_1",
                                     "table Answer",
                                     "table AuditTrail",
                                     "table ClinicOptions",
                                     "table IDE",
                                     "table QUS",
                                     "table SheetVerification",
                                     "table notes",
                                     "trigger AuditTrail_NoDelete",
                                     "trigger AuditTrail_NoUpdate"};

} // namespace

// There is no init() here: each test makes its TestAppDir as a local, since some have to put files
// into it before the first Database::openAll().
class TestDataStore : public QObject {
    Q_OBJECT
private slots:
    void firstStartCreatesBothDatabases();
    void refusedFiles_data();
    void refusedFiles();
    void craftedFilesRefused_data();
    void craftedFilesRefused();
    void triggerNamedLikeATableIsAccepted();
    void foreignObjectsAreRemoved();
    void restoredFileLosesForeignObjects();
    void columnsAsTheFileStoresThem();
    void readOnlyFileRefused();
    void bothFilesCheckedBeforeEitherIsCreated_data();
    void bothFilesCheckedBeforeEitherIsCreated();
    void emptyFileOfAKilledStartIsCreatedAfresh();
    void creationLeavesNothingButTheDatabases();
    void boundValuesAreNeverSpliced();
    void quotedColumnsRoundTrip();
    void storedOrder();
    void rereadDropsUnstoredChanges();
    void deleteRow();
    void otherViewsSeeStoredRows();
    void noReadLockOutlivesACall_data();
    void noReadLockOutlivesACall();
    void viewsOutliveAReopenedDatabase();
    void transactionIsAllOrNothing();
    void emptyTextIsStoredAsNull();
    void clinicSettingsContactText();
    void lookupsUseIndexes_data();
    void lookupsUseIndexes();
};

void TestDataStore::firstStartCreatesBothDatabases()
{
    QUORVIA_SKIP_ON_SERVER("the database files of a workstation without a server");
    TestAppDir dir;
    const DatabaseStatus status = Database::openAll();
    QVERIFY2(status.ok, qPrintable(DatabaseProblemText::unusable(status)));
    QVERIFY(QFile::exists(dir.file("quorvia.adz")));
    QVERIFY(QFile::exists(dir.file("quorvia2.adz")));

    RecordView qus(DatabaseKind::Main, QStringLiteral("QUS"));
    QCOMPARE(qus.count(), 75);
    // A new view stands on its first row, so the value can be read without moving.
    QCOMPARE(qus.value("code").toInt(), 1);
    QVERIFY(qus.text("QU").contains(QStringLiteral("1")));
    QVERIFY(qus.moveLast());
    QCOMPARE(QuestionRecord::fromView(qus).code, 75);

    RecordView theme(DatabaseKind::Settings, QStringLiteral("Theme"));
    QCOMPARE(theme.count(), 1);
    const ClinicSettings settings = ClinicSettings::fromView(theme);
    QVERIFY(!settings.check1);
    QVERIFY(settings.contactText().isEmpty());

    RecordView ide(DatabaseKind::Main, QStringLiteral("IDE"));
    QCOMPARE(ide.count(), 0);
    // Moving in an empty table fails and leaves the view on no row, instead of on a row with empty
    // values.
    QVERIFY(!ide.moveLast());
    QVERIFY(!ide.hasRow());
    // Checks each table the schema defines against the file just created, so a column added to the
    // schema but not to the created table is named here.
    for (const TableDef* t : Schema::tables(DatabaseKind::Main)) {
        RecordView view(DatabaseKind::Main, t->name);
        for (const QString& c : t->columnNames())
            QVERIFY2(view.hasColumn(c), qPrintable(t->name + "." + c));
    }

    // A rollback journal, so that a closed database is one self-contained file.
    QSqlQuery q(Database::connection(DatabaseKind::Main));
    QVERIFY(q.exec("PRAGMA journal_mode") && q.next());
    QCOMPARE(q.value(0).toString().toLower(), QStringLiteral("delete"));

    // A second start finds the files and leaves the rows alone.
    addSubject("1");
    // Opened again in the same directory: one subject shows that the file was kept, and 75
    // questions show that they weren't filled in a second time.
    Database::closeAll();
    QVERIFY(Database::openAll().ok);
    QCOMPARE(RecordView(DatabaseKind::Main, "IDE").count(), 1);
    QCOMPARE(RecordView(DatabaseKind::Main, "QUS").count(), 75);
}

void TestDataStore::refusedFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("sql");     // empty: a plain text file
    QTest::addColumn<QString>("mention"); // what the message must name
    QTest::newRow("text file as main") << "quorvia.adz"
                                       << ""
                                       << "";
    QTest::newRow("text file as settings") << "quorvia2.adz"
                                           << ""
                                           << "";
    // The tables here have nothing but ID and Code, so more than QUS is missing; the message is
    // expected to name IDE.
    QTest::newRow("main without QUS") << "quorvia.adz"
                                      << "CREATE TABLE IDE (ID INTEGER PRIMARY KEY, Code TEXT);"
                                         "CREATE TABLE Answer (ID INTEGER PRIMARY KEY, Code TEXT)"
                                      << "IDE";
    // The table lacks more than the one column in the row's name. The check looks for LName in the
    // message.
    QTest::newRow("IDE without Group") << "quorvia.adz"
                                       << "CREATE TABLE IDE (ID INTEGER PRIMARY KEY, Code TEXT, FName TEXT)"
                                       << "LName";
    QTest::newRow("settings without Theme") << "quorvia2.adz"
                                            << "CREATE TABLE Other (x TEXT)"
                                            << "Theme";
}

void TestDataStore::refusedFiles()
{
    QUORVIA_SKIP_ON_SERVER("about database files");
    QFETCH(QString, file);
    QFETCH(QString, sql);
    QFETCH(QString, mention);
    TestAppDir dir;
    const QString path = dir.file(file);
    if (sql.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("These are not the tables you are looking for.\n");
    } else {
        writeForeignDatabase(path, sql);
    }
    // Hash and time are taken before the start, so that a refusal which rewrote the file, even
    // with the same bytes, would show in the time.
    const QByteArray before = fileHash(path);
    const QDateTime modified = QFileInfo(path).lastModified();

    const DatabaseStatus status = Database::openAll();
    QVERIFY(!status.ok);
    QCOMPARE(status.file, path);
    QVERIFY(DatabaseProblemText::unusable(status).contains(path));
    // A plain text file has no table or column to name, so for those rows the path in the message
    // is enough.
    if (!mention.isEmpty())
        QVERIFY2(DatabaseProblemText::unusable(status).contains(mention),
                 qPrintable(DatabaseProblemText::unusable(status)));
    // Closed first, so that the hash covers whatever closing might still write.
    Database::closeAll();
    QCOMPARE(fileHash(path), before);
    QCOMPARE(QFileInfo(path).lastModified(), modified);
    QVERIFY(!QFile::exists(path + "-journal"));
}

void TestDataStore::craftedFilesRefused_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("craft"); // applied to a freshly created, valid file
    QTest::addColumn<QString>("mention");
    // The table keeps all its columns and lacks its one row, without which settings have nowhere
    // to be written.
    QTest::newRow("Theme without its row") << "quorvia2.adz"
                                           << "DELETE FROM Theme"
                                           << "Theme";
    // The real table moves to a new name, such as IDE_rows, and a view takes the old one. Reading
    // IDE works as before, but SQLite refuses to insert into a plain view. The text holds two
    // statements, which writeForeignDatabase() splits.
    for (const char* table : {"IDE", "Answer", "QUS"})
        QTest::addRow("%s as a view", table)
            << "quorvia.adz"
            << QStringLiteral("ALTER TABLE \"%1\" RENAME TO \"%1_rows\"; CREATE VIEW \"%1\" AS SELECT * FROM "
                              "\"%1_rows\"")
                   .arg(table)
            << table;
}

// Files that SQLite opens and whose tables have every column, yet writes to them would be lost
// or refused later: refused at start-up, and left exactly as they were.
void TestDataStore::craftedFilesRefused()
{
    QUORVIA_SKIP_ON_SERVER("about database files");
    QFETCH(QString, file);
    QFETCH(QString, craft);
    QFETCH(QString, mention);
    TestAppDir dir;
    // Creates valid files first, so that the one crafted change is the only possible reason for
    // the refusal below.
    QVERIFY(Database::openAll().ok);
    Database::closeAll();
    const QString path = dir.file(file);
    writeForeignDatabase(path, craft);
    const QByteArray before = fileHash(path);

    const DatabaseStatus status = Database::openAll();
    QVERIFY(!status.ok);
    QCOMPARE(status.file, path);
    QVERIFY2(DatabaseProblemText::unusable(status).contains(mention),
             qPrintable(DatabaseProblemText::unusable(status)));
    Database::closeAll();
    QCOMPARE(fileHash(path), before);
}

// SQLite lets a trigger share a table's name. A sound file whose trigger row comes before the
// table's in the schema is a database like any other, not one whose table "is not a table".
void TestDataStore::triggerNamedLikeATableIsAccepted()
{
    QUORVIA_SKIP_ON_SERVER("about database files");
    TestAppDir dir;
    QVERIFY(Database::openAll().ok);
    QString table;
    {
        QSqlQuery q(Database::connection(DatabaseKind::Main));
        // Takes the table's own CREATE statement, so that the table made again below has exactly
        // the columns the program expects.
        QVERIFY(q.exec("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'IDE'") && q.next());
        table = q.value(0).toString();
    }
    Database::closeAll();
    {
        // A trigger's body has semicolons of its own: statements one by one, not split.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
        db.setDatabaseName(dir.file("quorvia.adz"));
        QVERIFY(db.open());
        QSqlQuery q(db);
        // The order matters: the table must go first to free the name, and the trigger must come
        // before the new table so that its row stands first in the schema.
        for (const QString& statement :
             {QStringLiteral("DROP TABLE IDE"),
              QStringLiteral("CREATE TRIGGER IDE AFTER INSERT ON QUS BEGIN SELECT 1; END"), table})
            QVERIFY2(q.exec(statement), qPrintable(statement));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("foreign"));

    const DatabaseStatus status = Database::openAll();
    QVERIFY2(status.ok, qPrintable(DatabaseProblemText::unusable(status)));
    // Storing a subject shows that the name IDE was taken for the table and not for the trigger.
    addSubject("7");
    QCOMPARE(RecordView(DatabaseKind::Main, "IDE").count(), 1);
}

// A file another program changed opens without the objects it added: no trigger rewrites or
// removes what is stored, no view stands for a table, and the lookup indexes are the program's own.
void TestDataStore::foreignObjectsAreRemoved()
{
    QUORVIA_SKIP_ON_SERVER("about database files");
    TestAppDir dir;
    QVERIFY(Database::openAll().ok);
    Database::closeAll();
    runOn(dir.file("quorvia.adz"), ForeignObjects);
    runOn(dir.file("quorvia2.adz"),
          {QStringLiteral(
              "CREATE TRIGGER renames AFTER UPDATE ON Theme BEGIN UPDATE Theme SET Name = 'x'; END")});

    const DatabaseStatus status = Database::openAll();
    QVERIFY2(status.ok, qPrintable(DatabaseProblemText::unusable(status)));
    QCOMPARE(mainObjects(), OwnObjectsAndNotes);
    {
        // The list of names can't tell the two indexes called IDE_Code apart. The foreign one was
        // unique and on FName, so its SQL is compared as well.
        QSqlQuery q(Database::connection(DatabaseKind::Main));
        QVERIFY(q.exec("SELECT sql FROM sqlite_master WHERE name = 'IDE_Code'") && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("CREATE INDEX \"IDE_Code\" ON \"IDE\" (\"Code\")"));
    }
    addSubject("7", QStringLiteral("مريم"));
    // The same first name as subject 7: the foreign unique index on FName would refuse this second
    // row, and the rewrite trigger would have stored 'x' as the name.
    addSubject("8", QStringLiteral("مريم"));
    RecordView ide(DatabaseKind::Main, "IDE");
    QVERIFY(ide.selectBy("Code", "7"));
    QCOMPARE(ide.text("FName"), QStringLiteral("مريم"));
    QCOMPARE(ide.count(), 1);
    QCOMPARE(RecordView(DatabaseKind::Main, "IDE").count(), 2);
    RecordView theme(DatabaseKind::Settings, "Theme");
    theme.setValue("Name", QStringLiteral("درمانگاه"));
    QVERIFY(theme.writeRow());
    // Fetches the row again, so that the comparison sees what is stored after any trigger and not
    // the value set in the view.
    theme.reread();
    QCOMPARE(theme.text("Name"), QStringLiteral("درمانگاه"));
}

// A restored backup that carries such objects replaces the records without them.
void TestDataStore::restoredFileLosesForeignObjects()
{
    QUORVIA_SKIP_ON_SERVER("about database files");
    TestAppDir dir;
    QVERIFY(Database::openAll().ok);
    addSubject("5", QStringLiteral("رضا"));
    // Closed before copying, so that the backup is a complete file with subject 5 in it.
    Database::closeAll();
    const QString backup = dir.file("backup.adz");
    QVERIFY(QFile::copy(dir.file("quorvia.adz"), backup));
    // The foreign objects go into the backup alone; the file in use stays without them until the
    // restore.
    runOn(backup, ForeignObjects);
    QVERIFY(Database::openAll().ok);

    const StoreBackup::FileCopy copy = [](const QString& source, const QString& destination, QString*) {
        // QFile::copy() doesn't overwrite an existing file, so the destination is removed first.
        return (!QFile::exists(destination) || QFile::remove(destination)) &&
               QFile::copy(source, destination);
    };
    const StoreBackup::Result result = StoreBackup::restore(backup, copy, {});
    QCOMPARE(result.outcome, StoreBackup::Outcome::Copied);
    QCOMPARE(mainObjects(), OwnObjectsAndNotes);
    addSubject("6", QStringLiteral("سارا"));
    // Subject 6 is stored after the restore and must keep its name, which the rewrite trigger
    // would have changed. Subject 5 comes from the backup and shows that its records were taken
    // over.
    RecordView ide(DatabaseKind::Main, "IDE");
    QVERIFY(ide.selectBy("Code", "6"));
    QCOMPARE(ide.text("FName"), QStringLiteral("سارا"));
    QVERIFY(ide.selectBy("Code", "5"));
    QCOMPARE(ide.text("FName"), QStringLiteral("رضا"));
}

// A file written by another program may hold a table's columns in another order and case; views
// name them as the file does, in its order, and read the same values.
void TestDataStore::columnsAsTheFileStoresThem()
{
    QUORVIA_SKIP_ON_SERVER("about database files");
    TestAppDir dir;
    QVERIFY(Database::openAll().ok);
    // Taken before the table is rebuilt, as the value the view must still find under the name QU.
    const QString firstText = RecordView(DatabaseKind::Main, "QUS").text("QU");
    QVERIFY(!firstText.isEmpty());
    Database::closeAll();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
        db.setDatabaseName(dir.file("quorvia.adz"));
        QVERIFY(db.open());
        QSqlQuery q(db);
        QStringList stored;
        // Going down by column number turns the order of the columns around, so the last one
        // becomes the first in the new table.
        QVERIFY(q.exec("SELECT name, type FROM pragma_table_info('QUS') ORDER BY cid DESC"));
        QStringList definitions;
        while (q.next()) {
            // The original names are kept for copying and the capitals are used for the new table.
            // SQLite matches column names without regard to case, so the copy still finds its
            // columns.
            stored << q.value(0).toString();
            definitions << "\"" + q.value(0).toString().toUpper() + "\" " + q.value(1).toString();
        }
        // With a single column, turning the order around would change nothing and the test would
        // prove nothing.
        QVERIFY(stored.size() > 1);
        // One list serves both sides of the INSERT, so each value lands in the column of its own
        // name although the table's order differs. Copying by rowid keeps the first question
        // first.
        const QString names = "\"" + stored.join("\", \"") + "\"";
        for (const QString& statement :
             {QStringLiteral("ALTER TABLE QUS RENAME TO old"),
              "CREATE TABLE qus (" + definitions.join(", ") + ")",
              "INSERT INTO qus (" + names + ") SELECT " + names + " FROM old ORDER BY rowid",
              QStringLiteral("DROP TABLE old")})
            QVERIFY2(q.exec(statement), qPrintable(statement));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("foreign"));

    const DatabaseStatus status = Database::openAll();
    QVERIFY2(status.ok, qPrintable(DatabaseProblemText::unusable(status)));
    const RecordView qus(DatabaseKind::Main, "QUS");
    QStringList expected;
    // Asks the driver for the columns in the file's order; the view must give the same names in
    // the same order and case.
    const QSqlRecord record = Database::connection(DatabaseKind::Main).record("\"QUS\"");
    for (int i = 0; i < record.count(); ++i)
        expected << record.fieldName(i);
    // Makes sure the expectation itself comes from the rebuilt table, whose names are in capitals.
    QVERIFY(expected.first() == expected.first().toUpper());
    QCOMPARE(qus.columns(), expected);
    QCOMPARE(qus.text("QU"), firstText);
}

// Root may write anywhere; an immutable file is read-only even for root.
void TestDataStore::readOnlyFileRefused()
{
    TestAppDir dir;
    QVERIFY(Database::openAll().ok);
    Database::closeAll();
    const QString path = dir.file("quorvia.adz");
    // Setting the flag needs rights and a file system that supports it; without them there is
    // nothing to test.
    if (QProcess::execute("chattr", {"+i", path}) != 0)
        QSKIP("chattr +i is not available here");
    // Clears the flag on every way out, also when a check below returns early. It is declared
    // after dir and so runs before dir is destroyed, while the file can still be found under its
    // path.
    auto unlock = qScopeGuard([&] { QProcess::execute("chattr", {"-i", path}); });

    const DatabaseStatus status = Database::openAll();
    QVERIFY(!status.ok);
    QCOMPARE(status.file, path);
    QVERIFY2(DatabaseProblemText::unusable(status).contains(QStringLiteral("فقط خواندني")),
             qPrintable(DatabaseProblemText::unusable(status)));
    Database::closeAll();
}

void TestDataStore::bothFilesCheckedBeforeEitherIsCreated_data()
{
    QTest::addColumn<QString>("bad");
    QTest::addColumn<QString>("missing");
    // Both directions are tested, because a start that checked and created one file at a time
    // would fail in just one of them, depending on which it took first.
    QTest::newRow("bad settings, no main") << "quorvia2.adz"
                                           << "quorvia.adz";
    QTest::newRow("bad main, no settings") << "quorvia.adz"
                                           << "quorvia2.adz";
}

// A wrong file stops the start before anything is created beside it.
void TestDataStore::bothFilesCheckedBeforeEitherIsCreated()
{
    QUORVIA_SKIP_ON_SERVER("about database files");
    QFETCH(QString, bad);
    QFETCH(QString, missing);
    TestAppDir dir;
    QFile f(dir.file(bad));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("not a database\n");
    // Closing writes the text out; until then the file on disk could still be empty, and an empty
    // file is one that a start accepts.
    f.close();

    const DatabaseStatus status = Database::openAll();
    QVERIFY(!status.ok);
    QCOMPARE(status.file, dir.file(bad));
    Database::closeAll();
    // The other file must not have been created, even though it was merely missing and could have
    // been made.
    QVERIFY(!QFile::exists(dir.file(missing)));
}

// A start killed while creating an older installation's database left an empty file: it holds
// nothing, and the next start creates the database in its place.
void TestDataStore::emptyFileOfAKilledStartIsCreatedAfresh()
{
    TestAppDir dir;
    for (const char* name : {"quorvia.adz", "quorvia2.adz"}) {
        QFile f(dir.file(name));
        // Opening for writing is enough to create a file of zero bytes; it is closed at the end of
        // each pass.
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const DatabaseStatus status = Database::openAll();
    QVERIFY2(status.ok, qPrintable(DatabaseProblemText::unusable(status)));
    QCOMPARE(RecordView(DatabaseKind::Main, "QUS").count(), 75);
    QCOMPARE(RecordView(DatabaseKind::Settings, "Theme").count(), 1);
}

// Each database is made under a name of its own and moved into place complete; what another
// run left half-made is not touched.
void TestDataStore::creationLeavesNothingButTheDatabases()
{
    QUORVIA_SKIP_ON_SERVER("about database files");
    TestAppDir dir;
    // The database's name with a further ending, as a killed start could have left it.
    const QString stray = dir.file("quorvia.adz.Ab12Cd");
    {
        QFile f(stray);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("half");
    }
    QVERIFY(Database::openAll().ok);
    // The whole directory is compared, hidden files included, so a temporary file or journal left
    // by the creation would show up as an extra entry.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
             (QStringList{"quorvia.adz", "quorvia.adz.Ab12Cd", "quorvia2.adz"}));
    QFile f(stray);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("half"));
}

void TestDataStore::boundValuesAreNeverSpliced()
{
    TestAppDir dir;
    QVERIFY(Database::openAll().ok);
    // If this text were put into the statement instead of being bound, the quote would end the
    // value and the rest would hold for every row: the selection would then have three rows
    // instead of one.
    const QString evil = QStringLiteral("7' OR '1'='1");
    addSubject("5");
    addSubject(evil, QStringLiteral("x\"); DROP TABLE IDE; --"));
    addSubject("7");

    RecordView ide(DatabaseKind::Main, "IDE");
    QVERIFY(ide.selectBy("Code", evil));
    QCOMPARE(ide.count(), 1);
    QCOMPARE(ide.text("Code"), evil);
    QCOMPARE(ide.text("FName"), QStringLiteral("x\"); DROP TABLE IDE; --"));
    // One row was selected, so there is no next one; a widened condition would find one.
    QVERIFY(!ide.moveNext());

    QVERIFY(ide.selectBy("Code", "7"));
    QCOMPARE(ide.count(), 1);
    QCOMPARE(ide.text("Code"), QStringLiteral("7"));

    QVERIFY(!ide.selectBy("Code", "' OR 1=1 --"));
    // A selection that finds nothing leaves the view on no row and stays in force, so the count is
    // 0 until reread() drops it and all three subjects count again.
    QVERIFY(!ide.hasRow());
    QCOMPARE(ide.count(), 0);
    ide.reread();
    QCOMPARE(ide.count(), 3);
    // A column name that is not the table's is refused, not spliced: tst_recordview.
}

// Group is a word of SQL and the answer columns are named by numbers, so these rows can be written
// and selected only when column names are quoted.
void TestDataStore::quotedColumnsRoundTrip()
{
    TestAppDir dir;
    QVERIFY(Database::openAll().ok);
    RecordView ide(DatabaseKind::Main, "IDE");
    ide.addRow();
    SubjectRecord r;
    r.code = "12";
    r.date = "1405/09/23";
    r.time = "10:11:12";
    r.group = "C";
    // Each scale gets a value of its own (0, 2, 4 and so on), so two score columns swapped on the
    // way would show.
    for (int k = 0; k < ScaleCount; ++k)
        r.scores[k] = k * 2;
    r.identityTo(ide);
    r.scoresTo(ide);
    QVERIFY2(ide.writeRow(), qPrintable(ide.lastError()));

    RecordView answer(DatabaseKind::Main, "Answer");
    answer.addRow();
    AnswerRecord a;
    a.code = "12";
    // The answers run through 1 to 6 in turn: item 1 gets 2, item 5 gets 6 and item 6 gets 1.
    // Neighbouring items differ, so a shift by one column would show.
    for (int i = 1; i <= ItemCount; ++i)
        a.answer(i) = QString::number((i % 6) + 1);
    // One item is left blank. It reads back as empty text, and the last check shows that the
    // column itself holds null.
    a.answer(75) = "";
    answer.setValue("Code", a.code);
    a.answersTo(answer);
    QVERIFY2(answer.writeRow(), qPrintable(answer.lastError()));

    RecordView ide2(DatabaseKind::Main, "IDE");
    // Selects by Group, so the quoted name is tested in a condition as well as in the insert.
    QVERIFY(ide2.selectBy("Group", "C"));
    const SubjectRecord back = SubjectRecord::fromView(ide2);
    QCOMPARE(back.date, r.date);
    QCOMPARE(back.time, r.time);
    QCOMPARE(back.group, r.group);
    for (int k = 0; k < ScaleCount; ++k)
        QCOMPARE(back.scores[k].toInt(), k * 2);

    RecordView answer2(DatabaseKind::Main, "Answer");
    QVERIFY(answer2.selectBy("Code", "12"));
    const AnswerRecord aback = AnswerRecord::fromView(answer2);
    QCOMPARE(aback.answers, a.answers);
    QVERIFY(answer2.value("75").isNull());
}

void TestDataStore::storedOrder()
{
    TestAppDir dir;
    QVERIFY(Database::openAll().ok);
    // Stored in neither rising nor falling order, so sorting by code could not pass for the stored
    // order.
    for (const char* code : {"30", "10", "20"})
        addSubject(code);
    RecordView ide(DatabaseKind::Main, "IDE");
    QCOMPARE(ide.text("Code"), QStringLiteral("30")); // a new view stands on its first row
    QVERIFY(ide.moveLast());
    QCOMPARE(ide.text("Code"), QStringLiteral("20")); // the most recently stored, not the largest
    QStringList seen;
    // The last moveNext() returns false and ends the loop, leaving the view on no row, as the
    // check after it shows.
    for (bool ok = ide.moveFirst(); ok; ok = ide.moveNext())
        seen << ide.text("Code");
    QCOMPARE(seen, QStringList({"30", "10", "20"}));
    QVERIFY(!ide.hasRow());
}

void TestDataStore::rereadDropsUnstoredChanges()
{
    TestAppDir dir;
    QVERIFY(Database::openAll().ok);
    addSubject("1", "first");
    RecordView ide(DatabaseKind::Main, "IDE");
    // Changes the view's copy of the row; nothing is stored until writeRow().
    ide.setValue("FName", "changed");
    QVERIFY(ide.isModified());
    ide.reread();
    QCOMPARE(ide.text("FName"), QStringLiteral("first"));

    ide.addRow();
    ide.setValue("Code", "2");
    ide.reread(); // the new row is abandoned
    QCOMPARE(ide.count(), 1);
    QVERIFY(!ide.isNewRow());

    QVERIFY(ide.selectBy("Code", "1"));
    ide.reread(); // drops the selection too
    addSubject("3");
    // Subject 3 was added after the reread. With the selection of code 1 still in force the count
    // would be 1.
    QCOMPARE(ide.count(), 2);
}

void TestDataStore::deleteRow()
{
    TestAppDir dir;
    QVERIFY(Database::openAll().ok);
    for (const char* code : {"1", "2", "3"})
        addSubject(code);
    RecordView ide(DatabaseKind::Main, "IDE");
    QVERIFY(ide.selectBy("Code", "2"));
    // Deletes the row the view stands on, so the selection before it decides which subject goes.
    QVERIFY(ide.deleteRow());
    // Drops the selection of code 2, so that the count covers the whole table again.
    ide.reread();
    QCOMPARE(ide.count(), 2);
    QVERIFY(!ide.selectBy("Code", "2"));
    QVERIFY(ide.selectBy("Code", "3"));
}

void TestDataStore::otherViewsSeeStoredRows()
{
    TestAppDir dir;
    QVERIFY(Database::openAll().ok);
    RecordView lookup(DatabaseKind::Main, "IDE"); // opened before the row exists
    RecordView registration(DatabaseKind::Main, "IDE");
    registration.addRow();
    registration.setValue("Code", "44");
    // The new row lives in the other view until writeRow(), so a lookup must not find it yet.
    QVERIFY(!lookup.selectBy("Code", "44")); // not stored yet
    QVERIFY(registration.writeRow());
    QVERIFY(lookup.selectBy("Code", "44"));
    QVERIFY(lookup.moveLast());
    QCOMPARE(lookup.text("Code"), QStringLiteral("44"));

    // Writing an existing row updates it in place.
    lookup.setValue("FName", "Sara");
    QVERIFY(lookup.writeRow());
    RecordView third(DatabaseKind::Main, "IDE");
    // Still one row: the view had found this row in the store, so writing it updates the row and
    // doesn't insert a second one.
    QCOMPARE(third.count(), 1);
    QCOMPARE(third.text("FName"), QStringLiteral("Sara"));
}

void TestDataStore::noReadLockOutlivesACall_data()
{
    QTest::addColumn<QString>("operation");
    // These names are matched as text in the test below; a name without a branch there would test
    // nothing beyond opening the view.
    for (const char* operation : {"open", "selectBy found", "selectBy missing", "moveNext", "moveLast",
                                  "movePrevious", "count", "isEmpty", "writeRow", "deleteRow", "reread"})
        QTest::newRow(operation) << QString::fromLatin1(operation);
}

// Views keep their statements prepared between calls; a statement left reading would keep the
// file locked, and another program's writes (or a backup's copy) would fail meanwhile.
void TestDataStore::noReadLockOutlivesACall()
{
    QUORVIA_SKIP_ON_SERVER("about SQLite file locks");
    QFETCH(QString, operation);
    TestAppDir dir;
    QVERIFY(Database::openAll().ok);
    addSubject("1");
    addSubject("2");
    addSubject("3");
    // Must stay alive until the last check, since destroying the view would release its statements
    // and hide a lock left behind. Three rows make sure that a statement stopped at the first one
    // still has rows to read.
    RecordView view(DatabaseKind::Main, "IDE"); // on the first row
    if (operation == "selectBy found")
        QVERIFY(view.selectBy("Code", "2"));
    else if (operation == "selectBy missing")
        QVERIFY(!view.selectBy("Code", "9"));
    else if (operation == "moveNext")
        QVERIFY(view.moveNext());
    else if (operation == "moveLast")
        QVERIFY(view.moveLast());
    else if (operation == "movePrevious")
        QVERIFY(!view.movePrevious());
    else if (operation == "count")
        QCOMPARE(view.count(), 3);
    else if (operation == "isEmpty")
        QVERIFY(!view.isEmpty());
    else if (operation == "writeRow") {
        view.setValue("FName", "Sara");
        QVERIFY(view.writeRow());
    } else if (operation == "deleteRow")
        QVERIFY(view.deleteRow());
    else if (operation == "reread")
        view.reread();
    else if (operation == "open")
        RecordView(DatabaseKind::Main, "QUS").moveNext();
    // The view is still open here, so this fails if the operation left a statement reading.
    QVERIFY(anotherProgramCanWrite(Database::path(DatabaseKind::Main)));
}

// A restore closes the database, copies another file in its place and opens it again; views
// that stayed open read and write the new file, never the closed connection.
void TestDataStore::viewsOutliveAReopenedDatabase()
{
    QUORVIA_SKIP_ON_SERVER("another program writes the database file");
    TestAppDir dir;
    QVERIFY(Database::openAll().ok);
    addSubject("1", "Before");
    // Created before the close and used again after it, without being told that the connection has
    // changed.
    RecordView view(DatabaseKind::Main, "IDE");
    QVERIFY(view.selectBy("Code", "1"));
    view.setValue("LName", "First");
    QVERIFY(view.writeRow());

    // The path is taken first and used for both the change from outside and the later check.
    const QString path = Database::path(DatabaseKind::Main);
    Database::close(DatabaseKind::Main);
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "restorer");
        other.setDatabaseName(path);
        QVERIFY(other.open());
        QVERIFY(QSqlQuery(other).exec("UPDATE IDE SET FName = 'After' WHERE Code = '1'"));
        other.close();
    }
    QSqlDatabase::removeDatabase("restorer");
    QVERIFY(Database::open(DatabaseKind::Main).ok);

    // The same selection as before the close, so a statement kept from the old connection would be
    // used here and fail.
    QVERIFY(view.selectBy("Code", "1"));
    QCOMPARE(view.text("FName"), QStringLiteral("After"));
    // Written through the view before the close, so it also shows that the earlier write reached
    // the file.
    QCOMPARE(view.text("LName"), QStringLiteral("First"));
    view.setValue("FName", "Again");
    QVERIFY(view.writeRow());
    // Read through a separate connection, so the value must be in the file and not just in the
    // view.
    QCOMPARE(storedFName(path, "1"), QStringLiteral("Again"));
    QCOMPARE(view.count(), 1);
}

void TestDataStore::transactionIsAllOrNothing()
{
    TestAppDir dir;
    QVERIFY(Database::openAll().ok);
    {
        // addSubject() and the view below know nothing of this object; they are covered because
        // they write through the same database while it is open.
        Transaction tx(DatabaseKind::Main);
        QVERIFY(tx.isActive());
        addSubject("1");
        RecordView answer(DatabaseKind::Main, "Answer");
        answer.addRow();
        answer.setValue("Code", "1");
        QVERIFY(answer.writeRow());
        // not committed: both rows go
    }
    // The transaction went out of scope without commit(), which takes back both rows although each
    // writeRow() had succeeded.
    QCOMPARE(RecordView(DatabaseKind::Main, "IDE").count(), 0);
    QCOMPARE(RecordView(DatabaseKind::Main, "Answer").count(), 0);
    {
        // The same steps with a commit: the rows must still be there after the object is gone.
        Transaction tx(DatabaseKind::Main);
        addSubject("1");
        RecordView answer(DatabaseKind::Main, "Answer");
        answer.addRow();
        answer.setValue("Code", "1");
        QVERIFY(answer.writeRow());
        QVERIFY(tx.commit());
    }
    QCOMPARE(RecordView(DatabaseKind::Main, "IDE").count(), 1);
    QCOMPARE(RecordView(DatabaseKind::Main, "Answer").count(), 1);
}

void TestDataStore::emptyTextIsStoredAsNull()
{
    TestAppDir dir;
    QVERIFY(Database::openAll().ok);
    RecordView answer(DatabaseKind::Main, "Answer");
    answer.addRow();
    answer.setValue("Code", "9");
    // Set to empty text, while item 75 is never set at all. Both must end up null, so that an
    // empty answer and an untouched one are the same in the store.
    answer.setValue("3", "");
    QVERIFY(answer.writeRow());
    QSqlQuery q(Database::connection(DatabaseKind::Main));
    // The nulls are checked in SQL on the program's own connection, because reading through a
    // record gives empty text for them.
    QVERIFY(q.exec("SELECT count(*) FROM \"Answer\" WHERE \"3\" IS NULL AND \"75\" IS NULL") && q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    QVERIFY(answer.selectBy("Code", "9"));
    const AnswerRecord a = AnswerRecord::fromView(answer);
    for (const QString& v : a.answers)
        QVERIFY(v.isEmpty());
}

void TestDataStore::clinicSettingsContactText()
{
    TestAppDir dir;
    QVERIFY(Database::openAll().ok);
    RecordView theme(DatabaseKind::Settings, "Theme");
    ClinicSettings s = ClinicSettings::fromView(theme);
    s.name = "کلينيک";
    // Filled in the middle of the list, so the contact text has to skip the empty entries before
    // and after it.
    s.t[2] = "@clinic";
    s.check1 = true;
    // Copies the settings into the view; writeRow() is what stores them.
    s.to(theme);
    QVERIFY(theme.writeRow());
    RecordView again(DatabaseKind::Settings, "Theme");
    const ClinicSettings back = ClinicSettings::fromView(again);
    QCOMPARE(back.contactText(), QStringLiteral("@clinic\r\n"));
    QVERIFY(back.check1);
    QCOMPARE(back.name, s.name);
    // Empty entries give no line and each filled one ends with a line break, the last one too: a,
    // c and f make three lines, with no blank ones between them.
    s.t = {"a", "", "c", "", "", "f"};
    QCOMPARE(s.contactText(), QStringLiteral("a\r\nc\r\nf\r\n"));
}

void TestDataStore::lookupsUseIndexes_data()
{
    // One row for each column the program looks records up by; without an index such a lookup
    // would read the whole table.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::newRow("IDE.Code") << "IDE"
                              << "Code";
    QTest::newRow("IDE.FName") << "IDE"
                               << "FName";
    QTest::newRow("IDE.LName") << "IDE"
                               << "LName";
    QTest::newRow("IDE.Group") << "IDE"
                               << "Group";
    QTest::newRow("Answer.Code") << "Answer"
                                 << "Code";
    QTest::newRow("QUS.code") << "QUS"
                              << "code";
}

void TestDataStore::lookupsUseIndexes()
{
    QUORVIA_SKIP_ON_SERVER("reads the SQLite query plan");
    QFETCH(QString, table);
    QFETCH(QString, column);
    TestAppDir dir;
    QVERIFY(Database::openAll().ok);
    QSqlQuery q(Database::connection(DatabaseKind::Main));
    // The same statement shape that a view uses for a selection.
    QVERIFY(q.exec(
        QStringLiteral("EXPLAIN QUERY PLAN SELECT rowid, * FROM %1 WHERE %2 = 'x' ORDER BY rowid ASC LIMIT 1")
            .arg(Schema::quote(table), Schema::quote(column))));
    QString plan;
    while (q.next())
        plan += q.value(3).toString() + '\n';
    // Either wording means that the condition is answered from an index; a plan that scans the
    // table in rowid order contains neither.
    QVERIFY2(plan.contains("USING INDEX") || plan.contains("USING COVERING INDEX"), qPrintable(plan));
}

QTEST_GUILESS_MAIN(TestDataStore)
#include "tst_datastore.moc"
