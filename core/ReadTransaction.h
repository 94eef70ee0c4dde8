#pragma once

// The store's own machinery: only the core's operations use it (ARCHITECTURE.md).
#ifndef QUORVIA_CORE_INTERNALS
#error "core/ReadTransaction.h is private to the core: read and store records through the core's operations"
#endif

#include "core/Database.h"

#include <QPointer>

class QSqlDriver;

namespace quorvia {

/// A few lookups made together (a code, then the rows it names) as one read transaction of the
/// database file, so that SQLite takes its lock, looks for a hot journal and rereads the file's
/// change counter once for all of them rather than once per statement. It ends when it goes out
/// of scope and must end before anything waits on the user, for while it lasts no other
/// program can store into the file. A storing Transaction begun meanwhile on the same
/// connection ends it first; one already open makes it do nothing. On a server it does nothing:
/// there BEGIN and COMMIT would only add two round trips.
class ReadTransaction {
public:
    explicit ReadTransaction(DatabaseKind kind);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

    bool isActive() const { return m_active; }
    void end();

    /// Ends the read transaction open on the connection, if any.
    static void endOn(const QSqlDatabase& db);

private:
    DatabaseKind m_kind;
    bool m_active = false;
    QPointer<QSqlDriver> m_driver;
};

} // namespace quorvia
