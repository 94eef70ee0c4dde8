#include "StoreSettings.h"

#include "AppDir.h"

#include <QFileInfo>
#include <QSettings>
#include <QStringList>

namespace quorvia {

namespace {

const QStringList& sslModes()
{
    static const QStringList modes{QStringLiteral("disable"),   QStringLiteral("allow"),
                                   QStringLiteral("prefer"),    QStringLiteral("require"),
                                   QStringLiteral("verify-ca"), QStringLiteral("verify-full")};
    return modes;
}

// How long a start waits for a server that does not answer before it says so.
constexpr int ConnectTimeoutSeconds = 10;

} // namespace

QString StoreSettings::fileName()
{
    return QStringLiteral("quorvia.ini");
}

QString StoreSettings::path()
{
    return appFile(fileName());
}

StoreSettings StoreSettings::read()
{
    return readFile(path());
}

StoreSettings StoreSettings::readFile(const QString& file)
{
    StoreSettings settings;
    const QFileInfo info(file);
    if (!info.exists())
        return settings;
    if (!info.isFile() || !info.isReadable()) {
        settings.m_problem = QStringLiteral("فايل %1 خواندني نيست").arg(fileName());
        return settings;
    }
    const QSettings ini(file, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) {
        settings.m_problem = QStringLiteral("فايل %1 خواندني نيست").arg(fileName());
        return settings;
    }
    const auto value = [&ini](const char* key) {
        return ini.value(QStringLiteral("database/") + QLatin1String(key)).toString().trimmed();
    };
    const QString driver = value("driver").toLower();
    if (driver.isEmpty() || driver == QLatin1String("sqlite"))
        return settings;
    if (driver != QLatin1String("postgresql")) {
        settings.m_problem =
            QStringLiteral("نوع بانک اطلاعات «%1» در فايل %2 شناخته نيست").arg(driver, fileName());
        return settings;
    }
    settings.m_server = true;
    // A password written here would sit in the clear in a folder every workstation user reads.
    if (ini.contains(QStringLiteral("database/password"))) {
        settings.m_problem = QStringLiteral("گذرواژه در فايل %1 نگه داشته نمي شود؛ آن را در فايل گذرواژه "
                                            "PostgreSQL (pgpass) بگذاريد و از اين فايل پاک کنيد")
                                 .arg(fileName());
        return settings;
    }
    settings.m_host = value("host");
    settings.m_name = value("name");
    settings.m_user = value("user");
    const QString port = value("port");
    if (!port.isEmpty()) {
        bool ok = false;
        const int number = port.toInt(&ok);
        if (!ok || number < 1 || number > 65535) {
            settings.m_problem = QStringLiteral("درگاه «%1» در فايل %2 درست نيست").arg(port, fileName());
            return settings;
        }
        settings.m_port = number;
    }
    const QString sslMode = value("sslmode").toLower();
    if (!sslMode.isEmpty() && !sslModes().contains(sslMode)) {
        settings.m_problem = QStringLiteral("sslmode «%1» در فايل %2 شناخته نيست").arg(sslMode, fileName());
        return settings;
    }
    settings.m_sslMode = sslMode;
    return settings;
}

bool StoreSettings::isLocalSocket() const
{
    // libpq reads a host that starts with a slash as the folder of a Unix socket.
    return m_host.isEmpty() || m_host.startsWith(QLatin1Char('/'));
}

QString StoreSettings::sslMode() const
{
    if (!m_sslMode.isEmpty())
        return m_sslMode;
    return isLocalSocket() ? QStringLiteral("prefer") : QStringLiteral("require");
}

QString StoreSettings::serverName() const
{
    const QString host = m_host.isEmpty() ? QStringLiteral("localhost") : m_host;
    const QString where = QStringLiteral("%1:%2").arg(host).arg(m_port);
    return m_name.isEmpty() ? where : QStringLiteral("%1/%2").arg(where, m_name);
}

QString StoreSettings::connectOptions() const
{
    // Checked against the known modes when read, so nothing else reaches the options.
    return QStringLiteral("sslmode=%1;connect_timeout=%2;application_name=quorvia")
        .arg(sslMode())
        .arg(ConnectTimeoutSeconds);
}

} // namespace quorvia
