#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace quorvia {

/// A picture file chosen as the clinic logo, read whole and made fit to keep: transparency laid
/// on white (the logo file has no alpha), and no side longer than MaxSide.
class LogoPicture {
public:
    static constexpr int MaxSide = 1200;

    enum class Status {
        Read,        // the picture decoded completely
        NotAPicture, // no picture format recognised
        Damaged,     // a picture, but it does not decode completely
    };

    /// Reads the file by content.
    static LogoPicture read(const QString& path);

    Status status() const { return m_status; }
    /// The picture ready to store and show; null unless read.
    const QImage& image() const { return m_image; }
    /// The format found in the file ("jpeg", "png", "ico" …).
    const QByteArray& format() const { return m_format; }
    /// Why a damaged picture was refused, in the reader's words.
    const QString& error() const { return m_error; }

    /// The picture on white and no larger than MaxSide on its longer side (smoothly scaled, the
    /// aspect kept).
    static QImage prepared(const QImage& picture);

    /// False when the bytes of a JPEG or Windows bitmap stop before the picture's data does;
    /// their readers fill the missing part with grey instead of failing. True for other formats.
    static bool isComplete(const QByteArray& bytes);

private:
    Status m_status = Status::NotAPicture;
    QImage m_image;
    QByteArray m_format;
    QString m_error;
};

} // namespace quorvia
