/*
 * Runs a private X display (Xvfb) with the openbox window manager and drives windows on it through
 * xdotool and wmctrl. The constructor checks the tools, starts the server, learns its display
 * number, then starts the window manager and waits for it; m_ready is set only at the end of that
 * path, and an earlier stop leaves its reason in m_problem. Later commands go through run(), which
 * hands each child process the environment of this display. windows() and waitForWindow() yield
 * the ids that closeWindow(), clickAt() and keys() take.
 */
#include "XSession.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

namespace quorvia::test {

namespace {

// The limit for one command, in milliseconds; run() uses it again for the wait after a kill.
constexpr int CommandMs = 10000;

} // namespace

XSession::XSession(QSize screen)
{
    // Checked before anything is started, so a missing tool leaves no process to end.
    for (const char* tool : {"Xvfb", "openbox", "xdotool", "wmctrl"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) {
            m_problem = QStringLiteral("%1 is not installed").arg(QLatin1String(tool));
            return;
        }
    }
    // Xvfb picks a free display itself and says which on standard output.
    m_server = std::make_unique<QProcess>();
    // Standard output carries the display number (-displayfd 1), so error text is kept apart for
    // the message below.
    m_server->setProcessChannelMode(QProcess::SeparateChannels);
    m_server->start(QStringLiteral("Xvfb"),
                    {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                     QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                     QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height())});
    QByteArray number;
    // Both waits share these 20 seconds: if Xvfb takes 15, the window manager has 5 left.
    const QDeadlineTimer deadline(20000);
    // The number may arrive in pieces, and only the newline shows it is whole; without that check
    // the "1" of "12" could be taken for the display. The loop also ends when Xvfb exits early.
    while (!number.contains('\n') && !deadline.hasExpired() && m_server->state() != QProcess::NotRunning) {
        m_server->waitForReadyRead(200);
        number += m_server->readAllStandardOutput();
    }
    if (!number.contains('\n')) {
        m_problem =
            QStringLiteral("Xvfb did not start: ") + QString::fromLocal8Bit(m_server->readAllStandardError());
        return;
    }
    // An output of "99" and a newline becomes ":99". environment() reads this member, so it must
    // be set before the window manager or any command starts.
    m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());

    m_windowManager = std::make_unique<QProcess>();
    m_windowManager->setProcessEnvironment(environment());
    m_windowManager->setStandardOutputFile(QProcess::nullDevice());
    m_windowManager->setStandardErrorFile(QProcess::nullDevice());
    m_windowManager->start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    // wmctrl -m answers once a window manager has taken the display.
    while (!deadline.hasExpired()) {
        if (run(QStringLiteral("wmctrl"), {QStringLiteral("-m")})) {
            m_ready = true;
            return;
        }
        QThread::msleep(100);
    }
    m_problem = QStringLiteral("the window manager did not start on ") + m_display;
}

XSession::~XSession()
{
    // The window manager is a client of the X server, so it is ended first. Either pointer is null
    // when the constructor stopped early. Each process gets 5 seconds to end by itself before it
    // is killed.
    for (QProcess* p : {m_windowManager.get(), m_server.get()}) {
        if (p && p->state() != QProcess::NotRunning) {
            p->terminate();
            if (!p->waitForFinished(5000)) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }
}

QProcessEnvironment XSession::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    // Makes Qt programs started with this environment use the X display even when the tests run
    // from a Wayland desktop.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

bool XSession::run(const QString& program, const QStringList& arguments, QByteArray* output) const
{
    QProcess p;
    p.setProcessEnvironment(environment());
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(program, arguments);
    // Also false when the program could not be started at all. `output` is then left untouched.
    if (!p.waitForFinished(CommandMs)) {
        p.kill();
        p.waitForFinished(CommandMs);
        return false;
    }
    // Filled whatever the exit status, so a caller can read what a failing command printed.
    if (output)
        *output = p.readAllStandardOutput();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool XSession::xdotool(const QStringList& arguments) const
{
    return run(QStringLiteral("xdotool"), arguments);
}

bool XSession::wmctrl(const QStringList& arguments) const
{
    return run(QStringLiteral("wmctrl"), arguments);
}

QList<XSession::Window> XSession::windows(qint64 pid) const
{
    QList<Window> found;
    QByteArray ids;
    // No match is an exit status of 1: an empty list.
    run(QStringLiteral("xdotool"),
        {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
         QString::number(pid)},
        &ids);
    // A position may be negative, as for a window partly off the left edge: "Position: -5,20" with
    // "Geometry: 640x480" gives QRect(-5, 20, 640, 480).
    static const QRegularExpression position(QStringLiteral("Position: (-?\\d+),(-?\\d+)"));
    static const QRegularExpression size(QStringLiteral("Geometry: (\\d+)x(\\d+)"));
    for (const QByteArray& line : ids.split('\n')) {
        const QString id = QString::fromLatin1(line.trimmed());
        if (id.isEmpty())
            continue;
        QByteArray geometry;
        // A window can close between the search and this query; it is then left out and the others
        // are still listed.
        if (!run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), id}, &geometry))
            continue;
        const QString text = QString::fromLatin1(geometry);
        const auto p = position.match(text);
        const auto s = size.match(text);
        if (!p.hasMatch() || !s.hasMatch())
            continue;
        found.append({id, QRect(p.captured(1).toInt(), p.captured(2).toInt(), s.captured(1).toInt(),
                                s.captured(2).toInt())});
    }
    return found;
}

QString XSession::waitForWindow(qint64 pid, const std::function<bool(const Window&)>& match,
                                int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    // The deadline is checked between rounds, so slow commands can carry the wait past it. With a
    // timeout of 0 no lookup is made and the result is empty; with -1 the wait has no limit.
    while (!deadline.hasExpired()) {
        for (const Window& w : windows(pid))
            if (match(w))
                return w.id;
        QThread::msleep(100);
    }
    return {};
}

bool XSession::closeWindow(const QString& id) const
{
    // With -i the window is named by id instead of title. -c only asks the window to close, so
    // true means the request was sent, not that the window is gone.
    return wmctrl({QStringLiteral("-i"), QStringLiteral("-c"), id});
}

// `at` counts from the window's top left corner. For (50, 40) the pointer goes to (48, 38), then
// to (50, 40), and after 0.3 seconds button 1 is clicked there. A failed step stops the rest.
bool XSession::clickAt(const QString& id, QPoint at) const
{
    // Two moves: the first enters the window, the second is a move inside it, as a hand makes.
    return xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), id, QString::number(at.x() - 2),
                    QString::number(at.y() - 2)}) &&
           xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), id, QString::number(at.x()),
                    QString::number(at.y())}) &&
           xdotool({QStringLiteral("sleep"), QStringLiteral("0.3"), QStringLiteral("click"),
                    QStringLiteral("1")});
}

bool XSession::keys(const QString& id, const QStringList& keys) const
{
    // The keys go to whichever window has the focus, so --sync first waits until this one is
    // active. The pause and the 100 ms delay give the program time to take each key.
    return xdotool(QStringList{QStringLiteral("windowactivate"), QStringLiteral("--sync"), id}) &&
           xdotool(QStringList{QStringLiteral("sleep"), QStringLiteral("0.3"), QStringLiteral("key"),
                               QStringLiteral("--delay"), QStringLiteral("100")} +
                   keys);
}

} // namespace quorvia::test
