/*
 * Takes table, column names and quoting from Schema, so a change to the Answer table's names also
 * changes which sheet files can be read.
 */
#include "core/ExchangeSheetLayout.h"

#include "core/Schema.h"

namespace quorvia {

const QString& ExchangeSheetLayout::table()
{
    return Schema::Answer::Table;
}

const QString& ExchangeSheetLayout::itemColumn(int item)
{
    return Schema::Answer::item(item);
}

QString ExchangeSheetLayout::quote(const QString& name)
{
    return Schema::quote(name);
}

} // namespace quorvia
