#include "Frm1.h"

#include "AboutLauncher.h"
#include "AnswerSheetLauncher.h"
#include "ExitWindowLauncher.h"
#include "ScoringLauncher.h"
#include "SubjectFileLauncher.h"
#include "SubjectListLauncher.h"
#include "TestWindowLauncher.h"
#include "UpdateLauncher.h"

#include "BannerPicture.h"
#include "ClinicDetailsPanel.h"
#include "ClinicLogo.h"
#include "ClinicSettings.h"
#include "Dialogs.h"
#include "DirectionMarks.h"
#include "Fonts.h"
#include "QuestionEditor.h"
#include "RegistrationPanel.h"
#include "SettingsPanel.h"
#include "SingleInstance.h"
#include "Skin.h"
#include "ThemePanel.h"
#include "Twips.h"
#include "WebLinks.h"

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

namespace quorvia {

namespace {

constexpr int WindowWidth = 860;
constexpr int WindowHeight = 610;

void openLink(const QString& address)
{
    QDesktopServices::openUrl(QUrl(address)); // a link that cannot be opened does nothing
}

} // namespace

Frm1::Frm1(QWidget* parent)
    : QWidget(parent), m_themeFlag(DatabaseKind::Settings, QStringLiteral("Theme")),
      m_themeDetails(DatabaseKind::Settings, QStringLiteral("Theme")),
      m_answer(DatabaseKind::Main, QStringLiteral("Answer")), m_qus(DatabaseKind::Main, QStringLiteral("QUS"))
{
    setObjectName(QStringLiteral("Frm1"));
    setWindowTitle(QStringLiteral("Quorvia"));
    setLayoutDirection(Qt::RightToLeft);
    setFont(uiFont(11));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose, false);
    buildUi();

    // 1. Views are open (members); the settings row fills the heading and the logo flag.
    readClinicSettings();

    // 2. One instance per application directory.
    const SingleInstance::Outcome lock = SingleInstance::acquireForProcess();
    if (lock != SingleInstance::Outcome::Held) {
        m_refused = true;
        if (lock == SingleInstance::Outcome::Running)
            Dialogs::message(this, QStringLiteral("برنامه در حال اجراست"), QStringLiteral("Warnnig"),
                             QMessageBox::Information, QMessageBox::Ok);
        else
            Dialogs::message(this, SingleInstance::notWritableMessage(), QStringLiteral("Quorvia"),
                             QMessageBox::Critical);
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                  Qt::QueuedConnection);
        return;
    }

    // 3. – 5.
    move(pxPoint(2340, 765));
    m_version->setText(QStringLiteral("Quorvia %1.%2").arg(QUORVIA_VERSION_MAJOR).arg(QUORVIA_VERSION_MINOR));
    m_skinName = applyCurrentSkin(this);

    // 6. – 7.
    loadLogo();
    m_clinic.contactText = ClinicSettings::fromView(m_themeDetails).contactText();
}

