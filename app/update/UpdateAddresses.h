#pragma once

#include "core/AppDir.h"

#include <QSettings>
#include <QString>

namespace quorvia {

/// Where the update check asks for the latest released version: the publisher's address unless
/// the `[update]` section of `quorvia.ini` in the application directory names another as
/// `version` (a clinic's mirror, a test server). Plain HTTP is enough: a wrong answer can at most
/// start the updater, which installs nothing that is not signed by the publisher.
struct UpdateAddresses {
    static QString defaultVersionFile() { return QStringLiteral("http://quorvia.ir/update/LastVersion.txt"); }
    static QString versionFile()
    {
        const QSettings ini(appFile(QStringLiteral("quorvia.ini")), QSettings::IniFormat);
        const QString address = ini.value(QStringLiteral("update/version")).toString().trimmed();
        return address.isEmpty() ? defaultVersionFile() : address;
    }
    /// True for a copy installed by the system's package manager (`packaged=true` in `[update]`),
    /// which also updates it: the update window then neither checks nor starts the updater.
    static bool byPackageManager()
    {
        const QSettings ini(appFile(QStringLiteral("quorvia.ini")), QSettings::IniFormat);
        return ini.value(QStringLiteral("update/packaged")).toBool();
    }
};

} // namespace quorvia
