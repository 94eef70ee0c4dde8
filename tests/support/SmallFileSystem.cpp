/*
 * Mounts a tmpfs of the given size over a temporary folder by running mount, and detaches it again
 * in the destructor. fill() grows a filler file until the wanted space is left and drain() deletes
 * that file, so a test can switch between a full and a roomy disk.
 */
#include "SmallFileSystem.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStorageInfo>

namespace quorvia::test {

namespace {
const QString FillerName = QStringLiteral(".filler");

bool run(const QString& program, const QStringList& arguments, QString* output)
{
    QProcess process;
    // Merged so that the error text of mount lands in the output, and from there in whyNot().
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted() || !process.waitForFinished()) {
        *output = program + QStringLiteral(" could not be run");
        return false;
    }
    *output = QString::fromLocal8Bit(process.readAll()).trimmed();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}
} // namespace

SmallFileSystem::SmallFileSystem(qint64 bytes)
{
    if (!m_dir.isValid()) {
        m_whyNot = QStringLiteral("no temporary folder");
        return;
    }
    QString output;
    m_mounted = run(QStringLiteral("mount"),
                    {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                     QStringLiteral("size=%1").arg(bytes), QStringLiteral("tmpfs"), m_dir.path()},
                    &output);
    if (!m_mounted)
        m_whyNot = QStringLiteral("a small file system cannot be mounted here (%1)").arg(output);
}

SmallFileSystem::~SmallFileSystem()
{
    if (!m_mounted)
        return;
    QString output;
    // The lazy unmount (-l) works even while a file is still open. It runs before m_dir is
    // destroyed, which then removes the plain folder.
    run(QStringLiteral("umount"), {QStringLiteral("-l"), m_dir.path()}, &output);
}

QString SmallFileSystem::file(const QString& name) const
{
    return QDir(m_dir.path()).filePath(name);
}

bool SmallFileSystem::fill(qint64 leave)
{
    QFile filler(file(FillerName));
    // Append lets a second fill() go on with the same filler. Unbuffered sends each write out at
    // once, so the free space read next is current.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    const QByteArray block(4096, 'x');
    // Block by block until the space left is what should stay free; then byte by byte.
    for (;;) {
        const QStorageInfo storage(m_dir.path());
        const qint64 free = storage.bytesAvailable();
        if (free <= leave)
            return true;
        // With 4096 bytes free and leave at 100 the gap is 3996, less than a block, so one byte is
        // written.
        const qint64 step = free - leave >= block.size() ? block.size() : 1;
        // A failed or short write means no room is left, which is the goal only when nothing was
        // to stay free.
        if (filler.write(block.constData(), step) != step)
            return leave == 0;
    }
}

void SmallFileSystem::drain()
{
    QFile::remove(file(FillerName));
}

} // namespace quorvia::test
