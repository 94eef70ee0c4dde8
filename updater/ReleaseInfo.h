#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace quorvia::updater {

/// What a signed release file says about the setup published beside it:
///
///     Quorvia release
///     version: 2.3
///     file: setup-Quorvia.exe
///     length: 48213377
///     sha256: <64 lower-case hex digits>
///
/// Lines end in a line feed; each field appears exactly once; nothing else is allowed.
struct ReleaseInfo {
    int major = 0;
    int minor = 0;
    QString file;
    qint64 length = 0;
    QByteArray sha256; // the 32 digest bytes

    /// Nothing when the text is not exactly a release file.
    static std::optional<ReleaseInfo> parse(const QByteArray& text);

    /// True when this release is a later version than major.minor (compared as numbers, minor
    /// after major: 2.10 is later than 2.9, 3.0 later than 2.10).
    bool isNewerThan(int installedMajor, int installedMinor) const;
};

} // namespace quorvia::updater
