// The self-extracting setup (scripts/make-release) run as an administrator would, under
// makeself's own umask 077: what it installs can be started by every user of the computer.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Major and minor number only, joined with a dot. The last check compares it with the whole output
// of --version, so a patch number printed there would fail it.
const QString Version = QStringLiteral("%1.%2").arg(QUORVIA_VERSION_MAJOR).arg(QUORVIA_VERSION_MINOR);

// The mode bits of a file or folder, as ls shows them in octal.
int modeOf(const QString& path)
{
    struct stat info {};
    // lstat looks at the entry itself, not at what a link points to. The mask keeps setuid, setgid
    // and sticky too, so 04755 does not pass for 0755. A path that cannot be read gives -1, which
    // matches no expected mode.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

} // namespace

class TestSetup : public QObject {
    Q_OBJECT

private slots:
    // Builds the release once for both rows. A skip or failure here keeps the install test from
    // running, since it would have no setup to start.
    void initTestCase()
    {
        for (const char* tool : {"makeself", "openssl", "sha256sum"}) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed (scripts/install-deps)").arg(tool)));
        }
        QVERIFY(m_work.isValid());
        QProcess make;
        make.setProcessChannelMode(QProcess::MergedChannels);
        make.start(QStringLiteral(QUORVIA_SOURCE_DIR "/scripts/make-release"),
                   {"--key", QStringLiteral(QUORVIA_TEST_KEY), "--build", QStringLiteral(QUORVIA_BUILD_DIR),
                    "--out", m_work.filePath("release")});
        QVERIFY(make.waitForFinished(300000));
        // An exit code means something only after a normal exit, so both are checked. The channels
        // are merged, so the message holds the script's errors as well.
        QVERIFY2(make.exitStatus() == QProcess::NormalExit && make.exitCode() == 0,
                 make.readAll().constData());
        m_setup = m_work.filePath("release/setup-Quorvia.exe");
    }

    void installedForEveryUser_data()
    {
        QTest::addColumn<bool>("existing"); // over an installation an earlier setup left as 0700
        QTest::newRow("new folder") << false;
        QTest::newRow("earlier installation") << true;
    }
    void installedForEveryUser()
    {
        QFETCH(bool, existing);
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QString opt = scratch.filePath("opt");
        const QString target = opt + "/quorvia";
        if (existing) {
            QVERIFY(QDir().mkpath(target + "/skin"));
            QFile version(target + "/VERSION");
            QVERIFY(version.open(QIODevice::WriteOnly));
            version.write("2.1\n");
            version.close();
            for (const QString& folder : {opt, target, target + "/skin"})
                QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
            // The parent is opened again, which leaves just the installation's own two folders at
            // 0700.
            QCOMPARE(::chmod(QFile::encodeName(opt).constData(), 0755), 0);
        }

        QProcess setup;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Home, data, configuration and temporary folders all point into the scratch folder, so
        // that the desktop entry and font settings land where the checks below look and not in the
        // tester's home.
        env.insert("HOME", scratch.path());
        env.insert("XDG_DATA_HOME", scratch.filePath("share"));
        env.insert("XDG_CONFIG_HOME", scratch.filePath("config"));
        env.insert("TMPDIR", scratch.path());
        setup.setProcessEnvironment(env);
        setup.setProcessChannelMode(QProcess::MergedChannels);
        // The setup arrives as $0 and the target as $1, so paths with spaces stay whole. The umask
        // survives exec: a file created with 0666 would come out 0600 and a folder 0700 unless the
        // setup sets modes itself.
        setup.start("/bin/sh", {"-c", "umask 077; exec \"$0\" \"$1\"", m_setup, target});
        QVERIFY(setup.waitForFinished(120000));
        QVERIFY2(setup.exitStatus() == QProcess::NormalExit && setup.exitCode() == 0,
                 setup.readAll().constData());

        // Programs 0755, folders 0755, every other file 0644.
        const QStringList programs{"quorvia", "quorviadb", "quorviajet", "quorviaupdate", "libPictobind.so"};
        QMap<QString, int> wrong;
        QDirIterator it(opt, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        int files = 0;
        while (it.hasNext()) {
            const QString path = it.next();
            const QFileInfo info(path);
            const int expected = info.isDir() || programs.contains(info.fileName()) ? 0755 : 0644;
            files += info.isFile() ? 1 : 0;
            if (modeOf(path) != expected)
                wrong.insert(QDir(opt).relativeFilePath(path), modeOf(path));
        }
        // A target that was never made gives -1 here; the walk above could not report it.
        if (modeOf(target) != 0755)
            wrong.insert("quorvia (folder)", modeOf(target));
        // Wrong entries are collected first, so one failure names them together.
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringList(wrong.keys()).join(' ')));
        QVERIFY(files > 50); // the programs and the 48 skins
        QCOMPARE(modeOf(scratch.filePath("share/applications/quorvia.desktop")), 0644);
        // A document naming "B Nazanin" gets a Persian face for the user who installed.
        QProcess match;
        QProcessEnvironment fontEnv = env;
        fontEnv.insert("XDG_CONFIG_HOME", scratch.filePath("config"));
        match.setProcessEnvironment(fontEnv);
        match.start("fc-match", {"-f", "%{family}", "B Nazanin"});
        QVERIFY(match.waitForFinished(20000));
        QCOMPARE(match.readAllStandardOutput(), QByteArray("Nazli"));

        // And the installed program runs from there.
        QProcess quorvia;
        quorvia.start(target + "/quorvia", {"--version"});
        QVERIFY(quorvia.waitForFinished(20000));
        QCOMPARE(quorvia.readAllStandardOutput(), QByteArray("quorvia " + Version.toUtf8() + "\n"));
    }

private:
    QTemporaryDir m_work;
    QString m_setup;
};

// No GUI application object is made, so the test needs no display.
QTEST_GUILESS_MAIN(TestSetup)
#include "tst_setup.moc"
