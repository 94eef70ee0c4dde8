#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QEventLoop;
class QNetworkAccessManager;
class QNetworkReply;
class QSaveFile;

namespace quorvia::updater {

/// Fetches one file over HTTP into a local path, always from its first byte, reporting status,
/// progress and errors through signals. DownloadFile runs the whole download before returning
/// and lets the host's events run meanwhile, so the host may call Cancel from them.
///
/// The file is written through a save file: the destination only ever holds a complete
/// download, never a partial one.
class FileDownloader : public QObject {
    Q_OBJECT
public:
    /// Free bytes of the file system holding the folder; negative when unknown.
    using FreeSpaceProbe = std::function<qint64(const QString& folder)>;

    explicit FileDownloader(QObject* parent = nullptr);
    ~FileDownloader() override;

    /// True only when the whole expected length was written and the download was not cancelled.
    bool DownloadFile(const QString& strURL, const QString& strDestination, const QString& UserName = {},
                      const QString& Password = {});
    /// Stops the running download at its next check; has no effect on a later download.
    void Cancel();

    bool isBusy() const { return m_busy; }
    /// The response header block of the last request: status line, header lines, empty line.
    QByteArray rawHeaders() const { return m_rawHeaders; }
    /// One header of the last response; empty when it had none of that name.
    QByteArray header(const QByteArray& name) const;
    qint64 expectedLength() const { return m_expected; }
    qint64 receivedLength() const { return m_received; }
    /// SHA-256 of the bytes counted as received, hashed as they arrived (no second read).
    QByteArray receivedSha256() const { return m_hash.result(); }

    /// When positive, a reply announcing any other length is refused before anything is written.
    void setRequiredLength(qint64 length) { m_required = length; }

    void setFreeSpaceProbe(FreeSpaceProbe probe);
    /// Gives up on a request that stays silent this long.
    void setTransferTimeout(int ms) { m_transferTimeoutMs = ms; }

    static constexpr int ChunkSize = 1024;

signals:
    void DownloadErrors(const QString& strError);
    void DownloadEvents(const QString& strEvent);
    void DowloadComplete();
    void DownloadProgress(const QString& intPercent);

private:
    void waitUntil(const std::function<bool()>& done);
    void wake();
    void report(const QString& text);
    void reportWriteFailure(int code, const QString& description);
    bool checkStatus();
    void writeBody();
    bool finish();
    QByteArray buildRawHeaders() const;

    QNetworkAccessManager* m_net;
    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<QSaveFile> m_file;
    QPointer<QEventLoop> m_wait;
    FreeSpaceProbe m_freeSpace;
    QString m_url;
    QString m_destination;
    QByteArray m_rawHeaders;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    QByteArray m_chunk;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
    qint64 m_required = 0;
    qint64 m_expected = 0;
    qint64 m_received = 0;
    int m_transferTimeoutMs = 30000;
    bool m_cancel = false;
    bool m_woken = false;
    bool m_busy = false;
};

} // namespace quorvia::updater
