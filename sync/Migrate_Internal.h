// What the Migrate writers share: walking column lists, and the checks made before a name or a default
// goes into the script.
#pragma once

#include "foundation/sql/Identifier.h"
#include "sync/Migrate.h"

#include <cstddef>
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
    bool first = true;
    const unsigned count = columns.getColumnCount();
    for (unsigned id = 1; id <= count; ++id) {
        if (const schema::ColumnObject* column = columns.entryAt(id)) {
            write(*column, first);
            first = false;
        }
    }
}

/// A short text built from pieces, on the stack while it fits.
class ShortText {
public:
    ShortText() = default;
    explicit ShortText(std::wstring_view text) { append(text); }
    ShortText(const ShortText&) = delete;
    ShortText& operator=(const ShortText&) = delete;

    void append(std::wstring_view text)
    {
        if (heap_.empty() && size_ + text.size() <= std::size(local_)) {
            std::char_traits<wchar_t>::copy(local_ + size_, text.data(), text.size());
        } else {
            if (heap_.empty())
                heap_.assign(local_, size_);
            heap_.append(text);
        }
        size_ += text.size();
    }
    /// `count` times the character; nothing for a count below 1.
    void append(int count, wchar_t ch)
    {
        for (; count > 0; --count)
            append(std::wstring_view(&ch, 1));
    }

    std::wstring_view view() const noexcept
    {
        return heap_.empty() ? std::wstring_view(local_, size_) : std::wstring_view(heap_);
    }

private:
    wchar_t local_[48];
    std::size_t size_ = 0;
    std::wstring heap_;
};

/// Whether two names hold the same text; the size and the last unit, which tell most names apart, first.
inline bool sameName(const sql::Identifier& left, const sql::Identifier& right) noexcept
{
    const std::size_t size = left.size();
    if (size != right.size())
        return false;
    if (size == 0 || left.sameValue(right))
        return true;
    return left.begin()[size - 1] == right.begin()[size - 1] &&
           std::char_traits<wchar_t>::compare(left.begin(), right.begin(), size - 1) == 0;
}

/// Finds the old table's columns of the new table's names, asked in the new table's order. A rebuilt table mostly
/// keeps its column order, so the entry after the last one found and the one at the same position are tried
/// first; a miss in a short table scans its entries, in a table of many columns an index by name, built once.
class OldColumnFinder {
public:
    explicit OldColumnFinder(const schema::Table& oldTable);
    OldColumnFinder(const OldColumnFinder&) = delete;
    OldColumnFinder& operator=(const OldColumnFinder&) = delete;

    /// The old table's column of the name; null when it has none. `position` counts from 1.
    const schema::TableColumn* find(const sql::Identifier& name, unsigned position);

private:
    struct Entry {
        const sql::Identifier* name;
        const schema::ColumnObject* column;
        unsigned id;
    };

    /// The entry's index when the index holds an entry of the name, else kNone.
    std::size_t matchAt(std::size_t index, const sql::Identifier& name) const noexcept
    {
        return index < count_ && sameName(*entries_[index].name, name) ? index : kNone;
    }
    /// A bit of the name's size and last unit, which sameName compares first: a name whose bit no entry has set
    /// is in no entry.
    static std::uint64_t signatureOf(const sql::Identifier& name) noexcept
    {
        const std::size_t size = name.size();
        const std::size_t last = size == 0 ? 0 : static_cast<std::uint32_t>(name.begin()[size - 1]);
        return std::uint64_t{1} << ((size * 7 + last) & 63);
    }
    std::size_t search(const sql::Identifier& name);
    const schema::TableColumn* columnOf(const Entry& entry) const;

    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    static constexpr std::size_t kLocalEntries = 32;

    const schema::Table& table_;
    /// The old table's columns in ID order, empty positions left out: in `local_` when they fit.
    Entry local_[kLocalEntries];
    std::vector<Entry> more_;
    const Entry* entries_ = local_;
    std::size_t count_ = 0;
    std::size_t next_ = 0;
    /// The entries' signatures, or-ed.
    std::uint64_t signatures_ = 0;
    bool indexed_ = false;
    /// Indexes into the entries, in name and then ID order.
    std::vector<std::size_t> byName_;
};

/// The kind Migrate::writeColumnConversion gives the pair, without writing the conversion.
ColumnCopyKind conversionKind(const schema::TableColumn& oldColumn, const schema::TableColumn& newColumn, bool toLob);
/// True when no conversion fills the new column from the old one: the copy writes NULL into it.
bool isUnconverted(const schema::TableColumn& oldColumn, const schema::TableColumn& newColumn);

/// The checks below for a name that holds a control character: they throw the refusal.
void checkTableName(const char* operation, const sql::Identifier& schema, const sql::Identifier& name);
void checkColumnName(const char* operation, const sql::Identifier& schema, const sql::Identifier& table,
                     const sql::Identifier& column);
void checkColumn(const char* operation, const schema::TableColumn& column);

// The names' own facts, learnt once per shared value, answer the usual case without a look at the text.
/// Throws std::invalid_argument naming the operation and the table when a name holds a control character.
inline void requireSafeTableName(const char* operation, const sql::Identifier& schema, const sql::Identifier& name)
{
    if (schema.hasControl() || name.hasControl())
        checkTableName(operation, schema, name);
}
/// The same for the column, named with its table.
inline void requireSafeColumnName(const char* operation, const sql::Identifier& schema, const sql::Identifier& table,
                                  const sql::Identifier& column)
{
    if (column.hasControl())
        checkColumnName(operation, schema, table, column);
}
/// requireSafeColumnName for the column, named with the table that holds it.
inline void requireSafeColumn(const char* operation, const schema::TableColumn& column)
{
    if (column.getName().hasControl())
        checkColumn(operation, column);
}
/// requireSafeColumnName for every entry of the list; empty positions are skipped.
void requireSafeColumns(const char* operation, const sql::Identifier& schema, const sql::Identifier& table,
                        const schema::ColumnList& columns);
/// Throws std::invalid_argument naming the table and column when a line of the default would end the
/// statement or run as a command in SQL*Plus.
void requireSafeDefault(const char* operation, const schema::TableColumn& column);

} // namespace orvo::delta::migrate
