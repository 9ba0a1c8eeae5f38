// The definition keys that pair a table's indexes, keys, foreign keys and LOB storages, and the column tests
// of the pairing filters.
#pragma once

#include "foundation/sql/Identifier.h"

#include <string>
#include <utility>
#include <vector>

namespace orvo::schema {
class ColumnList;
class ForeignKey;
class Index;
class LOBStorage;
class Table;
class TableColumn;
class UniqueConstraint;
} // namespace orvo::schema

namespace orvo::delta {

class DeltaOptions;

/// A table's columns by name (the new side's names through the column renames), in identifier order; of
/// several columns with one name the first counts. The names stay in the table or the renames.
class TableColumnMap {
public:
    using Entry = std::pair<const sql::Identifier*, const schema::TableColumn*>;

    /// `like`, a map whose names are probably the same, spares ordering them again when they are.
    TableColumnMap(const schema::Table& table, const IdentMap* renames, const TableColumnMap* like = nullptr);

    bool contains(const sql::Identifier& name) const;
    const std::vector<Entry>& entries() const noexcept { return entries_; }

private:
    std::vector<Entry> entries_;
    bool inColumnOrder_ = true;
};

/// The index's definition; the old side passes neither options nor renames.
std::wstring indexMatchKey(const schema::Index& index, const DeltaOptions* options, const IdentMap* renames);
/// The column names through the renames, joined by double quotes.
std::wstring keyColumnsMatchKey(const schema::UniqueConstraint& key, const IdentMap* renames);
/// The old side's form: names as they stand. The new side passes the options and the table's renames.
std::wstring foreignKeyMatchKey(const schema::ForeignKey& key, const DeltaOptions* options, const IdentMap* renames);
/// The SQL text of the storage's column member name.
std::wstring lobStorageKey(const schema::LOBStorage& storage);

/// Some column name of the list, through the renames, is a key of the map.
bool anyColumnIn(const TableColumnMap& columns, const schema::ColumnList& list, const IdentMap* renames);
/// The renames change the name of some column of the list.
bool renamesTouchColumns(const schema::ColumnList& list, const IdentMap* renames);

} // namespace orvo::delta
