/*
 * Finds and stores the path for the document export. The overloads without a settings object open
 * the program's own settings and pass them to the others, so the rules for empty and relative
 * paths sit in one read().
 */
#include "report/DocxPathSetting.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace quorvia {

namespace {

QSettings programSettings()
{
    return QSettings(QStringLiteral("Quorvia"), QStringLiteral("Quorvia"));
}

QString documentsFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return folder.isEmpty() ? QDir::homePath() : folder;
}

} // namespace

QString DocxPathSetting::defaultPath()
{
    return QDir(documentsFolder()).filePath(QLatin1String(FileName));
}

QString DocxPathSetting::read(const QSettings& settings)
{
    // Trimmed first, so a stored value of blanks alone also gives the default.
    const QString stored = settings.value(QLatin1String(Key)).toString().trimmed();
    if (stored.isEmpty())
        return defaultPath();
    // A relative path is taken inside the documents folder, never the working directory.
    return QDir::cleanPath(QDir(documentsFolder()).absoluteFilePath(stored));
}

void DocxPathSetting::write(QSettings& settings, const QString& path)
{
    settings.setValue(QLatin1String(Key), path);
}

QString DocxPathSetting::read()
{
    return read(programSettings());
}

void DocxPathSetting::write(const QString& path)
{
    QSettings settings = programSettings();
    write(settings, path);
}

bool DocxPathSetting::isDefault(const QString& path)
{
    // Compares cleaned text without looking at the disk: "docs/./a" equals "docs/a", but a bare
    // file name does not equal the full default path.
    return QDir::cleanPath(path) == QDir::cleanPath(defaultPath());
}

} // namespace quorvia
