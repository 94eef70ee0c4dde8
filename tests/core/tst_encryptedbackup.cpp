/*
 * Exercises the encrypted backup format from the outside: files are encrypted, opened again,
 * altered byte by byte or interrupted, and the returned Failure is compared with the expected one.
 * A typical case writes a plain file, encrypts it at a cheap key cost, changes the result or the
 * passphrase, then decrypts over an existing file. Refused calls must leave that earlier file as
 * it was and no temporary file beside it. The altering cases rely on fixed byte offsets in the
 * header and on a block being 17 bytes longer once sealed. A last table checks how passphrases are
 * graded.
 */
#include "SmallFileSystem.h"
#include "core/EncryptedBackup.h"
#include "core/PassphraseStrength.h"

#include <QDir>
#include <QRandomGenerator>
#include <QtEndian>
#include <QtTest>

using namespace quorvia;
using quorvia::test::SmallFileSystem;
using Failure = EncryptedBackup::Failure;

namespace {

// Argon2id at its smallest, so that the cases run at once; the standard cost has a case of its own.
const EncryptedBackup::KeyCost Quick{1, 8};

const QString Passphrase = QStringLiteral("کليد مطب ۱۴۰۳ Tehran");
constexpr qint64 Block = EncryptedBackup::BlockSize;
constexpr qint64 Sealed = Block + 17; // a full block with its authentication tag
constexpr qint64 Header = EncryptedBackup::HeaderSize;

// A file that can't be opened gives a marker rather than an empty array, so a missing result can't
// pass for a correctly restored empty file.
QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The same seed gives the same bytes in each run, so a failing case can be repeated. The words are
// rounded up and the surplus cut off: 5 bytes take 5 / 4 + 1 = 2 words, 8 bytes, of which 5 are
// kept. Size 0 still allocates one word.
QByteArray randomBytes(qint64 size, quint32 seed)
{
    std::vector<quint32> words(static_cast<size_t>(size / 4 + 1));
    QRandomGenerator(seed).fillRange(words.data(), words.size());
    return QByteArray(reinterpret_cast<const char*>(words.data()), size);
}

QStringList filesIn(const QString& folder)
{
    // Hidden files are listed too, so a leftover temporary file with a leading dot would show. The
    // order is by name, and the lists compared with it must be written in that order.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QString failureName(Failure failure)
{
    // There is no default branch, so a compiler that checks enum switches can point out a new
    // Failure value without a name here.
    switch (failure) {
    case Failure::None:
        return QStringLiteral("None");
    case Failure::SourceUnreadable:
        return QStringLiteral("SourceUnreadable");
    case Failure::SourceChanged:
        return QStringLiteral("SourceChanged");
    case Failure::NotEnoughSpace:
        return QStringLiteral("NotEnoughSpace");
    case Failure::DestinationUnwritable:
        return QStringLiteral("DestinationUnwritable");
    case Failure::DestinationIncomplete:
        return QStringLiteral("DestinationIncomplete");
    case Failure::Stopped:
        return QStringLiteral("Stopped");
    case Failure::OutOfMemory:
        return QStringLiteral("OutOfMemory");
    case Failure::NotEncrypted:
        return QStringLiteral("NotEncrypted");
    case Failure::NewerFormat:
        return QStringLiteral("NewerFormat");
    case Failure::BadHeader:
        return QStringLiteral("BadHeader");
    case Failure::WrongPassphrase:
        return QStringLiteral("WrongPassphrase");
    case Failure::Damaged:
        return QStringLiteral("Damaged");
    case Failure::CryptoUnavailable:
        return QStringLiteral("CryptoUnavailable");
    }
    return QStringLiteral("?");
}

} // namespace

namespace QTest {
// Lets QCOMPARE print the name of a Failure instead of a bare mismatch. Qt Test frees the returned
// text with delete[], so it has to come from qstrdup and not point into a temporary.
template <> char* toString(const Failure& failure)
{
    return qstrdup(qPrintable(failureName(failure)));
}
} // namespace QTest

class TestEncryptedBackup : public QObject {
    Q_OBJECT
private slots:
    void init();

    void roundTrip_data();
    void roundTrip();
    void eachFileHasItsOwnKey();
    void standardCostIsWrittenAndRead();
    void keyboardFormsOfOnePassphrase_data();
    void keyboardFormsOfOnePassphrase();
    void changedFileIsRefused_data();
    void changedFileIsRefused();
    void bytesAfterAFullLastBlock();
    void plainFileIsNotEncrypted();
    void stoppedPartWayKeepsDestination_data();
    void stoppedPartWayKeepsDestination();
    void fullDiskKeepsEarlierBackup();
    void passphraseStrength_data();
    void passphraseStrength();

private:
    QString file(const QString& name) const { return m_dir->filePath(name); }

