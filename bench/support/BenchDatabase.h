#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace quorvia::bench {

/// A temporary application directory holding both databases with `subjects` registered
/// subjects (codes "1" … "n", every one answered and scored), made once in one transaction.
class BenchDatabase {
public:
    explicit BenchDatabase(int subjects);
    ~BenchDatabase();

    /// The one database of the run with `subjects` subjects, open as the application's. Asking
    /// for another size drops the previous one (only one application directory is open at a
    /// time), so benchmarks ordered by size build each database once per run.
    static BenchDatabase& at(int subjects);

    /// The main database file.
    QString mainFile() const { return m_mainFile; }
    QString path() const { return m_dir.path(); }
    int subjects() const { return m_subjects; }

private:
    QTemporaryDir m_dir;
    int m_subjects;
    QString m_mainFile;
};

} // namespace quorvia::bench
