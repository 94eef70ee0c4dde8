#pragma once

#include <QString>
#include <QStringList>

namespace quorvia::updater {

/// Starts a setup from its open file (a VerifiedSetup's handle) rather than from a name, as a
/// process of its own that outlives the updater.
class SetupStarter {
public:
    /// False when it could not be started.
    static bool start(int handle, const QStringList& arguments, const QString& workingDirectory);
};

} // namespace quorvia::updater
