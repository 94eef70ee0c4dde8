#include "main/BannerCache.h"

#include "core/AppDir.h"
#include "kit/CacheFile.h"
#include "main/BannerPicture.h"
#include "main/MainWindowTexts.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QSaveFile>
#include <QtEndian>

#include <cstring>
#include <memory>

namespace quorvia {

namespace {

constexpr char Magic[8] = {'Q', 'V', 'B', 'A', 'N', 'N', 'E', 'R'};
// Raise when bannerPicture draws anything differently, so that older files are drawn again.
constexpr quint32 DrawingVersion = 1;
constexpr QImage::Format StoredFormat = QImage::Format_ARGB32_Premultiplied;

// The file: this header, then the picture's rows as they lie in memory. The header is padded so
// that the rows start aligned and the picture can be used where the file is mapped.
struct Header {
    char magic[8];
    quint32 width;
    quint32 height;
    quint32 bytesPerLine;
    quint32 reserved;
    char digest[32];
    char padding[8];
};
static_assert(sizeof(Header) == 64);

// What the picture is drawn from besides its size: the drawing, its Persian line, the Qt that
// draws it and the installed font families (a font installed or removed can change the glyphs).
QByteArray inputsDigest()
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArray::number(DrawingVersion));
    hash.addData(qVersion());
    hash.addData(mainwindow::BannerSubtitle.toUtf8());
    for (const QString& family : QFontDatabase::families()) {
        hash.addData(family.toUtf8());
        hash.addData(QByteArrayView("\n"));
    }
    return hash.result();
}

Header headerFor(const QSize& size, qsizetype bytesPerLine, const QByteArray& digest)
{
    Header h{};
    std::memcpy(h.magic, Magic, sizeof Magic);
    h.width = qToLittleEndian(static_cast<quint32>(size.width()));
    h.height = qToLittleEndian(static_cast<quint32>(size.height()));
    h.bytesPerLine = qToLittleEndian(static_cast<quint32>(bytesPerLine));
    std::memcpy(h.digest, digest.constData(), qMin<qsizetype>(sizeof h.digest, digest.size()));
    return h;
}

// The stored picture, used where the file is mapped (no copy); null when the file is missing,
// damaged, cut short or drawn from other inputs.
QImage readStored(const QString& path, const QSize& size, const QByteArray& digest)
{
    const qsizetype bytesPerLine = static_cast<qsizetype>(size.width()) * 4;
    const qint64 expected = qint64(sizeof(Header)) + qint64(bytesPerLine) * size.height();
    std::unique_ptr<QFile> file = CacheFile::openForReading(path, expected);
    if (!file || file->size() != expected)
        return {};
    // Mapped privately and handed to the picture as read-only memory: a change to the picture
    // copies it first, and nothing ever writes to the file through the mapping.
    const uchar* mapped = file->map(0, expected, QFileDevice::MapPrivateOption);
    if (mapped == nullptr)
        return {};
    const Header wanted = headerFor(size, bytesPerLine, digest);
    if (std::memcmp(mapped, &wanted, sizeof(Header)) != 0)
        return {};
    // The mapping lives as long as the picture (and its copies): the file goes with the last one.
    QFile* owner = file.release();
    return QImage(
        mapped + sizeof(Header), size.width(), size.height(), bytesPerLine, StoredFormat,
        [](void* info) { delete static_cast<QFile*>(info); }, owner);
}

void store(const QString& path, const QImage& image, const QByteArray& digest)
{
    if (!CacheFile::clearForWriting(path))
        return;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    const Header h = headerFor(image.size(), image.bytesPerLine(), digest);
    if (file.write(reinterpret_cast<const char*>(&h), sizeof h) != qint64(sizeof h))
        return; // QSaveFile drops the partial file
    for (int y = 0; y < image.height(); ++y) {
        const qint64 row = static_cast<qint64>(image.width()) * 4;
        if (file.write(reinterpret_cast<const char*>(image.constScanLine(y)), row) != row)
            return;
    }
    file.commit();
}

} // namespace

BannerCache::BannerCache(QString filePath) : m_path(std::move(filePath)) {}

QString BannerCache::defaultPath()
{
    return dataFile(QStringLiteral("banner.cache"));
}

QPixmap BannerCache::picture(const QSize& size) const
{
    if (size.isEmpty())
        return bannerPicture(size);
    const QByteArray digest = inputsDigest();
    const QImage stored = readStored(m_path, size, digest);
    if (!stored.isNull())
        return QPixmap::fromImage(stored);
    const QPixmap drawn = bannerPicture(size);
    QImage image = drawn.toImage();
    if (image.format() != StoredFormat)
        image.convertTo(StoredFormat);
    store(m_path, image, digest);
    return drawn;
}

} // namespace quorvia
