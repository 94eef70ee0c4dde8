#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace quorvia::test {

/// Fails the running test when a message box, input prompt or file dialog stays open with
/// nobody to answer it. Under the offscreen platform no one ever would, and the test would wait
/// for CTest's timeout with nothing said. The guard closes it and fails the test with its title
/// and text, and the run goes on. A box a test answers never stays that long: scripted answers
/// show none, ModalWidgetTimer answers within milliseconds, self-closing messages close within
/// their interval (two seconds at most as shipped).
class ModalBoxGuard : public QObject {
    Q_OBJECT
public:
    /// How long a box may wait for an answer: the polls of `PollMs` it may be seen open.
    static constexpr int PollMs = 100;
    static constexpr int PatiencePolls = 100;

    explicit ModalBoxGuard(QObject* parent = nullptr);
    void start();
    void stop();

private:
    void poll();

    QTimer m_timer;
    QPointer<QWidget> m_box;
    int m_polls = 0;
};

} // namespace quorvia::test
