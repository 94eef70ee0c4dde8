/*
 * Downloads a short signature into memory and blocks the caller in a local event loop until the
 * reply finishes. The size limit is applied twice, while data arrives and again when the body is
 * read.
 */
#include "SignatureFetch.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace quorvia::updater {

namespace {
// An Ed25519 signature is 64 bytes; anything much longer is not one.
constexpr qint64 MaxSignatureBytes = 4096;
} // namespace

std::optional<QByteArray> fetchSignature(const QString& url, int timeoutMs)
{
    QNetworkAccessManager net;
    QNetworkRequest request{QUrl(url)};
    request.setRawHeader("Accept-Encoding", "identity");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = net.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // abort() makes the reply finish with an error, which also ends the loop, so an oversized
    // answer yields nothing.
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [reply](qint64 received, qint64) {
        if (received > MaxSignatureBytes)
            reply->abort();
    });
    // A reply that has already finished will not emit finished again, and the loop would then
    // never quit.
    if (!reply->isFinished())
        loop.exec();
    std::optional<QByteArray> result;
    if (reply->isFinished() && reply->error() == QNetworkReply::NoError &&
        reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200) {
        // Asking for one byte beyond the limit tells a full body from a longer one: 4096 bytes
        // pass, 4097 are refused.
        const QByteArray body = reply->read(MaxSignatureBytes + 1);
        if (body.size() <= MaxSignatureBytes)
            result = body;
    }
    reply->abort();
    delete reply;
    return result;
}

} // namespace quorvia::updater
