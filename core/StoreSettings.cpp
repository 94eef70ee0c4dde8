#include "core/StoreSettings.h"

#include "core/AppDir.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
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

constexpr char Section[] = "database";

// A settings file of a few lines; more is not read.
constexpr qint64 MaxFileSize = 64 * 1024;

// The first key of the [database] section that the file gives more than once, in any case of it
// or of the section's name (the settings would take the last silently), empty when none is.
QString firstRepeatedKey(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QSet<QString> seen;
    bool inSection = false;
    for (const QByteArray& raw : f.read(MaxFileSize).split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype end = line.indexOf(QLatin1Char(']'));
            inSection =
                line.mid(1, end - 1).trimmed().compare(QLatin1String(Section), Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inSection || equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed().toLower();
        if (seen.contains(key))
            return key;
        seen.insert(key);
    }
    return {};
}

// The [database] section's values by key in lower case, the section and keys spelled in any case.
QHash<QString, QString> sectionValues(QSettings& ini)
{
    QHash<QString, QString> values;
    for (const QString& group : ini.childGroups()) {
        if (group.compare(QLatin1String(Section), Qt::CaseInsensitive) != 0)
            continue;
        ini.beginGroup(group);
        for (const QString& key : ini.childKeys())
            values.insert(key.toLower(), ini.value(key).toString().trimmed());
        ini.endGroup();
    }
    return values;
}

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
        settings.m_problem = Problem::Unreadable;
        return settings;
    }
    QSettings ini(file, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) {
        settings.m_problem = Problem::Unreadable;
        return settings;
    }
    settings.m_repeatedKey = firstRepeatedKey(file);
    if (!settings.m_repeatedKey.isEmpty())
        return settings;
    const QHash<QString, QString> values = sectionValues(ini);
    const auto value = [&values](const char* key) { return values.value(QLatin1String(key)); };
    const QString driver = value("driver").toLower();
    if (driver.isEmpty() || driver == QLatin1String("sqlite"))
        return settings;
    if (driver != QLatin1String("postgresql")) {
        settings.m_problem = Problem::UnknownDriver;
        settings.m_problemValue = driver;
        return settings;
    }
    settings.m_server = true;
    // A password written here would sit in the clear in a folder every workstation user reads.
    if (values.contains(QStringLiteral("password"))) {
        settings.m_problem = Problem::PasswordInFile;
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
            settings.m_problem = Problem::BadPort;
            settings.m_problemValue = port;
            return settings;
        }
        settings.m_port = number;
    }
    const QString sslMode = value("sslmode").toLower();
    if (!sslMode.isEmpty() && !sslModes().contains(sslMode)) {
        settings.m_problem = Problem::UnknownSslMode;
        settings.m_problemValue = sslMode;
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
