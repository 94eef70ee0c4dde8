/*
 * Runs the quorviadb tool as a separate process against a database on a test server, and checks
 * its exit status, its messages and what it leaves behind. Workstation files are made with the
 * program's own database code, go in through import, and are looked at again by SQL on the server
 * or, after export, by reading the SQLite file. Most tests need init first, because the other
 * commands expect its tables. In the cases here status 0 is success, 1 a refusal or problems
 * found, 2 a command line mistake and 3 a server or file that cannot be used.
 */
#include "ServerDatabase.h"
#include "TestAppDir.h"
#include "TestServer.h"
#include "backup/MainDatabaseFile.h"
#include "core/Database.h"
#include "core/EncryptedBackup.h"
#include "core/Schema.h"
#include "core/SubjectRegistry.h"
#include "kit/DatabaseProblemText.h"

#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

using namespace quorvia;
using quorvia::test::ServerDatabase;
using quorvia::test::TestAppDir;

namespace {

// The default exit of -1 stands for a tool that did not start, crashed or ran out of time. The
// tests expect 0 to 3, so such a run cannot pass for a refusal.
struct Result {
    int exit = -1;
    QString out;
    QString err;
};

// The environment that reaches the test server's database through libpq, as an administrator's
// shell would give it.
QProcessEnvironment serverEnvironment(const ServerDatabase& server, const QString& databaseInEnvironment = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGHOST"), server.address().host);
    env.insert(QStringLiteral("PGPORT"), QString::number(server.address().port));
    env.insert(QStringLiteral("PGUSER"), server.address().user);
    // With no name given, PGDATABASE is the test's own database. Another name lets a test show
    // that a setting from elsewhere wins over the environment.
    env.insert(QStringLiteral("PGDATABASE"),
               databaseInEnvironment.isEmpty() ? server.name() : databaseInEnvironment);
    return env;
}

// Runs the real tool against the test server's database, without a terminal (whoever runs the
// tests is never asked for anything), `input` on its standard input.
Result tool(const ServerDatabase& server, QStringList arguments, const QString& databaseInEnvironment = {},
            const QByteArray& input = {})
{
    QProcess process;
    process.setProcessEnvironment(serverEnvironment(server, databaseInEnvironment));
    // Runs in the child before the tool starts. The new session has no controlling terminal, so
    // the tool cannot reach the one the tests were started from; the "no terminal" case depends on
    // this.
    process.setChildProcessModifier([] { ::setsid(); });
    process.start(QStringLiteral(QUORVIA_DB_TOOL), arguments);
    process.write(input);
    // Closes the pipe once the input is written. With empty input the tool meets end of file at
    // once instead of waiting for a line.
    process.closeWriteChannel();
    // After two minutes the default Result goes back, and the QProcess destructor kills a tool
    // that is still running.
    if (!process.waitForFinished(120000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// A workstation's two database files as the program makes them, holding `codes` (each with its
// answer row) and a clinic name.
void makeWorkstation(const QString& folder, const QStringList& codes)
{
    {
        // The files are made in an application directory of their own and then copied out, so the
        // caller's folder receives just the finished pair.
        TestAppDir appDir;
        const DatabaseStatus status = Database::openAll();
        // A failing QVERIFY2 returns from this helper only, not from the test that called it. A
        // caller that must stop has to ask QTest::currentTestFailed(), as soundDatabase does.
        QVERIFY2(status.ok, qPrintable(DatabaseProblemText::unusable(status)));
        QSqlDatabase main = Database::connection(DatabaseKind::Main);
        QSqlQuery q(main);
        for (const QString& code : codes) {
            // Plain SQL, not registration, so a code is stored exactly as given. The test with
            // Persian digits and hidden marks needs such raw codes in the file.
            q.prepare(QStringLiteral(
                "INSERT INTO \"IDE\" (\"Code\", \"FName\", \"LName\") VALUES (?, 'زهرا', 'كاظمی')"));
            q.addBindValue(code);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
            // The column named 1 gets the value 4, which is why codesIn later gives "12:4" for
            // code 12.
            q.prepare(QStringLiteral("INSERT INTO \"Answer\" (\"Code\", \"1\") VALUES (?, '4')"));
            q.addBindValue(code);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
        QSqlQuery s(Database::connection(DatabaseKind::Settings));
        // A name the tests can recognise: it shows on the server, and later in an exported
        // settings file, that the settings travelled along with the subjects.
        QVERIFY(s.exec(QStringLiteral("UPDATE \"Theme\" SET \"Name\" = 'کلینیک مهر'")));
        // The connections are closed before the copy, so the files are taken after the program has
        // finished with them.
        Database::closeAll();
        // QFile::copy does not overwrite, so the folder must not yet hold files of these names.
        // Callers pass a new temporary folder.
        for (const DatabaseKind kind : {DatabaseKind::Main, DatabaseKind::Settings})
            QVERIFY(QFile::copy(appDir.file(Database::fileName(kind)),
                                QDir(folder).filePath(Database::fileName(kind))));
    }
}

// Runs one statement on the server database; for arranging a case and looking at the outcome.
QVariant onServer(const ServerDatabase& server, const QString& sql)
{
    QVariant value;
    {
        // The connection and query live in this inner block because QSqlDatabase::removeDatabase,
        // called after it, wants no object left that still uses the connection. The value is
        // declared outside so that it outlives them.
        QSqlDatabase db = server.connect(QStringLiteral("look"));
        QSqlQuery q(db);
        // A statement that fails is logged and gives an invalid QVariant, as does one that returns
        // no row, such as an INSERT.
        if (!q.exec(sql))
            qWarning() << sql << q.lastError().text();
        else if (q.next())
            value = q.value(0);
    }
    // Frees the name "look", so the next call can use it again.
    QSqlDatabase::removeDatabase(QStringLiteral("look"));
    return value;
}

// Makes the server's tables and imports a workstation holding subjects 5 and 6.
bool soundDatabase(const ServerDatabase& server)
{
    // Expects a database without tables, because init refuses one that already has them. On
    // success the server holds two IDE rows and two Answer rows, which later counts rely on.
    if (tool(server, {QStringLiteral("init")}).exit != 0)
        return false;
    QTemporaryDir workstation;
    makeWorkstation(workstation.path(), {QStringLiteral("5"), QStringLiteral("6")});
    // The checks inside makeWorkstation cannot stop this function, so their outcome is asked for
    // before the import is tried.
    return !QTest::currentTestFailed() &&
           tool(server,
                {QStringLiteral("import"), QDir(workstation.path()).filePath(QStringLiteral("quorvia.adz"))})
                   .exit == 0;
}

// Reads an exported SQLite file back as "code:first answer", for example "12:4". A file that
// cannot be read gives an empty list, which fails the comparisons made by the callers.
QStringList codesIn(const QString& file)
{
    QStringList codes;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("read-back"));
        db.setDatabaseName(file);
        db.open();
        QSqlQuery q(db);
        // The inner join drops a subject without an Answer row, so the list proves both tables
        // were written. Ordering by ID shows the order of the rows, not of the codes.
        q.exec(QStringLiteral(
            "SELECT i.\"Code\" || ':' || a.\"1\" FROM \"IDE\" i JOIN \"Answer\" a ON a.\"Code\" = "
            "i.\"Code\" ORDER BY i.\"ID\""));
        while (q.next())
            codes << q.value(0).toString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("read-back"));
    return codes;
}

} // namespace

class TestQuorviaDb : public QObject {
    Q_OBJECT

private slots:
    // A second init must refuse and leave the tables and their rows as they are.
    void initMakesTablesOnceOnly()
    {
        ServerDatabase server;
        QUORVIA_REQUIRE_SERVER(server);
        const Result first = tool(server, {QStringLiteral("init")});
        QCOMPARE(first.exit, 0);
        QVERIFY2(first.out.contains(server.name()), qPrintable(first.out));
        QCOMPARE(onServer(server, QStringLiteral("SELECT count(*) FROM \"QUS\"")).toInt(), 75);
        // A marker for the second run: had init dropped and remade the tables, the count of IDE
        // rows would be 0 afterwards instead of 1.
        onServer(server, QStringLiteral("INSERT INTO \"IDE\" (\"Code\") VALUES ('31')"));

        const Result again = tool(server, {QStringLiteral("init")});
        QCOMPARE(again.exit, 1);
        QVERIFY2(again.err.contains(QStringLiteral("already")), qPrintable(again.err));
        QCOMPARE(onServer(server, QStringLiteral("SELECT count(*) FROM \"IDE\"")).toInt(), 1);
        // Still 75, so the refused run did not add the question rows a second time.
        QCOMPARE(onServer(server, QStringLiteral("SELECT count(*) FROM \"QUS\"")).toInt(), 75);
    }

    // Follows the same rows through the whole round: workstation files, server, exported file, and
    // then a pair of files for a single workstation.
    void importThenExportReadsBack()
    {
        ServerDatabase server;
        QUORVIA_REQUIRE_SERVER(server);
        QTemporaryDir workstation;
        // The codes are in neither numeric order (7, 12, 300) nor text order (12, 300, 7). Reading
        // back 12, 7, 300 therefore shows that the order of the rows was kept and nothing was
        // sorted by code.
        makeWorkstation(workstation.path(),
                        {QStringLiteral("12"), QStringLiteral("7"), QStringLiteral("300")});
        QCOMPARE(tool(server, {QStringLiteral("init")}).exit, 0);

        const QString main = QDir(workstation.path()).filePath(QStringLiteral("quorvia.adz"));
        const Result imported = tool(server, {QStringLiteral("import"), main});
        QCOMPARE(imported.exit, 0);
        QVERIFY2(imported.out.contains(QStringLiteral("3 subjects, 3 answer rows")),
                 qPrintable(imported.out));
        // The command line named quorvia.adz alone. The settings file beside it is found and
        // imported too, as the clinic name on the server confirms.
        QVERIFY2(imported.out.contains(QStringLiteral("quorvia2.adz")), qPrintable(imported.out));
        QCOMPARE(onServer(server, QStringLiteral("SELECT \"Name\" FROM \"Theme\"")).toString(),
                 QStringLiteral("کلینیک مهر"));

        QTemporaryDir out;
        const QString exported = QDir(out.path()).filePath(QStringLiteral("exported.adz"));
        const Result written = tool(server, {QStringLiteral("export"), exported});
        QCOMPARE(written.exit, 0);
        QString problem;
        // The program's own check of a main database file has to accept the export before its rows
        // are compared.
        QVERIFY2(MainDatabaseFile::check(exported, &problem), qPrintable(problem));
        QCOMPARE(codesIn(exported),
                 (QStringList{QStringLiteral("12:4"), QStringLiteral("7:4"), QStringLiteral("300:4")}));

        // A file in the way is kept unless the administrator says to replace it.
        const Result inTheWay = tool(server, {QStringLiteral("export"), exported});
        QCOMPARE(inTheWay.exit, 1);
        QVERIFY2(inTheWay.err.contains(QStringLiteral("--force")), qPrintable(inTheWay.err));
        // A fourth subject is added on the server, so that a replaced file can be told from the
        // old one with its three subjects.
        onServer(server, QStringLiteral("INSERT INTO \"IDE\" (\"Code\") VALUES ('8')"));
        onServer(server, QStringLiteral("INSERT INTO \"Answer\" (\"Code\", \"1\") VALUES ('8', '2')"));
        QCOMPARE(tool(server, {QStringLiteral("export"), QStringLiteral("--force"), exported}).exit, 0);
        // Index 3 is the fourth subject. value() gives an empty string when there is none, so an
        // export that left the old file in place fails the comparison instead of reading past the
        // list.
        QCOMPARE(codesIn(exported).value(3), QStringLiteral("8:2"));

        // Back to one workstation: both files, side by side in a new application directory.
        const QString main2 = QDir(out.path()).filePath(QStringLiteral("quorvia.adz"));
        const QString settings2 = QDir(out.path()).filePath(QStringLiteral("quorvia2.adz"));
        // The file after --settings receives the settings tables, and the positional one the
        // subjects. Their names are those a workstation uses.
        const Result both =
            tool(server, {QStringLiteral("export"), main2, QStringLiteral("--settings"), settings2});
        QCOMPARE(both.exit, 0);
        QVERIFY2(both.out.contains(settings2), qPrintable(both.out));
        {
            // The connection is opened in a block of its own, so that it and the query are gone
            // when its name is removed below.
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("settings"));
            db.setDatabaseName(settings2);
            QVERIFY(db.open());
            SchemaProblem problem;
            // The schema must be right as well as the content, because a workstation would open
            // this file as its own settings database.
            QVERIFY2(Schema::check(db, DatabaseKind::Settings, &problem),
                     qPrintable(DatabaseProblemText::schema(problem)));
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("SELECT \"Name\" FROM \"Theme\"")) && q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("کلینیک مهر"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("settings"));
    }

    // One clashing code has to refuse the whole file, including the subjects that would have
    // fitted.
    void importWithATakenCodeWritesNothing()
    {
        ServerDatabase server;
        QUORVIA_REQUIRE_SERVER(server);
        QCOMPARE(tool(server, {QStringLiteral("init")}).exit, 0);
        QTemporaryDir reception;
        makeWorkstation(reception.path(), {QStringLiteral("12"), QStringLiteral("13")});
        QCOMPARE(tool(server, {QStringLiteral("import"),
                               QDir(reception.path()).filePath(QStringLiteral("quorvia.adz"))})
                     .exit,
                 0);

        QTemporaryDir office;
        // The taken code 13 stands between two free ones. An import that wrote row by row would
        // leave 40 behind, and one that skipped the clash would add 41 too.
        makeWorkstation(office.path(), {QStringLiteral("40"), QStringLiteral("13"), QStringLiteral("41")});
        const Result refused = tool(
            server, {QStringLiteral("import"), QDir(office.path()).filePath(QStringLiteral("quorvia.adz"))});
        QCOMPARE(refused.exit, 1);
        QVERIFY2(refused.err.contains(QStringLiteral("nothing was written")), qPrintable(refused.err));
        // The line breaks and the two spaces make sure the code stands on a line of its own; 13 as
        // part of another number or sentence would not match.
        QVERIFY2(refused.err.contains(QStringLiteral("\n  13\n")), qPrintable(refused.err));
        // PostgreSQL has no built-in rowid, so this orders by a column that the server's table
        // carries. The two subjects from reception must be there in their first order, with
        // nothing added.
        QCOMPARE(
            onServer(server, QStringLiteral("SELECT string_agg(\"Code\", ',' ORDER BY rowid) FROM \"IDE\""))
                .toString(),
            QStringLiteral("12,13"));
        QCOMPARE(onServer(server, QStringLiteral("SELECT count(*) FROM \"Answer\"")).toInt(), 2);
    }

    // An encrypted backup from the server goes back into a server; the passphrase comes on a file
    // descriptor, and a wrong one or a changed file writes nothing.
    void encryptedExportAndImport()
    {
        ServerDatabase server;
        QUORVIA_REQUIRE_SERVER(server);
        QVERIFY(soundDatabase(server));
        QTemporaryDir out;
        const QString backup = QDir(out.path()).filePath(QStringLiteral("clinic.mdbB"));
        const QByteArray passphrase = QStringLiteral("گذرواژه سرور 1403").toUtf8();
        // Descriptor 0 is the tool's standard input, filled by the last argument. The newline ends
        // the passphrase and is not part of it: the decryption below succeeds without it.
        const Result written = tool(server,
                                    {QStringLiteral("export"), QStringLiteral("--encrypt"),
                                     QStringLiteral("--passphrase-fd"), QStringLiteral("0"), backup},
                                    {}, passphrase + "\n");
        QCOMPARE(written.exit, 0);
        QVERIFY2(written.out.contains(QStringLiteral("(encrypted)")), qPrintable(written.out));
        QVERIFY(EncryptedBackup::isEncrypted(backup));
        // Hidden files are listed too, so an unencrypted working copy left beside the backup would
        // be seen.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"clinic.mdbB"});
        const QString plain = QDir(out.path()).filePath(QStringLiteral("plain.adz"));
        // Decrypted here in the test and not by the tool's import, so that the export is proved on
        // its own.
        QCOMPARE(EncryptedBackup::decrypt(backup, plain, QString::fromUtf8(passphrase)),
                 EncryptedBackup::Failure::None);
        QCOMPARE(codesIn(plain), (QStringList{QStringLiteral("5:4"), QStringLiteral("6:4")}));

        // Into another clinic's server: refused as a whole for a wrong passphrase or a changed
        // byte, taken with the right one.
        ServerDatabase other;
        // The second database can be unavailable as well, so it needs the same check before use.
        QUORVIA_REQUIRE_SERVER(other);
        QCOMPARE(tool(other, {QStringLiteral("init")}).exit, 0);
        const QStringList import{QStringLiteral("import"), QStringLiteral("--passphrase-fd"),
                                 QStringLiteral("0"), backup};
        // The backup itself is still untouched here, so the passphrase is the one thing that can
        // be refused.
        const Result wrong = tool(other, import, {}, "not the passphrase\n");
        QCOMPARE(wrong.exit, 1);
        QVERIFY2(wrong.err.contains(QStringLiteral("wrong passphrase")), qPrintable(wrong.err));
        QVERIFY2(wrong.err.contains(QStringLiteral("nothing was written")), qPrintable(wrong.err));
        QFile file(backup);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray sealed = file.readAll();
        // Flips the lowest bit of the third byte from the end, for example 0x41 to 0x40. The
        // length stays the same, so the tool must notice the changed content and not a missing
        // piece.
        sealed[sealed.size() - 3] = static_cast<char>(sealed[sealed.size() - 3] ^ 1);
        // Reading left the position at the end of the file. Without the seek the changed bytes
        // would be appended after the old ones.
        QVERIFY(file.seek(0) && file.write(sealed) == sealed.size());
        file.close();
        const Result changed = tool(other, import, {}, passphrase + "\n");
        QCOMPARE(changed.exit, 1);
        QVERIFY2(changed.err.contains(QStringLiteral("changed, damaged or cut short")),
                 qPrintable(changed.err));
        // Covers both refusals above: neither the wrong passphrase nor the changed file left a
        // subject behind.
        QCOMPARE(onServer(other, QStringLiteral("SELECT count(*) FROM \"IDE\"")).toInt(), 0);

        // The same XOR a second time restores the byte, 0x40 back to 0x41. The file is then the
        // original backup, so its acceptance shows that the one bit caused the refusal.
        sealed[sealed.size() - 3] = static_cast<char>(sealed[sealed.size() - 3] ^ 1);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(sealed) == sealed.size());
        file.close();
        const Result taken = tool(other, import, {}, passphrase + "\n");
        QCOMPARE(taken.exit, 0);
        QVERIFY2(taken.out.contains(QStringLiteral("2 subjects, 2 answer rows")), qPrintable(taken.out));
        QCOMPARE(
            onServer(other, QStringLiteral("SELECT string_agg(\"Code\", ',' ORDER BY \"Code\") FROM \"IDE\""))
                .toString(),
            QStringLiteral("5,6"));
    }

