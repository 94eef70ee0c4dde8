// The real program, started as a child process on a real display with a window manager, is
// taken through every way of leaving it: a confirmed exit ends the process and leaves no lock;
// a cancelled one brings a main window back and the process keeps running.

#include "XSession.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using quorvia::test::XSession;

namespace {

// Places of the exit window's controls, in pixels of the window (its twips / 15).
const QPoint ConfirmPicture(164 + 48, 148 + 17);
// A left and top plus an offset that puts the click inside the control: here (72, 165).
const QPoint CancelPicture(24 + 48, 148 + 17);
const QPoint BackupBox(68 + 77, 84 + 16);

// The exit window is known by its exact size and not by its title, so a change to its layout must
// be repeated here and in the click points above.
bool isExitWindow(const XSession::Window& w)
{
    return w.geometry.size() == QSize(291, 222);
}

// The folder of a clinic's installation: the program, its picture control and its skins.
bool copyProgram(const QString& to)
{
    const QDir built(QStringLiteral(QUORVIA_APP_DIR));
    // QFile::copy() does not overwrite, so the target folder has to be fresh; the first file that
    // fails ends the whole copy.
    for (const char* file : {"quorvia", "libPictobind.so"})
        if (!QFile::copy(built.filePath(QLatin1String(file)), QDir(to).filePath(QLatin1String(file))))
            return false;
    // QFile::copy() creates no folders, so this one must exist before the loop. The iterator takes
    // only files lying directly in "skin".
    QDir(to).mkpath(QStringLiteral("skin"));
    QDirIterator skins(built.filePath(QStringLiteral("skin")), QDir::Files);
    while (skins.hasNext()) {
        skins.next();
        if (!QFile::copy(skins.filePath(), QDir(to).filePath(QStringLiteral("skin/") + skins.fileName())))
            return false;
    }
    return QFile::setPermissions(QDir(to).filePath(QStringLiteral("quorvia")),
                                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

class TestProgramExit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void everyWayOfLeaving_data();
    void everyWayOfLeaving();

private:
    // One session serves all the rows; it is made once, before the first of them.
    std::unique_ptr<XSession> m_x;
};

void TestProgramExit::initTestCase()
{
    m_x = std::make_unique<XSession>();
}

void TestProgramExit::everyWayOfLeaving_data()
{
    QTest::addColumn<QStringList>("steps");
    // "window:action"; the process must have ended after the last step.
    QTest::newRow("confirm by mouse") << QStringList{"main:close", "exit:confirm"};
    QTest::newRow("Esc confirms") << QStringList{"main:close", "exit:esc"};
    QTest::newRow("window manager closes the exit window: back, then confirm")
        << QStringList{"main:close", "exit:close", "main:close", "exit:confirm"};
    // The second "main:close" can only succeed if cancelling brought a main window back, so the
    // row proves the return without a check of its own.
    QTest::newRow("cancel: back, then Esc")
        << QStringList{"main:close", "exit:cancel", "main:close", "exit:esc"};
    // With the box ticked, confirming leads to the backup window first, and the process ends only
    // after that is left.
    QTest::newRow("with backup, backup window closed")
        << QStringList{"main:close", "exit:tick", "exit:confirm", "backup:close"};
    QTest::newRow("with backup, Esc in the backup window")
        << QStringList{"main:close", "exit:tick", "exit:confirm", "backup:esc"};
}

void TestProgramExit::everyWayOfLeaving()
{
    QFETCH(QStringList, steps);
    QUORVIA_REQUIRE_X(*m_x);
    QTemporaryDir dir;
    // Each row gets its own folder, so a lock found at the end can only come from this run.
    QVERIFY(copyProgram(dir.path()));

    QProcess program;
    program.setProcessEnvironment(m_x->environment());
    // Error output is merged in, so that the failure message below can quote whatever the program
    // said.
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QDir(dir.path()).filePath(QStringLiteral("quorvia")), {});
    QVERIFY(program.waitForStarted());
    const qint64 pid = program.processId();
    // A failed check returns from the function at once, and this guard then ends the child.
    // Declared after the process and the folder, it runs before either is destroyed.
    auto stop = qScopeGuard([&] {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
    });

    // The three kinds of window exclude each other: main is wider than 600 pixels, exit is 291
    // wide, and the backup window is whatever is neither.
    const auto isMain = [](const XSession::Window& w) { return w.geometry.width() > 600; };
    for (const QString& step : std::as_const(steps)) {
        const QString window = step.section(':', 0, 0);
        const QString action = step.section(':', 1);
        QString id;
        if (window == QLatin1String("main"))
            id = m_x->waitForWindow(pid, isMain);
        else if (window == QLatin1String("exit"))
            id = m_x->waitForWindow(pid, isExitWindow);
        else
            id = m_x->waitForWindow(
                pid, [&](const XSession::Window& w) { return !isExitWindow(w) && !isMain(w); });
        QVERIFY2(!id.isEmpty(),
                 qPrintable(QStringLiteral("no %1 window before \"%2\"; the program said: %3")
                                .arg(window, step, QString::fromLocal8Bit(program.readAll()))));
        // Stays false for an unknown action, so a misspelt step fails instead of being passed
        // over.
        bool done = false;
        if (action == QLatin1String("close"))
            done = m_x->closeWindow(id);
        else if (action == QLatin1String("esc"))
            done = m_x->keys(id, {QStringLiteral("Escape")});
        else if (action == QLatin1String("confirm"))
            done = m_x->clickAt(id, ConfirmPicture);
        else if (action == QLatin1String("cancel"))
            done = m_x->clickAt(id, CancelPicture);
        else if (action == QLatin1String("tick"))
            done = m_x->clickAt(id, BackupBox);
        QVERIFY2(done, qPrintable(step));
        // An early end is accepted at the last step only. Steps are compared by text, so a row's
        // last step must not also occur earlier in it.
        QVERIFY2(program.state() == QProcess::Running || step == steps.last(),
                 qPrintable(QStringLiteral("the program ended at \"%1\"").arg(step)));
    }

    QVERIFY2(program.waitForFinished(15000), "the program is still running after the exit was confirmed");
    // A crash would also end the process, so both the kind of exit and its code are checked.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY2(!QFile::exists(QDir(dir.path()).filePath(QStringLiteral("quorvia.lock"))),
             "the lock was left behind");
}

QTEST_GUILESS_MAIN(TestProgramExit)
#include "tst_programexit.moc"
