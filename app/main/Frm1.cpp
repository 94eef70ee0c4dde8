/*
 * Runs the main window: a menu on one side and, beside it, a banner that gives way to panels built
 * on first use. Menu clicks pass through shared checks before they open a panel or another window,
 * and closeAllPanels() is the gate that can refuse when the question editor holds text the user
 * wants to keep. The clinic data in m_clinic is read at start-up, kept current by the settings
 * panel's signals and handed to the scoring window. Closing ends in closeEvent(), which hands over
 * to the exit window unless the instance was refused or an update is taking over.
 */
#include "main/Frm1.h"

#include "answersheet/AnswerSheetLauncher.h"
#include "backup/ExitWindowLauncher.h"
#include "exchange/SubjectFileLauncher.h"
#include "main/AboutLauncher.h"
#include "scoring/ScoringLauncher.h"
#include "subjects/SubjectListLauncher.h"
#include "testwindow/TestWindowLauncher.h"
#include "update/UpdateLauncher.h"

#include "common/Twips.h"
#include "core/ClinicSettingsStore.h"
#include "core/DirectionMarks.h"
#include "core/SubjectRegistry.h"
#include "kit/Dialogs.h"
#include "kit/Fonts.h"
#include "kit/ScreenPlacement.h"
#include "kit/Skin.h"
#include "kit/WebLinks.h"
#include "kit/WindowKit.h"
#include "main/BannerCache.h"
#include "main/ClinicDetailsPanel.h"
#include "main/MainWindowTexts.h"
#include "main/QuestionEditor.h"
#include "main/RegistrationPanel.h"
#include "main/SettingsPanel.h"
#include "main/SingleInstance.h"
#include "main/ThemePanel.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFrame>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QUrl>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace quorvia {

using namespace Qt::StringLiterals;

namespace {

constexpr int WindowWidth = 860;
constexpr int WindowHeight = 610;

// The settings row; what the windows show when it cannot be read is empty, as a new row.
ClinicSettings readSettings()
{
    StoreResult<ClinicSettings> settings = ClinicSettingsStore::read();
    return settings ? std::move(settings).value() : ClinicSettings{};
}

void openLink(const QString& address)
{
    QDesktopServices::openUrl(QUrl(address)); // a link that cannot be opened does nothing
}

// These two names are constants because the buttons are looked up by them again after the menu is
// built.
const QString RegisterButton = u"Command1"_s;
const QString ExitButton = u"Command6"_s;

/// One button of the main menu.
struct MenuRow {
    QString name;
    QString caption;
    QString hint; // shown while the pointer is over the button; empty: none
    bool needsSubjects;
    bool closesPanels;
    // Runs only after the checks asked for by the two flags above have passed.
    std::function<void()> action;
};

} // namespace

// The widgets are built first because the later steps write into them. A refused instance returns
// early, before it is placed, given its skin or loads the logo; its owner is expected to ask
// refusedAsSecondInstance() before showing it.
Frm1::Frm1(QWidget* parent) : QWidget(parent)
{
    setUpWindow(this, {.objectName = u"Frm1"_s,
                       .title = mainwindow::Title,
                       .fontSize = 11,
                       .flags = MinimizableWindowFlags,
                       .fixedSize = {WindowWidth, WindowHeight}});
    // Closing leaves the object alive unless the creator decides otherwise; openNew() turns
    // deletion on for the windows it allocates.
    setAttribute(Qt::WA_DeleteOnClose, false);
    buildUi();

    // 1. The settings row fills the heading and the logo flag.
    readClinicSettings();

    // 2. One instance per application directory.
    const SingleInstance::Outcome lock = SingleInstance::acquireForProcess();
    if (lock != SingleInstance::Outcome::Held) {
        // Read by openNew(), which then drops the window, and by closeEvent(), which then skips
        // the exit window.
        m_refused = true;
        if (lock == SingleInstance::Outcome::Running)
            Dialogs::message(this, mainwindow::AlreadyRunning, mainwindow::AlreadyRunningTitle,
                             QMessageBox::Information, QMessageBox::Ok);
        else
            Dialogs::message(this,
                             lock == SingleInstance::Outcome::NotALock ? SingleInstance::notALockMessage()
                                                                       : SingleInstance::notWritableMessage(),
                             mainwindow::Title, QMessageBox::Critical);
        // Queued because quit() has no effect before the event loop runs; the call waits there and
        // ends the loop once it starts.
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                  Qt::QueuedConnection);
        return;
    }

    // 3. – 5.
    placeOnScreen(this, pxPoint(2340, 765));
    m_version->setText(mainwindow::Version.arg(QUORVIA_VERSION_MAJOR).arg(QUORVIA_VERSION_MINOR));
    // Remembered so that openTheme() can give the theme panel the current skin name.
    m_skinName = finishWindow(this);

    // 6. – 7.
    loadLogo();
    m_clinic.contactText = readSettings().contactText();
}

