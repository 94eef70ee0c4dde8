#include "SmallFileSystem.h"
#include "core/AppDir.h"
#include "core/SkinSelection.h"
#include "core/WholeFileWriter.h"

#include <QDir>
#include <QtTest>

#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

using namespace quorvia;
using quorvia::test::SmallFileSystem;

// A disk that cannot sync: files under a folder of this name. fsync() and fdatasync() below stand
// in for the C library's in this test program (the core is linked into it, and Qt's calls reach
// them too), so the writer meets a real EIO from the call it makes. The temporary file may have
// no name of its own (O_TMPFILE), hence the folder.
static constexpr char SyncFailsFolder[] = "sync-fails";

static bool syncFailsFor(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX];
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n <= 0)
        return false;
    target[n] = '\0';
    return std::strstr(target, SyncFailsFolder) != nullptr;
}

extern "C" int fsync(int fd)
{
    if (syncFailsFor(fd)) {
        errno = EIO;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

extern "C" int fdatasync(int fd)
{
    if (syncFailsFor(fd)) {
        errno = EIO;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_fdatasync, fd));
}

namespace {

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Names in the folder besides the filler and the given file: left-over temporary files.
QStringList strayFiles(const QString& folder, const QString& keep)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    names.removeAll(QStringLiteral(".filler"));
    names.removeAll(keep);
    return names;
}

} // namespace

class TestWholeFileWriter : public QObject {
    Q_OBJECT
private slots:
    void replacesWithWholeFile();
    void fullDiskKeepsEarlierFile_data();
    void fullDiskKeepsEarlierFile();
    void cancelKeepsEarlierFile();
    void unsyncedOrCutFileKeepsEarlierFile_data();
    void unsyncedOrCutFileKeepsEarlierFile();
    void copiedFile();
    void skinSelectionKeptOnFullDisk();
};

void TestWholeFileWriter::replacesWithWholeFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("logo"));
    QVERIFY(writeFile(path, "old"));
    const QByteArray bytes(300 * 1024, 'n');
    QString error;
    QVERIFY2(WholeFileWriter::replace(path, bytes, &error), qPrintable(error));
    QCOMPARE(contentOf(path), bytes);
    QCOMPARE(strayFiles(dir.path(), QStringLiteral("logo")), QStringList());
}

void TestWholeFileWriter::fullDiskKeepsEarlierFile_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("existed");
    // A few bytes stay in the write buffer until the final flush, which is where the disk is
    // found full; a large file fails while it is written.
    QTest::newRow("small, over a file") << 40 << true;
    QTest::newRow("large, over a file") << 600 * 1024 << true;
    QTest::newRow("small, new file") << 40 << false;
}

void TestWholeFileWriter::fullDiskKeepsEarlierFile()
{
    QFETCH(int, size);
    QFETCH(bool, existed);
    SmallFileSystem disk(1024 * 1024);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.whyNot()));
    const QString path = disk.file(QStringLiteral("skin.txt"));
    const QByteArray earlier = "12\r\n";
    if (existed)
        QVERIFY(writeFile(path, earlier));
    QVERIFY(disk.fill());

    WholeFileWriter writer(path);
    QVERIFY(writer.open());
    writer.write(QByteArray(size, 'z'));
    QVERIFY(!writer.commit());
    QVERIFY(!writer.errorString().isEmpty());
    QCOMPARE(contentOf(path), existed ? earlier : QByteArray("<missing>"));
    QCOMPARE(strayFiles(disk.path(), QStringLiteral("skin.txt")), QStringList());

    // With room again the same writer class succeeds.
    disk.drain();
    QVERIFY(WholeFileWriter::replace(path, QByteArray(size, 'z')));
    QCOMPARE(contentOf(path), QByteArray(size, 'z'));
}

void TestWholeFileWriter::cancelKeepsEarlierFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc"));
    QVERIFY(writeFile(path, "earlier"));
    {
        WholeFileWriter writer(path);
        QVERIFY(writer.open());
        QVERIFY(writer.write("later and longer"));
        writer.cancel();
        QVERIFY(!writer.commit());
    }
    {
        WholeFileWriter writer(path); // dropped without commit
        QVERIFY(writer.open());
        QVERIFY(writer.write("later"));
    }
    QCOMPARE(contentOf(path), QByteArray("earlier"));
    QCOMPARE(strayFiles(dir.path(), QStringLiteral("doc")), QStringList());
}

