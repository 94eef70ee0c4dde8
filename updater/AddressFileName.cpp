/*
 * Takes the file name off the end of a web address and decides which names a setup may carry.
 * setupFileName only swaps the scheme and leaves the parsing to addressFileName; neither applies
 * the name check, which callers must ask for separately.
 */
#include "updater/AddressFileName.h"

#include <QRegularExpression>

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
    // Starts at the last character but one, so a dot that merely ends the name does not count.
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

bool isAcceptableSetupName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]{0,99}$"));
    // Anchored at the start and blind to case: "Quorvia.exe" is refused, "setup-Quorvia.exe"
    // passes.
    static const QRegularExpression own(
        QStringLiteral(
            "^(quorvia.*|lib.*\\.so(\\..*)?|skin|version|install\\.sh|logo\\.skn|.*\\.(adz|ini|lock)"
            "|.*\\.adz-.*)$"),
        QRegularExpression::CaseInsensitiveOption);
    return plain.match(name).hasMatch() && !own.match(name).hasMatch();
}

} // namespace quorvia::updater