// Creates the permanent widgets only. Registration, settings and the question editor are left to
// their accessor functions, which build them when first needed.
void Frm1::buildUi()
{
    // Without tracking, move events arrive only while a mouse button is held, and mouseMoveEvent()
    // could not clear the hint as the pointer passes.
    setMouseTracking(true);

    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("SkinLabel1"));
    m_heading->setAlignment(Qt::AlignCenter);
    QFont headingFont = uiFont(17);
    m_heading->setFont(headingFont);
    m_heading->setMinimumHeight(44);

    m_version = new QLabel(this);
    m_version->setObjectName(QStringLiteral("SkinLabel9"));
    m_version->setLayoutDirection(Qt::LeftToRight);
    m_version->setAlignment(Qt::AlignCenter);

    auto* help = new QPushButton(mainwindow::HelpCaption, this);
    help->setObjectName(QStringLiteral("CmdHelp"));
    help->setLayoutDirection(Qt::LeftToRight);
    help->setToolTip(mainwindow::HelpHint);
    help->setFixedWidth(90);
    connect(help, &QPushButton::clicked, this, [] { openLink(WebLinks::helpPage()); });

    auto* header = new QHBoxLayout;
    header->addWidget(m_version);
    header->addWidget(m_heading, 1);
    header->addWidget(help);

    buildMenu();
    // Needs buildMenu() to have run, since the button is found among the menu's children.
    auto* exit = m_menu->findChild<QPushButton*>(ExitButton);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Esc clicks the real button, so it takes the same path as the mouse, including the question
    // about unstored text.
    connect(esc, &QShortcut::activated, exit, &QPushButton::click);

    // The content area: the banner, with the panels over it.
    m_content = new QWidget(this);
    // The grid serves as a stack: the banner and every panel share cell 0, 0, and visibility and
    // stacking order decide what is seen.
    auto* stack = new QGridLayout(m_content);
    stack->setContentsMargins(0, 0, 0, 0);
    m_banner = new QLabel(m_content);
    m_banner->setObjectName(QStringLiteral("Picture1"));
    m_banner->setCursor(Qt::PointingHandCursor);
    m_banner->setToolTip(mainwindow::BannerHint);
    m_banner->setAlignment(Qt::AlignCenter);
    // The label has no click signal of its own; eventFilter() handles its clicks and also its
    // resizes, which load the picture.
    m_banner->installEventFilter(this);
    stack->addWidget(m_banner, 0, 0);

    auto* body = new QHBoxLayout;
    body->setSpacing(12);
    body->addWidget(m_menu);
    body->addWidget(m_content, 1);

    // Links to the maker.
    auto* channel = new QPushButton(mainwindow::ChannelCaption, this);
    channel->setObjectName(QStringLiteral("Cmandkanal"));
    connect(channel, &QPushButton::clicked, this, [] { openLink(WebLinks::telegramChannel()); });
    auto* softwareList = new QPushButton(mainwindow::SoftwareListCaption, this);
    softwareList->setObjectName(QStringLiteral("Command14"));
    connect(softwareList, &QPushButton::clicked, this, [] { openLink(WebLinks::softwareList()); });
    auto* notice =
        new QLabel(mainwindow::ChannelNotice.arg(leftToRightRun(WebLinks::telegramChannelName())), this);
    notice->setObjectName(QStringLiteral("SkinLabel21_10"));
    notice->setWordWrap(true);
    auto* links = new QHBoxLayout;
    links->addWidget(notice, 1);
    links->addWidget(channel);
    links->addWidget(softwareList);

    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("SkinLabel2"));
    m_hint->setWordWrap(true);
    m_hint->setMinimumHeight(40);
    m_hint->setAlignment(Qt::AlignLeft | Qt::AlignVCenter); // the leading side under right to left
    QSizePolicy keep = m_hint->sizePolicy();
    // The hidden hint keeps its space, so the window's contents do not jump each time a hint comes
    // or goes.
    keep.setRetainSizeWhenHidden(true);
    m_hint->setSizePolicy(keep);
    m_hint->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->setSpacing(10);
    layout->addLayout(header);
    layout->addLayout(body, 1);
    layout->addLayout(links);
    layout->addWidget(m_hint);
}

