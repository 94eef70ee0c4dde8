#include "backup/BackupDestination.h"

#include "backup/BackupTexts.h"
#include "core/AppDir.h"
#include "core/Database.h"

#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace quorvia {

namespace {

bool refuse(QString* problem, const QString& why)
{
    if (problem)
        *problem = why;
    return false;
}

bool isBackupName(const QString& name)
{
    return name.endsWith(backup::BackupExtension, Qt::CaseInsensitive);
}

// The folders whose files the program uses: its own and those of its data folder.
QStringList programFolders()
{
    QStringList folders;
    for (const QString& folder :
         {appDir(), appFile(QStringLiteral("skin")), dataDir(), dataFile(QStringLiteral("skin"))}) {
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        const QString resolved =
            canonical.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : canonical;
        if (!folders.contains(resolved))
            folders << resolved;
    }
    return folders;
}

#ifdef Q_OS_UNIX
// Two names of one file (a hard link) share device and inode.
bool sameFile(const QString& a, const QString& b)
{
    struct stat sa {};
    struct stat sb {};
    return stat(QFile::encodeName(a).constData(), &sa) == 0 &&
           stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}
#else
bool sameFile(const QString& a, const QString& b)
{
    return QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath();
}
#endif

// Every file the program uses: the databases and whatever else lies in its folders.
QStringList programFiles()
{
    QStringList files{Database::path(DatabaseKind::Main), Database::path(DatabaseKind::Settings)};
    for (const QString& folder : programFolders()) {
        const QFileInfoList entries =
            QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo& entry : entries)
            if (!isBackupName(entry.fileName()))
                files << entry.absoluteFilePath();
    }
    return files;
}

} // namespace

bool BackupDestination::check(const QString& path, QString* problem)
{
    const QFileInfo info(path);
    // exists() follows links: a link to nowhere is not a place to write through either.
    if (info.isSymLink() && !info.exists())
        return refuse(problem, backup::DestinationNotAFile);
    if (info.exists() && !info.isFile())
        return refuse(problem, backup::DestinationNotAFile);

    // Where the name leads, links resolved; for a new file, its folder resolved.
    QString target = info.canonicalFilePath();
    if (!info.exists()) {
        const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
        if (folder.isEmpty())
            return true; // no such folder: the copy itself fails and says so
        target = QDir(folder).filePath(info.fileName());
    }
    const QFileInfo resolved(target);
    const QString folder = QFileInfo(resolved.absolutePath()).canonicalFilePath();
    if (programFolders().contains(folder) && !isBackupName(resolved.fileName()))
        return refuse(problem, backup::DestinationIsProgramFile);
    if (info.exists()) {
        for (const QString& file : programFiles())
            if (sameFile(target, file))
                return refuse(problem, backup::DestinationIsProgramFile);
    }
    return true;
}

} // namespace quorvia
