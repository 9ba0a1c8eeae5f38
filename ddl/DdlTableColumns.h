// A table's column by position, read straight from its column list.
#pragma once

#include "schema/ColumnList.h"
#include "schema/ColumnObject.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"

#include <typeinfo>

namespace orvo::schema {

/// The column at the position (from 1), as table.getColumn(position) gives it: an entry of the exact class
/// TableColumn, as a table's columns are, is taken from the list; a position out of range or empty, and any other
/// class, go through the table's lookup, which refuses or converts them.
inline const TableColumn* tableColumnAt(const Table& table, unsigned position)
{
    const ColumnList& list = table.getColumns();
    if (position != 0 && position <= list.getColumnCount()) {
        const ColumnObject* entry = list.entryAt(position);
        if (entry != nullptr && typeid(*entry) == typeid(TableColumn))
            return static_cast<const TableColumn*>(entry);
    }
    // A hole, a position out of range or another class: the table's lookup throws or converts.
    return table.getColumn(position);
}

} // namespace orvo::schema
