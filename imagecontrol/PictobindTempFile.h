#pragma once

// Internal to libPictobind.so (hidden): the temporary file through which PhotoField passes.

#include <QObject>
#include <QTemporaryFile>

namespace pictobind::detail {

/// Field bytes move between memory and the temporary file in pieces of this size.
inline constexpr qint64 kPieceSize = 1048576;

/// Reports what happens to the temporary files of one control, so that tests can watch a file
/// that exists only during one operation. A child of the control named "temporaryFileMonitor";
/// reached through QObject::findChild() and string-based signal connections.
class TemporaryFileMonitor : public QObject {
    Q_OBJECT
public:
    explicit TemporaryFileMonitor(QObject* parent);

signals:
    void created(const QString& path);
    void pieceWritten(const QString& path, qint64 bytes);
    void pieceRead(const QString& path, qint64 bytes);
    void removed(const QString& path);
};

/// One temporary file: a new empty file in the user's temporary folder whose name begins
/// with "Pic". It is removed by remove() or, at the latest, when this object goes away.
class TemporaryPictureFile {
public:
    explicit TemporaryPictureFile(TemporaryFileMonitor* monitor);
    ~TemporaryPictureFile();
    TemporaryPictureFile(const TemporaryPictureFile&) = delete;
    TemporaryPictureFile& operator=(const TemporaryPictureFile&) = delete;

    bool create();
    QString path() const { return m_path; }
    QIODevice* device() { return &m_file; }

    /// Writes all of `bytes` at the current position, piece by piece, and flushes.
    bool writePieces(const QByteArray& bytes);
    /// Reads the whole file from its start, piece by piece: exactly the file's bytes.
    bool readAllPieces(QByteArray* bytes);
    /// Closes the file (it stays on disk until remove()).
    bool close();
    void remove();

private:
    TemporaryFileMonitor* m_monitor;
    QTemporaryFile m_file;
    QString m_path;
    bool m_present = false;
};

} // namespace pictobind::detail
