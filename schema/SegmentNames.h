// Walks over the names a table's segments and column types give, for the checks that refuse a name.
#pragma once

#include "foundation/sql/Identifier.h"

namespace orvo::schema {

class Table;
class TablePartitioning;

/// A test of one name: true when the name may stand.
using NameTest = bool (*)(const sql::Identifier&);

/// The partitioning of a heap or index-organized table; null for another organisation or none.
const TablePartitioning* tablePartitioning(const Table& table);
/// The first tablespace `accepts` refuses of those the table's segments name: its own (heap), its key index's and
/// overflow's (index-organized), its partitioning's, partitions' and subpartitions', its LOB indexes' and LOB
/// partitions'; null when it accepts them all.
const sql::Identifier* findRefusedTablespace(const Table& table, NameTest accepts);
/// The first owner or name of a column's user-defined type that `accepts` refuses; null when none.
const sql::Identifier* findRefusedColumnType(const Table& table, NameTest accepts);

} // namespace orvo::schema
