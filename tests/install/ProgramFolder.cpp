/*
 * Builds a throwaway installation and describes the state of a folder as comparable text. The
 * constructor fills the temporary folder and sets m_valid last, so callers check isValid() before
 * starting a program. environment() then points that program at the home folders made there, and
 * snapshots taken before and after a run reveal what it changed.
 */
#include "ProgramFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace quorvia::test {

ProgramFolder::ProgramFolder()
{
    if (!m_dir.isValid())
        return;
    const QDir built(QStringLiteral(QUORVIA_APP_DIR));
    QDir().mkpath(path() + QStringLiteral("/skin"));
    for (const QString& home : {QStringLiteral("home/.config"), QStringLiteral("home/.cache"),
                                QStringLiteral("home/.local/share"), QStringLiteral("home/tmp")})
        QDir().mkpath(m_dir.filePath(home));
    QDir().mkpath(m_dir.filePath(QStringLiteral("home/run")));
    // The XDG specification requires the runtime folder to be accessible to its owner alone.
    QFile::setPermissions(m_dir.filePath(QStringLiteral("home/run")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    bool copied = true;
    // After the first failure the && skips the remaining copies. QFile::copy() carries the
    // permissions over, so the programs stay executable.
    for (const char* name : {"quorvia", "quorviadb", "quorviajet", "quorviaupdate", "libPictobind.so"})
        copied = copied && QFile::copy(built.filePath(QLatin1String(name)), program(QLatin1String(name)));
    const QStringList skins =
        QDir(built.filePath(QStringLiteral("skin"))).entryList({QStringLiteral("*.skn")});
    for (const QString& skin : skins)
        copied = copied && QFile::copy(built.filePath(QStringLiteral("skin/") + skin),
                                       path() + QStringLiteral("/skin/") + skin);
    // A build without skins counts as invalid even if the programs were copied.
    m_valid = copied && !skins.isEmpty();
}

QProcessEnvironment ProgramFolder::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home() + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home() + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home() + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home() + QStringLiteral("/run"));
    env.insert(QStringLiteral("TMPDIR"), home() + QStringLiteral("/tmp"));
    // A value inherited from the caller's shell must not reach the programs.
    env.remove(QStringLiteral("QUORVIA_STRICT_CHECKS"));
    return env;
}

QMap<QString, QByteArray> ProgramFolder::snapshot(const QString& folder)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        // Qt keeps owner, user, group and others in separate hex digits: the user's own file of
        // mode 0644 gives 6644.
        QByteArray entry = QByteArray::number(int(info.permissions()), 16);
        if (info.isDir()) {
            entry += " folder";
        } else {
            QFile file(path);
            entry += ' ' + QByteArray::number(info.size());
            // A file that cannot be read keeps its mode and size but gets no digest.
            if (info.isFile() && file.open(QIODevice::ReadOnly))
                entry += ' ' + QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
        }
        // Relative keys make snapshots independent of where the folder lies.
        entries.insert(QDir(folder).relativeFilePath(path), entry);
    }
    return entries;
}

} // namespace quorvia::test
