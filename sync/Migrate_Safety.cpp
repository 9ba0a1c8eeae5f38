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

OldColumnFinder::OldColumnFinder(const schema::Table& oldTable) noexcept
    : table_(oldTable), columns_(oldTable.getColumns())
{
}

unsigned OldColumnFinder::matchAt(unsigned id, const sql::Identifier& name) const
{
    if (id < 1 || id > columns_.getColumnCount())
        return 0;
    try {
        return columns_.getColumn(id)->getName() == name ? id : 0;
    } catch (const std::runtime_error&) {
        return 0; // an empty position
    }
}

unsigned OldColumnFinder::search(const sql::Identifier& name)
{
    // A short list is searched as it stands; a long one through the index, so a table stays linear.
    constexpr unsigned kIndexFrom = 16;
    if (columns_.getColumnCount() < kIndexFrom)
        return table_.getColumnID(name);
    if (!indexed_) {
        indexed_ = true;
        byName_.reserve(columns_.getColumnCount());
        for (unsigned id = 1; id <= columns_.getColumnCount(); ++id) {
            try {
                byName_.emplace_back(&columns_.getColumn(id)->getName(), id);
            } catch (const std::runtime_error&) {
                // an empty position
            }
        }
        std::sort(byName_.begin(), byName_.end(), [](const auto& left, const auto& right) {
            return *left.first < *right.first || (!(*right.first < *left.first) && left.second < right.second);
        });
    }
    const auto found =
        std::lower_bound(byName_.begin(), byName_.end(), name,
                         [](const auto& entry, const sql::Identifier& key) { return *entry.first < key; });
    return found != byName_.end() && *found->first == name ? found->second : 0;
}

const schema::TableColumn* OldColumnFinder::find(const sql::Identifier& name, unsigned position)
{
    unsigned id = matchAt(next_, name);
    if (id == 0 && position != next_)
        id = matchAt(position, name);
    if (id == 0)
        id = search(name);
    if (id == 0)
        return nullptr;
    next_ = id + 1;
    return table_.getColumn(id);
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
    const bool hasHoles = !columns.isComplete();
    for (unsigned id = 1; id <= columns.getColumnCount(); ++id) {
        if (hasHoles) {
            try {
                requireSafeColumnName(operation, schema, table, columns.getColumn(id)->getName());
            } catch (const std::runtime_error&) {
                // an empty position of the list
            }
        } else {
            requireSafeColumnName(operation, schema, table, columns.getColumn(id)->getName());
        }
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
