#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace quorvia::test {

/// Answers a real modal dialog: once a modal widget other than the ones already open appears,
/// runs the action on it (for example clicking a button or typing text). Polls every few ms
/// until the dialog shows; gives up silently after timeoutMs.
class ModalWidgetTimer : public QObject {
    Q_OBJECT
public:
    using Action = std::function<void(QWidget*)>;
    explicit ModalWidgetTimer(Action action, int timeoutMs = 5000, QObject* parent = nullptr);
    void start();
    bool fired() const { return m_fired; }
    QString seenTitle() const { return m_title; }
    QString seenText() const { return m_text; }

private:
    void poll();

    Action m_action;
    int m_timeoutMs;
    int m_elapsed = 0;
    bool m_fired = false;
    QString m_title;
    QString m_text;
    QPointer<QWidget> m_before;
    QTimer m_timer;
};

} // namespace quorvia::test
