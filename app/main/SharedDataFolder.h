#pragma once

namespace quorvia {

/// A data folder with the set-group-ID bit is shared by the members of its group (the system
/// package's /var/lib/quorvia, group quorvia, mode 2775): what this process creates there must
/// stay writable for the others, whatever umask the user's session has.
class SharedDataFolder {
public:
    /// Lets the group write what the process creates from now on, when the data folder is shared.
    static void apply();
};

} // namespace quorvia
