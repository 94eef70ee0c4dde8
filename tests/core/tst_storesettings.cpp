/*
 * Checks how the ini file that picks between local database files and a PostgreSQL server is read,
 * when it is refused, and what a start does with it. A test writes the file, then either parses it
 * alone through readFile() or lets read() and Database::openAll() find it at
 * StoreSettings::path(). That path lies inside the folder of the TestAppDir, so the TestAppDir has
 * to exist before the file is written. After openAll() the tests look at the status, at the
 * wording DatabaseProblemText makes from it, and at the folder, where the ini file must still be
 * alone. Tests that need a real server build a ServerDatabase first and copy its address into the
 * ini file.
 */
#include "ServerDatabase.h"
#include "TestAppDir.h"
#include "core/Database.h"
#include "core/ServerSchema.h"
#include "core/StoreSettings.h"
#include "kit/DatabaseProblemText.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorvia;
using quorvia::test::ServerDatabase;
using quorvia::test::TestAppDir;

namespace {

// The text goes out as raw bytes, so a row decides on letter case, repeated keys and section order
// itself. A failing QVERIFY returns from this helper and not from the test that called it. The
// file is closed, and so flushed, when the function returns, before the caller reads it back.
void writeIni(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first to get its rows. A new data slot therefore needs exactly that name, or its test gets no
// rows.
class TestStoreSettings : public QObject {
    Q_OBJECT
private slots:
    void readsTheDatabaseSection_data();
    void readsTheDatabaseSection();
    void wrongSettingsAreRefused_data();
    void wrongSettingsAreRefused();
    void repeatedKeysAreRefused_data();
    void repeatedKeysAreRefused();
    void unreachableServerEndsTheStartWithNothingWritten_data();
    void unreachableServerEndsTheStartWithNothingWritten();
    void serverThatRefusesOrLacksTablesIsNamed_data();
    void serverThatRefusesOrLacksTablesIsNamed();
    void serverWithTheTablesOpensBothKinds();
};

void TestStoreSettings::readsTheDatabaseSection_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("server");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("sslMode");

    // The driver key counts only inside [database]. Here it stands under [other], so the result is
    // the local store with the defaults, port 5432 and sslmode prefer.
    QTest::newRow("no database section")
        << QByteArray("[other]\ndriver=postgresql\n") << false << "" << 5432 << "prefer";
    QTest::newRow("sqlite named") << QByteArray("[database]\ndriver=sqlite\n") << false << "" << 5432
                                  << "prefer";
    QTest::newRow("local socket by default")
        << QByteArray("[database]\ndriver=postgresql\nname=clinic\n") << true << "" << 5432 << "prefer";
    // A host that is a folder path means a local socket, so sslmode stays at prefer, while the
    // network host in the next row moves the default to require. The driver name is accepted in
    // mixed case as well.
    QTest::newRow("socket folder") << QByteArray("[database]\ndriver=PostgreSQL\nhost=/run/postgresql\n")
                                   << true << "/run/postgresql" << 5432 << "prefer";
    QTest::newRow("network host requires ssl")
        << QByteArray("[database]\ndriver=postgresql\nhost=db.clinic.lan\nport=5433\n") << true
        << "db.clinic.lan" << 5433 << "require";
    QTest::newRow("sslmode asked for")
        << QByteArray("[database]\ndriver=postgresql\nhost=10.0.0.5\nsslmode=verify-full\n") << true
        << "10.0.0.5" << 5432 << "verify-full";
    QTest::newRow("ssl off on a socket")
        << QByteArray("[database]\ndriver=postgresql\nsslmode=disable\n") << true << "" << 5432 << "disable";
    QTest::newRow("section and keys in any case")
        << QByteArray("[Database]\nDRIVER=postgresql\nHost=/run/postgresql\nPort=5433\n") << true
        << "/run/postgresql" << 5433 << "prefer";
}

void TestStoreSettings::readsTheDatabaseSection()
{
    QFETCH(QByteArray, ini);
    QTemporaryDir dir;
    // readFile() is given its path, so a plain temporary folder is enough here and no TestAppDir
    // is needed.
    const QString path = QDir(dir.path()).filePath(StoreSettings::fileName());
    writeIni(path, ini);
    const StoreSettings settings = StoreSettings::readFile(path);
    // Validity is checked before the values, so that a refused file shows its own problem text
    // rather than a puzzling mismatch in host or port.
    QVERIFY2(settings.isValid(),
             qPrintable(DatabaseProblemText::settings(settings.problem(), settings.problemValue())));
    QFETCH(bool, server);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, sslMode);
    QCOMPARE(settings.isServer(), server);
    QCOMPARE(settings.host(), host);
    QCOMPARE(settings.port(), port);
    QCOMPARE(settings.sslMode(), sslMode);
    // This holds for the rows without a server too: the options carry an sslmode whichever driver
    // was read.
    QVERIFY(settings.connectOptions().contains(QStringLiteral("sslmode=") + sslMode));
}