void Frm1::buildUi()
{
    setFixedSize(WindowWidth, WindowHeight);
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

    auto* help = new QPushButton(QStringLiteral("Help"), this);
    help->setObjectName(QStringLiteral("CmdHelp"));
    help->setLayoutDirection(Qt::LeftToRight);
    help->setToolTip(QStringLiteral("براي مشاهده اين قسمت بايد به اينترنت کانکت شويد"));
    help->setFixedWidth(90);
    connect(help, &QPushButton::clicked, this, [] { openLink(WebLinks::helpPage()); });

    auto* header = new QHBoxLayout;
    header->addWidget(m_version);
    header->addWidget(m_heading, 1);
    header->addWidget(help);

    // The menu, top to bottom.
    m_menu = new QFrame(this);
    m_menu->setObjectName(QStringLiteral("Frame7"));
    m_menu->setFrameShape(QFrame::StyledPanel);
    m_menu->setMouseTracking(true);
    m_menu->installEventFilter(this);
    m_menu->setFixedWidth(210);
    auto* menuLayout = new QVBoxLayout(m_menu);
    menuLayout->setContentsMargins(10, 10, 10, 10);
    menuLayout->setSpacing(7);

    m_register =
        menuButton(QStringLiteral("Command1"), QStringLiteral("ثبت نام آزمودني"),
                   QStringLiteral(" شما بايد هر آزمودني را ابتدا ثبت نام کرده و سپس روي دکمه اجراي تست کليک "
                                  "کرده و کد آزمودني را وارد کنيد"));
    auto* runTest =
        menuButton(QStringLiteral("Command2"), QStringLiteral("اجراي تست"),
                   QStringLiteral(" جهت جواب دادن به سؤالها روي اين دکمه کليک کنيد و کد آزمودني مورد نظر "
                                  "را وارد کنيد "));
    auto* scoring = menuButton(QStringLiteral("Command3"), QStringLiteral("کليد گذاري"),
                               QStringLiteral(" جهت کليد گذاري روي اين دکمه کليک مي کنيد"));
    auto* subjects =
        menuButton(QStringLiteral("Command4"), QStringLiteral("نمايش کد آزمودني"),
                   QStringLiteral(" درصورتيکه کد آزمودني را فراموش کرده ايد با کليک بر روي  اين قسمت مي "
                                  "توانيد آن را بدست بياوريد"));
    auto* answerSheet = menuButton(QStringLiteral("Cmdpasokh"), QStringLiteral("پاسخنامه"), QString());
    auto* subjectFile = menuButton(QStringLiteral("Command5"), QStringLiteral("فايل آزمودني"), QString());
    auto* settings =
        menuButton(QStringLiteral("Command9"), QStringLiteral("تنظيمات"),
                   QStringLiteral("با کليک بر روي اين دکمه شمامي توانيد:1- تم برنامه را عوض کنيد 2- نام و "
                                  "آدرس کلينيک را وارد کنيد"));
    auto* about = menuButton(QStringLiteral("Command12"), QStringLiteral("درباره ما"), QString());
    auto* update = menuButton(QStringLiteral("Cmdupdate7"), QStringLiteral("بروز رساني"), QString());
    auto* exit = menuButton(QStringLiteral("Command6"), QStringLiteral("خروج"), QString());
    menuLayout->addStretch();

    connect(m_register, &QPushButton::clicked, this, &Frm1::openRegistration);
    connect(runTest, &QPushButton::clicked, this, [this] {
        if (!hasSubjects() || !closeAllPanels())
            return;
        runTestWindow(this);
    });
    connect(scoring, &QPushButton::clicked, this, [this] {
        if (!hasSubjects() || !closeAllPanels())
            return;
        openScoringWindow(this, m_clinic);
    });
    connect(subjects, &QPushButton::clicked, this, [this] {
        if (!hasSubjects() || !closeAllPanels())
            return;
        runSubjectList(this);
    });
    connect(answerSheet, &QPushButton::clicked, this, [this] { runAnswerSheet(this); });
    connect(subjectFile, &QPushButton::clicked, this, [this] {
        if (closeAllPanels())
            runSubjectFile(this);
    });
    connect(settings, &QPushButton::clicked, this, &Frm1::openSettings);
    connect(about, &QPushButton::clicked, this, [this] {
        if (closeAllPanels())
            runAboutWindow(this);
    });
    connect(update, &QPushButton::clicked, this, [this] {
        runUpdateWindow(this, [this] {
            // The updater takes over: the program ends without the exit window.
            m_endingForUpdate = true;
            QCoreApplication::quit();
        });
    });
    connect(exit, &QPushButton::clicked, this, &Frm1::exitProgram);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, exit, &QPushButton::click);

    // The content area: the banner, with the panels over it.
    m_content = new QWidget(this);
    auto* stack = new QGridLayout(m_content);
    stack->setContentsMargins(0, 0, 0, 0);
    m_banner = new QLabel(m_content);
    m_banner->setObjectName(QStringLiteral("Picture1"));
    m_banner->setCursor(Qt::PointingHandCursor);
    m_banner->setToolTip(QStringLiteral("جهت ورود به سايت کليک کنيد"));
    m_banner->setAlignment(Qt::AlignCenter);
    m_banner->installEventFilter(this);
    stack->addWidget(m_banner, 0, 0);

    m_registration = new RegistrationPanel(m_content);
    connect(m_registration, &RegistrationPanel::closeRequested, this, &Frm1::closeAllPanels);
    stack->addWidget(m_registration, 0, 0);

    m_settings = new SettingsPanel(m_themeFlag, m_themeDetails, m_content);
    stack->addWidget(m_settings, 0, 0);
    connect(m_settings, &SettingsPanel::themeRequested, this, &Frm1::openTheme);
    connect(m_settings, &SettingsPanel::detailsRequested, this, &Frm1::openClinicDetails);
    connect(m_settings, &SettingsPanel::editorRequested, this, &Frm1::openQuestionEditor);
    connect(m_settings, &SettingsPanel::logoRequested, this, &Frm1::chooseLogo);
    connect(m_settings, &SettingsPanel::closeRequested, this, &Frm1::closeAllPanels);
    connect(m_settings, &SettingsPanel::logoChanged, this,
            [this](const QImage& logo) { m_clinic.logo = logo; });
    connect(m_settings, &SettingsPanel::logoFlagChanged, this, [this](bool set) { m_clinic.logoFlag = set; });
    ThemePanel* theme = m_settings->themePanel();
    connect(theme, &ThemePanel::skinChosen, this, &Frm1::applyNewSkin);
    connect(theme, &ThemePanel::hideRequested, theme, &QWidget::hide);
    ClinicDetailsPanel* details = m_settings->detailsPanel();
    connect(details, &ClinicDetailsPanel::nameEdited, m_heading, &QLabel::setText);
    connect(details, &ClinicDetailsPanel::saved, this, &Frm1::clinicDetailsSaved);
    connect(details, &ClinicDetailsPanel::hideRequested, details, &QWidget::hide);

    m_questions = new QuestionEditor(m_qus, m_content);
    stack->addWidget(m_questions, 0, 0);
    connect(m_questions, &QuestionEditor::hideRequested, this, [this] {
        m_questions->hide();
        updateBanner();
    });

    auto* body = new QHBoxLayout;
    body->setSpacing(12);
    body->addWidget(m_menu);
    body->addWidget(m_content, 1);

    // Links to the maker.
    auto* channel = new QPushButton(QStringLiteral("عضويت در کانال"), this);
    channel->setObjectName(QStringLiteral("Cmandkanal"));
    connect(channel, &QPushButton::clicked, this, [] { openLink(WebLinks::telegramChannel()); });
    auto* softwareList = new QPushButton(QStringLiteral("دانلود ليست نرم افزار "), this);
    softwareList->setObjectName(QStringLiteral("Command14"));
    connect(softwareList, &QPushButton::clicked, this, [] { openLink(WebLinks::softwareList()); });
    auto* notice = new QLabel(
        QStringLiteral("براي اطلاع از آخرين به روز رساني هاي نرم افزار در کانال تلگرام %1 عضو شويد")
            .arg(leftToRightRun(WebLinks::telegramChannelName())),
        this);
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