    // Typed on the terminal: asked twice, never shown, a mistyped character taken back.
    void passphraseTypedOnTheTerminal()
    {
        ServerDatabase server;
        QUORVIA_REQUIRE_SERVER(server);
        QVERIFY(soundDatabase(server));
        // Opens the master end of a pseudo-terminal, on which the test plays the person typing.
        // O_NOCTTY keeps it from becoming the test program's own controlling terminal.
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
        QVERIFY(master >= 0);
        // A failing QVERIFY returns early, so the guard closes the descriptor on those ways out as
        // well.
        auto closeMaster = qScopeGuard([master] { ::close(master); });
        // Both calls are needed before the other end of the terminal can be opened.
        QVERIFY(::grantpt(master) == 0 && ::unlockpt(master) == 0);
        // ptsname answers with a buffer that a later call may overwrite, so the name is copied,
        // and this is done before the child process exists.
        const QByteArray terminalName = ::ptsname(master);
        QTemporaryDir out;
        const QString backup = QDir(out.path()).filePath(QStringLiteral("typed.mdbB"));

        QProcess process;
        process.setProcessEnvironment(serverEnvironment(server));
        // A session of its own whose controlling terminal is the test's.
        process.setChildProcessModifier([&terminalName] {
            ::setsid();
            // A session leader without a controlling terminal gets one by opening a terminal
            // without O_NOCTTY. Closing the descriptor does not undo that, so the tool can still
            // open its controlling terminal later. The setsid before it is what makes the child a
            // session leader.
            const int fd = ::open(terminalName.constData(), O_RDWR);
            if (fd >= 0)
                ::close(fd);
        });
        process.start(QStringLiteral(QUORVIA_DB_TOOL),
                      {QStringLiteral("export"), QStringLiteral("--encrypt"), backup});
        QVERIFY(process.waitForStarted());
        QByteArray shown;
        // Gathers what the terminal shows until the text appears, for at most 600 rounds. A silent
        // round takes 100 ms in poll and 100 ms asleep, about two minutes in all. What was read
        // stays in shown, so the later check for an echo covers both prompts.
        const auto waitFor = [&](const QByteArray& text) {
            for (int i = 0; i < 600 && !shown.contains(text); ++i) {
                // Until the tool has the terminal open, the test's end reports a hang-up at once.
                pollfd p{master, POLLIN, 0};
                char buffer[256];
                // The read is made only when poll reports something, since it would otherwise
                // block. A hang-up makes the read fail, and the sleep below then keeps the loop
                // from spinning.
                const ssize_t n = ::poll(&p, 1, 100) > 0 ? ::read(master, buffer, sizeof buffer) : 0;
                if (n > 0)
                    shown.append(buffer, n);
                else
                    QThread::msleep(100);
            }
            return shown.contains(text);
        };
        QVERIFY2(waitFor("Passphrase for "), shown.constData() + process.readAllStandardError());
        // X is the mistyped character and 0x7f the backspace that takes it back, so the passphrase
        // ends in Z2024. The carriage return is what the Enter key sends.
        const QByteArray typed = QStringLiteral("رمز پشتيبانX").toUtf8() + "\x7f" + "Z2024\r";
        QCOMPARE(::write(master, typed.constData(), typed.size()), typed.size());
        // Waiting for the second prompt keeps the repeat from being typed while the first entry is
        // still being read.
        QVERIFY2(waitFor("again: "), shown.constData());
        QCOMPARE(::write(master, typed.constData(), typed.size()), typed.size());
        QVERIFY(process.waitForFinished(120000));
        QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
        // The terminal would send an echo back to the master end, where it would have been
        // gathered in shown. The digits are enough to recognise the passphrase.
        QVERIFY2(!shown.contains("2024"), shown.constData());
        const QString plain = QDir(out.path()).filePath(QStringLiteral("plain.adz"));
        // Opens only with the corrected passphrase: a kept X, a stored backspace or a carriage
        // return at the end would make the two differ.
        QCOMPARE(EncryptedBackup::decrypt(backup, plain, QStringLiteral("رمز پشتيبانZ2024")),
                 EncryptedBackup::Failure::None);
        QCOMPARE(codesIn(plain).size(), 2);
    }

