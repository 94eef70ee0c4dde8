#include "core/SkinSelection.h"

#include "core/AppDir.h"
#include "core/WholeFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace quorvia {

namespace {
// A number of a few digits at most; anything longer is not a skin name.
constexpr qsizetype MaxSkinNameLength = 4;

// The first field of a line: up to the first comma, without surrounding blanks and quotes.
QString firstField(const QString& line)
{
    QString text = line.trimmed();
    // A quoted field may itself hold a comma; it ends at its closing quote.
    if (text.startsWith(QLatin1Char('"'))) {
        const qsizetype close = text.indexOf(QLatin1Char('"'), 1);
        return close < 0 ? text.mid(1).trimmed() : text.mid(1, close - 1).trimmed();
    }
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma >= 0)
        text.truncate(comma);
    return text.trimmed();
}
} // namespace

QString skinSelectionPath()
{
    return dataFile(QStringLiteral("skin/skin.txt"));
}

QString skinFilePath(int number)
{
    return appFile(QStringLiteral("skin/%1.skn").arg(number));
}

QString readSkinName()
{
    // A pipe or a device in its place would wait for ever or never end; only a file is read.
    if (!QFileInfo(skinSelectionPath()).isFile())
        return {};
    QFile file(skinSelectionPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Only the first line matters; a huge or binary file must not be read whole.
    QString line = QString::fromUtf8(file.readLine(256));
    // Editors may add a byte-order mark; a line may end in CR LF, LF or a lone CR.
    if (line.startsWith(QChar(0xFEFF)))
        line.remove(0, 1);
    const qsizetype end = line.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    if (end >= 0)
        line.truncate(end);
    return firstField(line);
}

bool writeSkinName(const QString& name)
{
    const QString path = skinSelectionPath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    return WholeFileWriter::replace(path, name.toUtf8() + "\r\n");
}

int skinNumberOf(const QString& name)
{
    const QString text = name.trimmed();
    if (text.isEmpty() || text.size() > MaxSkinNameLength)
        return 0;
    int number = 0;
    for (const QChar c : text) {
        // Persian and Arabic-Indic digits count as digits too (a Persian keyboard types them).
        const int digit = c.isDigit() ? c.digitValue() : -1;
        if (digit < 0)
            return 0;
        number = number * 10 + digit;
    }
    return number >= 1 && number <= SkinCount ? number : 0;
}

int currentSkinNumber()
{
    const int number = skinNumberOf(readSkinName());
    return number == 0 ? 1 : number;
}

} // namespace quorvia