QPushButton* Frm1::menuButton(const QString& name, const QString& caption, const QString& hint)
{
    auto* button = new QPushButton(caption, m_menu);
    button->setObjectName(name);
    button->setMinimumHeight(38);
    if (!hint.isEmpty()) {
        button->setProperty("hint", hint);
        button->installEventFilter(this);
    }
    m_menu->layout()->addWidget(button);
    return button;
}

void Frm1::readClinicSettings()
{
    const ClinicSettings settings = ClinicSettings::fromView(m_themeDetails);
    m_heading->setText(settings.name);
    m_clinic.clinicName = settings.name;
    m_clinic.address = settings.adress;
    m_clinic.logoFlag = ClinicSettings::fromView(m_themeFlag).check1;
    m_settings->showLogoFlag(m_clinic.logoFlag);
}

void Frm1::loadLogo()
{
    QImageReader reader(clinicLogoPath());
    reader.setDecideFormatFromContent(true); // the logo is read by content, whatever its name says
    const QImage logo = reader.read();
    m_clinic.logo = logo;
    m_settings->showLogo(logo);
}

bool Frm1::hasSubjects() const
{
    return !m_answer.isEmpty();
}

bool Frm1::closeAllPanels()
{
    if (m_questions->isVisibleTo(this) && !m_questions->leave())
        return false;
    for (QWidget* w : {static_cast<QWidget*>(m_settings->themePanel()), static_cast<QWidget*>(m_registration),
                       static_cast<QWidget*>(m_settings), static_cast<QWidget*>(m_settings->detailsPanel()),
                       static_cast<QWidget*>(m_questions)})
        w->hide();
    m_registration->abandon();
    m_register->setEnabled(true);
    updateBanner();
    return true;
}

