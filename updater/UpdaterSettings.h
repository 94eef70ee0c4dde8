#pragma once

#include <QDir>
#include <QSettings>
#include <QString>

// The updater's own settings, kept in one place.

namespace quorvia::updater {

/// Where the new setup is published, unless the `[update]` section of `quorvia.ini` in the
/// application directory names another address as `setup` (a clinic's mirror, a test server).
/// Plain HTTP is enough: nothing is downloaded unless the release file beside the setup is
/// signed with the publisher key, and nothing is started unless it matches that release file.
inline QString defaultSetupAddress()
{
    return QStringLiteral("http://quorvia.ir/update/setup-Quorvia.exe");
}

inline QString setupAddress(const QString& appDir)
{
    const QSettings ini(QDir(appDir).filePath(QStringLiteral("quorvia.ini")), QSettings::IniFormat);
    const QString address = ini.value(QStringLiteral("update/setup")).toString().trimmed();
    return address.isEmpty() ? defaultSetupAddress() : address;
}

/// The release file is published beside the setup as its address plus this, and the release
/// file's signature as the release file's address plus signatureSuffix().
inline QString releaseSuffix()
{
    return QStringLiteral(".release");
}

inline QString signatureSuffix()
{
    return QStringLiteral(".sig");
}

/// The lock file in the application directory that lets only one updater run at a time.
inline QString updaterLockName()
{
    return QStringLiteral("quorviaupdate.lock");
}

/// The version this updater belongs to; a release must be later than it.
inline constexpr int InstalledMajor = QUORVIA_VERSION_MAJOR;
inline constexpr int InstalledMinor = QUORVIA_VERSION_MINOR;

inline QString contactEmail()
{
    return QStringLiteral("info@quorvia.ir");
}

inline QString contactWeb()
{
    return QStringLiteral("www.quorvia.ir");
}

} // namespace quorvia::updater
