// The shipped programs as a clinic runs them, from a copy of the application directory: their
// options print and end without touching a file, they look for libraries only beside
// themselves, and the main program keeps its records in the data folder its quorvia.ini names.
#include "ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

#include <sys/stat.h>

using quorvia::test::ProgramFolder;

namespace {

const QString Version = QStringLiteral("%1.%2").arg(QUORVIA_VERSION_MAJOR).arg(QUORVIA_VERSION_MINOR);

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestProgramFolder : public QObject {
    Q_OBJECT

private slots:
    // One copy for all cases: a case that leaves a file behind fails by itself.
    void initTestCase()
    {
        m_folder = std::make_unique<ProgramFolder>();
        QVERIFY(m_folder->isValid());
        QVERIFY(QDir().mkpath(m_folder->scratch("cwd")));
    }
    void cleanup()
    {
        if (m_running) {
            m_running->kill();
            m_running->waitForFinished();
            m_running.reset();
        }
    }

    void optionsPrintAndTouchNothing_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("printed"); // a regular expression the whole output matches
        for (const char* name : {"quorvia", "quorviadb", "quorviajet", "quorviaupdate"}) {
            const QString program = QLatin1String(name);
            for (const char* help : {"--help", "-h"})
                QTest::addRow("%s %s", name, help)
                    << program << help << "(?s)Usage: \\S*" + program + "\\b.*";
            for (const char* version : {"--version", "-v"})
                QTest::addRow("%s %s", name, version)
                    << program << version << program + ' ' + QRegularExpression::escape(Version) + "\n";
        }
    }
    void optionsPrintAndTouchNothing()
    {
        QFETCH(QString, program);
        QFETCH(QString, option);
        QFETCH(QString, printed);
        const QStringList folders{m_folder->path(), m_folder->home(), m_folder->scratch("cwd")};
        QList<QMap<QString, QByteArray>> before;
        for (const QString& folder : folders)
            before << ProgramFolder::snapshot(folder);

        QProcess process;
        process.setProcessEnvironment(m_folder->environment());
        process.setWorkingDirectory(m_folder->scratch("cwd"));
        process.start(m_folder->program(program), {option});
        QVERIFY2(process.waitForStarted(), qPrintable(process.errorString()));
        if (!process.waitForFinished(20000)) {
            process.kill();
            process.waitForFinished();
            QFAIL(qPrintable(program + ' ' + option + " did not end by itself"));
        }
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QVERIFY2(process.exitCode() == 0, qPrintable(QString::fromUtf8(process.readAllStandardError())));
        QVERIFY2(QRegularExpression("\\A(?:" + printed + ")\\z").match(out).hasMatch(), qPrintable(out));
        for (int i = 0; i < folders.size(); ++i)
            QCOMPARE(ProgramFolder::snapshot(folders[i]), before[i]);
    }

    // The build folder must not be a place where an installed program looks for libraries.
    void shippedFilesSearchOnlyTheirOwnFolder()
    {
        const QString readelf = QStandardPaths::findExecutable("readelf");
        if (readelf.isEmpty())
            QSKIP("readelf is not installed (binutils)");
        for (const char* name : {"quorvia", "quorviadb", "quorviajet", "quorviaupdate", "libPictobind.so"}) {
            QProcess process;
            process.start(readelf, {"-d", QStringLiteral(QUORVIA_APP_DIR "/") + QLatin1String(name)});
            QVERIFY(process.waitForFinished());
            QCOMPARE(process.exitCode(), 0);
            QStringList paths;
            const QRegularExpression line("\\((RPATH|RUNPATH)\\)\\s+Library r\\w*path: \\[(.*)\\]");
            for (const QString& text : QString::fromUtf8(process.readAllStandardOutput()).split('\n')) {
                const auto match = line.match(text);
                if (match.hasMatch())
                    paths << match.captured(1) + '=' + match.captured(2);
            }
            QCOMPARE(paths, QStringList{"RUNPATH=$ORIGIN"});
        }
    }

    // A package's copy: quorvia.ini beside the program names the data folder, a folder the
    // group shares (set-group-ID); the records are made there, group-writable whatever the
    // user's umask, and nothing is written beside the program.
    void dataFolderFromTheIni()
    {
        const QString data = m_folder->scratch("records");
        QVERIFY(QDir().mkpath(data));
        QCOMPARE(::chmod(QFile::encodeName(data).constData(), 02775), 0);
        QVERIFY(write(m_folder->program("quorvia.ini"), "[data]\nfolder=" + data.toUtf8() + "\n"));
        const QMap<QString, QByteArray> programs = ProgramFolder::snapshot(m_folder->path());

        m_running = std::make_unique<QProcess>();
        m_running->setProcessEnvironment(m_folder->environment());
        m_running->setWorkingDirectory(m_folder->scratch("cwd"));
        m_running->start("/bin/sh", {"-c", "umask 022; exec \"$0\"", m_folder->program("quorvia")});
        QVERIFY(m_running->waitForStarted());
        for (const char* made : {"quorvia.adz", "quorvia2.adz", "quorvia.lock"})
            QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(data + '/' + made), made, 60000);
        // Started, not stopped at a message about its files.
        QTRY_VERIFY_WITH_TIMEOUT(
            readAll(data + "/quorvia.lock").startsWith(QByteArray::number(m_running->processId()) + '\n'),
            10000);
        QTest::qWait(500);
        QCOMPARE(m_running->state(), QProcess::Running);

        for (const char* made : {"quorvia.adz", "quorvia2.adz"})
            QVERIFY2(QFileInfo(data + '/' + made).permissions().testFlag(QFile::WriteGroup), made);
        QCOMPARE(ProgramFolder::snapshot(m_folder->path()), programs);
    }

private:
    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<QProcess> m_running;
};

QTEST_GUILESS_MAIN(TestProgramFolder)
#include "tst_programfolder.moc"