// Turns a table of rows into buttons whose click handlers share the same two checks. A new entry
// needs only a new row, and its place in the table is its place in the menu.
void Frm1::buildMenu()
{
    m_menu = new QFrame(this);
    m_menu->setObjectName(QStringLiteral("Frame7"));
    m_menu->setFrameShape(QFrame::StyledPanel);
    m_menu->setMouseTracking(true);
    // The filter sees the pointer moving over the frame's bare background, where the hint is
    // cleared.
    m_menu->installEventFilter(this);
    m_menu->setFixedWidth(210);
    auto* menuLayout = new QVBoxLayout(m_menu);
    menuLayout->setContentsMargins(10, 10, 10, 10);
    menuLayout->setSpacing(7);

    using namespace mainwindow;
    // One row per button, top to bottom. A row that needs subjects does nothing while none is
    // registered; one that closes the panels does nothing when the user keeps an unstored text.
    const MenuRow rows[] = {
        // object name, caption, hint, needs subjects, closes panels, action
        {RegisterButton, RegisterCaption, RegisterHint, false, true, [this] { showRegistration(); }},
        {u"Command2"_s, RunTestCaption, RunTestHint, true, true,
         [this] {
             // The callback lets the test window send the user to the editor to import texts.
             // openQuestionEditor() may return without showing the editor, when the user keeps an
             // unstored text, hence the visibility check before the import.
             runTestWindow(this, [this] {
                 openQuestionEditor();
                 if (m_questions && m_questions->isVisible())
                     m_questions->importTexts();
             });
         }},
        {u"Command3"_s, ScoringCaption, ScoringHint, true, true,
         [this] { openScoringWindow(this, m_clinic); }},
        {u"Command4"_s, SubjectListCaption, SubjectListHint, true, true, [this] { runSubjectList(this); }},
        {u"Cmdpasokh"_s, AnswerSheetCaption, {}, false, false, [this] { runAnswerSheet(this); }},
        {u"Command5"_s, SubjectFileCaption, {}, false, true, [this] { runSubjectFile(this); }},
        {u"Command9"_s, SettingsCaption, SettingsHint, false, true, [this] { showSettings(); }},
        {u"Command12"_s, AboutCaption, {}, false, true, [this] { runAboutWindow(this); }},
        {u"Cmdupdate7"_s, UpdateCaption, {}, false, false, [this] { startUpdate(); }},
        // Exit rereads the views first and closes the panels itself.
        {ExitButton, ExitCaption, {}, false, false, [this] { exitProgram(); }},
    };
    for (const MenuRow& row : rows) {
        QPushButton* button = menuButton(row.name, row.caption, row.hint);
        // The row is captured by value because the table is local to this function and is gone by
        // the time a button is clicked.
        connect(button, &QPushButton::clicked, this, [this, row] {
            // Checked before the panels are closed, so a click that leads nowhere leaves the open
            // panel as it was.
            if (row.needsSubjects && !hasSubjects())
                return;
            if (row.closesPanels && !closeAllPanels())
                return;
            row.action();
        });
    }
    menuLayout->addStretch();
    // Kept because showRegistration() disables this button and closeAllPanels() enables it again.
    m_register = m_menu->findChild<QPushButton*>(RegisterButton);
}

// Puts a newly built panel into the shared cell and at its fixed level. The caller must have
// stored the panel in its member already, because the loop finds its level by comparing those
// pointers.
void Frm1::addPanel(QWidget* panel)
{
    static_cast<QGridLayout*>(m_content->layout())->addWidget(panel, 0, 0);
    // Over the banner, stacked as if all had been built at start-up: registration, settings,
    // question editor, bottom to top.
    bool above = false;
    for (QWidget* built : {static_cast<QWidget*>(m_registration), static_cast<QWidget*>(m_settings),
                           static_cast<QWidget*>(m_questions)}) {
        if (built == panel) {
            above = true;
        } else if (above && built) {
            // A new child starts on top of its siblings, so it only ever needs lowering. Going
            // under the first existing panel above it is enough: registration built last goes
            // under settings, which is already under the editor. With nothing above it, the panel
            // stays on top.
            panel->stackUnder(built);
            break;
        }
    }
    applySkinToAddedPart(panel);
}

