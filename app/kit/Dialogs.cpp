/*
 * Shows the program's message boxes, prompts and file dialogs, and lets scripted answers stand in
 * for them. Every such call first appends an entry to the log of one shared state object, then
 * takes the front answer from the matching queue if there is one; only with an empty queue is a
 * real modal dialog built and run. message() goes through choose(), and input() and secret() go
 * through prompt(). Answers must therefore be queued before the call that is to use them, in the
 * order of the calls.
 */
#include "kit/Dialogs.h"

#include "kit/KitTexts.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QTimer>

#include <deque>

namespace quorvia {

namespace {

// Scripted answers and the log exist only for tests; production never fills the queues.
struct Seam {
    // Shared by message(), choose() and autoConfirm(); likewise, input() and secret() share the
    // inputs, and the open and save dialogs share the file names.
    std::deque<QMessageBox::StandardButton> answers;
    std::deque<std::optional<QString>> inputs;
    std::deque<QString> fileNames;
    QList<Dialogs::Shown> log;
    double autoConfirmScale = 1.0;
    int beeps = 0;
};

Seam& seam()
{
    // Built at the first call and kept until the program ends, so the static methods see the same
    // state.
    static Seam s;
    return s;
}

// Off unless asked for (QT_LOGGING_RULES="quorvia.dialogs.info=true"): what the program said,
// for a look at a program that waits at a message, as tests of the real program do.
Q_LOGGING_CATEGORY(lcDialogs, "quorvia.dialogs", QtWarningMsg)

void logShown(const QString& text)
{
    qCInfo(lcDialogs, "%s", qUtf8Printable(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '))));
}

QString programTitle()
{
    return QStringLiteral("Quorvia");
}

} // namespace

QMessageBox::StandardButton Dialogs::message(QWidget* parent, const QString& text, const QString& title,
                                             QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton)
{
    // The standard buttons with their own (translated) texts.
    QList<std::pair<QMessageBox::StandardButton, QString>> shown;
    // Standard buttons are single bits, so doubling b visits each one between the two bounds; the
    // empty caption tells choose() to keep Qt's text.
    for (uint b = QMessageBox::FirstButton; b <= QMessageBox::LastButton; b <<= 1)
        if (buttons.testFlag(QMessageBox::StandardButton(b)))
            shown.append({QMessageBox::StandardButton(b), QString()});
    return choose(parent, text, title, icon, shown, defaultButton);
}

QMessageBox::StandardButton
Dialogs::choose(QWidget* parent, const QString& text, const QString& title, QMessageBox::Icon icon,
                const QList<std::pair<QMessageBox::StandardButton, QString>>& buttons,
                QMessageBox::StandardButton defaultButton)
{
    const QString shownTitle = title.isEmpty() ? programTitle() : title;
    // The default button is logged as requested, so NoButton stays NoButton even where Qt picks
    // one itself.
    seam().log.append({QStringLiteral("message"), shownTitle, text, icon, defaultButton});
    logShown(text);
    if (!seam().answers.empty()) {
        const auto answer = seam().answers.front();
        seam().answers.pop_front();
        return answer;
    }
    QMessageBox box(icon, shownTitle, text, QMessageBox::NoButton, parent);
    box.setLayoutDirection(Qt::RightToLeft);
    for (const auto& [button, caption] : buttons) {
        // A changed caption leaves the button's identity alone: exec() still returns the standard
        // value.
        QPushButton* added = box.addButton(button);
        if (!caption.isEmpty())
            added->setText(caption);
    }
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void Dialogs::autoConfirm(QWidget* parent, const QString& text, int intervalMs)
{
    const QString& title = kit::MessageTitle;
    seam().log.append({QStringLiteral("message"), title, text, QMessageBox::NoIcon});
    logShown(text);
    if (!seam().answers.empty()) {
        // The answer's value is dropped, but it is used up: a script for an autoConfirm() followed
        // by a choose() needs two answers.
        seam().answers.pop_front();
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    box.setLayoutDirection(Qt::RightToLeft);
    // Declared after the box, so it is destroyed first and detaches from its parent; if OK is
    // pressed early, the timer ends when the function returns.
    QTimer timer(&box);
    timer.setSingleShot(true);
    // At least 1 ms: 1000 ms scaled by 0.01 gives 10, while 0.0001 truncates to 0 and is raised to
    // 1.
    const int interval = std::max(1, static_cast<int>(intervalMs * seam().autoConfirmScale));
    QObject::connect(&timer, &QTimer::timeout, &box, [&box] {
        if (QAbstractButton* ok = box.button(QMessageBox::Ok))
            ok->click();
    });
    // Must start before exec(), which blocks; the timeout is delivered by the box's own event
    // loop.
    timer.start(interval);
    box.exec();
}

namespace {

std::optional<QString> prompt(QWidget* parent, const QString& kind, const QString& prompt,
                              const QString& title, const QString& initial, QLineEdit::EchoMode echo)
{
    seam().log.append({kind, title, prompt, QMessageBox::NoIcon});
    if (!seam().inputs.empty()) {
        // A scripted nullopt plays a cancelled prompt.
        auto answer = seam().inputs.front();
        seam().inputs.pop_front();
        return answer;
    }
    QInputDialog dialog(parent);
    dialog.setLayoutDirection(Qt::RightToLeft);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextEchoMode(echo);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(initial);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Accepting an empty line returns an empty string, which differs from the nullopt of a cancel.
    return dialog.textValue();
}

} // namespace

std::optional<QString> Dialogs::input(QWidget* parent, const QString& prompt, const QString& title,
                                      const QString& initial)
{
    // The qualified name is needed because the parameter prompt hides the function.
    return quorvia::prompt(parent, QStringLiteral("input"), prompt, title, initial, QLineEdit::Normal);
}

std::optional<QString> Dialogs::secret(QWidget* parent, const QString& prompt, const QString& title)
{
    return quorvia::prompt(parent, QStringLiteral("secret"), prompt, title, QString(), QLineEdit::Password);
}

QString Dialogs::openFileName(QWidget* parent, const QString& caption, const QString& dir,
                              const QString& filter)
{
    // The log's text field holds the start directory here; the filter is not recorded.
    seam().log.append({QStringLiteral("open"), caption, dir, QMessageBox::NoIcon});
    if (!seam().fileNames.empty()) {
        const QString name = seam().fileNames.front();
        seam().fileNames.pop_front();
        return name;
    }
    return QFileDialog::getOpenFileName(parent, caption, dir, filter, nullptr,
                                        QFileDialog::DontUseNativeDialog);
}

QString Dialogs::saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                              const QString& filter)
{
    seam().log.append({QStringLiteral("save"), caption, dir, QMessageBox::NoIcon});
    if (!seam().fileNames.empty()) {
        const QString name = seam().fileNames.front();
        seam().fileNames.pop_front();
        return name;
    }
    return QFileDialog::getSaveFileName(parent, caption, dir, filter, nullptr,
                                        QFileDialog::DontUseNativeDialog);
}

void Dialogs::beep()
{
    ++seam().beeps;
    QApplication::beep();
}

void Dialogs::setNextAnswer(QMessageBox::StandardButton button)
{
    seam().answers.push_back(button);
}

void Dialogs::setNextInput(std::optional<QString> text)
{
    seam().inputs.push_back(std::move(text));
}

void Dialogs::setNextFileName(const QString& name)
{
    seam().fileNames.push_back(name);
}

void Dialogs::setAutoConfirmScale(double factor)
{
    seam().autoConfirmScale = factor;
}

QList<Dialogs::Shown> Dialogs::log()
{
    return seam().log;
}

QStringList Dialogs::loggedTexts()
{
    QStringList texts;
    for (const Shown& s : seam().log)
        texts << s.text;
    return texts;
}

int Dialogs::beeps()
{
    return seam().beeps;
}

void Dialogs::reset()
{
    // Also drops unused answers, which would otherwise go to the next dialog, and sets the
    // auto-confirm scale back to 1.0 and the beep count to 0.
    seam() = Seam();
}

} // namespace quorvia