void Frm1::openRegistration()
{
    if (!closeAllPanels())
        return;
    m_registration->open();
    m_register->setEnabled(false);
    updateBanner();
}

bool Frm1::openSettings()
{
    if (!closeAllPanels())
        return false;
    m_settings->show();
    m_settings->raise();
    updateBanner();
    return true;
}

void Frm1::openTheme()
{
    if (!openSettings())
        return;
    m_settings->themePanel()->show();
    m_settings->themePanel()->raise();
    m_settings->themePanel()->setSkinName(m_skinName);
}

void Frm1::openClinicDetails()
{
    if (!openSettings())
        return;
    m_settings->detailsPanel()->show();
    m_settings->detailsPanel()->raise();
    m_settings->detailsPanel()->showStored();
}

void Frm1::openQuestionEditor()
{
    if (!openSettings())
        return;
    m_questions->show();
    m_questions->raise();
    m_questions->start();
    updateBanner();
}

void Frm1::chooseLogo()
{
    if (!openSettings())
        return;
    m_settings->chooseLogo();
}

void Frm1::clinicDetailsSaved()
{
    const ClinicSettings settings = ClinicSettings::fromView(m_themeDetails);
    m_clinic.clinicName = settings.name;
    m_clinic.address = settings.adress;
    m_clinic.contactText = settings.contactText();
    m_heading->setText(settings.name);
}

void Frm1::updateBanner()
{
    const bool anyPanel =
        m_registration->isVisibleTo(this) || m_settings->isVisibleTo(this) || m_questions->isVisibleTo(this);
    m_banner->setVisible(!anyPanel);
}

void Frm1::applyNewSkin(const QString& skinName)
{
    m_skinName = skinName;
    applySkin(this, skinName);
}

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
        m_banner->setPixmap(bannerPicture(m_banner->size()));
    }
    return QWidget::eventFilter(watched, event);
}

void Frm1::mouseMoveEvent(QMouseEvent* event)
{
    if (!childAt(event->position().toPoint()))
        clearHint(); // the window's own background
    QWidget::mouseMoveEvent(event);
}

void Frm1::exitProgram()
{
    m_themeFlag.reread();
    m_answer.reread();
    if (closeAllPanels())
        close();
}

void Frm1::closeEvent(QCloseEvent* event)
{
    // Every way of closing (exit button, Esc, title-bar close box) hands over to the exit
    // window once; it ends the program, backs up first, or brings a new main window.
    // An unstored question text whose question is cancelled keeps the window open.
    if (!closeAllPanels()) {
        event->ignore();
        return;
    }
    event->accept();
    if (m_refused || m_endingForUpdate)
        return;
    emit closed();
    openExitWindow();
}

} // namespace quorvia
