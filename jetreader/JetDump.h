#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Output form (UTF-8, one record per line, fields separated by a tab; inside a field a
// backslash, tab, line feed and carriage return are written as \\, \t, \n and \r):
//
//   quorviajet  1
//   format      jet3 | jet4
//   table       <name>
//   columns     <name> ...           (or the single line "missing" when there is no such table)
//   row         <value> ...          (one per row; a NULL and an empty text are both empty)
//   end
//   ...                              (the next asked table)
//   done
//
// "done" is printed last, so a reader that does not see it knows the output is incomplete.

namespace jetdump {

enum ExitCode { Ok = 0, Usage = 1, NotJet = 2, Unsupported = 3, ReadFailed = 4 };

struct Request {
    std::string path;
    std::vector<std::string> tables;
    long rowLimit = -1; // -1: every row
};

/// Writes `text` to `out` as one escaped field.
void writeField(std::FILE* out, const std::string& text);

/// Reads the asked tables and prints them; returns the exit code.
int dump(const Request& request, std::FILE* out);

} // namespace jetdump
