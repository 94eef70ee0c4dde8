#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QEventLoop;
class QNetworkAccessManager;
class QNetworkReply;
class QTemporaryFile;

namespace quorvia::updater {

/// Fetches one file over HTTP into a local path, always from its first byte, reporting status,
/// progress and errors through signals. DownloadFile runs the whole download before returning
/// and lets the host's events run meanwhile, so the host may call Cancel from them.
///
/// The body is written to a fresh temporary file beside the destination. Only a complete
/// download is moved to the destination (or handed over, see setHandOver); one that fails
/// removes its temporary file and nothing else, so a file that was at the destination before
/// stays as it was. Redirects are followed only on the same scheme, host and port.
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

    /// When positive, the length the file must have: a reply announcing any other length is
    /// refused before anything is written, a body that names no length (chunked) is taken up to
    /// it, and the download stops at the first byte beyond it.
    void setRequiredLength(qint64 length) { m_required = length; }

    /// When set, a complete download never takes the destination's name: it stays open under
    /// its temporary name for takeDownload() while DowloadComplete is raised, and is removed
    /// when nobody takes it.
    void setHandOver(bool handOver) { m_handOver = handOver; }
    /// The complete download, open for reading and writing and removed when the returned object
    /// ends; only while DowloadComplete is raised in hand-over mode, nothing otherwise.
    std::unique_ptr<QTemporaryFile> takeDownload();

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
    void reportWriteFailure(const QString& description);
    bool checkStatus();
    void writeBody();
    bool finish();
    bool moveToDestination();
    QByteArray buildRawHeaders() const;

    QNetworkAccessManager* m_net;
    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<QTemporaryFile> m_file;
    QPointer<QEventLoop> m_wait;
    FreeSpaceProbe m_freeSpace;
    QString m_url;
    QString m_destination;
    QUrl m_refusedRedirect;
    QByteArray m_rawHeaders;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    QByteArray m_chunk;
    qint64 m_required = 0;
    qint64 m_expected = 0;
    qint64 m_received = 0;
    int m_transferTimeoutMs = 30000;
    bool m_cancel = false;
    bool m_woken = false;
    bool m_busy = false;
    bool m_handOver = false;
    bool m_handingOver = false; // DowloadComplete is being raised and the download may be taken
};

} // namespace quorvia::updater