// Builds the panel on the first call and returns the same one afterwards; m_content owns it.
RegistrationPanel* Frm1::registrationPanel()
{
    if (!m_registration) {
        m_registration = new RegistrationPanel(m_content);
        connect(m_registration, &RegistrationPanel::closeRequested, this, &Frm1::closeAllPanels);
        addPanel(m_registration);
    }
    return m_registration;
}

// Builds the panel on first use and wires its parts to the window. Requests for theme, details,
// editor and logo come back here instead of being handled in the panel, because each first has to
// close whatever else is open.
SettingsPanel* Frm1::settingsPanel()
{
    if (m_settings)
        return m_settings;
    m_settings = new SettingsPanel(m_content);
    // What start-up read: the stored logo flag and the logo picture.
    m_settings->showLogoFlag(m_clinic.logoFlag);
    m_settings->showLogo(m_clinic.logo);
    connect(m_settings, &SettingsPanel::themeRequested, this, &Frm1::openTheme);
    connect(m_settings, &SettingsPanel::detailsRequested, this, &Frm1::openClinicDetails);
    connect(m_settings, &SettingsPanel::editorRequested, this, &Frm1::openQuestionEditor);
    connect(m_settings, &SettingsPanel::logoRequested, this, &Frm1::chooseLogo);
    connect(m_settings, &SettingsPanel::closeRequested, this, &Frm1::closeAllPanels);
    connect(m_settings, &SettingsPanel::logoChanged, this,
            [this](const QImage& logo) { m_clinic.logo = logo; });
    // Together with the logo connection above, this keeps m_clinic in step with the panel, so a
    // scoring window opened later gets the current values without a new read.
    connect(m_settings, &SettingsPanel::logoFlagChanged, this, [this](bool set) { m_clinic.logoFlag = set; });
    ThemePanel* theme = m_settings->themePanel();
    connect(theme, &ThemePanel::skinChosen, this, &Frm1::applyNewSkin);
    connect(theme, &ThemePanel::hideRequested, theme, &QWidget::hide);
    ClinicDetailsPanel* details = m_settings->detailsPanel();
    // The heading follows the name while it is typed, before anything is stored;
    // clinicDetailsSaved() later sets it from the store.
    connect(details, &ClinicDetailsPanel::nameEdited, m_heading, &QLabel::setText);
    connect(details, &ClinicDetailsPanel::saved, this, &Frm1::clinicDetailsSaved);
    connect(details, &ClinicDetailsPanel::hideRequested, details, &QWidget::hide);
    addPanel(m_settings);
    return m_settings;
}

QuestionEditor* Frm1::questionEditor()
{
    if (!m_questions) {
        m_questions = new QuestionEditor(m_content);
        addPanel(m_questions);
        // Hiding the editor does not by itself bring the banner back: the settings panel opened
        // beneath it may still be visible, and updateBanner() decides.
        connect(m_questions, &QuestionEditor::hideRequested, this, [this] {
            m_questions->hide();
            updateBanner();
        });
    }
    return m_questions;
}

QPushButton* Frm1::menuButton(const QString& name, const QString& caption, const QString& hint)
{
    QPushButton* button = makeButton(name, caption, m_menu, {.minimumSize = {0, 38}});
    if (!hint.isEmpty()) {
        // The text travels with the button as a dynamic property, which eventFilter() reads on
        // entry. Buttons without a hint get neither property nor filter.
        button->setProperty("hint", hint);
        button->installEventFilter(this);
    }
    m_menu->layout()->addWidget(button);
    return button;
}

// Fills the parts of m_clinic that come from the settings row, apart from the contact text, which
// the constructor sets as its last step.
void Frm1::readClinicSettings()
{
    const ClinicSettings settings = readSettings();
    m_heading->setText(settings.name);
    m_clinic.clinicName = settings.name;
    m_clinic.address = settings.adress;
    m_clinic.logoFlag = readSettings().check1; // the settings panel shows it
}

