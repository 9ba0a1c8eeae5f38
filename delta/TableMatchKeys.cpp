/*
 * Turns the parts of a table into text keys, so that parts with equal definitions get equal
 * strings and can be paired without comparing the names of the indexes or constraints themselves.
 * Names of the new side go through the schema, table and column renames first, which brings both
 * sides to one naming. A column map, kept sorted for binary search, and two column tests work on
 * the same renames and tell whether a part's columns occur in a table or change their names.
 */
#include "delta/TableMatchKeys.h"

#include "delta/DeltaOptions.h"
#include "delta/NormalizeSqlText.h"
#include "schema/ColumnList.h"
#include "schema/ForeignKey.h"
#include "schema/Index.h"
#include "schema/IndexColumn.h"
#include "schema/LOBStorage.h"
#include "schema/Table.h"
#include "schema/UniqueConstraint.h"

#include <algorithm>

namespace orvo::delta {

namespace {

constexpr wchar_t kDq = L'"';

void appendName(std::wstring& key, const sql::Identifier& name)
{
    key.append(name.begin(), name.end());
}

void appendQuoted(std::wstring& key, const sql::Identifier& name)
{
    key += kDq;
    appendName(key, name);
    key += kDq;
}

bool nameLess(const TableColumnMap::Entry& lhs, const TableColumnMap::Entry& rhs) noexcept
{
    return *lhs.first < *rhs.first;
}

} // namespace

TableColumnMap::TableColumnMap(const schema::Table& table, const IdentMap* renames, const TableColumnMap* like)
{
    const schema::ColumnList& columns = table.getColumns();
    const unsigned count = table.getColumnCount();
    entries_.reserve(count);
    // Column ids start at 1. An entry points at the name instead of copying it, so the table and
    // the renames must outlive the map.
    for (unsigned id = 1; id <= count; ++id)
        entries_.emplace_back(&columns.getColumnName(id, renames), table.getColumn(id));
    // Columns usually come in strict name order already; a stable sort keeps the first of equal names first.
    const auto notBefore = [](const Entry& lhs, const Entry& rhs) { return !nameLess(lhs, rhs); };
    const auto sameName = [](const Entry& lhs, const Entry& rhs) { return *lhs.first == *rhs.first; };
    // Equal names, position by position, in a map that needed no sorting prove that these are
    // strictly ascending too. A map that was sorted says nothing about column order, hence the
    // test of inColumnOrder_.
    if (like && like->inColumnOrder_ && like->entries_.size() == entries_.size() &&
        std::equal(entries_.begin(), entries_.end(), like->entries_.begin(), sameName))
        return;
    // Looks for neighbours that are out of order or equal, so duplicates take this path as well:
    // B, A, B is sorted to A, B, B and ends as A, B with the first B kept.
    if (std::adjacent_find(entries_.begin(), entries_.end(), notBefore) != entries_.end()) {
        inColumnOrder_ = false;
        std::stable_sort(entries_.begin(), entries_.end(), nameLess);
        // Once sorted, "not before" can only mean equal, so the same predicate serves to drop
        // duplicates.
        entries_.erase(std::unique(entries_.begin(), entries_.end(), notBefore), entries_.end());
    }
}

bool TableColumnMap::contains(const sql::Identifier& name) const
{
    // Relies on the strict order the constructor leaves. The search lands on the first name not
    // less than the wanted one, so one more comparison settles equality.
    const auto found =
        std::lower_bound(entries_.begin(), entries_.end(), name,
                         [](const Entry& entry, const sql::Identifier& key) { return *entry.first < key; });
    return found != entries_.end() && !(name < *found->first);
}

std::wstring indexMatchKey(const schema::Index& index, const DeltaOptions* options, const IdentMap* renames)
{
    const IdentMap* mapping = options ? options->getSchemaMappings() : nullptr;
    const schema::ColumnList& columns = index.getColumns();
    const unsigned count = columns.getColumnCount();
    std::wstring key;
    key.reserve(64);
    switch (index.getIndexType()) {
    case schema::Index::kDomain:
        key += L'D';
        appendQuoted(key, index.getDomainIndexTypeOwner(mapping));
        key += L'.';
        appendQuoted(key, index.getDomainIndexTypeName());
        // A quote opens each name but only the last one is closed: ascending X and Y give
        // :A"X:A"Y" here.
        for (unsigned id = 1; id <= count; ++id) {
            key += L':';
            key += index.getColumn(id)->isDescending() ? L'D' : L'A';
            key += kDq;
            appendName(key, columns.getColumnName(id, renames));
        }
        key += kDq;
        return key;
    case schema::Index::kBitmapJoin:
        key += L'J';
        for (unsigned id = 1; id <= count; ++id) {
            const schema::IndexColumn* column = index.getColumn(id);
            key += L':';
            key += kDq;
            sql::QualifiedName table = column->getQualifiedTableName(nullptr);
            // Without a schema the table name is left out too: column C gives :"".""."C", against
            // :"S"."T"."C" for table T in schema S.
            if (!table.getSchema().empty()) {
                if (options)
                    table = options->getRenamedTable(table, mapping);
                appendName(key, table.getSchema());
                key += kDq;
                key += L'.';
                key += kDq;
                appendName(key, table.getName());
            } else {
                key += kDq;
                key += L'.';
                key += kDq;
            }
            key += kDq;
            key += L'.';
            appendQuoted(key, columns.getColumnName(id, renames));
        }
        return key;
    default:
        break;
    }
    if (!index.isFunctionBased()) {
        key += L'I';
        for (unsigned id = 1; id <= count; ++id) {
            const schema::IndexColumn* column = index.getColumn(id);
            key += L':';
            key += column->isDescending() ? L'D' : L'A';
            appendQuoted(key, columns.getColumnName(id, renames));
            // Nested name segments count from 1 and follow the column, as in :A"C"."P" at depth 1;
            // depth 0 adds nothing.
            for (int depth = 1; depth <= column->getDepth(); ++depth) {
                key += L'.';
                appendQuoted(key, column->getNameSegment(depth));
            }
        }
        return key;
    }
    key += L'F';
    for (unsigned id = 1; id <= count; ++id) {
        const schema::IndexColumn* column = index.getColumn(id);
        key += L':';
        key += column->isDescending() ? L'D' : L'A';
        // The marks E and N keep an expression from matching a plain column whose name has the
        // same text.
        if (!column->getExpression().empty()) {
            key += L'E';
            key += normalizeSqlText(column->getExpression(), false, renames);
        } else {
            key += L'N';
            appendName(key, columns.getColumnName(id, renames));
        }
    }
    // The terminator becomes part of the string and counts in its length, so a key built elsewhere
    // matches only if it ends the same way.
    key += L'\0';
    return key;
}

std::wstring keyColumnsMatchKey(const schema::UniqueConstraint& key, const IdentMap* renames)
{
    // Column order counts: A, B gives A"B while B, A gives B"A. The constraint's name and kind
    // stay out of the key.
    return key.getColumns().getText(L"\"", renames);
}

std::wstring foreignKeyMatchKey(const schema::ForeignKey& key, const DeltaOptions* options, const IdentMap* renames)
{
    // Columns A, B that reference X, Y of table T in schema P give A"B""P"T"X"Y.
    std::wstring text = key.getColumns().getText(L"\"", renames);
    text += kDq;
    text += kDq;
    const schema::UniqueConstraint* referenced = key.getReferencedKey();
    if (!referenced) {
        // Empty owner and name; one separator per gap between the missing referenced columns.
        text += kDq;
        text += kDq;
        // Two columns without a referenced key give A"B and five quotes, as many as empty names
        // would leave. The test below keeps count - 1 from wrapping around at zero.
        const unsigned count = key.getColumnCount();
        if (count > 1)
            text.append(count - 1, kDq);
        return text;
    }
    const sql::QualifiedName table = referenced->getTableQualifiedName(nullptr);
    const IdentMap* referencedRenames = nullptr;
    sql::QualifiedName translated = table;
    if (options) {
        translated = options->getRenamedTable(table, options->getSchemaMappings());
        // The column renames are looked up by the table's name before translation, which is why it
        // is kept beside the translated one.
        referencedRenames = options->getRenamedColumns(table);
    }
    appendName(text, translated.getSchema());
    text += kDq;
    appendName(text, translated.getName());
    text += kDq;
    text += referenced->getColumns().getText(L"\"", referencedRenames);
    return text;
}

std::wstring lobStorageKey(const schema::LOBStorage& storage)
{
    return storage.getColumnName().getSqlText();
}

bool anyColumnIn(const TableColumnMap& columns, const schema::ColumnList& list, const IdentMap* renames)
{
    const unsigned count = list.getColumnCount();
    for (unsigned id = 1; id <= count; ++id)
        if (columns.contains(list.getColumnName(id, renames)))
            return true;
    return false;
}

bool renamesTouchColumns(const schema::ColumnList& list, const IdentMap* renames)
{
    if (!renames || renames->empty())
        return false;
    const unsigned count = list.getColumnCount();
    for (unsigned id = 1; id <= count; ++id) {
        const sql::Identifier& name = list.getColumnName(id);
        // An entry that maps a name to itself does not count as a change.
        if (sql::mapIdentifier(name, renames) != name)
            return true;
    }
    return false;
}

} // namespace orvo::delta
