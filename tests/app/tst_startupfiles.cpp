// The files the program itself keeps beside its databases (the lock, the font and banner caches),
// tried by the real program in a process of its own: whatever stands under those names, the
// program never writes through it to another file and never waits on it for ever.

#include "ProgramFolder.h"
#include "TestAppDir.h"
#include "core/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace quorvia;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool isLink(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool isRegular(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// Waits for what the program does on its own (bounded, so that a program that hangs fails).
template <typename Condition> bool eventually(Condition condition)
{
    QDeadlineTimer guard(30000);
    while (!condition()) {
        if (guard.hasExpired())
            return false;
        QTest::qWait(20);
    }
    return true;
}

// The program in a folder of its own, with its databases made there beforehand.
class Installation {
public:
    Installation()
    {
        test::TestAppDir made; // the databases, then moved beside the copy
        m_ok = m_folder.isValid() && Database::openAll().ok;
        Database::closeAll();
        for (const char* file : {"quorvia.adz", "quorvia2.adz"})
            m_ok = m_ok && QFile::rename(made.file(QLatin1String(file)), path(file));
    }
    ~Installation()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    bool isReady() const { return m_ok; }
    QString path(const char* name) const { return m_folder.program(QString::fromUtf8(name)); }

    // Starts the program, with the messages it shows written to its output.
    bool start()
    {
        QProcessEnvironment env = m_folder.environment();
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("quorvia.dialogs.info=true"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(path("quorvia"), {});
        return m_process.waitForStarted();
    }

    // The first message the program shows, once it shows one (it then waits for OK); empty when
    // it ends without one.
    QString firstMessage()
    {
        const QByteArray marker = "quorvia.dialogs: ";
        QByteArray output;
        while (!output.contains('\n') || !output.contains(marker)) {
            if (!m_process.waitForReadyRead(30000)) {
                qWarning("no message; the program wrote: %s", output.constData());
                return {};
            }
            output += m_process.readAll();
            const qsizetype at = output.indexOf(marker);
            if (at >= 0 && output.indexOf('\n', at) >= 0)
                break;
        }
        const qsizetype at = output.indexOf(marker) + marker.size();
        return QString::fromUtf8(output.mid(at, output.indexOf('\n', at) - at));
    }

    bool isRunning() const { return m_process.state() == QProcess::Running; }

private:
    test::ProgramFolder m_folder;
    QProcess m_process;
    bool m_ok = false;
};

} // namespace

class TestStartupFiles : public QObject {
    Q_OBJECT
private slots:
    void lockThatIsNotAFile_data();
    void lockThatIsNotAFile();
    void cachesThatAreNotFiles_data();
    void cachesThatAreNotFiles();
};

void TestStartupFiles::lockThatIsNotAFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("link to the main database") << "database";
    QTest::newRow("link to a file elsewhere") << "elsewhere";
    QTest::newRow("named pipe") << "fifo";
}

// A lock that is anything but a file of its own is refused by name, and what it points to is
// left as it was.
void TestStartupFiles::lockThatIsNotAFile()
{
    QFETCH(QString, kind);
    Installation app;
    QVERIFY(app.isReady());
    QTemporaryDir elsewhere;
    const QString victim = kind == "elsewhere" ? elsewhere.filePath("notes.txt") : app.path("quorvia.adz");
    if (kind == "elsewhere") {
        QFile f(victim);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("a file of the clinic's own\n");
    }
    const QString lock = app.path("quorvia.lock");
    if (kind == "fifo")
        QCOMPARE(QProcess::execute(QStringLiteral("mkfifo"), {lock}), 0);
    else
        QVERIFY(QFile::link(victim, lock));
    const QByteArray before = readAll(victim);
    const QByteArray settingsBefore = readAll(app.path("quorvia2.adz"));

    QVERIFY(app.start());
    const QString shown = app.firstMessage();
    QVERIFY2(shown.contains(QStringLiteral("quorvia.lock")), qPrintable(shown));
    QVERIFY(app.isRunning()); // at its message
    QCOMPARE(readAll(victim), before);
    QCOMPARE(readAll(app.path("quorvia2.adz")), settingsBefore);
    QVERIFY(kind == "fifo" ? QFileInfo(lock).exists() && !isRegular(lock) : isLink(lock)); // left alone
}

void TestStartupFiles::cachesThatAreNotFiles_data()
{
    QTest::addColumn<QString>("cache");
    QTest::addColumn<QString>("kind");
    for (const char* cache : {"fonts.cache", "banner.cache"}) {
        QTest::addRow("%s is a named pipe", cache) << cache << "fifo";
        QTest::addRow("%s linked to a file", cache) << cache << "file";
        QTest::addRow("%s linked to a device node", cache) << cache << "device";
    }
}

// The caches are read only when they are files, and written as files of the program's own: a
// pipe does not hold the start up, and a link is replaced, never written through.
void TestStartupFiles::cachesThatAreNotFiles()
{
    QFETCH(QString, cache);
    QFETCH(QString, kind);
    Installation app;
    QVERIFY(app.isReady());
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath("target");
    const QString path = app.path(qPrintable(cache));
    if (kind == "fifo") {
        QCOMPARE(QProcess::execute(QStringLiteral("mkfifo"), {path}), 0);
    } else if (kind == "device") {
        // A copy of the null device's node, made where the test may make one.
        if (::mknod(QFile::encodeName(target).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("device nodes cannot be made here");
        QVERIFY(QFile::link(target, path));
    } else {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("the clinic's own file\n");
        f.close();
        QVERIFY(QFile::link(target, path));
    }
    const QByteArray before = readAll(target);

    QVERIFY(app.start());
    // The main window was drawn (its banner is then kept) and the font found (its cache written
    // or, where the font is not installed, removed).
    QVERIFY(eventually([&] { return isRegular(app.path("banner.cache")); }));
    QVERIFY(eventually(
        [&] { return isRegular(app.path("fonts.cache")) || !QFileInfo::exists(app.path("fonts.cache")); }));
    QVERIFY(app.isRunning());
    if (kind == "device") {
        struct stat st {};
        QVERIFY(::lstat(QFile::encodeName(target).constData(), &st) == 0);
        QVERIFY(S_ISCHR(st.st_mode));
    } else if (kind == "file") {
        QCOMPARE(readAll(target), before);
    }
}

QTEST_MAIN(TestStartupFiles)
#include "tst_startupfiles.moc"
