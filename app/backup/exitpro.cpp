/*
 * Asks whether to leave the program and routes the answer: end at once, open Frmbackup when the
 * box is ticked, or call the handed-in function to bring the main window back. Each choice is a
 * pair of stacked PictureButtons, and only the highlighted one is connected to confirm() or
 * cancel(), so hovering or focus has to bring it up first. The flags m_ending and m_cancelling
 * tell closeEvent() that a close already has its reason; with neither set, the close counts as a
 * cancel. Timers alternate the window title and copy it into the box's caption.
 */
#include "backup/exitpro.h"

#include "backup/ExitPictures.h"
#include "backup/ExitTexts.h"
#include "backup/Frmbackup.h"
#include "backup/PictureButton.h"
#include "common/Twips.h"
#include "kit/Fonts.h"
#include "kit/WindowKit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

#include <utility>

namespace quorvia {

namespace {

using namespace exitwindow;

constexpr int BlinkMs = 500;

} // namespace

exitpro::exitpro(std::function<void()> reopenMainWindow, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), m_reopenMainWindow(std::move(reopenMainWindow))
{
    setUpWindow(this, {.objectName = QStringLiteral("exitpro"),
                       .title = InitialTitle,
                       .fixedSize = pxRect(0, 0, 4365, 3330).size()});
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(0, 192, 192));
    setPalette(background);
    setAutoFillBackground(true);
    // Lets mouseMoveEvent() run with no button held; otherwise a highlighted picture would stay
    // lit after the pointer moved off it onto the window.
    setMouseTracking(true);
    buildUi();
    startBlink();
}

void exitpro::buildUi()
{
    auto* question = new QLabel(Question, this);
    question->setObjectName(QStringLiteral("Label1"));
    question->setFont(uiFont(13));
    question->setAlignment(Qt::AlignCenter);
    question->setWordWrap(true);
    question->setAttribute(Qt::WA_TranslucentBackground);
    question->setStyleSheet(QStringLiteral("background: transparent; color: black;"));
    question->setGeometry(pxRect(120, 300, 4125, 700));

    m_backup = new QCheckBox(windowTitle(), this);
    m_backup->setObjectName(QStringLiteral("Check1"));
    m_backup->setFont(uiFont(12));
    m_backup->setCursor(Qt::PointingHandCursor);
    m_backup->setStyleSheet(QStringLiteral("QCheckBox { background-color: rgb(192, 255, 255); "
                                           "color: rgb(128, 64, 64); padding: 4px 8px; "
                                           "border: 1px solid rgb(0, 128, 128); border-radius: 4px; }"));
    m_backup->setGeometry(pxRect(1020, 1260, 2325, 480));

    const QRect confirmPlace = pxRect(2460, 2220, 1440, 525);
    const QRect cancelPlace = pxRect(360, 2220, 1440, 525);
    m_k1 = new PictureButton(QStringLiteral("k1"), ExitPictures::confirm(ExitPictures::Look::Normal),
                             ConfirmWord, this);
    m_k2 = new PictureButton(QStringLiteral("k2"), ExitPictures::confirm(ExitPictures::Look::Highlighted),
                             ConfirmWord, this);
    m_c1 = new PictureButton(QStringLiteral("c1"), ExitPictures::cancel(ExitPictures::Look::Normal),
                             CancelWord, this);
    m_c2 = new PictureButton(QStringLiteral("c2"), ExitPictures::cancel(ExitPictures::Look::Highlighted),
                             CancelWord, this);
    for (PictureButton* k : {m_k1, m_k2})
        k->move(confirmPlace.topLeft());
    for (PictureButton* c : {m_c1, m_c2})
        c->move(cancelPlace.topLeft());
    showNormalPictures();

    // The highlighted picture takes the place of the normal one under the pointer or the keyboard
    // focus, and takes the click or the key.
    for (auto [normal, lit] : {std::pair{m_k1, m_k2}, std::pair{m_c1, m_c2}}) {
        // The order matters: a hidden widget cannot take the focus, so the lit picture is shown
        // first, and the focus is handed over before the normal one hides, or Qt would pass it to
        // another widget. Tabbing onto k1 thus ends with k2 visible and focused, ready for Enter.
        connect(normal, &PictureButton::hovered, this, [normal, lit] {
            lit->show();
            if (normal->hasFocus())
                lit->setFocus(Qt::TabFocusReason);
            normal->hide();
        });
        // Tabbing away restores the normal picture, unless the pointer still rests on the lit one;
        // then it stays until the window itself sees a move.
        connect(lit, &PictureButton::focusLeft, this, [normal, lit] {
            if (lit->underMouse())
                return;
            normal->show();
            lit->hide();
        });
    }
    connect(m_k2, &PictureButton::clicked, this, &exitpro::confirm);
    connect(m_c2, &PictureButton::clicked, this, &exitpro::cancel);

    // Out of sight; Esc presses it, and it confirms.
    auto* keyboardConfirm = new QPushButton(this);
    keyboardConfirm->setObjectName(QStringLiteral("Command1"));
    keyboardConfirm->setGeometry(width() + 100, height() + 100, 10, 10);
    // Keeps Tab from stopping on a button that lies outside the window's area.
    keyboardConfirm->setFocusPolicy(Qt::NoFocus);
    connect(keyboardConfirm, &QPushButton::clicked, this, &exitpro::confirm);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, keyboardConfirm, &QPushButton::click);
}

