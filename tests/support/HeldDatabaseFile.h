#pragma once

#include <QString>

namespace quorvia::test {

/// Another program holding a SQLite database file for itself (an open exclusive transaction)
/// until released: the program under test finds it busy.
class HeldDatabaseFile {
public:
    explicit HeldDatabaseFile(const QString& file);
    ~HeldDatabaseFile();
    HeldDatabaseFile(const HeldDatabaseFile&) = delete;
    HeldDatabaseFile& operator=(const HeldDatabaseFile&) = delete;

    bool holds() const { return m_holds; }
    void release();

private:
    QString m_connection;
    bool m_holds = false;
};

} // namespace quorvia::test
