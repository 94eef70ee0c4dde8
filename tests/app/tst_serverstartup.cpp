// The start of a workstation whose records are on a server, by the real program in a process of
// its own: an old installation's files in its folder are not the records, so nothing is moved
// and nothing is asked; a server that cannot be reached is named, with what to do, before
// anything else.

#include "ProgramFolder.h"
#include "ServerDatabase.h"
#include "core/ServerSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorvia;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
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

const QByteArray DialogMarker = "quorvia.dialogs: ";

// A workstation's folder holding an old installation's two Jet databases.
class Workstation {
public:
    Workstation()
    {
        const QString old = QStringLiteral(QUORVIA_SOURCE_DIR "/tests/fixtures/jet/old/");
        m_ok = m_folder.isValid();
        for (const char* file : {"quorvia.adz", "quorvia2.adz"})
            m_ok = m_ok && QFile::copy(old + QLatin1String(file), path(file));
    }
    ~Workstation()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    bool isReady() const { return m_ok; }
    QString path(const char* name) const { return m_folder.program(QString::fromUtf8(name)); }

    bool writeStoreFile(const QByteArray& text)
    {
        QFile ini(path("quorvia.ini"));
        return ini.open(QIODevice::WriteOnly) && ini.write(text) == text.size();
    }

    // The names in the folder beside the programs that an old installation's move would make.
    QStringList keptOldFiles() const
    {
        return QDir(m_folder.path()).entryList({QStringLiteral("quorvia*-old*")}, QDir::Files);
    }

    bool start()
    {
        QProcessEnvironment env = m_folder.environment();
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("quorvia.dialogs.info=true"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(path("quorvia"), {});
        return m_process.waitForStarted();
    }

    // All the program wrote so far.
    QByteArray output()
    {
        m_output += m_process.readAll();
        return m_output;
    }

    // The first message the program shows (newlines written as spaces), once it shows one.
    QString firstMessage()
    {
        const bool shown = eventually([this] {
            const QByteArray all = output();
            const qsizetype at = all.indexOf(DialogMarker);
            return at >= 0 && all.indexOf('\n', at) >= 0;
        });
        if (!shown) {
            qWarning("no message; the program wrote: %s", m_output.constData());
            return {};
        }
        const qsizetype at = m_output.indexOf(DialogMarker) + DialogMarker.size();
        return QString::fromUtf8(m_output.mid(at, m_output.indexOf('\n', at) - at));
    }

    bool isRunning() const { return m_process.state() == QProcess::Running; }

private:
    test::ProgramFolder m_folder;
    QProcess m_process;
    QByteArray m_output;
    bool m_ok = false;
};

} // namespace

class TestServerStartup : public QObject {
    Q_OBJECT
private slots:
    void unreachableServerIsNamedFirst();
    void oldFilesAreLeftOnAServerWorkstation();
};

// The server is not there: the first message names it and says what to do, and libpq's English
// stands apart from the Persian sentence. The old files are not offered for a move.
void TestServerStartup::unreachableServerIsNamedFirst()
{
    Workstation app;
    QVERIFY(app.isReady());
    QTemporaryDir noServer; // a socket folder where no server listens
    QVERIFY(app.writeStoreFile("[database]\ndriver=postgresql\nhost=" + noServer.path().toUtf8() +
                               "\nport=54329\nname=clinic\nuser=reception\n"));
    const QByteArray oldMain = readAll(app.path("quorvia.adz"));

    QVERIFY(app.start());
    const QString shown = app.firstMessage();
    QVERIFY2(shown.contains(QStringLiteral("بانک اطلاعات روي سرور")), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("clinic")), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("به مسئول شبکه خبر دهيد")), qPrintable(shown));
    // libpq's words come after the whole Persian text, set apart as a left-to-right run.
    const qsizetype persianEnd = shown.indexOf(QStringLiteral("بررسي کند."));
    QVERIFY2(persianEnd > 0, qPrintable(shown));
    const qsizetype english = shown.indexOf(QStringLiteral("connection to server"));
    QVERIFY2(english > persianEnd, qPrintable(shown));
    QCOMPARE(shown.at(english - 1), QChar(0x200E));
    QVERIFY(app.isRunning()); // at its message
    QCOMPARE(readAll(app.path("quorvia.adz")), oldMain);
    QCOMPARE(app.keptOldFiles(), QStringList());
}

// The server is there: the program starts to its main window without a question, and the old
// files stay as they are, unmoved.
void TestServerStartup::oldFilesAreLeftOnAServerWorkstation()
{
    test::ServerDatabase server;
    QUORVIA_REQUIRE_SERVER(server);
    {
        QSqlDatabase db = server.connect(QStringLiteral("schema"));
        QString error;
        QVERIFY2(db.isOpen() && ServerSchema::create(db, &error), qPrintable(error));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("schema"));
    Workstation app;
    QVERIFY(app.isReady());
    QVERIFY(server.writeStoreFile(QFileInfo(app.path("quorvia")).path()));
    const QByteArray oldMain = readAll(app.path("quorvia.adz"));
    const QByteArray oldSettings = readAll(app.path("quorvia2.adz"));

    QVERIFY(app.start());
    // The main window is drawn (its banner is then kept): the start went past every question.
    QVERIFY2(eventually([&] { return QFileInfo(app.path("banner.cache")).isFile(); }),
             app.output().constData());
    QVERIFY(app.isRunning());
    QVERIFY2(!app.output().contains(DialogMarker), app.output().constData());
    QCOMPARE(readAll(app.path("quorvia.adz")), oldMain);
    QCOMPARE(readAll(app.path("quorvia2.adz")), oldSettings);
    QCOMPARE(app.keptOldFiles(), QStringList());
}

QTEST_MAIN(TestServerStartup)
#include "tst_serverstartup.moc"