void TestWholeFileWriter::unsyncedOrCutFileKeepsEarlierFile_data()
{
    QTest::addColumn<bool>("syncFails");
    QTest::addColumn<bool>("cut");    // the file made shorter between the last write and commit()
    QTest::addColumn<bool>("copied"); // through copyFrom(), else write()
    // A disk that reports EIO on sync loses the file at a power cut; a file cut short (a short
    // write the writer did not see) is not the document that was written.
    QTest::newRow("sync fails, written") << true << false << false;
    QTest::newRow("sync fails, copied") << true << false << true;
    QTest::newRow("cut short, written") << false << true << false;
    QTest::newRow("cut short, copied") << false << true << true;
}

void TestWholeFileWriter::unsyncedOrCutFileKeepsEarlierFile()
{
    QFETCH(bool, syncFails);
    QFETCH(bool, cut);
    QFETCH(bool, copied);
    QTemporaryDir dir;
    const QString folder =
        dir.filePath(syncFails ? QString::fromLatin1(SyncFailsFolder) : QStringLiteral("disk"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(QStringLiteral("backup"));
    const QByteArray earlier = "earlier backup";
    QVERIFY(writeFile(path, earlier));
    QByteArray bytes(300 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 13 + i / 1024);
    const QString sourcePath = dir.filePath(QStringLiteral("source"));
    QVERIFY(writeFile(sourcePath, bytes));

    WholeFileWriter writer(path);
    QVERIFY(writer.open());
    if (copied) {
        QFile source(sourcePath);
        QVERIFY(source.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        QCOMPARE(writer.copyFrom(source, bytes.size()), bytes.size());
    } else {
        QVERIFY(writer.write(bytes));
    }
    if (cut) {
        auto* file = qobject_cast<QFileDevice*>(writer.device());
        QVERIFY(file && file->flush());
        QCOMPARE(::ftruncate(file->handle(), bytes.size() / 2), 0);
    }
    QVERIFY2(!writer.commit(), syncFails ? "a file the disk could not sync was reported saved"
                                         : "a file cut short was reported saved");
    QVERIFY(!writer.errorString().isEmpty());
    QCOMPARE(contentOf(path), earlier);
    QCOMPARE(strayFiles(folder, QStringLiteral("backup")), QStringList());
}

// The kernel's copy: exact bytes when there is room, the earlier file kept when there is not.
void TestWholeFileWriter::copiedFile()
{
    SmallFileSystem disk(1024 * 1024);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.whyNot()));
    QTemporaryDir dir;
    const QString sourcePath = dir.filePath(QStringLiteral("source"));
    QByteArray bytes(700 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 4096);
    QVERIFY(writeFile(sourcePath, bytes));
    const QString path = disk.file(QStringLiteral("backup"));

    auto copy = [&] {
        QFile source(sourcePath);
        WholeFileWriter writer(path);
        if (!source.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || !writer.open())
            return false;
        for (qint64 done = 0; done < bytes.size();) {
            const qint64 got = writer.copyFrom(source, qMin<qint64>(256 * 1024, bytes.size() - done));
            if (got <= 0)
                return false;
            done += got;
        }
        return writer.commit();
    };
    QVERIFY(copy());
    QCOMPARE(contentOf(path), bytes);

    QVERIFY(writeFile(path, "earlier"));
    QVERIFY(disk.fill(100 * 1024));
    QVERIFY(!copy());
    QCOMPARE(contentOf(path), QByteArray("earlier"));
    QCOMPARE(strayFiles(disk.path(), QStringLiteral("backup")), QStringList());
}

void TestWholeFileWriter::skinSelectionKeptOnFullDisk()
{
    SmallFileSystem disk(256 * 1024);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.whyNot()));
    setAppDir(disk.path());
    QVERIFY(writeSkinName(QStringLiteral("12")));
    const QByteArray earlier = contentOf(skinSelectionPath());
    QVERIFY(disk.fill());
    QVERIFY(!writeSkinName(QStringLiteral("31")));
    QCOMPARE(contentOf(skinSelectionPath()), earlier);
    QCOMPARE(readSkinName(), QStringLiteral("12"));
    setAppDir(QString());
}

QTEST_GUILESS_MAIN(TestWholeFileWriter)
#include "tst_wholefilewriter.moc"
