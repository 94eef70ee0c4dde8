/*
 * Lets the user choose an encrypted backup and type its passphrase twice, and judges what was
 * typed. Ticking the box enables the other widgets, and typing in the first passphrase box updates
 * the strength line. The owner asks whether encryption is chosen, then for a refusal, and uses the
 * passphrase only when the refusal is empty.
 */
#include "backup/EncryptionBox.h"

#include "backup/BackupTexts.h"
#include "core/PassphraseStrength.h"
#include "kit/Fonts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace quorvia {

namespace {

using namespace backup;

QString levelText(PassphraseStrength::Level level)
{
    switch (level) {
    case PassphraseStrength::Level::TooShort:
        return StrengthTooShort;
    case PassphraseStrength::Level::Weak:
        return StrengthWeak;
    case PassphraseStrength::Level::Fair:
        return StrengthFair;
    case PassphraseStrength::Level::Strong:
        return StrengthStrong;
    }
    // A level outside the cases above reads as weak, so it never promises more than is known.
    return StrengthWeak;
}

} // namespace

EncryptionBox::EncryptionBox(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("EncryptionBox"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);

    m_choice = new QCheckBox(EncryptCaption, this);
    m_choice->setObjectName(QStringLiteral("EncryptBackup"));
    m_choice->setFont(uiFont(10));
    grid->addWidget(m_choice, 0, 0, 1, 4);

    auto passphraseBox = [this](const QString& name) {
        auto* box = new QLineEdit(this);
        box->setObjectName(name);
        box->setEchoMode(QLineEdit::Password);
        box->setFont(uiFont(10));
        box->setMinimumHeight(26);
        return box;
    };
    m_passphrase = passphraseBox(QStringLiteral("Passphrase1"));
    m_repeat = passphraseBox(QStringLiteral("Passphrase2"));
    auto* passphraseCaption = new QLabel(PassphraseCaption, this);
    auto* repeatCaption = new QLabel(RepeatCaption, this);
    grid->addWidget(passphraseCaption, 1, 0);
    grid->addWidget(m_passphrase, 1, 1);
    grid->addWidget(repeatCaption, 1, 2);
    grid->addWidget(m_repeat, 1, 3);

    m_strength = new QLabel(this);
    m_strength->setObjectName(QStringLiteral("PassphraseStrength"));
    grid->addWidget(m_strength, 2, 0, 1, 4);
    auto* warning = new QLabel(ForgottenWarning, this);
    warning->setObjectName(QStringLiteral("ForgottenWarning"));
    warning->setWordWrap(true);
    grid->addWidget(warning, 3, 0, 1, 4);

    // All that makes sense only with encryption on. It starts disabled to match the unticked box.
    // The list is captured by value below because the connection outlives this constructor.
    const QList<QWidget*> dependents{passphraseCaption, m_passphrase, repeatCaption,
                                     m_repeat,          m_strength,   warning};
    for (QWidget* w : dependents) {
        w->setFont(uiFont(10));
        w->setEnabled(false);
    }
    connect(m_choice, &QCheckBox::toggled, this, [dependents](bool on) {
        for (QWidget* w : dependents)
            w->setEnabled(on);
    });
    connect(m_passphrase, &QLineEdit::textChanged, this, &EncryptionBox::showStrength);
    showStrength();
}

bool EncryptionBox::isChosen() const
{
    return m_choice->isChecked();
}

// The text exactly as typed in the first box. Unticking the choice does not clear it, so ask
// isChosen before using it.
QString EncryptionBox::passphrase() const
{
    return m_passphrase->text();
}

// Does not look at the tick box; that is the caller's part. The first reason found is returned, so
// one empty box is reported as missing rather than as a mismatch.
QString EncryptionBox::refusal() const
{
    if (m_passphrase->text().isEmpty() || m_repeat->text().isEmpty())
        return PassphraseMissing;
    if (PassphraseStrength::of(m_passphrase->text()) == PassphraseStrength::Level::TooShort)
        return PassphraseTooShort;
    // Compared as the key will see them: the same passphrase typed on two keyboard layouts matches.
    if (EncryptedBackup::passphraseBytes(m_passphrase->text()) !=
        EncryptedBackup::passphraseBytes(m_repeat->text()))
        return PassphraseMismatch;
    return {};
}

// Judges the first box alone; the repeat matters only in refusal. An empty box shows no strength
// at all, rather than calling it too short before anything is typed.
void EncryptionBox::showStrength()
{
    const QString typed = m_passphrase->text();
    m_strength->setText(typed.isEmpty() ? QString()
                                        : StrengthCaption.arg(levelText(PassphraseStrength::of(typed))));
}

} // namespace quorvia
