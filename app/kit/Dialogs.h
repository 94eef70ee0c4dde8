#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace quorvia {

/// Every message box, input prompt and file dialog of the program goes through here.
/// Production shows Qt's own widget dialogs. Tests may script the next answers (they are taken
/// in order and the dialog is not shown) or answer the real dialog found as the active modal
/// widget; every dialog shown or scripted is recorded in the log either way.
class Dialogs {
public:
    struct Shown {
        QString kind; // "message", "input", "secret", "open", "save"
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton; // as asked for
    };

    /// Default interval after which an auto-confirmed message closes itself.
    static constexpr int AutoConfirmMs = 1000;

    /// A modal message box; returns the button pressed.
    static QMessageBox::StandardButton
    message(QWidget* parent, const QString& text, const QString& title,
            QMessageBox::Icon icon = QMessageBox::NoIcon,
            QMessageBox::StandardButtons buttons = QMessageBox::Ok,
            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    /// A question whose buttons say what each does (an empty text keeps the standard one); the
    /// answer is the standard button pressed.
    static QMessageBox::StandardButton
    choose(QWidget* parent, const QString& text, const QString& title, QMessageBox::Icon icon,
           const QList<std::pair<QMessageBox::StandardButton, QString>>& buttons,
           QMessageBox::StandardButton defaultButton);

    /// The program's ordinary message: titled "پيام", one OK button, no icon, closing itself as
    /// if OK were pressed after the interval (OK pressed earlier closes it at once).
    static void autoConfirm(QWidget* parent, const QString& text, int intervalMs = AutoConfirmMs);

    /// A single-line input prompt; nullopt when cancelled.
    static std::optional<QString> input(QWidget* parent, const QString& prompt, const QString& title,
                                        const QString& initial = QString());

    /// A single-line prompt that hides what is typed (a passphrase); nullopt when cancelled. The
    /// log keeps the prompt, never the answer. Tests script it with setNextInput.
    static std::optional<QString> secret(QWidget* parent, const QString& prompt, const QString& title);

    /// File dialogs; an empty name when cancelled.
    static QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                                const QString& filter);
    static QString saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                const QString& filter);

    /// The system beep.
    static void beep();

    // Test seam.
    static void setNextAnswer(QMessageBox::StandardButton button);
    static void setNextInput(std::optional<QString> text);
    static void setNextFileName(const QString& name);
    /// Shortens the auto-confirm intervals (a factor of 1.0 is production); for tests.
    static void setAutoConfirmScale(double factor);
    static QList<Shown> log();
    static QStringList loggedTexts();
    static int beeps();
    static void reset();
};

} // namespace quorvia
