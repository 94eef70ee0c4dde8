#pragma once

#include <QString>

namespace quorvia {

/// The running program's version as the user sees it: the program title, a space, major.minor.
QString shownVersion(int major, int minor);

/// The version in the form the server publishes: the digits of major followed directly by those
/// of minor, read as one number (2.2 gives 22, 2.10 gives 210).
double comparedVersion(int major, int minor);

/// Reads the version file's text as a number: blanks, tabs and line feeds are skipped, the
/// longest leading run of digits with at most one decimal point is taken; 0 when none.
double leadingVersionNumber(const QString& text);

} // namespace quorvia
