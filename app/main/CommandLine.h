#pragma once

#include <cstdio>
#include <optional>

namespace quorvia {

/// The program's own options, read before anything else runs: --help and --version print and
/// end the program without starting Qt, so that neither touches a file (no databases, no lock,
/// no font caches). Any other argument is left to Qt (-platform, -style ...).
class CommandLine {
public:
    /// The exit status when the arguments ask only to print; nothing when the program goes on.
    static std::optional<int> handle(int argc, char* argv[], std::FILE* out = stdout);
};

} // namespace quorvia