    // Codes typed in Persian or Arabic-Indic digits (or with a hidden mark) at a workstation are
    // stored as registration stores them, so that the server's lookups and uniqueness hold; two
    // spellings of one code in the file are refused like a repeated code.
    void importStoresCodesInOneForm()
    {
        ServerDatabase server;
        QUORVIA_REQUIRE_SERVER(server);
        QCOMPARE(tool(server, {QStringLiteral("init")}).exit, 0);
        QTemporaryDir workstation;
        // Persian digits, an Arabic-Indic digit mixed with an ASCII one, and a right-to-left mark
        // before with a space after. They should arrive as 12, 34 and 56.
        makeWorkstation(workstation.path(),
                        {QStringLiteral("۱۲"), QStringLiteral("٣4"), QStringLiteral("\u200f56 ")});
        const QString main = QDir(workstation.path()).filePath(QStringLiteral("quorvia.adz"));
        QCOMPARE(tool(server, {QStringLiteral("import"), main}).exit, 0);
        // Both tables are checked because the code is what ties an answer row to its subject.
        // Converting it in one table alone would separate the two.
        for (const char* table : {"IDE", "Answer"})
            QCOMPARE(
                onServer(server, QStringLiteral("SELECT string_agg(\"Code\", ',' ORDER BY rowid) FROM \"%1\"")
                                     .arg(QLatin1String(table)))
                    .toString(),
                QStringLiteral("12,34,56"));

        QTemporaryDir twice;
        // Two different strings in the workstation's file, yet both become 77 once converted. The
        // repeat shows up only if codes are compared after conversion.
        makeWorkstation(twice.path(), {QStringLiteral("۷۷"), QStringLiteral("77")});
        const Result refused = tool(
            server, {QStringLiteral("import"), QDir(twice.path()).filePath(QStringLiteral("quorvia.adz"))});
        QCOMPARE(refused.exit, 1);
        QVERIFY2(refused.err.contains(QStringLiteral("more than once")), qPrintable(refused.err));
        // The three subjects of the first import remain, and neither spelling of 77 was added.
        QCOMPARE(onServer(server, QStringLiteral("SELECT count(*) FROM \"IDE\"")).toInt(), 3);
    }

