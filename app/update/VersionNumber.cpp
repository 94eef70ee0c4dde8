/*
 * Builds the version's two forms, one to show and one to compare, and reads the server's text into
 * a number that can be set against the second.
 */
#include "update/VersionNumber.h"

namespace quorvia {

QString shownVersion(int major, int minor)
{
    return QStringLiteral("Quorvia %1.%2").arg(major).arg(minor);
}

double comparedVersion(int major, int minor)
{
    return (QString::number(major) + QString::number(minor)).toDouble();
}

double leadingVersionNumber(const QString& text)
{
    QString number;
    bool point = false;
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'))
            continue;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            number += c;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
            number += c;
        } else {
            // A second point ends the number too, so "1.2.3" gives 1.2.
            break;
        }
    }
    // Without a digit the conversion fails: an empty text or a lone point gives 0.
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok ? value : 0.0;
}

} // namespace quorvia
