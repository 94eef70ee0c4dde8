/*
 * Builds the settings panel and ties its controls to the stored clinic settings. The five buttons
 * only emit signals, so opening another panel or calling chooseLogo() is up to the listener. The
 * two check boxes store their state at the click and go back when storing fails. The verification
 * option is read again whenever the panel is shown, while the logo flag and the logo are handed in
 * through showLogoFlag() and showLogo(). A newly chosen logo goes from its file into m_chosen,
 * then to the logo box and the logoChanged listeners, and last to the store.
 */
#include "main/SettingsPanel.h"
#include "main/LogoBox.h"

#include "core/ClinicLogo.h"
#include "core/ClinicOptionsStore.h"
#include "core/ClinicSettingsStore.h"
#include "core/DirectionMarks.h"
#include "imagecontrol/Pictobind.h"
#include "imagecontrol/PictobindServer.h"
#include "kit/Dialogs.h"
#include "kit/KitTexts.h"
#include "kit/WindowKit.h"
#include "main/ClinicDetailsPanel.h"
#include "main/LogoPicture.h"
#include "main/MainWindowTexts.h"
#include "main/StoreTexts.h"
#include "main/ThemePanel.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QImageWriter>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvia {

namespace {

// The one source of the caption, so that construction, showLogoFlag() and flagClicked() agree on
// the words for each state.
QString flagCaption(bool set)
{
    return set ? mainwindow::settings::LogoShown : mainwindow::settings::LogoHidden;
}

// Width 0 leaves the width to the layout; only the height has a lower limit.
constexpr ButtonStyle Buttons{.minimumSize = {0, 34}};

// The logo keeps an icon as an icon; every other picture is stored as a Windows bitmap.
bool saveLogo(const QImage& picture, const QByteArray& sourceFormat)
{
    // The picture is encoded in memory first, so one that cannot be encoded never reaches the
    // store. A "png" source is written as "bmp", an "ico" source as "ico".
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, sourceFormat == "ico" ? QByteArray("ico") : QByteArray("bmp"));
    if (!writer.write(picture))
        return false; // the earlier logo stays
    return ClinicSettingsStore::saveLogo(bytes).ok();
}

} // namespace

SettingsPanel::SettingsPanel(QWidget* parent) : QFrame(parent)
{
    using namespace mainwindow::settings;
    setObjectName(QStringLiteral("Frame8"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);

    auto* theme = makeButton(QStringLiteral("Command68"), ThemeCaption, this, Buttons);
    auto* details = makeButton(QStringLiteral("Command67"), DetailsCaption, this, Buttons);
    auto* editor = makeButton(QStringLiteral("Cmndedit"), EditorCaption, this, Buttons);
    auto* logo = makeButton(QStringLiteral("Command65"), LogoCaption, this, Buttons);
    auto* close = makeButton(QStringLiteral("Command69"), ExitCaption, this, Buttons);
    connect(theme, &QPushButton::clicked, this, &SettingsPanel::themeRequested);
    connect(details, &QPushButton::clicked, this, &SettingsPanel::detailsRequested);
    connect(editor, &QPushButton::clicked, this, &SettingsPanel::editorRequested);
    connect(logo, &QPushButton::clicked, this, &SettingsPanel::logoRequested);
    connect(close, &QPushButton::clicked, this, &SettingsPanel::closeRequested);

    auto* flagLabel = new QLabel(LogoFlagLabel, this);
    flagLabel->setObjectName(QStringLiteral("Label1"));
    m_flag = new QCheckBox(flagCaption(false), this);
    m_flag->setObjectName(QStringLiteral("Check1"));
    // clicked comes from the user's action and not from setChecked(), unlike toggled. So
    // showLogoFlag() and the roll-back after a failed save can set the box without storing again;
    // the verification box relies on the same.
    connect(m_flag, &QCheckBox::clicked, this, &SettingsPanel::flagClicked);

    m_verificationRequired = new QCheckBox(VerificationRequiredCaption, this);
    m_verificationRequired->setObjectName(QStringLiteral("CheckVerification"));
    connect(m_verificationRequired, &QCheckBox::clicked, this, &SettingsPanel::verificationClicked);

    m_logoBox = new LogoBox(this);
    m_logoBox->setObjectName(QStringLiteral("Picture2"));
    m_logoBox->setFixedSize(180, 135);
    m_logoBox->setFrameShape(QFrame::Box);

    // The picture control sits here unbound and hidden; nothing reads or sets its picture.
    if (Pictobind* picture = pictobindCreateInstance(this)) {
        picture->setObjectName(QStringLiteral("Pictobind1"));
        picture->setRightClickMenu(false);
        picture->setNoImage(PictobindPicture::standardNoImage());
        picture->hide();
    }

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(8);
    for (QPushButton* b : {theme, details, editor, logo})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(close);

    // The logo area, with the theme and clinic details panels shown over it.
    auto* area = new QWidget(this);
    auto* stack = new QGridLayout(area);
    stack->setContentsMargins(0, 0, 0, 0);
    auto* logoArea = new QWidget(area);
    auto* logoLayout = new QVBoxLayout(logoArea);
    logoLayout->addWidget(m_logoBox, 0, Qt::AlignHCenter);
    logoLayout->addSpacing(12);
    logoLayout->addWidget(flagLabel, 0, Qt::AlignHCenter);
    logoLayout->addWidget(m_flag, 0, Qt::AlignHCenter);
    logoLayout->addSpacing(12);
    logoLayout->addWidget(m_verificationRequired, 0, Qt::AlignHCenter);
    logoLayout->addStretch();
    // The logo area and both panels share cell (0, 0) and so cover the same rectangle. The panels
    // are created later, which puts them above the logo area when visible.
    stack->addWidget(logoArea, 0, 0);
    m_theme = new ThemePanel(area);
    stack->addWidget(m_theme, 0, 0);
    m_details = new ClinicDetailsPanel(area);
    stack->addWidget(m_details, 0, 0);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(16);
    layout->addLayout(buttons);
    layout->addWidget(area, 1);
    // Hidden explicitly, the panel does not appear with its window, and the verification option is
    // not read until the panel is really shown.
    hide();
}

// Only displays: nothing is stored and logoFlagChanged is not emitted.
void SettingsPanel::showLogoFlag(bool set)
{
    m_flag->setChecked(set);
    m_flag->setText(flagCaption(set));
}

void SettingsPanel::showLogo(const QImage& logo)
{
    if (logo.isNull())
        m_logoBox->clear();
    else
        m_logoBox->setPixmap(QPixmap::fromImage(logo));
}

// Reading at the show and not in the constructor lets a reopened panel pick up an option changed
// in the meantime.
void SettingsPanel::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    showVerificationOption();
}

