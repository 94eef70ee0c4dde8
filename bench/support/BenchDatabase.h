#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace quorvia::bench {

/// A temporary application directory holding both databases with `subjects` registered
/// subjects (codes "1" … "n", every one answered and scored), made once in one transaction.
class BenchDatabase {
public:
    enum class Names {
        Few,       // six first names and six last names
        Realistic, // 2,000 first names and 5,000 last names drawn at random, each row written
                   // with the Arabic or the Persian yeh and kaf
    };

    explicit BenchDatabase(int subjects, Names names = Names::Few);

    /// The distinct first and last names (in Persian letter forms) of a Realistic database.
    static QStringList realisticFirstNames();
    static QStringList realisticLastNames();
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
