#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace quorvia {

/// The encrypted backup file: a main database file's bytes under a passphrase, streamed in
/// blocks so that a file of any size is encrypted or decrypted in constant memory.
///
/// The file is a header of HeaderSize bytes followed by the encrypted blocks:
///
/// | bytes | what |
/// |---|---|
/// | 8 | the magic "QVENCBAK" |
/// | 2 | format version (1), big-endian like every number here |
/// | 4 | Argon2id passes |
/// | 4 | Argon2id memory in KiB |
/// | 4 | block size: the plain bytes in each block but the last |
/// | 16 | salt |
/// | 24 | the header of the crypto_secretstream_xchacha20poly1305 stream |
/// | 32 | header check: keyed BLAKE2b of everything before it |
///
/// Argon2id turns the passphrase and the salt into two keys: one for the stream, one for the
/// header check, which tells a wrong passphrase (or a changed header) from a changed block. Each
/// block is one message of the stream, the last one tagged final, so a changed, missing,
/// reordered or added block, a file cut short and bytes after the end all fail to decrypt.
class EncryptedBackup {
public:
    enum class Failure {
        None,
        SourceUnreadable,      ///< the file to encrypt or decrypt could not be opened or read
        SourceChanged,         ///< the file to encrypt changed its length while it was read
        NotEnoughSpace,        ///< the destination's disk cannot hold the new file
        DestinationUnwritable, ///< the destination could not be created or written
        DestinationIncomplete, ///< the new file could not be completed on disk; the old one stays
        Stopped,               ///< stopped on request between blocks
        OutOfMemory,           ///< the key derivation could not have its memory
        NotEncrypted,          ///< the file does not start like an encrypted backup
        NewerFormat,           ///< written in a later format version than this program reads
        BadHeader,             ///< a header no backup of this program has (cost or block size out of bounds)
        WrongPassphrase,       ///< the header does not open with this passphrase, or it was changed
        Damaged,               ///< a block was changed, removed or added, or the file was cut short
        CryptoUnavailable,     ///< the cryptography library could not start (no system randomness)
    };

    /// The cost of turning a passphrase into keys (Argon2id).
    struct KeyCost {
        quint32 passes = 0;
        quint32 memoryKiB = 0;
        /// What backups are made with: about a second on a clinic's PC (0.55 s on the
        /// development machine), 256 MiB.
        static KeyCost standard();
    };

    static constexpr int HeaderSize = 94;
    /// Plain bytes per block; large blocks keep the encryption close to the disk's pace.
    static constexpr qint64 BlockSize = 1024 * 1024;

    /// Asked after each block; false stops the work (the destination stays as it was).
    using BetweenBlocks = std::function<bool()>;

    /// True when the file starts with the magic of an encrypted backup.
    static bool isEncrypted(const QString& path);

    /// Writes `source` encrypted under `passphrase` to `destination`, which is replaced only once
    /// the new file is whole on disk. `cost` is for tests; backups use the standard cost.
    static Failure encrypt(const QString& source, const QString& destination, const QString& passphrase,
                           const BetweenBlocks& betweenBlocks = {},
                           const KeyCost& cost = KeyCost::standard());

    /// Writes the plain bytes of the encrypted backup `source` to `destination`, only once every
    /// block was authenticated; on any failure the destination stays as it was.
    static Failure decrypt(const QString& source, const QString& destination, const QString& passphrase,
                           const BetweenBlocks& betweenBlocks = {});

    /// The bytes the keys are made from: the passphrase in Unicode's composed form, with the
    /// Arabic and Persian forms of yeh and kaf, and Persian, Arabic-Indic and ASCII digits, each
    /// taken as one, so that a passphrase typed on another keyboard layout still opens the file.
    static QByteArray passphraseBytes(const QString& passphrase);
};

} // namespace quorvia