void Frm1::loadLogo()
{
    // Drawn in the settings panel's logo box; no file, no logo.
    StoreResult<QByteArray> stored = ClinicSettingsStore::readLogo();
    if (!stored)
        return;
    // The buffer reads straight from the stored bytes without copying them, so the stored result
    // has to outlive the reader.
    QBuffer file(&stored.value());
    file.open(QIODevice::ReadOnly);
    // The logo is read by content, whatever its name says. The program writes it as a bitmap or
    // an icon: naming those formats from their first bytes spares the general probe, which
    // loads every image plugin.
    QImageReader reader(&file);
    // peek() leaves the read position at the start, so the reader still sees the whole file. The
    // icon signature contains zero bytes, which is why its length is given explicitly in the
    // comparison below.
    const QByteArray head = file.peek(4);
    if (head.startsWith("BM"))
        reader.setFormat("bmp");
    else if (head == QByteArrayView("\0\0\1\0", 4))
        reader.setFormat("ico");
    else
        reader.setDecideFormatFromContent(true);
    // Data that cannot be decoded gives a null image, the same state as having no logo.
    m_clinic.logo = reader.read();
}

bool Frm1::hasSubjects() const
{
    const StoreResult<bool> any = SubjectRegistry::hasSubjects();
    return any && *any; // unreadable: as if there were none
}

// Returns to the bare banner, or returns false with nothing changed. The editor is asked before
// anything is hidden, so a refusal leaves the screen exactly as it was. Callers must stop when it
// returns false.
bool Frm1::closeAllPanels()
{
    if (m_questions && m_questions->isVisibleTo(this) && !m_questions->leave())
        return false;
    if (m_settings) {
        // The two panels inside settings are hidden on their own, otherwise they would reappear
        // with it the next time it is shown.
        m_settings->themePanel()->hide();
        m_settings->detailsPanel()->hide();
    }
    // Panels that have not been built yet are null here and are skipped.
    for (QWidget* panel : {static_cast<QWidget*>(m_registration), static_cast<QWidget*>(m_settings),
                           static_cast<QWidget*>(m_questions)})
        if (panel)
            panel->hide();
    m_register->setEnabled(true);
    updateBanner();
    return true;
}

// Expects the other panels to be closed already, which its menu row sees to. The register button
// stays disabled until closeAllPanels() runs.
void Frm1::showRegistration()
{
    registrationPanel()->open();
    m_register->setEnabled(false);
    updateBanner();
}

// Starts from a clean settings panel with its inner panels hidden. After true, m_settings is
// certain to exist, and the functions below rely on that; after false they must not go on.
bool Frm1::openSettings()
{
    if (!closeAllPanels())
        return false;
    showSettings();
    return true;
}

void Frm1::showSettings()
{
    SettingsPanel* settings = settingsPanel();
    settings->show();
    settings->raise();
    updateBanner();
}

void Frm1::startUpdate()
{
    runUpdateWindow(this, [this] {
        // The updater takes over: the program ends without the exit window.
        m_endingForUpdate = true;
        // In Qt 6 quit() first asks the open windows to close, so the flag has to be set before
        // this call for closeEvent() to see it.
        QCoreApplication::quit();
    });
}

void Frm1::openTheme()
{
    if (!openSettings())
        return;
    ThemePanel* theme = m_settings->themePanel();
    theme->show();
    theme->raise();
    // Set on every opening, so the panel shows the skin in use rather than its state from last
    // time.
    theme->setSkinName(m_skinName);
}

void Frm1::openClinicDetails()
{
    if (!openSettings())
        return;
    ClinicDetailsPanel* details = m_settings->detailsPanel();
    details->show();
    details->raise();
    // Rereads the store on every opening, so text typed earlier but not saved is dropped.
    details->showStored();
}

// Opens settings first and puts the editor over it, so hiding the editor leads back to settings.
// If the editor is already open with unstored text, openSettings() may refuse and the editor stays
// as it is.
void Frm1::openQuestionEditor()
{
    if (!openSettings())
        return;
    QuestionEditor* editor = questionEditor();
    editor->show();
    editor->raise();
    editor->start();
    updateBanner();
}

// Goes through openSettings() so that an open theme or details panel is hidden before a logo is
// chosen.
void Frm1::chooseLogo()
{
    if (!openSettings())
        return;
    m_settings->chooseLogo();
}

