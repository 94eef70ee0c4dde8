/*
 * Entry point of the updater: answers the help and version options on standard output, and
 * otherwise creates the application object and hands over to runUpdater, whose result becomes the
 * exit code.
 */
#include "updater/UpdaterApp.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* Help =
    "Usage: quorviaupdate [--help | --version]\n"
    "\n"
    "The updater of a Quorvia installation folder: fetches the signed release file from the\n"
    "publisher, checks its signature and version, downloads the setup it names, checks its\n"
    "length and SHA-256 and starts it on this folder. The main program starts it from its update\n"
    "window; the [update] section of quorvia.ini in the folder may name other addresses.\n"
    "A Debian package is updated by the system's package manager instead.\n"
    "\n"
    "  -h, --help     print this help and exit\n"
    "  -v, --version  print the version and exit\n";

// Starts at 1 to skip the program name. Only whole arguments match, at whatever position, and
// others are ignored; as main asks for help first, "-v -h" prints the help.
bool asked(int argc, char* argv[], const char* shortName, const char* longName)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], shortName) == 0 || std::strcmp(argv[i], longName) == 0)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    // Printed before Qt starts: neither touches a file.
    if (asked(argc, argv, "-h", "--help")) {
        std::fputs(Help, stdout);
        // Output may still be buffered, so a failed write, to a full disk for example, can show up
        // only at the flush; it then gives exit code 1.
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (asked(argc, argv, "-v", "--version")) {
        std::printf("quorviaupdate %d.%d\n", QUORVIA_VERSION_MAJOR, QUORVIA_VERSION_MINOR);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    QApplication app(argc, argv);
    return quorvia::updater::runUpdater(app);
}
