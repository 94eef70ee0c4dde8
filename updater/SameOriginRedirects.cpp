/*
 * Keeps a network request on the scheme, host and port it was first sent to. prepare must be
 * applied before the request is sent, since it makes Qt wait for a decision on each redirect;
 * watch then gives that decision on the reply.
 */
#include "updater/SameOriginRedirects.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace quorvia::updater {

namespace {

constexpr int MaxRedirects = 5;

int portOf(const QUrl& url)
{
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}

} // namespace

void SameOriginRedirects::prepare(QNetworkRequest& request)
{
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaxRedirects);
}

void SameOriginRedirects::watch(QNetworkReply* reply, std::function<void(const QUrl& target)> refused)
{
    // Every hop is compared with the address first asked for, so a chain cannot wander off.
    const QUrl origin = reply->url();
    QObject::connect(reply, &QNetworkReply::redirected, reply,
                     [reply, origin, refused = std::move(refused)](const QUrl& location) {
                         const QUrl target = reply->url().resolved(location);
                         if (allowed(origin, target)) {
                             emit reply->redirectAllowed();
                             return;
                         }
                         reply->abort();
                         if (refused)
                             refused(target);
                     });
}

bool SameOriginRedirects::allowed(const QUrl& from, const QUrl& to)
{
    return to.isValid() && from.scheme().compare(to.scheme(), Qt::CaseInsensitive) == 0 &&
           from.host().compare(to.host(), Qt::CaseInsensitive) == 0 && portOf(from) == portOf(to);
}

} // namespace quorvia::updater
