#pragma once

#include <QString>

namespace quorvia {

/// Where the update check asks for the latest released version. Plain HTTP is enough: a wrong
/// answer can at most start the updater, which runs nothing that is not signed by the publisher.
struct UpdateAddresses {
    static QString versionFile() { return QStringLiteral("http://quorvia.ir/update/LastVersion.txt"); }
};

} // namespace quorvia
