// What the Migrate writers share: walking column lists, and the checks made before a name or a default
// goes into the script.
#pragma once

#include "foundation/sql/Identifier.h"

#include <iterator>
#include <ostream>
#include <stdexcept>
#include <string>

#include "schema/ColumnList.h"
#include "schema/ColumnObject.h"

namespace orvo::schema {
class Table;
class TableColumn;
} // namespace orvo::schema

namespace orvo::delta::migrate {

/// Calls `write(column, first)` for each entry of the list in order, skipping empty positions.
template <typename Write> void forEachEntry(const schema::ColumnList& columns, Write write)
{
    const bool hasHoles = !columns.isComplete();
    bool first = true;
    for (unsigned id = 1; id <= columns.getColumnCount(); ++id) {
        const schema::ColumnObject* column = nullptr;
        if (hasHoles) {
            try {
                column = columns.getColumn(id);
            } catch (const std::runtime_error&) {
                continue;
            }
        } else {
            column = columns.getColumn(id);
        }
        write(*column, first);
        first = false;
    }
}

/// `count` blanks; none for a count below 1.
inline void writeBlanks(std::wostream& os, int count)
{
    static constexpr wchar_t kBlanks[] = L"                                ";
    constexpr int kRun = static_cast<int>(std::size(kBlanks)) - 1;
    for (; count > 0; count -= kRun)
        os.write(kBlanks, count < kRun ? count : kRun);
}

/// The old table's column of the name; null when it has none. The column at `position` is tried first, as
/// a rebuilt table mostly keeps its column order.
const schema::TableColumn* findOldColumn(const schema::Table& oldTable, const sql::Identifier& name, unsigned position);

/// Throws std::invalid_argument naming the operation and the table when a name holds a control character.
void requireSafeTableName(const char* operation, const sql::Identifier& schema, const sql::Identifier& name);
/// The same for the column, named with its table.
void requireSafeColumnName(const char* operation, const sql::Identifier& schema, const sql::Identifier& table,
                           const sql::Identifier& column);
/// requireSafeColumnName for the column, named with the table that holds it.
void requireSafeColumn(const char* operation, const schema::TableColumn& column);
/// requireSafeColumnName for every entry of the list; empty positions are skipped.
void requireSafeColumns(const char* operation, const sql::Identifier& schema, const sql::Identifier& table,
                        const schema::ColumnList& columns);
/// Throws std::invalid_argument naming the table and column when a line of the default would end the
/// statement or run as a command in SQL*Plus.
void requireSafeDefault(const char* operation, const schema::TableColumn& column);

} // namespace orvo::delta::migrate
