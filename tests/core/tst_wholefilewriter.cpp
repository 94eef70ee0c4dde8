#include "AppDir.h"
#include "SkinSelection.h"
#include "SmallFileSystem.h"
#include "WholeFileWriter.h"

#include <QDir>
#include <QtTest>

using namespace quorvia;
using quorvia::test::SmallFileSystem;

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
