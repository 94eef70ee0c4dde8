#pragma once

#include "core/EncryptedBackup.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace quorvia {

/// The backup window's choice to encrypt a backup: a tick box, the passphrase typed twice (never
/// shown, never stored) and its strength as it is typed. The boxes take input only while the
/// tick box is ticked.
class EncryptionBox : public QWidget {
    Q_OBJECT
public:
    explicit EncryptionBox(QWidget* parent = nullptr);

    bool isChosen() const;
    QString passphrase() const;
    /// Why the passphrase cannot be used for a backup, in the user's words; empty when it can.
    QString refusal() const;

    /// The key cost backups are made with; tests lower it, the window never does.
    EncryptedBackup::KeyCost keyCost() const { return m_cost; }
    void setKeyCost(const EncryptedBackup::KeyCost& cost) { m_cost = cost; }

private:
    void showStrength();

    QCheckBox* m_choice = nullptr;
    QLineEdit* m_passphrase = nullptr;
    QLineEdit* m_repeat = nullptr;
    QLabel* m_strength = nullptr;
    EncryptedBackup::KeyCost m_cost = EncryptedBackup::KeyCost::standard();
};

} // namespace quorvia
