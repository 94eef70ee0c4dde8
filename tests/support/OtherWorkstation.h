#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

namespace quorvia::test {

/// Another workstation on the same records: a connection of its own to the store the program has
/// open (the same SQLite file, or the same server database), through which a test changes rows
/// the way another copy of the program would have, committed before the program reads again.
class OtherWorkstation {
public:
    OtherWorkstation();
    ~OtherWorkstation();
    OtherWorkstation(const OtherWorkstation&) = delete;
    OtherWorkstation& operator=(const OtherWorkstation&) = delete;

    bool isOpen() const { return m_db.isOpen(); }
    /// Runs one statement (values bound in order) in a transaction of its own; false, with a
    /// warning, when it failed.
    bool exec(const QString& sql, const QVariantList& values = {});

private:
    QString m_name;
    QSqlDatabase m_db;
};

} // namespace quorvia::test
