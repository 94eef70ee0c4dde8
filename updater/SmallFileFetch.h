#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace quorvia::updater {

/// Fetches a small file (a release file, a signature) over HTTP or HTTPS, waiting with a local
/// event loop. Nothing when the server does not answer 200 within the time-out, the answer is
/// larger than allowed, the certificate is not trusted, a redirect leads to another server, or
/// the fetch was aborted.
class SmallFileFetch : public QObject {
    Q_OBJECT
public:
    explicit SmallFileFetch(QObject* parent = nullptr);

    std::optional<QByteArray> get(const QString& url, qint64 maxBytes);
    /// Ends a running get at once (it then gives nothing); no effect on a later one.
    void abort();
    /// True when the last get ended through abort.
    bool aborted() const { return m_aborted; }

    /// Gives up on a server that stays silent this long.
    void setTimeout(int ms) { m_timeoutMs = ms; }

private:
    QNetworkAccessManager* m_net;
    QPointer<QNetworkReply> m_reply;
    int m_timeoutMs = 30000;
    bool m_aborted = false;
};

} // namespace quorvia::updater
