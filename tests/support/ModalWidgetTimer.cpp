/*
 * Waits on a 5 ms timer for a modal widget that was not active at start(), then records its texts
 * and hands it to the action once.
 */
#include "ModalWidgetTimer.h"

#include <QApplication>
#include <QMessageBox>

namespace quorvia::test {

ModalWidgetTimer::ModalWidgetTimer(Action action, int timeoutMs, QObject* parent)
    : QObject(parent), m_action(std::move(action)), m_timeoutMs(timeoutMs)
{
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, &ModalWidgetTimer::poll);
}

void ModalWidgetTimer::start()
{
    m_before = QApplication::activeModalWidget();
    m_elapsed = 0;
    m_fired = false;
    m_timer.start();
}

void ModalWidgetTimer::poll()
{
    m_elapsed += m_timer.interval();
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != m_before && modal->isVisible()) {
        // Stopped before the action runs, because an action that spins the event loop would
        // otherwise let poll() enter again for the same dialog.
        m_timer.stop();
        m_fired = true;
        m_title = modal->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            m_text = box->text();
        m_action(modal);
        return;
    }
    if (m_elapsed >= m_timeoutMs)
        m_timer.stop();
}

} // namespace quorvia::test
