#include "AppDir.h"

#include <QCoreApplication>
#include <QDir>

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

} // namespace quorvia
