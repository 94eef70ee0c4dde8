/*
 * Decodes pictures from files, memory or devices and encodes them again. The loading paths for
 * files and bytes meet in fromDevice, which picks the type by content and refuses unsupported
 * formats and BMP data cut short. A bitmap keeps only its decoded pixels and is written as BMP; an
 * icon also keeps its original file bytes and is written back unchanged.
 */
#include "imagecontrol/PictobindPicture.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>

namespace {

// The formats the picture loader reads, by what QImageReader detects from content.
PictobindPicture::Type typeOfFormat(const QByteArray& format)
{
    // Formats outside these lists, PNG for example, give None and are refused by fromDevice even
    // where Qt could decode them.
    const QByteArray f = format.toLower();
    if (f == "bmp" || f == "dib" || f == "jpeg" || f == "jpg" || f == "gif")
        return PictobindPicture::Bitmap;
    if (f == "ico" || f == "cur")
        return PictobindPicture::Icon;
    return PictobindPicture::None;
}

quint32 le(const QByteArray& bytes, int at, int size)
{
    // Reads a little-endian number from its highest byte down: 36 04 00 00 (hex) gives 0x0436 =
    // 1078. The quint8 cast keeps bytes above 0x7F from being sign-extended. The caller makes sure
    // that at + size lies within the bytes.
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes.at(at + i));
    return value;
}

// Qt's BMP reader accepts a file cut short and shows what is missing as black; the platform's
// loader refuses it. An uncompressed BMP must hold all of its rows.
bool bmpComplete(QIODevice* device)
{
    // Peeking leaves the read position alone for the decoder. The 34 bytes reach to the end of the
    // compression field; the short 12-byte info header needs only 14 + 12 = 26.
    const QByteArray head = device->peek(34);
    if (head.size() < 26)
        return false;
    const quint32 offset = le(head, 10, 4);
    const quint32 infoSize = le(head, 14, 4);
    qint64 width = 0, height = 0, bits = 0, compression = 0;
    if (infoSize == 12) {
        width = le(head, 18, 2);
        height = le(head, 20, 2);
        bits = le(head, 24, 2);
    } else {
        if (head.size() < 34)
            return false;
        width = qint32(le(head, 18, 4));
        // The height is signed, as a negative one marks rows stored top down; qAbs below gives the
        // row count.
        height = qint32(le(head, 22, 4));
        bits = le(head, 28, 2);
        compression = le(head, 30, 4);
    }
    if (compression != 0 && compression != 3)
        return true; // run-length data: its length is not fixed
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 * 4 = 16
    // bytes. Ten such rows at offset 54 need 214 bytes.
    const qint64 rowBytes = (qAbs(width) * bits + 31) / 32 * 4;
    const qint64 needed = qint64(offset) + rowBytes * qAbs(height);
    return device->size() - device->pos() >= needed;
}

} // namespace

PictobindPicture::PictobindPicture() = default;

PictobindPicture::PictobindPicture(const QImage& image)
{
    if (!image.isNull()) {
        m_type = Bitmap;
        m_image = image;
    }
}

PictobindPicture PictobindPicture::fromDevice(QIODevice* device, bool* ok)
{
    // Failure is assumed first, so the early returns need not report it.
    if (ok)
        *ok = false;
    // Decoding moves the position, so the start is kept for reading an icon's bytes a second time.
    const qint64 start = device->pos();
    QImageReader reader(device);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
    const Type type = typeOfFormat(reader.format());
    if (type == None)
        return {};
    if (reader.format().toLower() == "bmp" && !bmpComplete(device))
        return {};
    const QImage image = reader.read();
    if (image.isNull())
        return {};
    PictobindPicture picture;
    picture.m_type = type;
    picture.m_image = image;
    if (type == Icon) {
        if (!device->seek(start))
            return {};
        picture.m_iconFile = device->readAll();
    }
    if (ok)
        *ok = true;
    return picture;
}

PictobindPicture PictobindPicture::fromFile(const QString& path, bool* ok)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        if (ok)
            *ok = false;
        return {};
    }
    return fromDevice(&file, ok);
}

PictobindPicture PictobindPicture::fromData(const QByteArray& data, bool* ok)
{
    // QBuffer takes a pointer to a non-const array, which the const parameter cannot give.
    QByteArray copy = data;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return fromDevice(&buffer, ok);
}

PictobindPicture PictobindPicture::standardNoImage()
{
    // Our own bitmap: read as one, without asking every image plugin to recognise it (which
    // loads them all, a noticeable part of the host's start-up).
    PictobindPicture picture;
    picture.m_image = QImage(QStringLiteral(":/pictobind/NoImage.bmp"), "BMP");
    // The type is set only if the image loaded, so a failure gives an ordinary empty picture.
    if (!picture.m_image.isNull())
        picture.m_type = Bitmap;
    return picture;
}

bool PictobindPicture::save(QIODevice* device) const
{
    switch (m_type) {
    case Bitmap: {
        QImageWriter writer(device, "bmp");
        return writer.write(m_image);
    }
    case Icon:
        // A short write counts as failure.
        return device->write(m_iconFile) == m_iconFile.size();
    case None:
        break;
    }
    return false;
}

QByteArray PictobindPicture::fileData() const
{
    if (m_type == Icon)
        return m_iconFile;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!save(&buffer))
        return {};
    return bytes;
}

bool PictobindPicture::operator==(const PictobindPicture& other) const
{
    // Icons with equal pixels but different file bytes are unequal.
    return m_type == other.m_type && m_image == other.m_image && m_iconFile == other.m_iconFile;
}
