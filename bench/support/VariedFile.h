#pragma once

#include <QString>
#include <QTemporaryDir>

namespace quorvia::bench {

/// A file of varied bytes in a temporary folder of its own (removed with it), made once for the
/// run: the stand-in for a large database, whose bytes nothing on the way can shortcut the way
/// it could runs of zeros.
class VariedFile {
public:
    /// The run's file of 200 MB, named quorvia.adz.
    static const VariedFile& ofTwoHundredMB();

    static constexpr qint64 Bytes = 200LL * 1024 * 1024;

    QString path() const { return m_path; }
    /// A path beside the file, for copies of it.
    QString beside(const QString& name) const { return m_dir.filePath(name); }

private:
    VariedFile();

    QTemporaryDir m_dir;
    QString m_path;
};

} // namespace quorvia::bench