    // Replaced in init(); dropping the old QTemporaryDir deletes its folder with everything in it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Qt Test calls this before each test function and again before each data row, so no row sees the
// files of another. The exact folder listings in the cases depend on that.
void TestEncryptedBackup::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestEncryptedBackup::roundTrip_data()
{
    // The sizes sit on both sides of the block boundary, where a wrong count or a wrongly marked
    // last block would show. Values streamed into a row must have exactly the column's type, hence
    // qint64(0) and not a plain 0.
    QTest::addColumn<qint64>("size");
    QTest::newRow("empty") << qint64(0);
    QTest::newRow("one byte") << qint64(1);
    QTest::newRow("one block less one") << Block - 1;
    QTest::newRow("one block") << Block;
    QTest::newRow("one block and one") << Block + 1;
    QTest::newRow("three blocks and some") << 3 * Block + 4049;
}

void TestEncryptedBackup::roundTrip()
{
    QFETCH(qint64, size);
    // Runs of one byte, as a database has them, with a name that must not show in the file.
    QByteArray plain = randomBytes(size, 7);
    // Alternate stretches of 4096 bytes are overwritten with zeros ending in the name, and the
    // length stays the same. For 10000 bytes only 0 to 4095 change, since 8192 + 4096 is past the
    // end. Below 4096 bytes nothing is replaced, which is why the search for the name further down
    // has the same limit.
    const QByteArray name = QStringLiteral("نام آزمودني").toUtf8();
    for (qint64 at = 0; at + 4096 <= size; at += 8192)
        plain.replace(at, 4096, QByteArray(4096 - name.size(), '\0') + name);
    QVERIFY(writeFile(file("plain"), plain));

    QCOMPARE(EncryptedBackup::encrypt(file("plain"), file("backup"), Passphrase, {}, Quick), Failure::None);
    const QByteArray sealed = contentOf(file("backup"));
    // Rounds up, but never below one: an empty file still has a sealed block, made of 17 bytes and
    // no content. Block bytes give one block, Block + 1 give two, the second 18 bytes long.
    const qint64 blocks = std::max<qint64>(1, (size + Block - 1) / Block);
    QCOMPARE(sealed.size(), Header + size + blocks * 17);
    QVERIFY(sealed.startsWith("QVENCBAK"));
    QVERIFY(EncryptedBackup::isEncrypted(file("backup")));
    if (size >= 4096)
        QVERIFY(!sealed.contains(name));

    QCOMPARE(EncryptedBackup::decrypt(file("backup"), file("restored"), Passphrase), Failure::None);
    QCOMPARE(contentOf(file("restored")), plain);
    // Three names and no more: neither direction may leave a working file behind.
    QCOMPARE(filesIn(m_dir->path()), (QStringList{"backup", "plain", "restored"}));
}

void TestEncryptedBackup::eachFileHasItsOwnKey()
{
    QVERIFY(writeFile(file("plain"), randomBytes(5000, 1)));
    QCOMPARE(EncryptedBackup::encrypt(file("plain"), file("a"), Passphrase, {}, Quick), Failure::None);
    QCOMPARE(EncryptedBackup::encrypt(file("plain"), file("b"), Passphrase, {}, Quick), Failure::None);
    const QByteArray a = contentOf(file("a"));
    const QByteArray b = contentOf(file("b"));
    // Equal lengths make sure that the slices compared next differ in content and not merely in
    // size. The salt takes the 16 bytes from offset 22, and 5000 plain bytes leave more than 64
    // sealed bytes after the header.
    QCOMPARE(a.size(), b.size());
    // Same passphrase, same bytes: salt, stream header and every block differ.
    QVERIFY(a.mid(22, 16) != b.mid(22, 16));
    QVERIFY(a.mid(Header, 64) != b.mid(Header, 64));
}

void TestEncryptedBackup::standardCostIsWrittenAndRead()
{
    QVERIFY(writeFile(file("plain"), "records"));
    // No cost is passed, so this goes through the default one, 3 passes over 256 MiB, and is
    // slower than the Quick cases.
    QCOMPARE(EncryptedBackup::encrypt(file("plain"), file("backup"), Passphrase), Failure::None);
    const QByteArray header = contentOf(file("backup")).left(Header);
    // Numbers in the header are big-endian and packed without padding: two bytes of version at 8,
    // then four-byte fields at 10, 14 and 18, with the salt from 22. The offsets are not all
    // aligned, so they are read through qFromBigEndian and not by casting the pointer.
    const auto* bytes = reinterpret_cast<const uchar*>(header.constData());
    QCOMPARE(qFromBigEndian<quint16>(bytes + 8), quint16(1));           // format version
    QCOMPARE(qFromBigEndian<quint32>(bytes + 10), quint32(3));          // Argon2id passes
    QCOMPARE(qFromBigEndian<quint32>(bytes + 14), quint32(256 * 1024)); // memory, KiB
    QCOMPARE(qFromBigEndian<quint32>(bytes + 18), quint32(Block));      // block size
    // decrypt() is given no cost; it has to take passes and memory from the header. That is how
    // files made with Quick and with the standard cost open through the same call.
    QCOMPARE(EncryptedBackup::decrypt(file("backup"), file("restored"), Passphrase), Failure::None);
    QCOMPARE(contentOf(file("restored")), QByteArray("records"));
}

void TestEncryptedBackup::keyboardFormsOfOnePassphrase_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("opens");
    // Made with Persian yeh and keheh and Persian digits.
    QTest::newRow("as made") << QStringLiteral("کليد مطب ۱۴۰۳ Tehran") << true;
    // Only the kaf differs from Passphrase here, U+0643 for U+06A9. Both must lead to the same
    // key, since which one is typed depends on the keyboard layout.
    QTest::newRow("Arabic yeh and kaf") << QStringLiteral("كليد مطب ۱۴۰۳ Tehran") << true;
    // Only the yeh differs, U+06CC where Passphrase has U+064A.
    QTest::newRow("Persian yeh") << QStringLiteral("کلید مطب ۱۴۰۳ Tehran") << true;
    QTest::newRow("Latin digits") << QStringLiteral("کليد مطب 1403 Tehran") << true;
    // These digits look much like the Persian ones but are other code points, U+0660 onwards and
    // not U+06F0 onwards.
    QTest::newRow("Arabic-Indic digits") << QStringLiteral("کليد مطب ١٤٠٣ Tehran") << true;
    // The folding stops at letter forms and digit sets: case, a space at the end and the value of
    // a digit still count.
    QTest::newRow("other case") << QStringLiteral("کليد مطب ۱۴۰۳ tehran") << false;
    QTest::newRow("trailing space") << QStringLiteral("کليد مطب ۱۴۰۳ Tehran ") << false;
    QTest::newRow("other digit") << QStringLiteral("کليد مطب ۱۴۰۲ Tehran") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestEncryptedBackup::keyboardFormsOfOnePassphrase()
{
    QFETCH(QString, typed);
    QFETCH(bool, opens);
    QVERIFY(writeFile(file("plain"), "records"));
    // The earlier content tells the two outcomes apart: it must be replaced when the passphrase
    // opens the backup and stay when it does not.
    QVERIFY(writeFile(file("restored"), "earlier"));
    QCOMPARE(EncryptedBackup::encrypt(file("plain"), file("backup"), Passphrase, {}, Quick), Failure::None);
    const Failure failure = EncryptedBackup::decrypt(file("backup"), file("restored"), typed);
    QCOMPARE(failure, opens ? Failure::None : Failure::WrongPassphrase);
    QCOMPARE(contentOf(file("restored")), opens ? QByteArray("records") : QByteArray("earlier"));
    QCOMPARE(filesIn(m_dir->path()), (QStringList{"backup", "plain", "restored"}));
}

void TestEncryptedBackup::changedFileIsRefused_data()
{
    // "change" picks the branch in changedFileIsRefused() and "at" is a byte offset into the
    // sealed file. The "append" and "passphrase" rows don't use the offset.
    QTest::addColumn<QString>("change");
    QTest::addColumn<qint64>("at");
    QTest::addColumn<Failure>("expected");
    // A backup of three full blocks and a short last one: header, then blocks at
    // Header + k * Sealed, the last one 1000 + 17 bytes.
    const qint64 last = Header + 3 * Sealed;
    QTest::newRow("flip: magic") << "flip" << qint64(2) << Failure::NotEncrypted;
    // The low byte of the version: 1 ^ 0x10 = 17, a version above the known one.
    QTest::newRow("flip: version") << "flip" << qint64(9) << Failure::NewerFormat;
    // Passes go from 1 to 17, which is refused as out of range before any key is derived from it.
    QTest::newRow("flip: passes beyond bounds") << "flip" << qint64(13) << Failure::BadHeader;
    // Memory goes from 8 to 24 KiB. That is still an allowed cost, so a key is derived, but a
    // different one, and the result can't be told from a wrong passphrase. The same flip in the
    // top byte, in the next row, gives over 268 million KiB and is turned down as a bad header.
    QTest::newRow("flip: memory") << "flip" << qint64(17) << Failure::WrongPassphrase;
    QTest::newRow("flip: memory beyond bounds") << "flip" << qint64(14) << Failure::BadHeader;
    QTest::newRow("flip: block size") << "flip" << qint64(20) << Failure::WrongPassphrase;
    QTest::newRow("flip: salt") << "flip" << qint64(30) << Failure::WrongPassphrase;
    QTest::newRow("flip: stream header") << "flip" << qint64(50) << Failure::WrongPassphrase;
    QTest::newRow("flip: header check") << "flip" << qint64(93) << Failure::WrongPassphrase;
    QTest::newRow("flip: first block") << "flip" << Header << Failure::Damaged;
    QTest::newRow("flip: middle block") << "flip" << Header + Sealed + 5000 << Failure::Damaged;
    // One byte before the third block begins, so it falls in the last 17 bytes of the second.
    QTest::newRow("flip: tag of a block") << "flip" << Header + 2 * Sealed - 1 << Failure::Damaged;
    QTest::newRow("flip: last block") << "flip" << last + 10 << Failure::Damaged;
    // The last block has 1000 + 17 = 1017 bytes, so its final byte is at last + 1016. Used as a
    // cut, the same offset removes just that byte.
    QTest::newRow("flip: last byte") << "flip" << last + 1016 << Failure::Damaged;
    QTest::newRow("cut: header only") << "cut" << Header << Failure::Damaged;
    // The magic is still whole at 40 bytes, so the file counts as a backup that was cut short and
    // not as some other kind of file.
    QTest::newRow("cut: inside the header") << "cut" << qint64(40) << Failure::Damaged;
    QTest::newRow("cut: inside a block") << "cut" << Header + Sealed + 100 << Failure::Damaged;
    // What remains is three whole, unaltered blocks. The loss can be noticed only because the end
    // of the stream is missing.
    QTest::newRow("cut: before the last block") << "cut" << last << Failure::Damaged;
    QTest::newRow("cut: last byte") << "cut" << last + 1016 << Failure::Damaged;
    QTest::newRow("byte added") << "append" << qint64(0) << Failure::Damaged;
    // In this row and the next two, each block is intact in itself; what is wrong is its place in
    // the sequence.
    QTest::newRow("block removed") << "drop" << Header + Sealed << Failure::Damaged;
    QTest::newRow("blocks swapped") << "swap" << Header + Sealed << Failure::Damaged;
    QTest::newRow("block repeated") << "repeat" << Header + Sealed << Failure::Damaged;
    QTest::newRow("last block replaced by another file's") << "foreignLast" << last << Failure::Damaged;
    QTest::newRow("other passphrase") << "passphrase" << qint64(0) << Failure::WrongPassphrase;
}

void TestEncryptedBackup::changedFileIsRefused()
{
    QFETCH(QString, change);
    QFETCH(qint64, at);
    QFETCH(Failure, expected);
    const QByteArray plain = randomBytes(3 * Block + 1000, 3);
    QVERIFY(writeFile(file("plain"), plain));
    QCOMPARE(EncryptedBackup::encrypt(file("plain"), file("backup"), Passphrase, {}, Quick), Failure::None);
    QByteArray sealed = contentOf(file("backup"));
    // The offsets in the data rows are worked out from this layout, so it is checked before
    // anything is altered.
    QCOMPARE(sealed.size(), Header + 3 * Sealed + 1017);

    QString passphrase = Passphrase;
    if (change == "flip") {
        // Flips a single bit, which always changes the byte, whatever its value.
        sealed[at] = static_cast<char>(sealed[at] ^ 0x10);
    } else if (change == "cut") {
        sealed.truncate(at);
    } else if (change == "append") {
        sealed.append('\0');
    } else if (change == "drop") {
        sealed.remove(at, Sealed);
    } else if (change == "swap") {
        // The second block is copied out first, because the next line overwrites it with the
        // third.
        const QByteArray first = sealed.mid(at, Sealed);
        sealed.replace(at, Sealed, sealed.mid(at + Sealed, Sealed));
        sealed.replace(at + Sealed, Sealed, first);
    } else if (change == "repeat") {
        sealed.insert(at, sealed.mid(at, Sealed));
    } else if (change == "foreignLast") {
        // The same plain bytes under the same passphrase in another file.
        QCOMPARE(EncryptedBackup::encrypt(file("plain"), file("other"), Passphrase, {}, Quick),
                 Failure::None);
        // Both files have the same length, so the size gives nothing away; the foreign block is
        // sealed under another file's salt and stream.
        sealed.replace(at, sealed.size() - at, contentOf(file("other")).mid(at));
        // Removed so that the folder listing at the end holds for this row too.
        QFile::remove(file("other"));
    } else if (change == "passphrase") {
        passphrase = QStringLiteral("کليد مطب ۱۴۰۳ Tehrun");
    }
    // The altered bytes go back under the same name.
    QVERIFY(writeFile(file("backup"), sealed));
    QVERIFY(writeFile(file("restored"), "the earlier file"));

    QCOMPARE(EncryptedBackup::decrypt(file("backup"), file("restored"), passphrase), expected);
    QCOMPARE(contentOf(file("restored")), QByteArray("the earlier file"));
    QCOMPARE(filesIn(m_dir->path()), (QStringList{"backup", "plain", "restored"}));
}

// The last block read whole, anything after it is read only to see that nothing is there.
void TestEncryptedBackup::bytesAfterAFullLastBlock()
{
    // With an exact multiple of the block size the last block is full, so an extra byte lies
    // outside it. In the "byte added" row the last block is short and the extra byte is read as
    // part of it, which is a different way to fail.
    QVERIFY(writeFile(file("plain"), randomBytes(2 * Block, 6)));
    QCOMPARE(EncryptedBackup::encrypt(file("plain"), file("backup"), Passphrase, {}, Quick), Failure::None);
    QByteArray sealed = contentOf(file("backup"));
    QCOMPARE(sealed.size(), Header + 2 * Sealed);
    QVERIFY(writeFile(file("backup"), sealed + "x"));
    QCOMPARE(EncryptedBackup::decrypt(file("backup"), file("restored"), Passphrase), Failure::Damaged);
    // No destination existed beforehand, so a refused backup must not create one, even though both
    // blocks before the extra byte were good.
    QVERIFY(!QFile::exists(file("restored")));
}

void TestEncryptedBackup::plainFileIsNotEncrypted()
{
    // The zero byte is added separately because a QByteArray made from a literal ends at the first
    // zero. With it the file starts as an SQLite database does.
    QVERIFY(writeFile(file("plain"), QByteArray("SQLite format 3") + '\0' + randomBytes(4000, 9)));
    QVERIFY(!EncryptedBackup::isEncrypted(file("plain")));
    QVERIFY(!EncryptedBackup::isEncrypted(file("missing")));
    QCOMPARE(EncryptedBackup::decrypt(file("plain"), file("restored"), Passphrase), Failure::NotEncrypted);
    // A source that can't be opened is reported as such and not as unencrypted, although
    // isEncrypted() answers false for both.
    QCOMPARE(EncryptedBackup::decrypt(file("missing"), file("restored"), Passphrase),
             Failure::SourceUnreadable);
    QCOMPARE(EncryptedBackup::encrypt(file("missing"), file("backup"), Passphrase, {}, Quick),
             Failure::SourceUnreadable);
    QCOMPARE(filesIn(m_dir->path()), QStringList{"plain"});
}

void TestEncryptedBackup::stoppedPartWayKeepsDestination_data()
{
    QTest::addColumn<bool>("decrypting");
    QTest::newRow("encrypt") << false;
    QTest::newRow("decrypt") << true;
}

void TestEncryptedBackup::stoppedPartWayKeepsDestination()
{
    QFETCH(bool, decrypting);
    QVERIFY(writeFile(file("plain"), randomBytes(5 * Block, 4)));
    QCOMPARE(EncryptedBackup::encrypt(file("plain"), file("backup"), Passphrase, {}, Quick), Failure::None);
    const QString destination = file(decrypting ? "restored" : "backup");
    // Written for both rows, so that the listing at the end is the same. It has to come before the
    // destination is read, as it is the destination when decrypting; when encrypting, that is the
    // finished backup.
    QVERIFY(writeFile(file("restored"), "earlier"));
    const QByteArray before = contentOf(destination);
    int blocks = 0;
    // Returns true, true, then false, with five blocks to do, so the stop falls in the middle of
    // the work. A count of exactly 3 afterwards shows that the callback isn't called again once it
    // has said no.
    const auto stopAtThird = [&] { return ++blocks < 3; };
    const Failure failure =
        decrypting ? EncryptedBackup::decrypt(file("backup"), destination, Passphrase, stopAtThird)
                   : EncryptedBackup::encrypt(file("plain"), destination, Passphrase, stopAtThird, Quick);
    QCOMPARE(failure, Failure::Stopped);
    QCOMPARE(blocks, 3);
    QCOMPARE(contentOf(destination), before);
    QCOMPARE(filesIn(m_dir->path()), (QStringList{"backup", "plain", "restored"}));
}

void TestEncryptedBackup::fullDiskKeepsEarlierBackup()
{
    // A file system of its own, 4 MiB, so that it can be filled without touching the real disk.
    // Where it can't be mounted the case is skipped and not failed.
    SmallFileSystem disk(4 * 1024 * 1024);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.whyNot()));
    QVERIFY(writeFile(file("plain"), randomBytes(2 * Block, 5)));
    const QString destination = disk.file(QStringLiteral("backup.mdbB"));
    QVERIFY(writeFile(destination, "earlier backup"));
    // Room for the new file's first block only: found at the start, and when the disk fills
    // while it is written (the space was there when the copy began).
    QVERIFY(disk.fill(Block));
    QCOMPARE(EncryptedBackup::encrypt(file("plain"), destination, Passphrase, {}, Quick),
             Failure::NotEnoughSpace);
    disk.drain();
    // The new file needs the header and two sealed blocks, a little over two blocks, so this gets
    // past the check at the start.
    QVERIFY(disk.fill(3 * Block));
    int blocks = 0;
    // Takes the remaining room away on the first call and keeps returning true, so the failure
    // comes from the writing itself and isn't reported as Stopped.
    const auto fillAfterFirst = [&] {
        if (++blocks == 1)
            disk.fill(0);
        return true;
    };
    QCOMPARE(EncryptedBackup::encrypt(file("plain"), destination, Passphrase, fillAfterFirst, Quick),
             Failure::DestinationIncomplete);
    // Checked after both failures: the earlier backup must survive the early refusal as well as
    // the write that broke off.
    QCOMPARE(contentOf(destination), QByteArray("earlier backup"));
}

