/*
 * Polls the active modal widget on a timer and closes a recognised dialog that stays open too
 * long. The timer also fires inside a dialog's own event loop, which is how poll() can end a box
 * the test is blocked in. m_box and m_polls carry the sighting from one poll to the next.
 */
#include "ModalBoxGuard.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QtTest>

namespace quorvia::test {

namespace {

// What the program's dialog seam shows; other modal windows (the program's own) are left alone.
QString kindOf(QWidget* modal)
{
    if (qobject_cast<QMessageBox*>(modal))
        return QStringLiteral("message box");
    if (qobject_cast<QInputDialog*>(modal))
        return QStringLiteral("input prompt");
    if (qobject_cast<QFileDialog*>(modal))
        return QStringLiteral("file dialog");
    return QString();
}

QString textOf(QWidget* modal)
{
    if (auto* box = qobject_cast<QMessageBox*>(modal))
        return box->text();
    if (auto* input = qobject_cast<QInputDialog*>(modal))
        return input->labelText();
    return QString();
}

} // namespace

ModalBoxGuard::ModalBoxGuard(QObject* parent) : QObject(parent)
{
    m_timer.setInterval(PollMs);
    connect(&m_timer, &QTimer::timeout, this, &ModalBoxGuard::poll);
}

void ModalBoxGuard::start()
{
    m_box = nullptr;
    m_polls = 0;
    m_timer.start();
}

void ModalBoxGuard::stop()
{
    m_timer.stop();
    m_box = nullptr;
}

void ModalBoxGuard::poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    const QString kind = modal && modal->isVisible() ? kindOf(modal) : QString();
    if (kind.isEmpty()) {
        m_box = nullptr;
        return;
    }
    // The first sighting only starts the count, so a box is closed 100 polls later, about ten
    // seconds at 100 ms each. A different box starts again from zero.
    if (modal != m_box) {
        m_box = modal;
        m_polls = 0;
        return;
    }
    if (++m_polls < PatiencePolls)
        return;
    // The message is built before done(), since closing may delete the dialog.
    const QString what =
        QStringLiteral("a %1 that nobody answers was left open, closed by the test: \"%2\" %3")
            .arg(kind, modal->windowTitle(), textOf(modal));
    m_box = nullptr;
    // The cast holds because kindOf() names only QDialog subclasses.
    static_cast<QDialog*>(modal)->done(QDialog::Rejected);
    QTest::qFail(qPrintable(what), __FILE__, __LINE__);
}

} // namespace quorvia::test
