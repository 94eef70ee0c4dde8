#include "main/LogoPicture.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>

namespace quorvia {

namespace {

quint32 le32(const QByteArray& b, qsizetype at)
{
    const auto* p = reinterpret_cast<const uchar*>(b.constData()) + at;
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint16 le16(const QByteArray& b, qsizetype at)
{
    const auto* p = reinterpret_cast<const uchar*>(b.constData()) + at;
    return quint16(p[0] | p[1] << 8);
}

// Walks the markers of a JPEG to its end-of-image marker; segment lengths are followed, so a
// thumbnail's own end marker inside the EXIF data does not count.
bool jpegComplete(const QByteArray& b)
{
    const auto* d = reinterpret_cast<const uchar*>(b.constData());
    const qsizetype n = b.size();
    qsizetype i = 2;
    while (true) {
        if (i >= n || d[i] != 0xFF)
            return false;
        while (i < n && d[i] == 0xFF)
            ++i;
        if (i >= n)
            return false;
        const uchar marker = d[i++];
        if (marker == 0xD9)
            return true;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        if (i + 2 > n)
            return false;
        const qsizetype length = d[i] << 8 | d[i + 1];
        if (length < 2 || i + length > n)
            return false;
        i += length;
        if (marker != 0xDA)
            continue;
        // Entropy-coded data: only FF 00 and the restart markers may follow an FF inside it.
        while (true) {
            if (i + 1 >= n)
                return false;
            if (d[i] != 0xFF) {
                ++i;
                continue;
            }
            const uchar next = d[i + 1];
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7))
                i += 2;
            else if (next == 0xFF)
                ++i;
            else
                break;
        }
    }
}

// An uncompressed bitmap holds its rows whole after the pixel data offset.
bool bitmapComplete(const QByteArray& b)
{
    if (b.size() < 26)
        return false;
    const quint32 offset = le32(b, 10);
    const quint32 headerSize = le32(b, 14);
    qint64 width = 0, height = 0;
    int bits = 0;
    quint32 compression = 0;
    if (headerSize == 12) {
        width = le16(b, 18);
        height = le16(b, 20);
        bits = le16(b, 24);
    } else if (headerSize >= 40 && b.size() >= 34) {
        width = qint32(le32(b, 18));
        height = qint32(le32(b, 22));
        bits = le16(b, 28);
        compression = le32(b, 30);
    } else {
        return true; // a header this check does not know: the reader decides
    }
    if (compression != 0 && compression != 3)
        return true; // run-length coded rows have no fixed size
    const qint64 stride = (std::abs(width) * bits + 31) / 32 * 4;
    return qint64(offset) + stride * std::abs(height) <= b.size();
}

// The size kept: the longer side MaxSide, the other in proportion, rounded to the nearest pixel.
QSize keptSize(const QSize& size)
{
    const int longer = std::max(size.width(), size.height());
    if (longer <= LogoPicture::MaxSide)
        return size;
    const double k = double(LogoPicture::MaxSide) / longer;
    return QSize(std::max(1, qRound(size.width() * k)), std::max(1, qRound(size.height() * k)));
}

} // namespace

bool LogoPicture::isComplete(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xD8"))
        return jpegComplete(bytes);
    if (bytes.startsWith("BM"))
        return bitmapComplete(bytes);
    return true;
}

QImage LogoPicture::prepared(const QImage& picture)
{
    QImage image = picture;
    if (image.hasAlphaChannel()) {
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.setDevicePixelRatio(image.devicePixelRatio());
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
        painter.end();
        image = flat;
    }
    if (keptSize(image.size()) != image.size())
        image = image.scaled(keptSize(image.size()), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

LogoPicture LogoPicture::read(const QString& path)
{
    LogoPicture result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.m_error = file.errorString();
        return result;
    }
    QByteArray bytes = file.readAll();
    file.close();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    result.m_format = reader.format();
    if (result.m_format.isEmpty())
        return result; // not a picture at all
    // A phone photo is decoded straight to the size kept, not first to 24 megapixels.
    const QSize full = reader.size();
    if (full.isValid() && keptSize(full) != full)
        reader.setScaledSize(keptSize(full));
    const QImage picture = reader.read();
    result.m_status = Status::Damaged;
    if (picture.isNull() || reader.error() != QImageReader::UnknownError) {
        result.m_error = reader.errorString();
        return result;
    }
    if (!isComplete(bytes)) {
        result.m_error = QStringLiteral("premature end of data");
        return result;
    }
    result.m_status = Status::Read;
    result.m_image = prepared(picture);
    return result;
}

} // namespace quorvia
