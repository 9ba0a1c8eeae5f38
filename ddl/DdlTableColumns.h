// A table's column by position, read straight from its column list.
#pragma once

#include "schema/ColumnList.h"
#include "schema/ColumnObject.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"

#include <typeinfo>

namespace orvo::schema {

/// The column at the position (from 1), as table.getColumn(position) gives it: the list's own lookup refuses a
/// position out of range or empty as the table's does, and an entry of the exact class TableColumn, as a table's
/// columns are, is taken from the list; any other goes through the table.
inline const TableColumn* tableColumnAt(const Table& table, unsigned position)
{
    const ColumnObject* entry = table.getColumns().getColumn(position);
    if (typeid(*entry) == typeid(TableColumn))
        return static_cast<const TableColumn*>(entry);
    return table.getColumn(position);
}

} // namespace orvo::schema
