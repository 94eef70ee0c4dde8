#include "core/OldInstallation.h"

#include "core/FileKind.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>

#include <unistd.h>

namespace quorvia {

namespace {

bool isJet(DatabaseKind kind)
{
    const FileKind fileKind = fileKindOf(Database::path(kind));
    return fileKind == FileKind::Jet3 || fileKind == FileKind::Jet4;
}

// Replaces `target` by `source` in one step (the file system's rename).
bool replace(const QString& source, const QString& target)
{
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(source).toStdString(), QFile::encodeName(target).toStdString(),
                            error);
    return !error;
}

// Copies `source` to a new file `target` and syncs it to the disk; false (and `target` removed)
// when the copy is not whole.
bool copyWhole(const QString& source, const QString& target)
{
    QFile in(source);
    QFile out(target);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    constexpr qint64 BlockSize = 1 << 20;
    bool whole = true;
    while (whole && !in.atEnd()) {
        const QByteArray block = in.read(BlockSize);
        whole = !block.isEmpty() && out.write(block) == block.size();
    }
    whole = whole && out.flush() && ::fsync(out.handle()) == 0 && out.size() == in.size();
    out.close();
    if (!whole)
        out.remove();
    return whole;
}

} // namespace

void OldInstallation::removeLeftovers()
{
    for (const DatabaseKind kind : {DatabaseKind::Main, DatabaseKind::Settings})
        for (const QString& path :
             {buildPath(kind), buildPath(kind) + QStringLiteral("-journal"), keepingPath(kind)})
            if (QFileInfo(path).isFile())
                QFile::remove(path);
}

bool OldInstallation::present()
{
    return isJet(DatabaseKind::Main) || isJet(DatabaseKind::Settings);
}

QString OldInstallation::buildPath(DatabaseKind kind)
{
    return Database::path(kind) + QStringLiteral(".moving");
}

QString OldInstallation::keepingPath(DatabaseKind kind)
{
    return Database::path(kind) + QStringLiteral(".keeping");
}

QString OldInstallation::keptPath(DatabaseKind kind)
{
    const QFileInfo file(Database::path(kind));
    const QString base = file.dir().filePath(file.completeBaseName() + QStringLiteral("-old"));
    QString path = base + QStringLiteral(".adz");
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = base + QStringLiteral("-%1.adz").arg(n);
    return path;
}

ImportReport OldInstallation::move()
{
    const bool main = isJet(DatabaseKind::Main);
    const bool settings = isJet(DatabaseKind::Settings);
    const auto dropBuilt = [] {
        for (const DatabaseKind kind : {DatabaseKind::Main, DatabaseKind::Settings})
            if (QFileInfo(buildPath(kind)).isFile())
                QFile::remove(buildPath(kind));
    };

    ImportReport report;
    report.ok = true;
    if (main) {
        report = JetImport::buildMain(Database::path(DatabaseKind::Main), buildPath(DatabaseKind::Main));
        if (!report.ok) {
            dropBuilt();
            return report;
        }
    }
    if (settings) {
        const ImportReport clinic = JetImport::buildSettings(Database::path(DatabaseKind::Settings),
                                                             buildPath(DatabaseKind::Settings));
        if (!clinic.ok) {
            dropBuilt();
            report = clinic;
            return report;
        }
        report.clinic = clinic.clinic;
    }

    // Both new databases are complete: keep the old files, then put the new ones in place. Each
    // step leaves a state the next start-up understands (an old file still in place is moved then).
    for (const DatabaseKind kind : {DatabaseKind::Settings, DatabaseKind::Main}) {
        if (kind == DatabaseKind::Main ? !main : !settings)
            continue;
        // The copy takes the kept name only once it is whole: a kill part-way leaves a file under
        // the temporary name, which the next start removes.
        const QString kept = keptPath(kind);
        QFile::remove(keepingPath(kind));
        if (!copyWhole(Database::path(kind), keepingPath(kind)) || !replace(keepingPath(kind), kept)) {
            QFile::remove(keepingPath(kind));
            dropBuilt();
            report = {};
            report.problem = ImportReport::Problem::KeptCopyNotMade;
            report.detail = kept;
            return report;
        }
        if (!replace(buildPath(kind), Database::path(kind))) {
            dropBuilt();
            report = {};
            report.problem = ImportReport::Problem::NotPlaced;
            report.detail = Database::path(kind);
            return report;
        }
        report.keptAs.prepend(QFileInfo(kept).fileName());
    }
    return report;
}

} // namespace quorvia
