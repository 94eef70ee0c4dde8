#pragma once

#include "imagecontrol/PictobindExport.h"

#include <QByteArray>
#include <QImage>
#include <QMetaType>
#include <QString>

class QIODevice;

/// The picture object of the Pictobind control: empty (no image), a bitmap or an icon.
///
/// A bitmap is saved as a BMP file; pictures read from BMP, JPEG and GIF files become bitmaps.
/// An icon (read from an icon or cursor file) keeps its icon file: it is saved as exactly the
/// bytes it was read from. Metafiles cannot be read on this platform, nor can any format the
/// Part does not name (PNG, for instance): such bytes are a failed load.
///
/// A value type with implicit sharing: copies are cheap and share the picture.
class PICTOBIND_EXPORT PictobindPicture {
public:
    /// The kinds of picture, numbered as the platform's picture types are.
    enum Type { None = 0, Bitmap = 1, Icon = 3 };

    /// An empty picture (no image).
    PictobindPicture();
    /// A bitmap showing `image` (an empty picture when `image` is null).
    explicit PictobindPicture(const QImage& image);

    /// Loads a picture file (BMP, JPEG, GIF, icon or cursor), deciding the format by content.
    /// On failure returns an empty picture and sets `*ok` to false.
    static PictobindPicture fromFile(const QString& path, bool* ok = nullptr);
    /// As fromFile(), from the bytes of a complete picture file.
    static PictobindPicture fromData(const QByteArray& data, bool* ok = nullptr);
    /// The library's stock substitute picture (a 96 x 96 bitmap, ":/pictobind/NoImage.bmp"),
    /// for a host that wants a NoImage picture without shipping its own.
    static PictobindPicture standardNoImage();

    Type type() const { return m_type; }
    bool isNull() const { return m_type == None; }
    /// What the picture shows; a null image for an empty picture.
    QImage image() const { return m_image; }
    QSize size() const { return m_image.size(); }

    /// Writes the picture as a picture file: BMP for a bitmap, the icon file for an icon.
    /// Writes nothing and returns false for an empty picture.
    bool save(QIODevice* device) const;
    /// The bytes save() writes; empty for an empty picture.
    QByteArray fileData() const;

    /// Same type, same pixels (and for icons the same file).
    bool operator==(const PictobindPicture& other) const;
    bool operator!=(const PictobindPicture& other) const { return !(*this == other); }

private:
    PICTOBIND_NO_EXPORT static PictobindPicture fromDevice(QIODevice* device, bool* ok);

    Type m_type = None;
    QImage m_image;
    QByteArray m_iconFile;
};

Q_DECLARE_METATYPE(PictobindPicture)
