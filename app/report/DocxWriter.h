#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

namespace quorvia {

/// Writes a right-to-left Word document (Office Open XML) from a picture and lines of text:
/// an empty paragraph, the picture inline, an empty paragraph, then one paragraph per line.
/// Every paragraph is right to left and justified; every run is marked right to left with a
/// Persian complex-script font, size and language. The package is built in memory and saved
/// atomically, so a failed write leaves an earlier document as it was.
class DocxWriter {
public:
    enum class Error { None, FolderMissing, ReadOnly, NotWritable, PackageFailed };

    /// English Metric Units: 914400 per inch, so 9525 per pixel at 96 dpi.
    static constexpr qint64 EmuPerPixel = 9525;
    /// A4 portrait with one-inch margins, in twips; the text is 9026 twips wide.
    static constexpr int PageWidthTwips = 11906;
    static constexpr int PageHeightTwips = 16838;
    static constexpr int MarginTwips = 1440;
    static constexpr qint64 TextWidthEmu = qint64(PageWidthTwips - 2 * MarginTwips) * 635;

    /// Complex-script font and size (half points) of every run.
    static constexpr char16_t PersianFont[] = u"B Nazanin";
    static constexpr int PersianHalfPoints = 28;

    /// Part names inside the package.
    static constexpr char DocumentPart[] = "word/document.xml";
    static constexpr char PicturePart[] = "word/media/image1.png";

    /// A null picture leaves out the picture paragraph (the empty paragraphs around it stay).
    void setPicture(const QImage& picture) { m_picture = picture; }
    void setLines(const QStringList& lines) { m_lines = lines; }

    /// Displayed size of the picture in EMU: its natural size at 96 dpi, scaled down with its
    /// aspect ratio kept when it is wider than the text of the page.
    static QSize pictureExtentEmu(const QImage& picture);

    /// The whole package as zip bytes; empty when it could not be built.
    QByteArray package() const;

    /// Saves the package to `path`, replacing an earlier file only once the new one is complete.
    /// An existing file without any write permission is treated as read-only and kept, even
    /// for a user (such as root) whom the file system would let through.
    bool write(const QString& path);

    Error error() const { return m_error; }
    QString errorString() const { return m_errorString; }

private:
    QByteArray contentTypesXml(bool withPicture) const;
    QByteArray packageRelsXml() const;
    QByteArray documentRelsXml(bool withPicture) const;
    QByteArray stylesXml() const;
    QByteArray corePropertiesXml() const;
    QByteArray documentXml(bool withPicture) const;

    QImage m_picture;
    QStringList m_lines;
    Error m_error = Error::None;
    QString m_errorString;
};

} // namespace quorvia
