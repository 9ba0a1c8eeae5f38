// What the Migrate writers share: walking column lists, and the checks made before a name or a default
// goes into the script.
#pragma once

#include "foundation/sql/Identifier.h"
#include "foundation/util/CaseWriter.h"

#include <cstdint>
#include <iterator>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "schema/ColumnList.h"
#include "schema/ColumnObject.h"
#include "schema/TableColumn.h"

namespace orvo::schema {
class Table;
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

/// The text as it stands, in one write to the stream buffer.
inline void put(std::wostream& os, std::wstring_view text)
{
    util::writeText(os, text.data(), text.size());
}

/// A copy of a short text, on the stack when it fits.
class TextCopy {
public:
    explicit TextCopy(std::wstring_view text)
    {
        if (text.size() <= std::size(local_)) {
            std::char_traits<wchar_t>::copy(local_, text.data(), text.size());
            view_ = std::wstring_view(local_, text.size());
        } else {
            heap_.assign(text);
            view_ = heap_;
        }
    }
    TextCopy(const TextCopy&) = delete;
    TextCopy& operator=(const TextCopy&) = delete;

    std::wstring_view view() const noexcept { return view_; }

private:
    wchar_t local_[32];
    std::wstring heap_;
    std::wstring_view view_;
};

/// `count` blanks; none for a count below 1.
inline void writeBlanks(std::wostream& os, int count)
{
    static constexpr wchar_t kBlanks[] = L"                                ";
    constexpr int kRun = static_cast<int>(std::size(kBlanks)) - 1;
    for (; count > 0; count -= kRun)
        util::writeText(os, kBlanks, static_cast<std::size_t>(count < kRun ? count : kRun));
}

/// Finds the old table's columns of the new table's names, asked in the new table's order. A rebuilt table mostly
/// keeps its column order, so the column after the last one found and the one at the same position are tried
/// first; a miss in a table of many columns searches an index by name, built once.
class OldColumnFinder {
public:
    explicit OldColumnFinder(const schema::Table& oldTable) noexcept;

    /// The old table's column of the name; null when it has none.
    const schema::TableColumn* find(const sql::Identifier& name, unsigned position);

private:
    /// The column's ID when the position holds a column of the name, else 0.
    unsigned matchAt(unsigned id, const sql::Identifier& name) const;
    unsigned search(const sql::Identifier& name);

    const schema::Table& table_;
    const schema::ColumnList& columns_;
    unsigned next_ = 1;
    bool indexed_ = false;
    /// The names and IDs, in name and then ID order.
    std::vector<std::pair<const sql::Identifier*, unsigned>> byName_;
};

/// Whether the name is printable ASCII only, as most names are: such a name holds no control character.
inline bool isPrintableAscii(const sql::Identifier& name) noexcept
{
    // Below 0x20 wraps to a large value: the greatest distance from the blank decides.
    std::uint32_t highest = 0;
    for (const wchar_t ch : name) {
        const std::uint32_t distance = static_cast<std::uint32_t>(ch) - 0x20U;
        highest = distance > highest ? distance : highest;
    }
    return highest < 0x5FU;
}

/// The checks below for the names that are not printable ASCII.
void checkTableName(const char* operation, const sql::Identifier& schema, const sql::Identifier& name);
void checkColumnName(const char* operation, const sql::Identifier& schema, const sql::Identifier& table,
                     const sql::Identifier& column);
void checkColumn(const char* operation, const schema::TableColumn& column);

/// Throws std::invalid_argument naming the operation and the table when a name holds a control character.
inline void requireSafeTableName(const char* operation, const sql::Identifier& schema, const sql::Identifier& name)
{
    if (!isPrintableAscii(schema) || !isPrintableAscii(name))
        checkTableName(operation, schema, name);
}
/// The same for the column, named with its table.
inline void requireSafeColumnName(const char* operation, const sql::Identifier& schema, const sql::Identifier& table,
                                  const sql::Identifier& column)
{
    if (!isPrintableAscii(column))
        checkColumnName(operation, schema, table, column);
}
/// requireSafeColumnName for the column, named with the table that holds it.
inline void requireSafeColumn(const char* operation, const schema::TableColumn& column)
{
    if (!isPrintableAscii(column.getName()))
        checkColumn(operation, column);
}
/// requireSafeColumnName for every entry of the list; empty positions are skipped.
void requireSafeColumns(const char* operation, const sql::Identifier& schema, const sql::Identifier& table,
                        const schema::ColumnList& columns);
/// Throws std::invalid_argument naming the table and column when a line of the default would end the
/// statement or run as a command in SQL*Plus.
void requireSafeDefault(const char* operation, const schema::TableColumn& column);

} // namespace orvo::delta::migrate
