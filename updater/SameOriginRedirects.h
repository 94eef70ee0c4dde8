#pragma once

#include <QUrl>

#include <functional>

class QNetworkReply;
class QNetworkRequest;

namespace quorvia::updater {

/// The updater's rule for redirects: one is followed only when it stays on the scheme, host and
/// port first asked for; any other is refused before a request is sent there.
class SameOriginRedirects {
public:
    /// Has the request's redirects decided one by one (by watch), at most a few in a row.
    static void prepare(QNetworkRequest& request);
    /// Decides each redirect of the reply; a refused one aborts the reply and is handed to
    /// `refused` as the absolute address it pointed to.
    static void watch(QNetworkReply* reply, std::function<void(const QUrl& target)> refused);
    static bool allowed(const QUrl& from, const QUrl& to);
};

} // namespace quorvia::updater
