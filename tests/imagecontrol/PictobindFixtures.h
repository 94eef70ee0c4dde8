#pragma once

// Pictures and helpers shared by the Pictobind tests (header only; each test includes it).

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QtEndian>
#include <array>

namespace pictobind::test {

/// An image whose pixels all differ, so that any shift, flip or swap shows.
inline QImage patternImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           qRgb((x * 37 + y * 11) & 0xff, (x * 5 + y * 59) & 0xff, (x * y * 3 + 17) & 0xff));
    }
    return image;
}

inline QByteArray encode(const QImage& image, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(image))
        return {};
    return bytes;
}

inline QByteArray bmpBytes(const QImage& image)
{
    return encode(image, "bmp");
}

/// The same pixels, compared as 32-bit RGB.
inline bool samePixels(const QImage& a, const QImage& b)
{
    return !a.isNull() && a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

inline void putLE16(QByteArray& out, quint16 v)
{
    out.append(char(v & 0xff));
    out.append(char(v >> 8));
}

inline void putLE32(QByteArray& out, quint32 v)
{
    putLE16(out, quint16(v & 0xffff));
    putLE16(out, quint16(v >> 16));
}

inline void putBE32(QByteArray& out, quint32 v)
{
    out.append(char(v >> 24));
    out.append(char((v >> 16) & 0xff));
    out.append(char((v >> 8) & 0xff));
    out.append(char(v & 0xff));
}

/// A GIF89a file (Qt cannot write GIF): four palette colours, one index per pixel. The LZW data
/// restarts the code table every two pixels, so that every code stays three bits wide.
inline QByteArray gifBytes(int width, int height, const std::array<QRgb, 4>& palette,
                           const QList<int>& indices)
{
    QByteArray out("GIF89a");
    putLE16(out, quint16(width));
    putLE16(out, quint16(height));
    out.append(char(0x91)); // global colour table, 4 entries
    out.append('\0');
    out.append('\0');
    for (QRgb c : palette) {
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    out.append(',');
    putLE16(out, 0);
    putLE16(out, 0);
    putLE16(out, quint16(width));
    putLE16(out, quint16(height));
    out.append('\0');
    out.append(char(2)); // minimum code size

    QList<int> codes;
    for (int i = 0; i < indices.size(); ++i) {
        if (i % 2 == 0)
            codes.append(4); // clear
        codes.append(indices.at(i));
    }
    codes.append(5); // end of information
    QByteArray data;
    quint32 bits = 0;
    int count = 0;
    for (int code : codes) {
        bits |= quint32(code) << count;
        count += 3;
        while (count >= 8) {
            data.append(char(bits & 0xff));
            bits >>= 8;
            count -= 8;
        }
    }
    if (count > 0)
        data.append(char(bits & 0xff));
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        out.append(char(block.size()));
        out.append(block);
    }
    out.append('\0');
    out.append(';');
    return out;
}

inline quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xffffffffu;
    for (char ch : bytes) {
        crc ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

/// An icon file holding one PNG image, of exactly `length` bytes: a private ancillary PNG chunk
/// after the header pads it (icon files, unlike BMP files, can have any length).
inline QByteArray iconFileOfLength(qint64 length, const QImage& image)
{
    const QByteArray png = encode(image.convertToFormat(QImage::Format_ARGB32), "png");
    const qint64 fixed = 6 + 16 + png.size() + 12;
    if (length < fixed)
        return {};
    QByteArray chunk;
    putBE32(chunk, quint32(length - fixed));
    QByteArray typeAndData("paDd");
    typeAndData.append(QByteArray(length - fixed, '\x5a'));
    chunk.append(typeAndData);
    putBE32(chunk, crc32(typeAndData));
    const qsizetype ihdrEnd = 8 + 25;
    const QByteArray padded = png.left(ihdrEnd) + chunk + png.mid(ihdrEnd);

    QByteArray out;
    putLE16(out, 0);
    putLE16(out, 1); // icon
    putLE16(out, 1); // one image
    out.append(char(image.width() & 0xff));
    out.append(char(image.height() & 0xff));
    out.append('\0');
    out.append('\0');
    putLE16(out, 1);
    putLE16(out, 32);
    putLE32(out, quint32(padded.size()));
    putLE32(out, 22);
    out.append(padded);
    return out;
}

/// A placeable Windows metafile that only ends: a picture the platform's loader cannot read.
inline QByteArray metafileBytes()
{
    QByteArray out;
    QList<quint16> header = {0xcdd7, 0x9ac6, 0, 0, 0, 100, 100, 1440, 0, 0};
    quint16 checksum = 0;
    for (qsizetype i = 0; i < 10; ++i)
        checksum ^= header.at(i);
    for (qsizetype i = 0; i < 10; ++i)
        putLE16(out, header.at(i));
    putLE16(out, checksum);
    putLE16(out, 1);      // memory metafile
    putLE16(out, 9);      // header words
    putLE16(out, 0x0300); // version
    putLE32(out, 9 + 3);  // size in words
    putLE16(out, 0);      // objects
    putLE32(out, 3);      // largest record
    putLE16(out, 0);
    putLE32(out, 3); // end of file record
    putLE16(out, 0);
    return out;
}

/// Points the user's temporary folder (TMPDIR) at a fresh folder while it lives.
class TemporaryFolderScope {
public:
    TemporaryFolderScope() : m_old(qgetenv("TMPDIR")), m_hadOld(qEnvironmentVariableIsSet("TMPDIR"))
    {
        qputenv("TMPDIR", m_dir.path().toLocal8Bit());
    }
    ~TemporaryFolderScope()
    {
        if (m_hadOld)
            qputenv("TMPDIR", m_old);
        else
            qunsetenv("TMPDIR");
    }
    TemporaryFolderScope(const TemporaryFolderScope&) = delete;
    TemporaryFolderScope& operator=(const TemporaryFolderScope&) = delete;

    QString path() const { return m_dir.path(); }
    QStringList entries() const
    {
        return QDir(m_dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
    bool m_hadOld;
};

} // namespace pictobind::test
