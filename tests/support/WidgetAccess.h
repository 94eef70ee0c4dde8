#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace quorvia::test {

/// The control of that object name under root; ends the test run with a clear message when the
/// window does not have it.
template <typename T> T* find(QWidget* root, const QString& name)
{
    T* w = root->findChild<T*>(name);
    if (!w)
        qFatal("control %s not found", qPrintable(name));
    return w;
}

/// Types characters that QTest cannot map to keys (Persian digits, for instance) as a keyboard
/// would: one key press and release per character, carrying only its text.
inline void typeChars(QWidget* w, const QString& text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &release);
    }
}

} // namespace quorvia::test