QTimer* exitpro::timer(const QString& name)
{
    auto* t = new QTimer(this);
    t->setObjectName(name);
    t->setInterval(BlinkMs);
    return t;
}

void exitpro::startBlink()
{
    // Two timers hand the title to each other; a third copies the title into the box's caption.
    QTimer* first = timer(QStringLiteral("Timer2"));
    QTimer* second = timer(QStringLiteral("Timer3"));
    QTimer* copy = timer(QStringLiteral("tmCaptionAnimate"));
    connect(first, &QTimer::timeout, this, [this, first, second] {
        setWindowTitle(BlinkTitleA);
        first->stop();
        second->start();
    });
    connect(second, &QTimer::timeout, this, [this, first, second] {
        setWindowTitle(BlinkTitleB);
        second->stop();
        first->start();
    });
    connect(copy, &QTimer::timeout, this, [this] { m_backup->setText(windowTitle()); });
    // Both title timers start together, but whichever fires first stops itself and restarts the
    // other, so from then on one runs at a time. The title changes every 500 ms and each text
    // returns after about 1000 ms. The copy timer is never stopped, so the caption trails the
    // title by up to one interval.
    first->start();
    second->start();
    copy->start();
}

void exitpro::showNormalPictures()
{
    m_k1->show();
    m_c1->show();
    m_k2->hide();
    m_c2->hide();
}

// Moves over a picture are accepted there and do not arrive here, so a move seen here means the
// pointer has left the pictures.
void exitpro::mouseMoveEvent(QMouseEvent* event)
{
    showNormalPictures();
    QWidget::mouseMoveEvent(event);
}

void exitpro::confirm()
{
    if (!m_backup->isChecked()) {
        endProgram();
        return;
    }
    // The backup window is created as a child of this one, so a repeated confirm finds it and does
    // not open a second.
    if (findChild<Frmbackup*>())
        return;
    auto* backup = new Frmbackup(this);
    // The backup window ends the program: this hidden window is then closed as part of the end,
    // not cancelled.
    connect(backup, &Frmbackup::programEndRequested, this, [this] { m_ending = true; });
    backup->show();
    hide();
    backup->activateWindow();
}

void exitpro::endProgram()
{
    // Ending closes every window, this one too: that close is part of the end, not a Cancel.
    m_ending = true;
    emit programEndRequested();
    QCoreApplication::quit();
}

void exitpro::cancel()
{
    if (m_cancelling || m_ending)
        return;
    // Set before close(), whose close event would otherwise call cancel() again and reopen the
    // main window twice. It is never reset, so one instance cancels at most once.
    m_cancelling = true;
    if (m_reopenMainWindow)
        m_reopenMainWindow();
    close();
}

void exitpro::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (!m_cancelling && !m_ending)
        cancel(); // a close not asked for by Cancel brings the main window back all the same
}

} // namespace quorvia
