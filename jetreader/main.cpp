// quorviajet FILE [--limit N] TABLE...
// Prints the asked tables of a Jet 3 / Jet 4.0 file in the form described in JetDump.h.

#include "JetDump.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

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
    limitResources();
    jetdump::Request request;
    int i = 1;
    if (i >= argc)
        return jetdump::Usage;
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
    if (request.tables.empty())
        return jetdump::Usage;
    return jetdump::dump(request, stdout);
}
