// Names and defaults come from snapshot files and live databases: a line feed in a quoted name, or a default
// with a line of its own holding "/", would end the statement in SQL*Plus and run the rest as commands.
#include "sync/Migrate_Internal.h"

#include "ddl/DdlGen_Base.h"
#include "foundation/transcode/LenientUtf8.h"
#include "foundation/util/CharClass.h"
#include "schema/ColumnList.h"
#include "schema/ColumnObject.h"
#include "schema/SchemaObject.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace orvo::delta::migrate {

namespace {

bool hasControl(const sql::Identifier& name)
{
    for (const wchar_t ch : name) {
        // Printable ASCII, the usual name, needs no table.
        if ((ch < 0x20 || ch >= 0x7F) && util::isCntrl(ch))
            return true;
    }
    return false;
}

// The name double-quoted, a control character shown as its code point.
std::string shown(const sql::Identifier& name)
{
    std::wstring text = L"\"";
    for (const wchar_t ch : name) {
        if (!util::isCntrl(ch)) {
            text += ch;
            continue;
        }
        static constexpr wchar_t kHex[] = L"0123456789ABCDEF";
        text += L"<U+";
        for (int shift = 12; shift >= 0; shift -= 4)
            text += kHex[(static_cast<std::uint32_t>(ch) >> shift) & 0xF];
        text += L'>';
    }
    text += L'"';
    return transcode::toUtf8Lenient(text);
}

std::string tableText(const sql::Identifier& schema, const sql::Identifier& table)
{
    return schema.empty() ? shown(table) : shown(schema) + "." + shown(table);
}

[[noreturn]] void refuseName(const char* operation, const std::string& what)
{
    throw std::invalid_argument(std::string(operation) + "(): refused " + what +
                                ", whose name holds a control character.");
}

const sql::Identifier& ownerName(const schema::TableColumn& column)
{
    const schema::SchemaObject* owner = column.getOwner();
    return owner == nullptr ? sql::EMPTY() : owner->getSchemaName();
}

const sql::Identifier& tableName(const schema::TableColumn& column)
{
    const schema::SchemaObject* owner = column.getOwner();
    return owner == nullptr ? sql::EMPTY() : owner->getName();
}

} // namespace

OldColumnFinder::OldColumnFinder(const schema::Table& oldTable) : table_(oldTable)
{
    const schema::ColumnList& columns = oldTable.getColumns();
    const unsigned total = columns.getColumnCount();
    Entry* target = local_;
    if (total > kLocalEntries) {
        more_.resize(total);
        target = more_.data();
        entries_ = target;
    }
    // The IDs count the empty positions too.
    for (unsigned id = 1; id <= total; ++id) {
        if (const schema::ColumnObject* column = columns.entryAt(id)) {
            target[count_++] = Entry{&column->getName(), column, id};
            signatures_ |= signatureOf(column->getName());
        }
    }
}

std::size_t OldColumnFinder::search(const sql::Identifier& name)
{
    // A short list is scanned; a long one searched through the index, so a table stays linear.
    constexpr std::size_t kIndexFrom = 16;
    if (count_ < kIndexFrom) {
        for (std::size_t index = 0; index < count_; ++index) {
            if (sameName(*entries_[index].name, name))
                return index;
        }
        return kNone;
    }
    if (!indexed_) {
        indexed_ = true;
        byName_.resize(count_);
        for (std::size_t index = 0; index < count_; ++index)
            byName_[index] = index;
        std::stable_sort(byName_.begin(), byName_.end(), [this](std::size_t left, std::size_t right) {
            return *entries_[left].name < *entries_[right].name;
        });
    }
    const auto found =
        std::lower_bound(byName_.begin(), byName_.end(), name,
                         [this](std::size_t index, const sql::Identifier& key) { return *entries_[index].name < key; });
    return found != byName_.end() && *entries_[*found].name == name ? *found : kNone;
}

const schema::TableColumn* OldColumnFinder::columnOf(const Entry& entry) const
{
    // A table's columns are table columns: the exact type is checked before the table's own lookup.
    if (typeid(*entry.column) == typeid(schema::TableColumn))
        return static_cast<const schema::TableColumn*>(entry.column);
    return table_.getColumn(entry.id);
}

const schema::TableColumn* OldColumnFinder::find(const sql::Identifier& name, unsigned position)
{
    std::size_t index = matchAt(next_, name);
    if (index == kNone && position != next_ + 1)
        index = matchAt(position - 1, name);
    if (index == kNone) {
        // A new column most often has no old one: its signature tells without a search.
        if ((signatures_ & signatureOf(name)) == 0)
            return nullptr;
        index = search(name);
    }
    if (index == kNone)
        return nullptr;
    next_ = index + 1;
    return columnOf(entries_[index]);
}

void checkTableName(const char* operation, const sql::Identifier& schema, const sql::Identifier& name)
{
    if (hasControl(schema) || hasControl(name))
        refuseName(operation, "the table " + tableText(schema, name));
}

void checkColumnName(const char* operation, const sql::Identifier& schema, const sql::Identifier& table,
                     const sql::Identifier& column)
{
    if (hasControl(column))
        refuseName(operation, "the column " + shown(column) + " of the table " + tableText(schema, table));
}

void checkColumn(const char* operation, const schema::TableColumn& column)
{
    checkColumnName(operation, ownerName(column), tableName(column), column.getName());
}

void requireSafeColumns(const char* operation, const sql::Identifier& schema, const sql::Identifier& table,
                        const schema::ColumnList& columns)
{
    const unsigned count = columns.getColumnCount();
    for (unsigned id = 1; id <= count; ++id) {
        // Empty positions are skipped.
        if (const schema::ColumnObject* column = columns.entryAt(id))
            requireSafeColumnName(operation, schema, table, column->getName());
    }
}

void requireSafeDefault(const char* operation, const schema::TableColumn& column)
{
    if (schema::DdlGen_Base::isScriptSafeText(column.getDataDefault()))
        return;
    throw std::invalid_argument(std::string(operation) + "(): refused the default of the column " +
                                shown(column.getName()) + " of the table " +
                                tableText(ownerName(column), tableName(column)) +
                                ", which holds a line that SQL*Plus would run or end the statement with.");
}

} // namespace orvo::delta::migrate