void SettingsPanel::showVerificationOption()
{
    const StoreResult<ClinicOptions> options = ClinicOptionsStore::read();
    // Unread, the box cannot be changed: a click would store a state nobody saw.
    m_verificationRequired->setEnabled(options.ok());
    // The left side guards the right: after a failed read there are no options to look into, and
    // the box is shown unticked as well as disabled.
    m_verificationRequired->setChecked(options.ok() && options->verificationRequired);
    if (!options.ok())
        Dialogs::message(this, storetexts::VerificationOptionUnread, kit::MessageTitle, QMessageBox::Warning);
}

// The box has already changed when this runs, so the argument is the new state. If saving fails
// after a tick, required is true and the box goes back to false.
void SettingsPanel::verificationClicked(bool required)
{
    ClinicOptions options;
    options.verificationRequired = required;
    if (!ClinicOptionsStore::save(options)) {
        m_verificationRequired->setChecked(!required);
        Dialogs::message(this, storetexts::VerificationOptionNotStored, kit::MessageTitle,
                         QMessageBox::Warning);
    }
}

// Storing comes before the signal, so listeners hear only of a flag that was stored.
void SettingsPanel::flagClicked(bool set)
{
    if (!ClinicSettingsStore::saveLogoFlag(set)) {
        // The box shows what is stored; a click stores the other state again.
        showLogoFlag(!set);
        Dialogs::message(this, storetexts::LogoFlagNotStored, kit::MessageTitle, QMessageBox::Warning);
        return;
    }
    // The click has already moved the tick; only the caption still shows the old state.
    m_flag->setText(flagCaption(set));
    emit logoFlagChanged(set);
}

// Shows and announces the picture before storing it, so after a failed write the box still holds
// the new picture while the message tells that it was not stored.
void SettingsPanel::chooseLogo()
{
    const QString file = Dialogs::openFileName(this, QString(), QString(), QString());
    if (!file.isEmpty()) {
        const LogoPicture picture = LogoPicture::read(file);
        if (picture.status() == LogoPicture::Status::Damaged) {
            // A half-read picture would be stored half grey: the earlier logo stays.
            Dialogs::message(
                this,
                mainwindow::settings::LogoDamaged.arg(leftToRightRun(QDir::toNativeSeparators(file)),
                                                      leftToRightRun(picture.error())),
                mainwindow::settings::NoticeTitle, QMessageBox::Warning);
            return;
        }
        // A status other than Damaged or Read leaves the earlier choice in place. Picture and
        // format change together because saveLogo() picks the encoding by the format: a bitmap
        // kept with an old "ico" would be written as an icon.
        if (picture.status() == LogoPicture::Status::Read) {
            m_chosen = picture.image();
            m_chosenFormat = picture.format();
        }
        // The logo box takes the chosen picture, or none when nothing was ever chosen.
        showLogo(m_chosen);
        emit logoChanged(m_chosen);
    }
    // A cancelled dialog also gets here. With nothing chosen in this run it ends silently;
    // otherwise the earlier choice is shown and stored once more.
    if (m_chosen.isNull())
        return;
    showLogo(m_chosen);
    if (!saveLogo(m_chosen, m_chosenFormat)) {
        // Never claim a logo was stored when the file could not be written.
        Dialogs::message(this, mainwindow::settings::LogoNotWritten.arg(clinicLogoPath()),
                         mainwindow::settings::NoticeTitle, QMessageBox::Warning);
        return;
    }
    Dialogs::message(this, mainwindow::settings::LogoStored, mainwindow::settings::NoticeTitle,
                     QMessageBox::Information);
}

} // namespace quorvia
