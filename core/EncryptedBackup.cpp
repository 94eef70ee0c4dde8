/*
 * Turns a file into a passphrase-sealed backup and back, one block at a time. Both directions
 * derive two keys from the passphrase and the header's salt and cost: one drives the libsodium
 * stream, the other authenticates the header. The stream state carries over from block to block,
 * so blocks must be pushed and pulled strictly in file order. Output goes through a
 * WholeFileWriter that is committed only after the final block, so every earlier return leaves the
 * work uncommitted. Layout constants, key split and passphrase folding are shared by both
 * directions; changing any of them makes existing backups unreadable.
 */
#include "core/EncryptedBackup.h"

#include "core/Digits.h"
#include "core/WholeFileWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QtEndian>

#include <sodium.h>

#include <algorithm>
#include <array>
#include <vector>

namespace quorvia {

namespace {

using Failure = EncryptedBackup::Failure;

constexpr char Magic[] = {'Q', 'V', 'E', 'N', 'C', 'B', 'A', 'K'};
// The magic is a list of characters without a terminating zero, so this is exactly 8.
constexpr int MagicSize = sizeof(Magic);
constexpr quint16 FormatVersion = 1;

// Where each field of the header starts.
constexpr int VersionAt = MagicSize;
constexpr int PassesAt = VersionAt + 2;
constexpr int MemoryAt = PassesAt + 4;
constexpr int BlockSizeAt = MemoryAt + 4;
constexpr int SaltAt = BlockSizeAt + 4;
constexpr int StreamHeaderAt = SaltAt + crypto_pwhash_SALTBYTES;
constexpr int CheckAt = StreamHeaderAt + crypto_secretstream_xchacha20poly1305_HEADERBYTES;
constexpr int CheckSize = crypto_generichash_BYTES;
// Each offset builds on the one before: 8, 10, 14, 18, 22, 38, 62, and 62 + 32 = 94. Resizing a
// field without adjusting HeaderSize stops the build here.
static_assert(CheckAt + CheckSize == EncryptedBackup::HeaderSize);

// What a header may ask for. A changed or foreign header must not make the program run for
// minutes or take gigabytes before the passphrase is even checked.
constexpr quint32 MaxPasses = 16;
constexpr quint32 MinMemoryKiB = crypto_pwhash_MEMLIMIT_MIN / 1024;
constexpr quint32 MaxMemoryKiB = 1024 * 1024; // 1 GiB
constexpr quint32 MinBlockSize = 4096;
// Bounds the two buffers decrypt allocates from the header's block size.
constexpr quint32 MaxBlockSize = 16 * 1024 * 1024;

// Bytes each block grows by when sealed: the stream's encrypted tag byte and its authenticator, 17
// in all.
constexpr qint64 MessageOverhead = crypto_secretstream_xchacha20poly1305_ABYTES;

// The stream key and the header check's key, wiped when they go.
struct Keys {
    std::array<unsigned char, crypto_secretstream_xchacha20poly1305_KEYBYTES> stream{};
    std::array<unsigned char, crypto_generichash_KEYBYTES> check{};
    ~Keys()
    {
        // A plain memset just before the memory dies may be optimised away; sodium_memzero is not.
        sodium_memzero(stream.data(), stream.size());
        sodium_memzero(check.data(), check.size());
    }
};

// The stream's state holds a key of its own; wiped when it goes, however the work ends.
struct StreamState {
    crypto_secretstream_xchacha20poly1305_state state{};
    ~StreamState() { sodium_memzero(&state, sizeof state); }
};

// One Argon2id run yields 64 bytes: the first 32 become the stream key, the last 32 the check key.
// False, typically for lack of memory, means the keys must not be used. The passphrase bytes and
// the joint output are wiped on either result.
bool derive(const QString& passphrase, const unsigned char* salt, quint32 passes, quint32 memoryKiB,
            Keys& keys)
{
    QByteArray secret = EncryptedBackup::passphraseBytes(passphrase);
    std::array<unsigned char, sizeof(Keys::stream) + sizeof(Keys::check)> both{};
    const bool ok = crypto_pwhash(both.data(), both.size(), secret.constData(),
                                  static_cast<unsigned long long>(secret.size()), salt, passes,
                                  static_cast<size_t>(memoryKiB) * 1024, crypto_pwhash_ALG_ARGON2ID13) == 0;
    std::copy_n(both.begin(), keys.stream.size(), keys.stream.begin());
    std::copy_n(both.begin() + keys.stream.size(), keys.check.size(), keys.check.begin());
    sodium_memzero(both.data(), both.size());
    sodium_memzero(secret.data(), static_cast<size_t>(secret.size()));
    return ok;
}

// Hashes the 62 bytes before the check field, so the stream header must already be in place when
// this runs. The result may be written into the same header, since the field lies outside the
// hashed range.
void headerCheck(const unsigned char* header, const Keys& keys, unsigned char* check)
{
    crypto_generichash(check, CheckSize, header, CheckAt, keys.check.data(), keys.check.size());
}

// Reads until `size` bytes or the end of the file; -1 on a read error.
qint64 readFully(QFile& file, unsigned char* into, qint64 size)
{
    // A single read may return fewer bytes than asked for, so a short count from this function
    // means the end of the file, not a partial read.
    qint64 done = 0;
    while (done < size) {
        const qint64 got = file.read(reinterpret_cast<char*>(into) + done, size - done);
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

// Consumes a byte when there is one, so it is called only once the last block has been read. A
// read error gives -1 and counts as not at the end.
bool atEnd(QFile& file)
{
    char extra = 0;
    return file.read(&extra, 1) == 0;
}

// True when the destination's disk can take `bytes` more (or when that cannot be told: the
// writes then decide).
bool roomFor(const QString& destination, qint64 bytes)
{
    // The directory is asked, because the destination itself may not exist yet.
    const QStorageInfo storage(QFileInfo(destination).absolutePath());
    return !storage.isValid() || !storage.isReady() || storage.bytesAvailable() >= bytes;
}

} // namespace

EncryptedBackup::KeyCost EncryptedBackup::KeyCost::standard()
{
    // libsodium states its memory limit in bytes, the header in KiB. The cost travels in each
    // header, so decrypt does not depend on this value.
    return {crypto_pwhash_OPSLIMIT_MODERATE, crypto_pwhash_MEMLIMIT_MODERATE / 1024};
}

QByteArray EncryptedBackup::passphraseBytes(const QString& passphrase)
{
    // Composition comes first: Arabic yeh followed by a combining hamza composes to one letter,
    // which it no longer would once the yeh had been replaced.
    QString text = toAsciiDigits(passphrase.normalized(QString::NormalizationForm_C));
    text.replace(QChar(u'\u064A'), QChar(u'\u06CC')); // Arabic yeh as Persian yeh
    text.replace(QChar(u'\u0643'), QChar(u'\u06A9')); // Arabic kaf as keheh
    return text.toUtf8();
}

bool EncryptedBackup::isEncrypted(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A file shorter than the magic gives a shorter array and compares unequal.
    return file.read(MagicSize) == QByteArray::fromRawData(Magic, MagicSize);
}

EncryptedBackup::Failure EncryptedBackup::encrypt(const QString& source, const QString& destination,
                                                  const QString& passphrase,
                                                  const BetweenBlocks& betweenBlocks, const KeyCost& cost)
{
    // Returns 1 when the library is already initialised, so only a negative value is a failure.
    if (sodium_init() < 0)
        return Failure::CryptoUnavailable;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return Failure::SourceUnreadable;
    const qint64 length = in.size();
    // Rounds up, with at least one block for an empty file. For 2.5 MiB that is 3 blocks, so the
    // room needed is 94 + 2621440 + 3 * 17 = 2621585 bytes.
    const qint64 blocks = std::max<qint64>(1, (length + BlockSize - 1) / BlockSize);
    // The new file sits beside the old one until it is complete, so it needs its whole length.
    if (!roomFor(destination, HeaderSize + length + blocks * MessageOverhead))
        return Failure::NotEnoughSpace;

    std::array<unsigned char, HeaderSize> header{};
    std::copy_n(Magic, MagicSize, header.begin());
    qToBigEndian<quint16>(FormatVersion, header.data() + VersionAt);
    qToBigEndian<quint32>(cost.passes, header.data() + PassesAt);
    qToBigEndian<quint32>(cost.memoryKiB, header.data() + MemoryAt);
    qToBigEndian<quint32>(static_cast<quint32>(BlockSize), header.data() + BlockSizeAt);
    // A fresh salt gives each backup its own keys, even under the same passphrase.
    randombytes_buf(header.data() + SaltAt, crypto_pwhash_SALTBYTES);
    Keys keys;
    if (!derive(passphrase, header.data() + SaltAt, cost.passes, cost.memoryKiB, keys))
        return Failure::OutOfMemory;
    StreamState stream;
    crypto_secretstream_xchacha20poly1305_init_push(&stream.state, header.data() + StreamHeaderAt,
                                                    keys.stream.data());
    // Must follow init_push, which fills in the stream header that the check covers.
    headerCheck(header.data(), keys, header.data() + CheckAt);

    WholeFileWriter out(destination);
    if (!out.open())
        return Failure::DestinationUnwritable;
    if (!out.write(reinterpret_cast<const char*>(header.data()), HeaderSize))
        return Failure::DestinationIncomplete;

    std::vector<unsigned char> plain(BlockSize);
    std::vector<unsigned char> sealed(BlockSize + MessageOverhead);
    qint64 done = 0;
    // Runs at least once, so an empty source still gets a final block, without which decrypt would
    // report damage. A source of exactly 2 MiB ends with a full second block tagged final, not
    // with an empty third.
    do {
        const qint64 want = std::min(BlockSize, length - done);
        const qint64 got = readFully(in, plain.data(), want);
        if (got < 0)
            return Failure::SourceUnreadable;
        if (got != want)
            return Failure::SourceChanged;
        done += got;
        const bool last = done == length;
        // The length was taken before the key derivation; a file that has grown since would
        // otherwise be cut off silently.
        if (last && !atEnd(in))
            return Failure::SourceChanged;
        unsigned long long sealedSize = 0;
        crypto_secretstream_xchacha20poly1305_push(&stream.state, sealed.data(), &sealedSize, plain.data(),
                                                   static_cast<unsigned long long>(got), nullptr, 0,
                                                   last ? crypto_secretstream_xchacha20poly1305_TAG_FINAL
                                                        : crypto_secretstream_xchacha20poly1305_TAG_MESSAGE);
        if (!out.write(reinterpret_cast<const char*>(sealed.data()), static_cast<qint64>(sealedSize)))
            return Failure::DestinationIncomplete;
        // Also asked after the last block, so a stop is still honoured right before the commit.
        if (betweenBlocks && !betweenBlocks())
            return Failure::Stopped;
    } while (done < length);
    if (!out.commit())
        return Failure::DestinationIncomplete;
    return Failure::None;
}

EncryptedBackup::Failure EncryptedBackup::decrypt(const QString& source, const QString& destination,
                                                  const QString& passphrase,
                                                  const BetweenBlocks& betweenBlocks)
{
    if (sodium_init() < 0)
        return Failure::CryptoUnavailable;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return Failure::SourceUnreadable;
    std::array<unsigned char, HeaderSize> header{};
    const qint64 headerRead = readFully(in, header.data(), HeaderSize);
    if (headerRead < 0)
        return Failure::SourceUnreadable;
    // The magic is judged before the header's length: a short foreign file is NotEncrypted, while
    // one that starts with the magic but ends within the header is Damaged.
    if (headerRead < MagicSize || !std::equal(Magic, Magic + MagicSize, header.begin()))
        return Failure::NotEncrypted;
    if (headerRead < HeaderSize)
        return Failure::Damaged;
    const quint16 version = qFromBigEndian<quint16>(header.data() + VersionAt);
    // Checked before the other fields, whose meaning a later version may change. Version 0 falls
    // through to BadHeader.
    if (version > FormatVersion)
        return Failure::NewerFormat;
    const quint32 passes = qFromBigEndian<quint32>(header.data() + PassesAt);
    const quint32 memoryKiB = qFromBigEndian<quint32>(header.data() + MemoryAt);
    const quint32 blockSize = qFromBigEndian<quint32>(header.data() + BlockSizeAt);
    // These values are not authenticated yet, because checking them needs the keys they help
    // derive; hence the bounds come before derive.
    if (version != FormatVersion || passes < crypto_pwhash_OPSLIMIT_MIN || passes > MaxPasses ||
        memoryKiB < MinMemoryKiB || memoryKiB > MaxMemoryKiB || blockSize < MinBlockSize ||
        blockSize > MaxBlockSize)
        return Failure::BadHeader;

    Keys keys;
    if (!derive(passphrase, header.data() + SaltAt, passes, memoryKiB, keys))
        return Failure::OutOfMemory;
    std::array<unsigned char, CheckSize> check{};
    headerCheck(header.data(), keys, check.data());
    // Compares in constant time. A changed salt or cost within bounds also ends here, since it
    // leads to other keys.
    if (sodium_memcmp(check.data(), header.data() + CheckAt, CheckSize) != 0)
        return Failure::WrongPassphrase;
    StreamState stream;
    if (crypto_secretstream_xchacha20poly1305_init_pull(&stream.state, header.data() + StreamHeaderAt,
                                                        keys.stream.data()) != 0)
        return Failure::Damaged;

    // Slightly more than the plain text needs, as the size still includes each block's overhead.
    if (!roomFor(destination, in.size() - HeaderSize))
        return Failure::NotEnoughSpace;
    WholeFileWriter out(destination);
    if (!out.open())
        return Failure::DestinationUnwritable;

    // The file's own block size counts here, not BlockSize, so backups written with another size
    // within the bounds still open.
    const qint64 messageSize = blockSize + MessageOverhead;
    std::vector<unsigned char> sealed(static_cast<size_t>(messageSize));
    std::vector<unsigned char> plain(blockSize);
    for (;;) {
        const qint64 got = readFully(in, sealed.data(), messageSize);
        if (got < 0)
            return Failure::SourceUnreadable;
        // The end came before the final block.
        if (got < MessageOverhead)
            return Failure::Damaged;
        unsigned long long plainSize = 0;
        unsigned char tag = 0;
        // Authenticates the block before its plain bytes are used; a wrong order fails too,
        // because the state advances with each message. At most messageSize bytes go in, so the
        // result fits in plain.
        if (crypto_secretstream_xchacha20poly1305_pull(&stream.state, plain.data(), &plainSize, &tag,
                                                       sealed.data(), static_cast<unsigned long long>(got),
                                                       nullptr, 0) != 0)
            return Failure::Damaged;
        const bool last = tag == crypto_secretstream_xchacha20poly1305_TAG_FINAL;
        // Every block but the last is full, and nothing follows the last.
        if ((!last && got != messageSize) || (last && !atEnd(in)))
            return Failure::Damaged;
        if (!out.write(reinterpret_cast<const char*>(plain.data()), static_cast<qint64>(plainSize)))
            return Failure::DestinationIncomplete;
        if (betweenBlocks && !betweenBlocks())
            return Failure::Stopped;
        if (last)
            break;
    }
    // Reached only through the block tagged final, so a file cut at a block boundary is never
    // committed.
    if (!out.commit())
        return Failure::DestinationIncomplete;
    return Failure::None;
}

} // namespace quorvia
