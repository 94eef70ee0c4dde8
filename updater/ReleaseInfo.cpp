/*
 * Turns the text of a release file into checked values and compares its version with an installed
 * one. parse accepts one exact layout, so callers can rely on the form and range of what it
 * returns.
 */
#include "updater/ReleaseInfo.h"

#include <QList>
#include <QRegularExpression>

namespace quorvia::updater {

namespace {

constexpr char Header[] = "Quorvia release";

// The $ in a pattern also matches before a final line feed, but no value contains one because the
// text was split at them.
bool matches(const char* pattern, const QByteArray& value)
{
    return QRegularExpression(QString::fromLatin1(pattern)).match(QString::fromLatin1(value)).hasMatch();
}

} // namespace

std::optional<ReleaseInfo> ReleaseInfo::parse(const QByteArray& text)
{
    if (!text.endsWith('\n'))
        return std::nullopt;
    // Dropping the last line feed leaves exactly five parts; an extra blank line would make six
    // and be refused. Taking the header off lines up indexes 0 to 3 with the names below.
    QList<QByteArray> lines = text.chopped(1).split('\n');
    if (lines.size() != 5 || lines.takeFirst() != Header)
        return std::nullopt;

    const char* const names[] = {"version", "file", "length", "sha256"};
    QByteArray values[4];
    for (int i = 0; i < 4; ++i) {
        const QByteArray prefix = QByteArray(names[i]) + ": ";
        if (!lines.at(i).startsWith(prefix))
            return std::nullopt;
        values[i] = lines.at(i).mid(prefix.size());
    }
    const QByteArray& version = values[0];
    const QByteArray& file = values[1];
    const QByteArray& length = values[2];
    const QByteArray& sha256 = values[3];

    // Small numbers only, so that reading them can never overflow.
    if (!matches("^(0|[1-9][0-9]{0,5})\\.(0|[1-9][0-9]{0,5})$", version) ||
        !matches("^[A-Za-z0-9_-][A-Za-z0-9._-]{0,99}$", file) || !matches("^[1-9][0-9]{0,14}$", length) ||
        !matches("^[0-9a-f]{64}$", sha256))
        return std::nullopt;

    ReleaseInfo info;
    const QList<QByteArray> parts = version.split('.');
    info.major = parts.at(0).toInt();
    info.minor = parts.at(1).toInt();
    info.file = QString::fromLatin1(file);
    info.length = length.toLongLong();
    info.sha256 = QByteArray::fromHex(sha256);
    return info;
}

bool ReleaseInfo::isNewerThan(int installedMajor, int installedMinor) const
{
    // Minor numbers count only between equal majors: 2.10 against 2.9 compares 10 with 9 and is
    // newer, while 2.9 against 2.9 is not.
    return major != installedMajor ? major > installedMajor : minor > installedMinor;
}

} // namespace quorvia::updater
