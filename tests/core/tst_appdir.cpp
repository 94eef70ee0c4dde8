// The data folder: the application directory, unless quorvia.ini there names another; the
// records follow it, the files shipped with the program stay beside the program.
#include "TestDatabases.h"
#include "core/AppDir.h"
#include "core/ClinicLogo.h"
#include "core/Database.h"
#include "core/SkinSelection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace quorvia;

class TestAppDir : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        Database::closeAll();
        setAppDir(QString());
    }

    void dataFolder_data()
    {
        QTest::addColumn<QByteArray>("ini"); // empty: no quorvia.ini at all
        QTest::addColumn<QString>("data");   // relative to the application directory; "/…": as is
        QTest::newRow("no quorvia.ini") << QByteArray() << ".";
        QTest::newRow("no [data] section") << QByteArray("[update]\nversion=http://127.0.0.1/v\n") << ".";
        QTest::newRow("empty folder") << QByteArray("[data]\nfolder=  \n") << ".";
        QTest::newRow("absolute folder")
            << QByteArray("[data]\nfolder=/var/lib/quorvia\n") << "/var/lib/quorvia";
        QTest::newRow("folder with a trailing slash")
            << QByteArray("[data]\nfolder=/var/lib/quorvia/\n") << "/var/lib/quorvia";
        QTest::newRow("relative folder") << QByteArray("[data]\nfolder=records\n") << "records";
        QTest::newRow("relative folder going up")
            << QByteArray("[data]\nfolder=../records\n") << "../records";
        QTest::newRow("beside the server settings")
            << QByteArray("[database]\ndriver=sqlite\n\n[data]\nfolder=/srv/quorvia\n") << "/srv/quorvia";
    }
    void dataFolder()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, data);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString app = dir.filePath("app");
        QVERIFY(QDir().mkpath(app));
        if (!ini.isEmpty()) {
            QFile file(app + "/quorvia.ini");
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(ini);
        }
        setAppDir(app);
        const QString expected = data.startsWith('/') ? data : QDir::cleanPath(app + '/' + data);

        QCOMPARE(appDir(), app);
        QCOMPARE(dataDir(), expected);
        // The records and what is made at run time follow the data folder ...
        QCOMPARE(Database::path(DatabaseKind::Main), expected + "/quorvia.adz");
        QCOMPARE(Database::path(DatabaseKind::Settings), expected + "/quorvia2.adz");
        QCOMPARE(clinicLogoPath(), expected + "/.jpg");
        QCOMPARE(skinSelectionPath(), expected + "/skin/skin.txt");
        // ... the skins and the settings file stay with the program.
        QCOMPARE(skinFilePath(7), app + "/skin/7.skn");
        QCOMPARE(appFile("quorvia.ini"), app + "/quorvia.ini");
    }

    // The skin choice is written into a data folder that has no skin folder yet.
    void skinChoiceInAFreshDataFolder()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir().mkpath(dir.filePath("app/skin")));
        QVERIFY(QDir().mkpath(dir.filePath("data")));
        QFile ini(dir.filePath("app/quorvia.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[data]\nfolder=../data\n");
        ini.close();
        setAppDir(dir.filePath("app"));
        QVERIFY(writeSkinName("12"));
        QCOMPARE(currentSkinNumber(), 12);
        QVERIFY(QFile::exists(dir.filePath("data/skin/skin.txt")));
        QVERIFY(!QFile::exists(dir.filePath("app/skin/skin.txt")));
    }

    // A new database gets the mode any new file of the user gets (umask 002 in a folder the
    // clinic's staff share), not the engine's or a temporary file's private 0600.
    void newDatabasesTakeTheUsersFileMode_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("mode");
        QTest::newRow("umask 002") << 002 << 0664;
        QTest::newRow("umask 022") << 022 << 0644;
        QTest::newRow("umask 077") << 077 << 0600;
    }
    void newDatabasesTakeTheUsersFileMode()
    {
        QFETCH(int, mask);
        QFETCH(int, mode);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        setAppDir(dir.path());
        const mode_t before = ::umask(mode_t(mask));
        const DatabaseStatus status = Database::openAll();
        ::umask(before);
        QVERIFY2(status.ok, qPrintable(test::describe(status)));
        for (const DatabaseKind kind : {DatabaseKind::Main, DatabaseKind::Settings}) {
            struct stat info {};
            QCOMPARE(::stat(QFile::encodeName(Database::path(kind)).constData(), &info), 0);
            QCOMPARE(int(info.st_mode & 0777), mode);
        }
    }
};

QTEST_GUILESS_MAIN(TestAppDir)
#include "tst_appdir.moc"
