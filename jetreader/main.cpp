// quorviajet FILE [--limit N] TABLE...
// Prints the asked tables of a Jet 3 / Jet 4.0 file in the form described in JetDump.h.

#include "JetDump.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* Help =
    "Usage: quorviajet FILE [--limit N] TABLE...\n"
    "       quorviajet --help | --version\n"
    "\n"
    "Prints the named tables of a Jet 3 / Jet 4.0 (Access) file, at most N rows of each, as\n"
    "tab-separated lines for Quorvia to read (the form is described in JetDump.h). Quorvia runs\n"
    "it in a process of its own, so that a damaged file can only end this helper.\n"
    "\n"
    "Exit status: 0 read, 1 wrong usage, 2 not a Jet file, 3 a Jet version it cannot read,\n"
    "4 the file could not be read.\n";

// A damaged file must not take the machine with it: libmdb trusts sizes and page numbers it
// reads, so bound what this process may use. The caller also has a time limit of its own.
void limitResources()
{
    const rlimit memory{512ul << 20, 512ul << 20};
    setrlimit(RLIMIT_AS, &memory);
    const rlimit cpu{20, 20};
    setrlimit(RLIMIT_CPU, &cpu);
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
}

} // namespace

int main(int argc, char* argv[])
{
    // FILE is always an absolute path when Quorvia runs it, so these cannot be file names.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(Help, stdout);
        return std::fflush(stdout) == 0 ? jetdump::Ok : jetdump::Usage;
    }
    if (argc == 2 && (std::strcmp(argv[1], "--version") == 0 || std::strcmp(argv[1], "-v") == 0)) {
        std::printf("quorviajet %s\n", QUORVIA_VERSION);
        return std::fflush(stdout) == 0 ? jetdump::Ok : jetdump::Usage;
    }
    limitResources();
    jetdump::Request request;
    int i = 1;
    if (i >= argc) {
        std::fputs(Help, stderr);
        return jetdump::Usage;
    }
    request.path = argv[i++];
    if (i + 1 < argc && std::strcmp(argv[i], "--limit") == 0) {
        char* end = nullptr;
        request.rowLimit = std::strtol(argv[i + 1], &end, 10);
        if (*end != '\0' || request.rowLimit < 0)
            return jetdump::Usage;
        i += 2;
    }
    for (; i < argc; ++i)
        request.tables.emplace_back(argv[i]);
    if (request.tables.empty()) {
        std::fputs("quorviajet: a FILE and at least one TABLE are needed (see --help)\n", stderr);
        return jetdump::Usage;
    }
    return jetdump::dump(request, stdout);
}