// Takes the values from the store, not from the boxes, so the window shows what was really saved.
// The logo and its flag are not part of the details and are left alone.
void Frm1::clinicDetailsSaved()
{
    const ClinicSettings settings = readSettings();
    m_clinic.clinicName = settings.name;
    m_clinic.address = settings.adress;
    m_clinic.contactText = settings.contactText();
    m_heading->setText(settings.name);
}

// Has to follow each change of a panel's visibility, since nothing calls it automatically.
// isVisibleTo() ignores whether the window itself is on screen; isVisible() would count an open
// panel as hidden while the window is not shown.
void Frm1::updateBanner()
{
    const auto shown = [this](const QWidget* panel) { return panel && panel->isVisibleTo(this); };
    const bool anyPanel = shown(m_registration) || shown(m_settings) || shown(m_questions);
    m_banner->setVisible(!anyPanel);
}

// The name is stored as well as applied, so the theme panel can show it the next time it opens.
void Frm1::applyNewSkin(const QString& skinName)
{
    m_skinName = skinName;
    applySkin(this, skinName);
}

// Empty while the hint label is hidden, whatever text it holds.
QString Frm1::hintText() const
{
    return m_hint->isVisibleTo(this) ? m_hint->text() : QString();
}

void Frm1::showHint(const QString& text)
{
    m_hint->setText(text);
    m_hint->show();
}

void Frm1::clearHint()
{
    m_hint->clear();
    m_hint->hide();
}

// Handles pointer entry for the hinted buttons, moves over the menu, and clicks and resizes of the
// banner. The event is then passed to the base class rather than swallowed, so the watched widgets
// still react as usual.
bool Frm1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter) {
        const QVariant hint = watched->property("hint");
        if (hint.isValid())
            showHint(hint.toString());
    } else if (event->type() == QEvent::MouseMove && watched == m_menu) {
        // Moves over a button reach the menu too (buttons do not track the mouse): only its
        // bare background clears the hint.
        if (!m_menu->childAt(static_cast<QMouseEvent*>(event)->position().toPoint()))
            clearHint();
    } else if (event->type() == QEvent::MouseButtonRelease && watched == m_banner) {
        openLink(WebLinks::webSite());
        openLink(WebLinks::onlineShop());
    } else if (event->type() == QEvent::Resize && watched == m_banner) {
        // The picture is fetched when the label receives its size from the layout, so it is made
        // for exactly the area it fills.
        m_banner->setPixmap(BannerCache(BannerCache::defaultPath()).picture(m_banner->size()));
    }
    return QWidget::eventFilter(watched, event);
}

void Frm1::mouseMoveEvent(QMouseEvent* event)
{
    if (!childAt(event->position().toPoint()))
        clearHint(); // the window's own background
    QWidget::mouseMoveEvent(event);
}

// close() leads to closeEvent(), which calls closeAllPanels() again. By then the editor is hidden,
// so the user is not asked twice.
void Frm1::exitProgram()
{
    if (closeAllPanels())
        close();
}

// Given to the exit window as the way to bring the main window back. A refused window is destroyed
// by the unique_ptr on return; one that is shown is released from it and deleted by Qt when it
// closes. Setting the attribute before the release leaves no moment without an owner.
void Frm1::openNew()
{
    auto main = std::make_unique<Frm1>();
    if (main->refusedAsSecondInstance())
        return;
    main->setAttribute(Qt::WA_DeleteOnClose);
    main.release()->show();
}

void Frm1::closeEvent(QCloseEvent* event)
{
    // Every way of closing (exit button, Esc, title-bar close box) hands over to the exit
    // window once; it ends the program, backs up first, or brings a new main window.
    // An unstored question text whose question is cancelled keeps the window open.
    if (!closeAllPanels()) {
        // Ignoring the event cancels the close, and the editor stays open with its text.
        event->ignore();
        return;
    }
    event->accept();
    // Neither case may open the exit window: a refused instance is already on its way out, and an
    // update ends the program itself.
    if (m_refused || m_endingForUpdate)
        return;
    // Listeners are told before the exit window opens, and only on this path; a refused instance
    // or an update closes without the signal.
    emit closed();
    openExitWindow(&Frm1::openNew);
}

} // namespace quorvia
