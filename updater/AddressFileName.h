#pragma once

#include <QString>

namespace quorvia::updater {

/// The file name at the end of an "http://" address: the last path segment when it has a dot
/// before its last character; empty otherwise (also for any other scheme).
QString addressFileName(const QString& address);

/// The same rule for an "http://" or "https://" setup address.
QString setupFileName(const QString& address);

/// True when a setup may be published under this name: a plain file name (letters, digits, ".",
/// "_", "-"; no folder part, not hidden) that is none of the program's own files: its programs
/// and libraries, databases, settings, locks, skins or version file.
bool isAcceptableSetupName(const QString& name);

} // namespace quorvia::updater
