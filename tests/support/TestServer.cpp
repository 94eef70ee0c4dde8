/*
 * Reads the test cluster's host, port and user from a key=value file whose path is fixed at build
 * time. address() gives a value only when all three are present; otherwise it writes the reason
 * through `why`, which must not be null.
 */
#include "TestServer.h"

#include <QFile>

namespace quorvia::test {

QString TestServer::infoFile()
{
    return QStringLiteral(QUORVIA_PG_INFO);
}

std::optional<ServerAddress> TestServer::address(QString* why)
{
    QFile file(infoFile());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *why = QStringLiteral("no PostgreSQL test server: %1 is missing (run the tests through "
                              "ctest, which starts one with scripts/pg-cluster)")
                   .arg(infoFile());
        return std::nullopt;
    }
    ServerAddress address;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        // Splits at the first '=', so a value may contain another one. Lines without any are
        // skipped.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = line.left(equals);
        const QString value = line.mid(equals + 1);
        if (key == QLatin1String("host"))
            address.host = value;
        else if (key == QLatin1String("port"))
            address.port = value.toInt();
        else if (key == QLatin1String("user"))
            address.user = value;
    }
    // toInt() gives 0 for text that is no number, so a malformed port is caught here like a
    // missing one.
    if (address.host.isEmpty() || address.port <= 0 || address.user.isEmpty()) {
        *why = QStringLiteral("%1 does not hold host, port and user").arg(infoFile());
        return std::nullopt;
    }
    return address;
}

bool TestServer::required()
{
    const QByteArray ci = qgetenv("CI").trimmed().toLower();
    return ci == "true" || ci == "1" || ci == "yes";
}

} // namespace quorvia::test
