#pragma once

#include <QByteArray>

class QFile;

namespace quorvia::updater {

/// A downloaded setup held open read-only, apart from any name in the folder: it is checked by
/// reading this open file, made executable through it, and started from it (SetupStarter), so
/// that what runs is exactly what was checked, whatever a name in the folder refers to meanwhile.
class VerifiedSetup {
public:
    enum class Check { Matches, LengthDiffers, ContentDiffers, Unreadable };

    /// Opens the download again read-only through its open handle, not through its name.
    explicit VerifiedSetup(const QFile& download);
    ~VerifiedSetup();
    VerifiedSetup(const VerifiedSetup&) = delete;
    VerifiedSetup& operator=(const VerifiedSetup&) = delete;

    /// Reads the whole open file from its first byte and compares it with what the signed
    /// release file says.
    Check check(qint64 length, const QByteArray& sha256) const;
    /// Read and execute for its owner only: nobody needs to write it any more.
    bool makeExecutable() const;
    /// The open file; negative when it could not be opened.
    int handle() const { return m_fd; }

private:
    int m_fd = -1;
};

} // namespace quorvia::updater
