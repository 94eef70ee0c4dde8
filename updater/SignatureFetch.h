#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace quorvia::updater {

/// Fetches a detached signature (a few bytes) over HTTP, waiting with a local event loop.
/// Nothing when the server does not answer 200 within the time-out or the answer is too long.
std::optional<QByteArray> fetchSignature(const QString& url, int timeoutMs = 30000);

} // namespace quorvia::updater
