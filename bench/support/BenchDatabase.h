#pragma once

#include <QString>
#include <QTemporaryDir>

namespace quorvia::bench {

/// A temporary application directory holding both databases with `subjects` registered
/// subjects (codes "1" … "n", every one answered and scored), made once in one transaction.
class BenchDatabase {
public:
    explicit BenchDatabase(int subjects);
    ~BenchDatabase();
    QString path() const { return m_dir.path(); }
    int subjects() const { return m_subjects; }

private:
    QTemporaryDir m_dir;
    int m_subjects;
};

} // namespace quorvia::bench