    // A file with an enormous cell is refused before its rows are read: the copy would hold it
    // several times over in memory.
    void importRefusesOverlongCells()
    {
        ServerDatabase server;
        QUORVIA_REQUIRE_SERVER(server);
        QCOMPARE(tool(server, {QStringLiteral("init")}).exit, 0);
        QTemporaryDir workstation;
        makeWorkstation(workstation.path(), {QStringLiteral("12"), QStringLiteral("13")});
        const QString main = QDir(workstation.path()).filePath(QStringLiteral("quorvia.adz"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("swell"));
            db.setDatabaseName(main);
            QVERIFY(db.open());
            QSqlQuery q(db);
            // zeroblob makes a cell of 2 * 1024 * 1024 = 2097152 bytes without the test having to
            // build it. Code 13 was inserted second, so the message is expected to name IDE row 2.
            QVERIFY(
                q.exec(QStringLiteral("UPDATE \"IDE\" SET \"Tahsil\" = zeroblob(%1) WHERE \"Code\" = '13'")
                           .arg(2 * 1024 * 1024)));
            db.close();
        }
        // The connection is closed and its objects are gone by now, so the tool opens a file that
        // the test no longer holds.
        QSqlDatabase::removeDatabase(QStringLiteral("swell"));
        const Result refused = tool(server, {QStringLiteral("import"), main});
        // Status 3 and not 1: the file counts as unusable, unlike a sound file whose codes clash
        // with the server's.
        QCOMPARE(refused.exit, 3);
        QVERIFY2(refused.err.contains(QStringLiteral("IDE row 2")), qPrintable(refused.err));
        QCOMPARE(onServer(server, QStringLiteral("SELECT count(*) FROM \"IDE\"")).toInt(), 0);
    }

