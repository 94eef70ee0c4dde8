/*
 * Builds rows of 75 answers and writes them into a new SQLite table. The row helpers return plain
 * string lists, and writeExchange() turns a shape into one CREATE TABLE and one INSERT per row.
 */
#include "ExchangeFiles.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace quorvia::test {

Answers filled(const QString& value)
{
    return Answers(75, value);
}

Answers varied()
{
    Answers a;
    // Item 1 becomes "2", item 6 becomes "1", and every seventh item is left empty.
    for (int item = 1; item <= 75; ++item)
        a << (item % 7 == 0 ? QString() : QString::number(item % 6 + 1));
    // Index 1 is item 2. The blanks put into item 3 are not an empty string until trimmed() has
    // run.
    a[1] = QStringLiteral(" 4 ");
    a[2] = QStringLiteral("   ");
    return a;
}

Answers trimmed(const Answers& answers)
{
    Answers t;
    for (const QString& v : answers)
        t << v.trimmed();
    return t;
}

void writeExchange(const QString& path, const ExchangeShape& shape)
{
    const QString name = QStringLiteral("test-exchange-writer");
    {
        // The inner block destroys the handle and queries before removeDatabase(), which must not
        // run while they still use the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QStringList columns{QStringLiteral("\"Code\" TEXT")};
        for (int item = 1; item <= shape.lastItem; ++item)
            columns << QStringLiteral("\"%1\" TEXT").arg(item);
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE \"%1\" (\"ID\" INTEGER PRIMARY KEY, %2)")
                           .arg(shape.table, columns.join(QStringLiteral(", ")))));
        for (const Answers& row : shape.rows) {
            // One mark more than there are items, because the code is bound first.
            QStringList marks(shape.lastItem + 1, QStringLiteral("?"));
            QStringList names{QStringLiteral("\"Code\"")};
            for (int item = 1; item <= shape.lastItem; ++item)
                names << QStringLiteral("\"%1\"").arg(item);
            QSqlQuery insert(db);
            QVERIFY(insert.prepare(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                                       .arg(shape.table, names.join(u','), marks.join(u','))));
            insert.addBindValue(shape.code);
            // A row shorter than lastItem yields empty strings past its end, so those columns
            // become NULL too.
            for (int item = 1; item <= shape.lastItem; ++item)
                insert.addBindValue(row.value(item - 1).isEmpty() ? QVariant()
                                                                  : QVariant(row.value(item - 1)));
            QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace quorvia::test
