#pragma once

#include <QString>

namespace quorvia {

/// What a file is, judged by its first bytes (never by its name).
enum class FileKind {
    Missing,   ///< not there, or not a regular readable file
    Empty,     ///< no bytes at all
    SQLite,    ///< a SQLite 3 database
    Jet3,      ///< an Access 97 database
    Jet4,      ///< an Access 2000 – 2003 database
    AccessNew, ///< an Access 2007 or later database (.accdb)
    Zip,       ///< a zip archive (also Word and Excel documents)
    Pdf,       ///< a PDF document
    Picture,   ///< a JPEG, PNG, GIF or BMP picture
    Other,     ///< anything else
};

/// Looks at the first bytes of the file.
FileKind fileKindOf(const QString& path);

} // namespace quorvia