    void exportKeepsToFilesOfItsOwn_data()
    {
        // place selects the branch that prepares the target in the test, and said is the part of
        // the refusal that must name the reason.
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("said");
        QTest::newRow("a new file inside a server's data folder") << "data-folder"
                                                                  << "data folder";
        QTest::newRow("over a file of a running server's data folder") << "running-server"
                                                                       << "data folder";
        QTest::newRow("over the test cluster's own settings") << "test-cluster"
                                                              << "data folder";
        QTest::newRow("over another user's file") << "other-user"
                                                  << "another user";
    }

    // --force replaces an export of the administrator's own, never a file of a PostgreSQL
    // server's data folder or of another user.
    void exportKeepsToFilesOfItsOwn()
    {
        QFETCH(QString, place);
        QFETCH(QString, said);
        ServerDatabase server;
        QUORVIA_REQUIRE_SERVER(server);
        QVERIFY(soundDatabase(server));
        QTemporaryDir dir;
        QString target;
        // PG_VERSION marks data as a server's data folder, and the target lies two levels below it
        // in base/16384. The tool therefore has to look further up than the folder it writes to.
        // The marker is empty, so its presence is enough.
        if (place == "data-folder") {
            QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("data/base/16384")));
            QFile version(dir.filePath("data/PG_VERSION"));
            QVERIFY(version.open(QIODevice::WriteOnly));
            target = dir.filePath("data/base/16384/quorvia.adz");
        } else if (place == "running-server") {
            QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("cluster/global")));
            QFile pid(dir.filePath("cluster/postmaster.pid"));
            QVERIFY(pid.open(QIODevice::WriteOnly));
            target = dir.filePath("cluster/global/pg_control");
        } else if (place == "test-cluster") {
            // Takes the folder from the information file: the text after the first "dir=" up to
            // the end of that line, so "dir=/tmp/x" gives /tmp/x.
            QFile info(test::TestServer::infoFile());
            QVERIFY(info.open(QIODevice::ReadOnly));
            const QString folder =
                QString::fromUtf8(info.readAll()).section(QStringLiteral("dir="), 1).section('\n', 0, 0);
            // A file of the cluster the tests are using. It exists already, so the step below does
            // not write to it.
            target = QDir(folder).filePath(QStringLiteral("data/postgresql.auto.conf"));
            QVERIFY2(QFileInfo::exists(target), qPrintable(target));
        } else {
            target = dir.filePath("quorvia.adz");
        }
        // Makes the file that --force would replace. The test cluster's own file is left alone
        // because it exists.
        if (!QFileInfo::exists(target)) {
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("another's\n");
        }
        // Giving a file to another user needs privileges on Linux, so this row is skipped in an
        // ordinary user's run.
        if (place == "other-user" && ::chown(QFile::encodeName(target).constData(), 65534, 65534) != 0)
            QSKIP("files of another user cannot be made here");
        // This row is about creating a file, not replacing one, so the target is taken away again
        // and its content before the run counts as empty.
        if (place == "data-folder")
            QFile::remove(target); // a new file there
        // Read inside a lambda, so the file is closed again before the tool runs.
        const QByteArray before = [&] {
            QFile f(target);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        // The listing includes hidden files, so a temporary file left by the refused export would
        // show. For the new file in a data folder it also proves that the target was not created,
        // because a missing file and an empty one read the same here.
        const QStringList left = QDir(QFileInfo(target).absolutePath()).entryList(QDir::Files | QDir::Hidden);

        const Result refused = tool(server, {QStringLiteral("export"), QStringLiteral("--force"), target});
        QCOMPARE(refused.exit, 1);
        QVERIFY2(refused.err.contains(said), qPrintable(refused.err));
        QVERIFY2(refused.err.contains(QStringLiteral("nothing was written")), qPrintable(refused.err));
        QCOMPARE(QDir(QFileInfo(target).absolutePath()).entryList(QDir::Files | QDir::Hidden), left);
        QFile f(target);
        QCOMPARE(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(), before);
    }

    // Checks the report on a sound database first, so that the finding afterwards comes from the
    // one row removed.
    void checkFindsSubjectWithoutAnswerRow()
    {
        ServerDatabase server;
        QUORVIA_REQUIRE_SERVER(server);
        QVERIFY(soundDatabase(server));
        const Result sound = tool(server, {QStringLiteral("check")});
        QCOMPARE(sound.exit, 0);
        QVERIFY2(sound.out.contains(QStringLiteral("No problems found.")), qPrintable(sound.out));

        // Subject 6 keeps its IDE row and loses its answers. The counts printed afterwards must
        // therefore differ, 2 against 1.
        onServer(server, QStringLiteral("DELETE FROM \"Answer\" WHERE \"Code\" = '6'"));
        const Result broken = tool(server, {QStringLiteral("check")});
        QCOMPARE(broken.exit, 1);
        QVERIFY2(broken.out.contains(QStringLiteral("code 6: no Answer row")), qPrintable(broken.out));
        QVERIFY2(broken.out.contains(QStringLiteral("IDE     2 rows")), qPrintable(broken.out));
        QVERIFY2(broken.out.contains(QStringLiteral("Answer  1 rows")), qPrintable(broken.out));
    }

    // Damage the check looks for, made on a sound database, is named in its report. (Repeated
    // codes cannot be stored on a server, and a missing settings row is refused before the check.)
    void checkNamesEachProblem_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("line"); // a pattern
        // The value 9 goes into the column of item 7 for subject 5. The row's ID is not fixed by
        // the test, so the expected line is a pattern with \d+ in its place.
        QTest::newRow("response outside 1 to 6")
            << QStringLiteral("UPDATE \"Answer\" SET \"7\" = '9' WHERE \"Code\" = '5'")
            << QStringLiteral("  Answer row ID \\d+, code 5: a response other than 1 to 6\n");
        // One of the 75 rows that init made is deleted, and the report has to name that item by
        // its number.
        QTest::newRow("question row missing") << QStringLiteral("DELETE FROM \"QUS\" WHERE \"code\" = 12")
                                              << QStringLiteral("  QUS: item 12 has no question row\n");
    }

    void checkNamesEachProblem()
    {
        QFETCH(QString, damage);
        QFETCH(QString, line);
        ServerDatabase server;
        QUORVIA_REQUIRE_SERVER(server);
        QVERIFY(soundDatabase(server));
        // The check has to pass before the damage is done. Without this, an earlier fault could be
        // taken for the one the row describes.
        QCOMPARE(tool(server, {QStringLiteral("check")}).exit, 0);

        onServer(server, damage);
        const Result broken = tool(server, {QStringLiteral("check")});
        QCOMPARE(broken.exit, 1);
        // One piece of damage has to be counted as one problem, not reported again by another part
        // of the check.
        QVERIFY2(broken.out.contains(QStringLiteral("1 problem(s):")), qPrintable(broken.out));
        QVERIFY2(broken.out.contains(QRegularExpression(line)), qPrintable(broken.out));
    }

    // The administrator can name the server as a workstation's quorvia.ini does.
    void serverFromAWorkstationsFile()
    {
        ServerDatabase server;
        QUORVIA_REQUIRE_SERVER(server);
        QTemporaryDir workstation;
        QVERIFY(server.writeStoreFile(workstation.path()));
        const QString ini = QDir(workstation.path()).filePath(QStringLiteral("quorvia.ini"));
        // The environment names a different database on purpose. Finding the test's own name in
        // the output shows that the file given with --config wins over PGDATABASE.
        const Result made = tool(server, {QStringLiteral("--config"), ini, QStringLiteral("init")},
                                 QStringLiteral("not_this_one"));
        QCOMPARE(made.exit, 0);
        QVERIFY2(made.out.contains(server.name()), qPrintable(made.out));

        QFile file(ini);
        QVERIFY(file.open(QIODevice::Append));
        // Appended to a file that worked a moment ago, so the password line alone causes the
        // refusal. The message has to point to pgpass as the place for it.
        file.write("password=secret\n");
        file.close();
        const Result refused = tool(server, {QStringLiteral("--config"), ini, QStringLiteral("check")});
        QCOMPARE(refused.exit, 3);
        QVERIFY2(refused.err.contains(QStringLiteral("pgpass")), qPrintable(refused.err));
    }

    // A server that asks for a password nobody gave: libpq's "no password supplied" comes with
    // one line that says which file to make, for this server, database and user.
    void missingPasswordSaysWhatToCreate()
    {
        ServerDatabase server;
        QUORVIA_REQUIRE_SERVER(server);
        {
            QSqlDatabase db = server.connect(QStringLiteral("make-role"));
            QSqlQuery q(db);
            // Roles belong to the whole cluster, not to one database, so an earlier run may have
            // left this one. CREATE ROLE has no IF NOT EXISTS, hence the block that looks first.
            QVERIFY2(q.exec(QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = "
                                           "'quorvia_password') THEN CREATE ROLE quorvia_password LOGIN "
                                           "PASSWORD 'never-given'; END IF; END $$")),
                     qPrintable(q.lastError().text()));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("make-role"));
        // The tool inherits this through systemEnvironment(). A path that does not exist keeps the
        // tester's own password file from supplying one, and the name can be looked for in the
        // message.
        qputenv("PGPASSFILE", "/nonexistent/pgpass");
        const Result result = tool(
            server, {QStringLiteral("--user"), QStringLiteral("quorvia_password"), QStringLiteral("check")});
        // Removed straight after the run, before a check can return early, so that later tests do
        // not inherit it.
        qunsetenv("PGPASSFILE");
        QCOMPARE(result.exit, 3);
        const QStringList lines = result.err.split('\n', Qt::SkipEmptyParts);
        // One line from libpq and one of advice; a further line would fail the test.
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].contains(QStringLiteral("no password supplied")), qPrintable(result.err));
        // The form of a pgpass line: host, port, database, user and password, parted by colons.
        // The last word stays PASSWORD, to be replaced by the reader.
        const QString entry = QStringLiteral("%1:%2:%3:quorvia_password:PASSWORD")
                                  .arg(server.address().host)
                                  .arg(server.address().port)
                                  .arg(server.name());
        QVERIFY2(lines[1].contains(QStringLiteral("/nonexistent/pgpass")) && lines[1].contains(entry),
                 qPrintable(result.err));
    }

    // Changes a workstation made on the server come out one line per field, with the Persian
    // values as typed, filtered by code and by time.
    void auditPrintsTheTrail()
    {
        ServerDatabase server;
        QUORVIA_REQUIRE_SERVER(server);
        QCOMPARE(tool(server, {QStringLiteral("init")}).exit, 0);
        // Tables without a trail are not an error: the tool says so and still exits with 0.
        const Result before = tool(server, {QStringLiteral("audit")});
        QCOMPARE(before.exit, 0);
        QVERIFY2(before.out.contains(QStringLiteral("No audit trail")), qPrintable(before.out));
        {
            TestAppDir workstation;
            // Written before openAll, so that the program's own code in this process opens the
            // server's database as a workstation would, and not local files.
            QVERIFY(server.writeStoreFile(workstation.path()));
            const DatabaseStatus status = Database::openAll();
            QVERIFY2(status.ok, qPrintable(DatabaseProblemText::unusable(status)));
            SubjectRecord s;
            s.code = QStringLiteral("12");
            s.fName = QStringLiteral("مريم");
            QVERIFY(SubjectRegistry::registerSubject(s).ok());
            s.code = QStringLiteral("13");
            s.fName = QStringLiteral("ناهيد\tكاظمي"); // a tab typed into a name stays in its cell
            QVERIFY(SubjectRegistry::registerSubject(s).ok());
            // The record is read back first because saveIdentity takes both the state as read and
            // the changed one. They differ in the first name alone, which gives a single line in
            // the trail.
            const SubjectRecord read = *SubjectRegistry::readIdentity(QStringLiteral("12"));
            SubjectRecord changed = read;
            changed.fName = QStringLiteral("زهرا");
            QVERIFY(SubjectRegistry::saveIdentity(read, changed).ok());
            // Closed while the application directory still exists; the tool then reads the trail
            // from a process of its own.
            Database::closeAll();
        }

        const Result all = tool(server, {QStringLiteral("audit")});
        QCOMPARE(all.exit, 0);
        const QStringList lines = all.out.split(u'\n', Qt::SkipEmptyParts);
        // The heading is 1 line, the two registrations give 2 each and the change gives 1, so 1 +
        // 2 + 2 + 1 = 6.
        QVERIFY2(lines.size() == 6, qPrintable(all.out)); // the heading, two fields, two, one
        QVERIFY2(lines[0].startsWith(QStringLiteral("time (UTC)\t")), qPrintable(all.out));
        // Eight tabs make nine columns, in the heading as well. The tab typed into a name would
        // make it nine tabs if it were printed as it is.
        for (const QString& line : lines)
            QVERIFY2(line.count(u'\t') == 8, qPrintable(line));
        const QStringList last = lines.last().split(u'\t');
        // The last five columns: what kind of record, the code, the field, the old value and the
        // new one.
        QCOMPARE(last.mid(4),
                 (QStringList{QStringLiteral("identity"), QStringLiteral("12"), QStringLiteral("FName"),
                              QStringLiteral("مريم"), QStringLiteral("زهرا")}));
        // Where USER is not set the column is compared with itself, so the check has effect only
        // where the variable exists.
        QCOMPARE(last[2], qEnvironmentVariable("USER", last[2]));
        QCOMPARE(last[3], server.address().user);
        QVERIFY2(QDateTime::fromString(last[0], Qt::ISODate).isValid(), qPrintable(last[0]));
        // The two tabs after FName enclose an empty old value, since the subject was new. The tab
        // inside the name comes out as a backslash and a t.
        QVERIFY2(all.out.contains(QStringLiteral("\t13\tFName\t\tناهيد\\tكاظمي\n")), qPrintable(all.out));

        const Result one =
            tool(server, {QStringLiteral("audit"), QStringLiteral("--code"), QStringLiteral("12")});
        QCOMPARE(one.exit, 0);
        // The heading, the two lines of the registration and the one of the change, all for code
        // 12.
        QCOMPARE(one.out.split(u'\n', Qt::SkipEmptyParts).size(), 4);
        QVERIFY2(!one.out.contains(QStringLiteral("\t13\t")), qPrintable(one.out));

        // Taken in UTC because the trail prints its times in UTC; the local date can be a day off.
        const QString today = QDateTime::currentDateTimeUtc().date().toString(Qt::ISODate);
        const QString tomorrow = QDateTime::currentDateTimeUtc().date().addDays(1).toString(Qt::ISODate);
        const Result sinceToday = tool(server, {QStringLiteral("audit"), QStringLiteral("--since"), today});
        QCOMPARE(sinceToday.out, all.out);
        const Result sinceTomorrow =
            tool(server, {QStringLiteral("audit"), QStringLiteral("--since"), tomorrow});
        QCOMPARE(sinceTomorrow.exit, 0);
        // Nothing is that new, so the heading stands alone and the run still counts as a success.
        QCOMPARE(sinceTomorrow.out.split(u'\n', Qt::SkipEmptyParts).size(), 1);
    }

    void commandLineMistakesAndUnusableDatabases_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // Set where the tables should exist, so that their absence cannot be the reason for the
        // refusal. The other rows end before the tables are needed, or are about a database that
        // cannot be used.
        QTest::addColumn<bool>("initFirst");
        QTest::addColumn<int>("exit");
        QTest::addColumn<QString>("said");
        QTest::newRow("help") << QStringList{QStringLiteral("--help")} << false << 0
                              << QStringLiteral("Exit status:");
        QTest::newRow("no command") << QStringList{} << false << 2 << QStringLiteral("no command");
        QTest::newRow("unknown command") << QStringList{QStringLiteral("drop")} << false << 2
                                         << QStringLiteral("unknown command \"drop\"");
        QTest::newRow("import without a file")
            << QStringList{QStringLiteral("import")} << false << 2 << QStringLiteral("needs one FILE");
        QTest::newRow("port that is not a number")
            << QStringList{QStringLiteral("--port"), QStringLiteral("x"), QStringLiteral("check")} << false
            << 2 << QStringLiteral("--port");
        QTest::newRow("a password option")
            << QStringList{QStringLiteral("--password=x"), QStringLiteral("check")} << false << 2
            << QStringLiteral("password");
        QTest::newRow("database that does not exist")
            << QStringList{QStringLiteral("--dbname"), QStringLiteral("no_such_clinic"),
                           QStringLiteral("check")}
            << false << 3 << QStringLiteral("no_such_clinic");
        // The database can be reached but has no tables, so this is status 1, and the message
        // names the command to run.
        QTest::newRow("check before init")
            << QStringList{QStringLiteral("check")} << false << 1 << QStringLiteral("quorviadb init");
        QTest::newRow("a passphrase option")
            << QStringList{QStringLiteral("--passphrase=x"), QStringLiteral("export"),
                           QStringLiteral("--encrypt"), QStringLiteral("f")}
            << false << 2 << QStringLiteral("Unknown option 'passphrase'");
        QTest::newRow("encrypt on import")
            << QStringList{QStringLiteral("import"), QStringLiteral("--encrypt"), QStringLiteral("f")}
            << false << 2 << QStringLiteral("--encrypt is for export only");
        QTest::newRow("encrypt with settings")
            << QStringList{QStringLiteral("export"), QStringLiteral("--encrypt"),
                           QStringLiteral("--settings"), QStringLiteral("s"), QStringLiteral("f")}
            << false << 2 << QStringLiteral("leave out --settings");
        QTest::newRow("passphrase descriptor that is not a number")
            << QStringList{QStringLiteral("export"), QStringLiteral("--encrypt"),
                           QStringLiteral("--passphrase-fd"), QStringLiteral("zero"), QStringLiteral("f")}
            << false << 2 << QStringLiteral("--passphrase-fd needs");
        // Works because tool() starts the program in a session without a terminal. The missing
        // passphrase has to be reported, not the file name.
        QTest::newRow("encrypted export without a terminal")
            << QStringList{QStringLiteral("export"), QStringLiteral("--encrypt"),
                           QStringLiteral("/nonexistent-f")}
            << true << 2 << QStringLiteral("no terminal");
        // tool() closes standard input without writing to it, so descriptor 0 is open but at its
        // end.
        QTest::newRow("passphrase descriptor with nothing on it")
            << QStringList{QStringLiteral("export"), QStringLiteral("--encrypt"),
                           QStringLiteral("--passphrase-fd"), QStringLiteral("0"),
                           QStringLiteral("/nonexistent-f")}
            << true << 2 << QStringLiteral("no passphrase on file descriptor 0");
        // A date written with slashes; the audit test passes the ISO form with hyphens, which is
        // accepted.
        QTest::newRow("audit since a day that is no date")
            << QStringList{QStringLiteral("audit"), QStringLiteral("--since"), QStringLiteral("1403/05/12")}
            << true << 2 << QStringLiteral("--since needs a date");
        QTest::newRow("a code filter on another command")
            << QStringList{QStringLiteral("check"), QStringLiteral("--code"), QStringLiteral("7")} << true
            << 2 << QStringLiteral("for audit only");
        // The arguments are in order and the tables exist, so the unreadable file is the reason:
        // status 3, with its path in the message.
        QTest::newRow("import of a file that is not there")
            << QStringList{QStringLiteral("import"), QStringLiteral("/nonexistent/quorvia.adz")} << true << 3
            << QStringLiteral("/nonexistent/quorvia.adz");
    }

    void commandLineMistakesAndUnusableDatabases()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, initFirst);
        QFETCH(int, exit);
        QFETCH(QString, said);
        ServerDatabase server;
        QUORVIA_REQUIRE_SERVER(server);
        if (initFirst)
            QCOMPARE(tool(server, {QStringLiteral("init")}).exit, 0);
        const Result result = tool(server, arguments);
        QCOMPARE(result.exit, exit);
        // Help that was asked for comes on standard output. Refusals are looked for on standard
        // error, so a message on the wrong channel fails the row.
        const QString shown = exit == 0 ? result.out : result.err;
        QVERIFY2(shown.contains(said), qPrintable(shown));
    }
};

QTEST_MAIN(TestQuorviaDb)
#include "tst_quorviadb.moc"
