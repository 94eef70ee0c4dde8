#pragma once

#include <QString>

class QSettings;

namespace quorvia {

/// Where the document export writes: a per-user setting, by default "quorvia.docx" in the
/// user's documents folder.
class DocxPathSetting {
public:
    static constexpr char Key[] = "export/docxPath";
    static constexpr char FileName[] = "quorvia.docx";

    /// "quorvia.docx" in the documents folder (the home folder when there is none).
    static QString defaultPath();

    /// The stored path, or the default when none (or an empty one) is stored.
    static QString read(const QSettings& settings);
    static void write(QSettings& settings, const QString& path);

    /// The same, in the program's own user settings.
    static QString read();
    static void write(const QString& path);

    /// True when `path` is the default path (its folder may be created on first use).
    static bool isDefault(const QString& path);
};

} // namespace quorvia