void TestStoreSettings::wrongSettingsAreRefused_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("named");

    // The second column is a piece of text the problem message must hold. For a wrong value it is
    // that value itself; for the password rows it is pgpass, pointing the user to libpq's password
    // file.
    QTest::newRow("unknown driver") << QByteArray("[database]\ndriver=oracle\n") << "oracle";
    // The whole value has to be a number: 54x is refused and not read as 54.
    QTest::newRow("port not a number") << QByteArray("[database]\ndriver=postgresql\nport=54x\n") << "54x";
    // TCP ports end at 65535, so 70000 is a number but no port.
    QTest::newRow("port out of range")
        << QByteArray("[database]\ndriver=postgresql\nport=70000\n") << "70000";
    QTest::newRow("unknown sslmode") << QByteArray("[database]\ndriver=postgresql\nsslmode=maybe\n")
                                     << "maybe";
    // A password would sit in the clear in a shared folder; libpq's password file holds it.
    QTest::newRow("password kept in the file")
        << QByteArray("[database]\ndriver=postgresql\nuser=reception\npassword=secret\n") << "pgpass";
    // Keys and section names match in any case, so the password check has to find Password and
    // PASSWORD as well. A check on the exact spelling would let these two rows through.
    QTest::newRow("Password kept in the file")
        << QByteArray("[database]\ndriver=postgresql\nuser=reception\nPassword=secret\n") << "pgpass";
    QTest::newRow("PASSWORD in a section of another case")
        << QByteArray("[DATABASE]\ndriver=postgresql\nPASSWORD=secret\n") << "pgpass";
}

void TestStoreSettings::repeatedKeysAreRefused_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("key");

    QTest::newRow("driver twice") << QByteArray("[database]\ndriver=sqlite\ndriver=postgresql\n") << "driver";
    // Two spellings of one key are a repeat. The key is reported in lower case, although the
    // second line writes Driver.
    QTest::newRow("driver twice in two cases")
        << QByteArray("[database]\ndriver=postgresql\nhost=/tmp\nDriver=sqlite\n") << "driver";
    // Repeats are counted across sections whose names differ only in case: host=a under [database]
    // and host=b under [Database] clash, even with [update] between them.
    QTest::newRow("section given twice")
        << QByteArray("[database]\ndriver=postgresql\nhost=a\n[update]\nurl=x\n[Database]\nhost=b\n")
        << "host";
}

// A key given twice would let the later one win silently (a workstation quietly on its own
// files); the file is refused, naming the key, and nothing is made.
void TestStoreSettings::repeatedKeysAreRefused()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, key);
    TestAppDir dir;
    writeIni(StoreSettings::path(), ini);
    const StoreSettings settings = StoreSettings::read();
    QVERIFY(!settings.isValid());
    QCOMPARE(settings.repeatedKey(), key);

    // openAll() is not handed the settings read above but reads the file for itself, so its status
    // is checked separately for the same key and for the path of the file at fault.
    const DatabaseStatus status = Database::openAll();
    QVERIFY(!status.ok);
    QCOMPARE(status.problem, DatabaseStatus::Problem::DuplicateSetting);
    QCOMPARE(status.file, StoreSettings::path());
    QCOMPARE(status.details, QStringList{key});
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{StoreSettings::fileName()});
}

void TestStoreSettings::wrongSettingsAreRefused()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, named);
    TestAppDir dir;
    writeIni(StoreSettings::path(), ini);
    const StoreSettings settings = StoreSettings::read();
    QVERIFY(!settings.isValid());
    QVERIFY2(DatabaseProblemText::settings(settings.problem(), settings.problemValue()).contains(named),
             qPrintable(DatabaseProblemText::settings(settings.problem(), settings.problemValue())));

    // The start stops at the file and neither database is made beside it.
    const DatabaseStatus status = Database::openAll();
    QVERIFY(!status.ok);
    // The message has to name the ini file, so that whoever reads it knows which file to correct.
    QVERIFY2(DatabaseProblemText::unusable(status).contains(StoreSettings::fileName()),
             qPrintable(DatabaseProblemText::unusable(status)));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{StoreSettings::fileName()});
}

void TestStoreSettings::unreachableServerEndsTheStartWithNothingWritten_data()
{
    QTest::addColumn<QString>("host");
    // SOCKET is a mark, not a host: the test swaps in the path of a fresh temporary folder. That
    // path is not known here, so the row looks for the port number in the message instead.
    QTest::addColumn<QString>("named");

    // A socket folder where no server listens, and a closed port on this machine: both are
    // refused at once, without waiting for the connect timeout.
    QTest::newRow("no server on the socket") << "SOCKET"
                                             << "54329";
    QTest::newRow("closed port") << "127.0.0.1"
                                 << "127.0.0.1:54329";
}

