#pragma once

#include "core/EncryptedBackup.h"

#include <QString>

#include <functional>

namespace quorvia {

/// The backup window's side of an encrypted backup: encrypts a main database file into a backup,
/// or decrypts one for a restore, with a wait cursor while the key is made, letting the window
/// process its events between blocks, and saying why it failed in the clinic's words.
class EncryptedCopy {
public:
    /// Called between blocks once events were processed; returning false stops the work.
    using BetweenBlocks = std::function<bool()>;

    static bool encrypt(const QString& source, const QString& destination, const QString& passphrase,
                        QString* error, const BetweenBlocks& betweenBlocks = {},
                        const EncryptedBackup::KeyCost& cost = EncryptedBackup::KeyCost::standard());
    static bool decrypt(const QString& source, const QString& destination, const QString& passphrase,
                        QString* error, const BetweenBlocks& betweenBlocks = {});

    static QString failureText(EncryptedBackup::Failure failure);
};

} // namespace quorvia
