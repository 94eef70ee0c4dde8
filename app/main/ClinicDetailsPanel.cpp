/*
 * Builds the form for the clinic's details and moves its texts between the edit boxes and the
 * settings store. The boxes are filled when showStored() is called and written back when the save
 * button is clicked; until then edits reach the outside only through the name signal. The panel
 * does not hide itself after a save or a cancel: it emits a request and leaves the hiding to its
 * owner.
 */
#include "main/ClinicDetailsPanel.h"
#include "kit/ScreenReaderNames.h"

#include "core/ClinicSettingsStore.h"
#include "core/TextLengths.h"
#include "kit/Dialogs.h"
#include "kit/KitTexts.h"
#include "kit/SingleLineValidator.h"
#include "main/MainWindowTexts.h"
#include "main/StoreTexts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quorvia {

ClinicDetailsPanel::ClinicDetailsPanel(QWidget* parent) : QFrame(parent)
{
    using namespace mainwindow::settings;
    using namespace Qt::StringLiterals;
    setObjectName(QStringLiteral("Frame9"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    // Builds one captioned row and returns its box, so that the caller can keep the pointer. The
    // widgets are children of the panel, which deletes them.
    auto addRow = [&](int row, const QString& name, const QString& label, bool leftToRight, int maxLength) {
        auto* box = new QLineEdit(this);
        box->setObjectName(name);
        SingleLineValidator::install(box, maxLength);
        if (leftToRight) {
            box->setLayoutDirection(Qt::LeftToRight);
            // AlignAbsolute keeps the text at the physical left edge; without it Qt mirrors
            // AlignLeft in a right-to-left layout.
            box->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
        } else {
            box->setAlignment(Qt::AlignCenter);
        }
        auto* caption = new QLabel(label, this);
        labelBox(caption, box);
        grid->addWidget(caption, row, 0);
        grid->addWidget(box, row, 1);
        return box;
    };
    m_name = addRow(0, QStringLiteral("Text2"), NameLabel, false, TextLength::ClinicName);
    m_address = addRow(1, QStringLiteral("Text14"), AddressLabel, false, TextLength::Address);
    // The position in this list is the index into the stored contact texts and their length
    // limits: Text24 is contact 0, Text28 contact 5. Reordering the rows without the stored data
    // would show and save values under the wrong captions.
    const std::array<std::pair<QString, QString>, 6> contacts{{
        {u"Text24"_s, EmailLabel},
        {u"Text23"_s, TelegramLabel},
        {u"Text26"_s, InstagramLabel},
        {u"Text25"_s, SiteLabel},
        {u"Text27"_s, TwitterLabel},
        {u"Text28"_s, PhoneLabel},
    }};
    for (int i = 0; i < 6; ++i)
        m_contacts[i] = addRow(2 + i, contacts[i].first, contacts[i].second, true, TextLength::ofContact(i));
    grid->setColumnStretch(1, 1);
    // textChanged fires for setText() as well as for typing, so showStored() also passes on a name
    // that differs from the one in the box.
    connect(m_name, &QLineEdit::textChanged, this, &ClinicDetailsPanel::nameEdited);

    auto* save = new QPushButton(DetailsSaveCaption, this);
    save->setObjectName(QStringLiteral("Command64"));
    auto* cancel = new QPushButton(CancelCaption, this);
    cancel->setObjectName(QStringLiteral("Command7"));
    connect(save, &QPushButton::clicked, this, &ClinicDetailsPanel::save);
    connect(cancel, &QPushButton::clicked, this, &ClinicDetailsPanel::hideRequested);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // A child widget would otherwise appear together with its parent.
    hide();
}

void ClinicDetailsPanel::showStored()
{
    // Unreadable settings show as a new row's: empty.
    const StoreResult<ClinicSettings> stored = ClinicSettingsStore::read();
    // A failed read is not reported here; the boxes are just cleared.
    const ClinicSettings s = stored ? *stored : ClinicSettings{};
    m_name->setText(s.name);
    m_address->setText(s.adress);
    for (int i = 0; i < 6; ++i)
        m_contacts[i]->setText(s.t[i]);
}

void ClinicDetailsPanel::save()
{
    // Only the details of this panel: the logo flag is stored on its own at each click.
    ClinicSettings details;
    details.name = m_name->text();
    details.adress = m_address->text();
    for (int i = 0; i < 6; ++i)
        details.t[i] = m_contacts[i]->text();
    // On failure neither signal is sent, so the owner neither rereads the settings nor hides the
    // panel.
    if (!ClinicSettingsStore::saveDetails(details)) {
        // The panel stays open with what was typed.
        Dialogs::message(this, storetexts::StoreFailed, kit::MessageTitle, QMessageBox::Warning);
        return;
    }
    // Sent only after a successful write, so a listener that rereads the store finds the new
    // details.
    emit saved();
    emit hideRequested();
}

} // namespace quorvia
