/*
 * Scans the arguments for the two print-only options and turns the result into an exit status, or
 * into nothing when the program should carry on. It uses only the C library, so it can run before
 * any Qt object exists.
 */
#include "main/CommandLine.h"

#include <cstring>

namespace quorvia {

namespace {

constexpr const char* Help =
    "Usage: quorvia [--help | --version]\n"
    "\n"
    "Quorvia, the 75-item schema questionnaire for psychology clinics (in Persian): registers\n"
    "subjects, gives the test on screen or takes the paper answer sheet, scores it and prints the\n"
    "profile chart and reports. Without options it opens its main window.\n"
    "\n"
    "  -h, --help     print this help and exit\n"
    "  -v, --version  print the version and exit\n"
    "\n"
    "The databases, the clinic logo, the skin choice, the caches and the lock live in the data\n"
    "folder: the program's own folder, unless quorvia.ini there names another as\n"
    "[data] folder= (the Debian package names /var/lib/quorvia). The [database] section of that\n"
    "file points the program at a clinic's PostgreSQL server instead (see quorviadb(1)).\n"
    "Qt's own options (-platform, -style ...) are accepted as by every Qt program.\n"
    "\n"
    "Exit status: 0 when the program ended normally, 1 when it could not start.\n";

bool isAny(const char* argument, const char* shortName, const char* longName)
{
    return std::strcmp(argument, shortName) == 0 || std::strcmp(argument, longName) == 0;
}

} // namespace

std::optional<int> CommandLine::handle(int argc, char* argv[], std::FILE* out)
{
    // The whole line is scanned before anything is printed, so help wins over version in either
    // order: "-v -h" prints the help.
    bool help = false;
    bool version = false;
    // Index 0 holds the program's name, not an option.
    for (int i = 1; i < argc; ++i) {
        help = help || isAny(argv[i], "-h", "--help");
        version = version || isAny(argv[i], "-v", "--version");
    }
    if (help)
        std::fputs(Help, out);
    else if (version)
        std::fprintf(out, "quorvia %d.%d\n", QUORVIA_VERSION_MAJOR, QUORVIA_VERSION_MINOR);
    else
        return std::nullopt;
    // Buffered text is written out here, so a write that fails at this point, as on a full disk,
    // gives status 1.
    return std::fflush(out) == 0 ? 0 : 1;
}

} // namespace quorvia
