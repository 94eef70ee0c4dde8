/*
 * Compares a file's first 32 bytes with known signatures, one after another, and returns the kind
 * of the first that fits.
 */
#include "core/FileKind.h"

#include <QFile>
#include <QFileInfo>

namespace quorvia {

FileKind fileKindOf(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return FileKind::Missing;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileKind::Missing;
    const QByteArray head = file.read(32);
    // No bytes read has two causes: a size of 0 means Empty, while a file that has bytes but gave
    // none counts as Missing.
    if (head.isEmpty())
        return file.size() == 0 ? FileKind::Empty : FileKind::Missing;
    // The length is given because the signature holds a zero byte, at which a plain literal would
    // be cut off.
    if (head.startsWith(QByteArrayView("SQLite format 3\0", 16)))
        return FileKind::SQLite;
    // Access: a page that starts 00 01 00 00, the engine's name, then the version byte.
    if (head.size() > 0x14 && head.startsWith(QByteArrayView("\0\1\0\0", 4))) {
        // Bytes 4 to 19; the version byte follows at 0x14 (20).
        const QByteArray engine = head.mid(4, 16);
        if (engine == QByteArrayView("Standard ACE DB\0", 16))
            return FileKind::AccessNew;
        if (engine == QByteArrayView("Standard Jet DB\0", 16)) {
            switch (head[0x14]) {
            case 0:
                return FileKind::Jet3;
            case 1:
                return FileKind::Jet4;
            default:
                return FileKind::AccessNew;
            }
        }
    }
    if (head.startsWith("PK\x03\x04") || head.startsWith("PK\x05\x06"))
        return FileKind::Zip;
    if (head.startsWith("%PDF"))
        return FileKind::Pdf;
    if (head.startsWith("\xFF\xD8\xFF") || head.startsWith("\x89PNG") || head.startsWith("GIF8") ||
        head.startsWith("BM"))
        return FileKind::Picture;
    return FileKind::Other;
}

} // namespace quorvia
