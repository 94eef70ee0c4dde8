#pragma once

#include <QString>

namespace quorvia::updater {

/// The file name at the end of an "http://" address: the last path segment when it has a dot
/// before its last character; empty otherwise (also for any other scheme).
QString addressFileName(const QString& address);

/// The same rule for an "http://" or "https://" setup address.
QString setupFileName(const QString& address);

} // namespace quorvia::updater