void TestStoreSettings::unreachableServerEndsTheStartWithNothingWritten()
{
    QFETCH(QString, host);
    QFETCH(QString, named);
    TestAppDir dir;
    QTemporaryDir socketDir;
    if (host == QLatin1String("SOCKET"))
        host = socketDir.path();
    // Port 54329 goes into the file for both rows, which is why the socket row can look for it
    // too. With a folder as host, libpq uses the port as part of the socket's file name.
    writeIni(StoreSettings::path(), "[database]\ndriver=postgresql\nhost=" + host.toUtf8() +
                                        "\nport=54329\nname=clinic\nuser=reception\nsslmode=disable\n");

    const DatabaseStatus status = Database::openAll();
    QVERIFY(!status.ok);
    QVERIFY2(DatabaseProblemText::unusable(status).contains(named),
             qPrintable(DatabaseProblemText::unusable(status)));
    QVERIFY2(DatabaseProblemText::unusable(status).contains(QStringLiteral("clinic")),
             qPrintable(DatabaseProblemText::unusable(status)));
    // The Persian sentence says that no connection to the server was made. Both rows must give it,
    // next to the address and the database name.
    QVERIFY2(DatabaseProblemText::unusable(status).contains(QStringLiteral("اتصال به سرور برقرار نشد")),
             qPrintable(DatabaseProblemText::unusable(status)));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{StoreSettings::fileName()});
    // A failed start must not leave its Main connection registered with Qt, where later code would
    // find the name and take it for an open store.
    QVERIFY(!QSqlDatabase::contains(Database::connectionName(DatabaseKind::Main)));
}

void TestStoreSettings::serverThatRefusesOrLacksTablesIsNamed_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("reason");

    // The refused login is recognised by its user name in the message. In the next row an empty
    // user stands for the server's own user, so the login succeeds and the start fails on the
    // missing IDE table.
    QTest::newRow("login refused") << "nobody_here"
                                   << "nobody_here";
    QTest::newRow("no tables") << "" << QString::fromUtf8("جدول IDE در آن نيست");
}

void TestStoreSettings::serverThatRefusesOrLacksTablesIsNamed()
{
    QFETCH(QString, user);
    QFETCH(QString, reason);
    const ServerDatabase server; // empty: no tables
    QUORVIA_REQUIRE_SERVER(server);
    TestAppDir dir;
    if (user.isEmpty())
        user = server.address().user;
    // Each single arg() fills the lowest marker left, host and then port. The last call fills %3
    // and %4 in one pass, so a percent sign in the database name cannot be taken for a marker.
    writeIni(StoreSettings::path(),
             QStringLiteral("[database]\ndriver=postgresql\nhost=%1\nport=%2\nname=%3\nuser=%4\n")
                 .arg(server.address().host)
                 .arg(server.address().port)
                 .arg(server.name(), user)
                 .toUtf8());

    const DatabaseStatus status = Database::openAll();
    QVERIFY(!status.ok);
    QVERIFY2(DatabaseProblemText::unusable(status).contains(server.name()),
             qPrintable(DatabaseProblemText::unusable(status)));
    QVERIFY2(DatabaseProblemText::unusable(status).contains(reason),
             qPrintable(DatabaseProblemText::unusable(status)));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{StoreSettings::fileName()});
    QVERIFY(!QSqlDatabase::contains(Database::connectionName(DatabaseKind::Main)));

    // Nothing was made on the server either.
    {
        // The inner block destroys this handle before removeDatabase() is called. Qt warns that a
        // connection is still in use when a copy of it is alive at that point.
        QSqlDatabase db = server.connect(QStringLiteral("look"));
        QString error;
        QCOMPARE(ServerSchema::presentTables(db, &error), QStringList());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("look"));
}

void TestStoreSettings::serverWithTheTablesOpensBothKinds()
{
    const ServerDatabase server;
    QUORVIA_REQUIRE_SERVER(server);
    {
        // The tables are made over a connection of their own before the start, since openAll()
        // refuses a server database without them, as the test above shows.
        QSqlDatabase db = server.connect(QStringLiteral("make"));
        QString error;
        QVERIFY2(ServerSchema::create(db, &error), qPrintable(error));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("make"));
    TestAppDir dir;
    writeIni(StoreSettings::path(),
             QStringLiteral("[database]\ndriver=postgresql\nhost=%1\nport=%2\nname=%3\nuser=%4\n")
                 .arg(server.address().host)
                 .arg(server.address().port)
                 .arg(server.name(), server.address().user)
                 .toUtf8());

    const DatabaseStatus status = Database::openAll();
    QVERIFY2(status.ok, qPrintable(DatabaseProblemText::unusable(status)));
    // Main and Settings are two kinds of connection to one and the same server database, so both
    // have to report its name.
    for (const DatabaseKind kind : {DatabaseKind::Main, DatabaseKind::Settings}) {
        const QSqlDatabase db = Database::connection(kind);
        QCOMPARE(db.driverName(), QStringLiteral("QPSQL"));
        QCOMPARE(db.databaseName(), server.name());
    }
    QVERIFY(Database::isServer());
    // No database file is made beside the settings.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{StoreSettings::fileName()});
}

// The guiless main creates a QCoreApplication, so the tests run without a display. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestStoreSettings)
#include "tst_storesettings.moc"
