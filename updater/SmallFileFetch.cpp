/*
 * Fetches a bounded body into memory while a local event loop keeps running, so abort() can be
 * called from an event handled during the wait. Both methods meet in m_reply, set only while a get
 * is under way, and m_aborted, which get clears at its start and checks before accepting the body.
 */
#include "updater/SmallFileFetch.h"

#include "updater/SameOriginRedirects.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace quorvia::updater {

SmallFileFetch::SmallFileFetch(QObject* parent) : QObject(parent), m_net(new QNetworkAccessManager(this)) {}

std::optional<QByteArray> SmallFileFetch::get(const QString& url, qint64 maxBytes)
{
    m_aborted = false;
    QNetworkRequest request{QUrl(url)};
    request.setRawHeader("Accept-Encoding", "identity");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(m_timeoutMs);
    SameOriginRedirects::prepare(request);
    QNetworkReply* reply = m_net->get(request);
    m_reply = reply;
    SameOriginRedirects::watch(reply, {}); // a refused one ends the fetch with nothing
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    connect(reply, &QNetworkReply::downloadProgress, &loop, [reply, maxBytes](qint64 received, qint64) {
        if (received > maxBytes)
            reply->abort();
    });
    // Skipped for a reply that has already finished, since no further signal would come to end the
    // loop.
    if (!reply->isFinished())
        loop.exec();
    std::optional<QByteArray> result;
    if (!m_aborted && reply->isFinished() && reply->error() == QNetworkReply::NoError &&
        reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200) {
        const QByteArray body = reply->read(maxBytes + 1);
        if (body.size() <= maxBytes)
            result = body;
    }
    // Cleared before the clean-up, so an abort() from here on finds no reply and leaves m_aborted
    // as this get left it.
    m_reply = nullptr;
    reply->abort();
    reply->deleteLater();
    return result;
}

void SmallFileFetch::abort()
{
    if (!m_reply)
        return;
    // Set before the reply is aborted, so code reacting to its finished signal already sees
    // aborted() as true.
    m_aborted = true;
    m_reply->abort();
}

} // namespace quorvia::updater