void TestEncryptedBackup::passphraseStrength_data()
{
    using Level = PassphraseStrength::Level;
    QTest::addColumn<QString>("passphrase");
    QTest::addColumn<Level>("level");
    QTest::newRow("empty") << QString() << Level::TooShort;
    QTest::newRow("seven letters") << "clinic7" << Level::TooShort;
    // Seven letters take 14 bytes in UTF-8, so this row fails if length is counted in bytes.
    QTest::newRow("seven Persian letters") << QStringLiteral("کلينيکم") << Level::TooShort;
    QTest::newRow("eight digits in a run") << "12345678" << Level::Weak;
    QTest::newRow("Persian digits in a run") << QStringLiteral("۱۲۳۴۵۶۷۸") << Level::Weak;
    // Longer than the twelve letters graded Fair below, yet Weak: length alone must not raise the
    // level.
    QTest::newRow("one letter repeated") << "aaaaaaaaaaaaaaaaaaaa" << Level::Weak;
    QTest::newRow("one lower-case word") << "password" << Level::Weak;
    QTest::newRow("twelve lower-case letters") << "clinicpasswd" << Level::Fair;
    QTest::newRow("letters, digits and a sign") << "Clinic-2024-Esfahan" << Level::Strong;
    // Persian has no upper and lower case, so a phrase of 22 characters has to reach Strong
    // without mixing them.
    QTest::newRow("Persian phrase") << QStringLiteral("پشتيبان مطب دکتر رضايي") << Level::Strong;
}

void TestEncryptedBackup::passphraseStrength()
{
    QFETCH(QString, passphrase);
    QFETCH(PassphraseStrength::Level, level);
    QCOMPARE(PassphraseStrength::of(passphrase), level);
}

// Runs the cases under QCoreApplication, so no display is needed. The moc output is included after
// it because the Q_OBJECT class is declared in a .cpp file and not in a header.
QTEST_GUILESS_MAIN(TestEncryptedBackup)
#include "tst_encryptedbackup.moc"
