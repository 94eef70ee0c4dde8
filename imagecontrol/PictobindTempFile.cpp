/*
 * Carries bytes through a temporary file on disk in bounded pieces and reports the steps as
 * signals of a monitor. create() comes first; after it the pieces can be written and read back,
 * and remove() or the destructor deletes the file. The monitor is used without a null check, also
 * during destruction, so it must outlive the file object.
 */
#include "imagecontrol/PictobindTempFile.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>

namespace pictobind::detail {

TemporaryFileMonitor::TemporaryFileMonitor(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("temporaryFileMonitor"));
}

TemporaryPictureFile::TemporaryPictureFile(TemporaryFileMonitor* monitor) : m_monitor(monitor)
{
    // Deletion is left to remove(), which pairs it with the removed() signal.
    m_file.setAutoRemove(false);
}

TemporaryPictureFile::~TemporaryPictureFile()
{
    remove();
}

bool TemporaryPictureFile::create()
{
    // The user's temporary folder with its separator, then the first three letters of the
    // library's name ("Pic", after the platform's "lib" prefix) and a unique part.
    QString folder = QDir::tempPath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    m_file.setFileTemplate(folder + QStringLiteral("PicXXXXXX.tmp"));
    if (!m_file.open())
        return false;
    m_path = m_file.fileName();
    m_present = true;
    emit m_monitor->created(m_path);
    return true;
}

bool TemporaryPictureFile::writePieces(const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qint64 remaining = bytes.size();
    while (remaining > 0) {
        // For example, 2,500,000 bytes go out as pieces of 1048576, 1048576 and 402848.
        const qint64 piece = qMin(remaining, kPieceSize);
        if (m_file.write(data, piece) != piece)
            return false;
        emit m_monitor->pieceWritten(m_path, piece);
        data += piece;
        remaining -= piece;
    }
    return m_file.flush();
}

bool TemporaryPictureFile::readAllPieces(QByteArray* bytes)
{
    // Buffered writes must reach the file before its size is taken. The caller's *bytes is
    // assigned only after a full read.
    if (!m_file.flush() || !m_file.seek(0))
        return false;
    const qint64 size = m_file.size();
    QByteArray result;
    result.reserve(size);
    while (result.size() < size) {
        const QByteArray piece = m_file.read(qMin(size - result.size(), kPieceSize));
        if (piece.isEmpty())
            return false;
        emit m_monitor->pieceRead(m_path, piece.size());
        result.append(piece);
    }
    *bytes = result;
    return true;
}

bool TemporaryPictureFile::close()
{
    const bool flushed = m_file.flush();
    m_file.close();
    return flushed && m_file.error() == QFileDevice::NoError;
}

void TemporaryPictureFile::remove()
{
    // create() sets the flag and this method clears it, so a second call, such as the
    // destructor's, does nothing.
    if (!m_present)
        return;
    m_file.close();
    QFile::remove(m_path);
    m_present = false;
    emit m_monitor->removed(m_path);
}

} // namespace pictobind::detail
