#pragma once

#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace quorvia::test {

/// A real X display with a window manager for driving the real program as a user does: Xvfb on
/// a free display, openbox on it, and xdotool / wmctrl to find windows, move the pointer, click,
/// type and ask the window manager to close a window.
class XSession {
public:
    struct Window {
        QString id; // as xdotool prints it (decimal)
        QRect geometry;
    };

    explicit XSession(QSize screen = {1920, 1200});
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    /// Whether the display and its window manager run; otherwise problem() says why.
    bool isReady() const { return m_ready; }
    QString problem() const { return m_problem; }
    QString display() const { return m_display; }

    /// An environment for a program shown on this display (the xcb platform, whatever the test's).
    QProcessEnvironment environment() const;

    /// The visible windows of a process.
    QList<Window> windows(qint64 pid) const;
    /// Waits until the process shows a window for which `match` holds; its id, or empty.
    QString waitForWindow(qint64 pid, const std::function<bool(const Window&)>& match,
                          int timeoutMs = 20000) const;

    /// Runs xdotool (or wmctrl) with the given arguments on this display; false when it failed.
    bool xdotool(const QStringList& arguments) const;
    bool wmctrl(const QStringList& arguments) const;
    /// The window manager's close of a window (what the title bar's close box or Alt+F4 do).
    bool closeWindow(const QString& id) const;
    /// Moves the pointer to a point of a window (window coordinates) and clicks there.
    bool clickAt(const QString& id, QPoint at) const;
    /// Gives the window the keyboard focus and types the keys (xdotool key names).
    bool keys(const QString& id, const QStringList& keys) const;

private:
    bool run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr) const;

    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_windowManager;
    QString m_display;
    QString m_problem;
    bool m_ready = false;
};

} // namespace quorvia::test

/// Skips the test function (fails it in CI) when `session` could not be started.
#define QUORVIA_REQUIRE_X(session)                                                                           \
    do {                                                                                                     \
        if (!(session).isReady()) {                                                                          \
            if (qEnvironmentVariable("CI") == QLatin1String("true"))                                         \
                QFAIL(qPrintable((session).problem()));                                                      \
            QSKIP(qPrintable((session).problem()));                                                          \
        }                                                                                                    \
    } while (false)
