/*
 * Resolves the application and data folders and builds file paths inside them. The data folder is
 * derived from the application folder on each call, so an override set through setAppDir also
 * decides which quorvia.ini is read.
 */
#include "core/AppDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace quorvia {

namespace {
QString& overrideDir()
{
    static QString dir;
    return dir;
}
} // namespace

QString appDir()
{
    const QString& dir = overrideDir();
    return dir.isEmpty() ? QCoreApplication::applicationDirPath() : dir;
}

void setAppDir(const QString& path)
{
    overrideDir() = path.isEmpty() ? QString() : QDir::cleanPath(path);
}

QString appFile(const QString& name)
{
    return QDir(appDir()).filePath(name);
}

QString dataDir()
{
    const QString app = appDir();
    const QString ini = QDir(app).filePath(QStringLiteral("quorvia.ini"));
    // Read afresh each time: a missing file is one stat, and QSettings keeps a parsed file.
    if (!QFileInfo(ini).isFile())
        return app;
    const QSettings settings(ini, QSettings::IniFormat);
    const QString folder = settings.value(QStringLiteral("data/folder")).toString().trimmed();
    // An absolute folder is kept as it is; with the application in /opt/q/bin, "../data" becomes
    // /opt/q/data once cleanPath has removed the "..".
    return folder.isEmpty() ? app : QDir::cleanPath(QDir(app).absoluteFilePath(folder));
}

QString dataFile(const QString& name)
{
    return QDir(dataDir()).filePath(name);
}

} // namespace quorvia
