#include "OldInstallation.h"

#include "FileKind.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>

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

} // namespace

bool OldInstallation::present()
{
    return isJet(DatabaseKind::Main) || isJet(DatabaseKind::Settings);
}

QString OldInstallation::buildPath(DatabaseKind kind)
{
    return Database::path(kind) + QStringLiteral(".moving");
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
        const QString kept = keptPath(kind);
        if (!QFile::copy(Database::path(kind), kept)) {
            QFile::remove(kept);
            dropBuilt();
            report = {};
            report.problem = QStringLiteral("نسخه فايل قديمي «%1» ساخته نشد").arg(kept);
            return report;
        }
        if (!replace(buildPath(kind), Database::path(kind))) {
            dropBuilt();
            report = {};
            report.problem =
                QStringLiteral("بانک اطلاعات تازه به جاي «%1» گذاشته نشد").arg(Database::path(kind));
            return report;
        }
        report.keptAs.prepend(QFileInfo(kept).fileName());
    }
    return report;
}

} // namespace quorvia
