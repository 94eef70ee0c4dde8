#include "main/BannerCache.h"
#include "main/BannerPicture.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorvia;

namespace {

constexpr int HeaderBytes = 64;
const QSize Size(610, 443);

QImage imageOf(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage drawn(const QSize& size)
{
    return imageOf(bannerPicture(size));
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool overwrite(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The stored rows replaced by one colour, the header kept: what the cache returns then can only
// have come from the file.
bool paintStoredRows(const QString& path, QRgb colour)
{
    QByteArray bytes = contents(path);
    if (bytes.size() <= HeaderBytes)
        return false;
    auto* pixels = reinterpret_cast<quint32*>(bytes.data() + HeaderBytes);
    for (qsizetype i = 0; i < (bytes.size() - HeaderBytes) / 4; ++i)
        pixels[i] = colour;
    return overwrite(path, bytes);
}

} // namespace

class TestBannerCache : public QObject {
    Q_OBJECT
private slots:
    void drawnOnceThenReadFromTheFile();
    void otherSizeIsDrawnAgain();
    void damagedFileIsDrawnAgain_data();
    void damagedFileIsDrawnAgain();
    void unwritableFolderStillShowsTheBanner();
    void readPictureCanBeChangedAndOutlivesTheFile();
};

void TestBannerCache::drawnOnceThenReadFromTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("banner.cache");
    const BannerCache cache(path);
    QCOMPARE(imageOf(cache.picture(Size)), drawn(Size));
    QVERIFY(QFile::exists(path));
    QCOMPARE(imageOf(cache.picture(Size)), drawn(Size)); // read back: the same picture

    QVERIFY(paintStoredRows(path, qRgba(200, 0, 0, 255)));
    const QImage read = imageOf(cache.picture(Size));
    QCOMPARE(read.size(), Size);
    QCOMPARE(read.pixel(0, 0), qRgba(200, 0, 0, 255));
    QCOMPARE(read.pixel(Size.width() - 1, Size.height() - 1), qRgba(200, 0, 0, 255));
}

void TestBannerCache::otherSizeIsDrawnAgain()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("banner.cache");
    const BannerCache cache(path);
    cache.picture(Size);
    QVERIFY(paintStoredRows(path, qRgba(200, 0, 0, 255)));
    const QSize other(600, 400);
    QCOMPARE(imageOf(cache.picture(other)), drawn(other));
    QCOMPARE(imageOf(cache.picture(other)), drawn(other)); // and kept at the new size
}

void TestBannerCache::damagedFileIsDrawnAgain_data()
{
    QTest::addColumn<int>("at");      // byte changed; -1: none
    QTest::addColumn<int>("newSize"); // file cut or grown to this; -1: unchanged
    QTest::newRow("cut short") << -1 << HeaderBytes + 1000;
    QTest::newRow("only a header") << -1 << HeaderBytes;
    QTest::newRow("empty") << -1 << 0;
    QTest::newRow("grown") << -1 << HeaderBytes + Size.width() * Size.height() * 4 + 4;
    QTest::newRow("not our file") << 0 << -1;
    QTest::newRow("other width in the header") << 8 << -1;
    QTest::newRow("drawn from other inputs") << 30 << -1;
}

// A file that is not exactly a picture drawn from today's inputs is never shown: the banner is
// drawn again and the file replaced.
void TestBannerCache::damagedFileIsDrawnAgain()
{
    QFETCH(int, at);
    QFETCH(int, newSize);
    QTemporaryDir dir;
    const QString path = dir.filePath("banner.cache");
    const BannerCache cache(path);
    cache.picture(Size);
    QVERIFY(paintStoredRows(path, qRgba(200, 0, 0, 255)));
    QByteArray bytes = contents(path);
    if (at >= 0)
        bytes[at] = static_cast<char>(bytes.at(at) ^ 0x5a);
    if (newSize >= 0)
        bytes.resize(newSize, '\0');
    QVERIFY(overwrite(path, bytes));

    QCOMPARE(imageOf(cache.picture(Size)), drawn(Size));
    QCOMPARE(contents(path).size(), HeaderBytes + Size.width() * Size.height() * 4);
    QCOMPARE(imageOf(cache.picture(Size)), drawn(Size));
}

void TestBannerCache::unwritableFolderStillShowsTheBanner()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("missing folder/banner.cache");
    const BannerCache cache(path);
    QCOMPARE(imageOf(cache.picture(Size)), drawn(Size));
    QVERIFY(!QFile::exists(path));
}

// The picture read lies where the file is mapped, read-only: drawing on it copies it first,
// and it stays whole when the file is replaced underneath.
void TestBannerCache::readPictureCanBeChangedAndOutlivesTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("banner.cache");
    const BannerCache cache(path);
    cache.picture(Size);
    const QByteArray stored = contents(path);

    QPixmap read = cache.picture(Size);
    {
        QPainter p(&read);
        p.fillRect(QRect(0, 0, 50, 50), Qt::green);
    }
    QCOMPARE(imageOf(read).pixel(10, 10), qRgba(0, 255, 0, 255));
    QCOMPARE(contents(path), stored);

    const QPixmap kept = cache.picture(Size);
    const QImage before = kept.toImage().copy();
    cache.picture(QSize(300, 200)); // the file replaced by one of another size
    QVERIFY(QFile::remove(path));
    QCOMPARE(kept.toImage(), before);
}

QTEST_MAIN(TestBannerCache)
#include "tst_bannercache.moc"
