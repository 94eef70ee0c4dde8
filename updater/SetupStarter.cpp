#include "updater/SetupStarter.h"

#include <QProcess>

namespace quorvia::updater {

bool SetupStarter::start(int handle, const QStringList& arguments, const QString& workingDirectory)
{
    if (handle < 0)
        return false;
    // The started process inherits the handle, so this name means the same open file there.
    QProcess process;
    process.setProgram(QStringLiteral("/proc/self/fd/%1").arg(handle));
    process.setArguments(arguments);
    process.setWorkingDirectory(workingDirectory);
    return process.startDetached();
}

} // namespace quorvia::updater
