#include "AddressFileName.h"

namespace quorvia::updater {

QString addressFileName(const QString& address)
{
    const qsizetype n = address.size();
    const QString scheme = QStringLiteral("http://");
    if (n < 2 || !address.startsWith(scheme, Qt::CaseSensitive) || address == scheme)
        return {};
    // The last character is never examined, so an address ending in "/" finds the slash before it.
    qsizetype slash = -1;
    for (qsizetype i = n - 2; i >= 0; --i) {
        if (address.at(i) == QLatin1Char('/')) {
            slash = i;
            break;
        }
    }
    if (slash < 0)
        return {};
    const QString candidate = address.mid(slash + 1);
    for (qsizetype i = candidate.size() - 2; i >= 0; --i) {
        if (candidate.at(i) == QLatin1Char('.'))
            return candidate;
    }
    return {};
}

QString setupFileName(const QString& address)
{
    const QString secure = QStringLiteral("https://");
    if (address.startsWith(secure, Qt::CaseSensitive))
        return addressFileName(QStringLiteral("http://") + address.mid(secure.size()));
    return addressFileName(address);
}

} // namespace quorvia::updater
