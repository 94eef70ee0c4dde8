#pragma once

#include "core/Database.h"

#include <QString>

namespace quorvia::test {

/// Another program that holds a database file through a connection of its own: either a read
/// transaction (the program can read, but its commits cannot finish) or an exclusive one (every
/// access of the program waits and fails). Held until release() or destruction.
class DatabaseHolder {
public:
    enum class Hold { Reading, Exclusive };

    DatabaseHolder(const QString& path, Hold hold);
    ~DatabaseHolder();
    DatabaseHolder(const DatabaseHolder&) = delete;
    DatabaseHolder& operator=(const DatabaseHolder&) = delete;

    bool isHolding() const { return m_holding; }
    void release();

    /// How long the program's own connection waits for a held database before it gives up;
    /// tests shorten it so that each failed store is quick.
    static void setProgramWait(DatabaseKind kind, int ms);

private:
    QString m_name;
    bool m_holding = false;
};

} // namespace quorvia::test
