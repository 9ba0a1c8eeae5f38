// A table of the schema model (interface): the hub its columns, constraints, LOB storage, organisation,
// indexes and triggers hang on.
#pragma once

#include "schema/SchemaObject.h"

#include <memory>
#include <vector>

namespace orvo::schema {

class CheckConstraint;
class ColumnList;
class ForeignKey;
class Index;
class LOBStorage;
class NotNullConstraint;
class ObjGrants;
class PrimaryKey;
class TableColumn;
class TableConstraint;
class TableOfType;
class TableOrg;
class Trigger;
class UniqueConstraint;
class UniqueKey;

/// Owned by the table.
using TableLOBCntr = std::vector<LOBStorage*>;
using TableNotNullCntr = std::vector<NotNullConstraint*>;
using TableCheckCntr = std::vector<CheckConstraint*>;
using TableUniqueKeyCntr = std::vector<UniqueKey*>;
using TableForeignKeyCntr = std::vector<ForeignKey*>;
/// Not owned: the schema owns indexes and triggers.
using TableIndexCntr = std::vector<Index*>;
using TableTriggerCntr = std::vector<Trigger*>;

/// Container types of a table.
namespace containertype {
inline constexpr int kTable = 0;
inline constexpr int kMatView = 1;
inline constexpr int kMatViewPrebuilt = 2;
} // namespace containertype

/// Durations of a table.
namespace duration {
inline constexpr int kPersistent = 0;
inline constexpr int kGlobalTemporary = 1;
inline constexpr int kLocalTemporary = 2;
} // namespace duration

// The add operations take a plain pointer and own the component only when they return normally: callers
// hold a new component in a std::unique_ptr and release it after the call.
//
// The container readers are const but sort their container in place on the first read after a change; the
// sort is permanent, so from then on every reader and find sees the sorted order. Several threads may read one
// table's containers at the same time; an add needs the table to itself, and callers must not keep iterators
// across an add.
class Table : public SchemaObject {
public:
    ~Table() override;

    /// A new, empty table.
    static std::unique_ptr<Table> create();

    /// A copy with its columns, LOB storage, own constraints and organisation, without foreign keys,
    /// indexes and triggers.
    virtual std::unique_ptr<Table> clone() const = 0;

    /// 0 persistent, 1 global temporary, 2 local temporary; any other value makes the table persistent and
    /// clears preserve rows.
    virtual void setDuration(int duration) = 0;
    /// ON COMMIT PRESERVE ROWS (true) or DELETE ROWS; also marks the table temporary.
    virtual void setPreserveRows(bool preserveRows) = 0;
    /// 0 table, 1 container of a materialized view, 2 prebuilt container.
    virtual void setContainerType(int containerType) = 0;
    virtual void setComment(const std::wstring& comment) = 0;
    virtual void setAnalyzed(bool analyzed) = 0;
    virtual void setRowDependencies(bool rowDependencies) = 0;
    /// Deletes the type object held before and takes ownership of the new one (null allowed).
    virtual void setTableType(TableOfType* tableType) = 0;
    /// Deletes the organisation held before, takes ownership of the new one and attaches it (null allowed).
    virtual void setOrganization(TableOrg* organization) = 0;
    /// Adds by the column's ID (appended with the next ID when 0); remembers a LONG or LONG RAW column.
    virtual void addColumn(TableColumn* column) = 0;
    /// std::runtime_error when the table has no column of that name.
    virtual void setColumnComment(const sql::Identifier& column, const std::wstring& comment) = 0;
    /// Null is ignored.
    virtual void addLOBStorage(LOBStorage* storage) = 0;
    /// Lists the index (not owned) and attaches it; null is ignored, a LOB index fails.
    virtual void addIndex(Index* index) = 0;
    /// Drops the index from the list and detaches it without deleting it; false for null or an index not listed.
    virtual bool removeIndex(Index* index) = 0;
    /// Deletes the key held before, takes ownership of the new one and attaches it (null allowed).
    virtual void setPrimaryKey(PrimaryKey* key) = 0;
    /// Attaches the constraint to the column named by its column 1; fails when the table lacks the column
    /// or the column already has a not-null constraint (ORVO-101).
    virtual void addNotNullConstraint(NotNullConstraint* constraint) = 0;
    // Null is ignored; the constraint is appended and attached without any check.
    virtual void addCheckConstraint(CheckConstraint* constraint) = 0;
    virtual void addUniqueKey(UniqueKey* key) = 0;
    virtual void addForeignKey(ForeignKey* key) = 0;
    /// Lists the trigger (not owned) and sets its base object to this table; null is ignored.
    virtual void addTrigger(Trigger* trigger) = 0;

    virtual int getContainerType() const = 0;
    /// 0 relational, 1 object, 2 XMLType; 0 without a type object.
    virtual int getTableType() const = 0;
    /// "RELATIONAL", "OBJECT" or "XMLTYPE"; "UNKNOWN" without a type object.
    virtual const wchar_t* getTableTypeName() const = 0;
    virtual const TableOfType* getTableTypeObject() const = 0;
    virtual TableOfType* getTableTypeObject() = 0;
    virtual const ColumnList& getColumns() const = 0;
    virtual ColumnList& getColumns() = 0;
    /// The 1-based ID of the first column of exactly that name; 0 when none.
    virtual unsigned getColumnID(const sql::Identifier& name) const = 0;
    /// The ID of the LONG or LONG RAW column; 0 when none.
    virtual unsigned getLongColumnID() const = 0;
    virtual const sql::Identifier& getColumnName(unsigned id) const = 0;
    /// The column list's errors for a bad ID; std::range_error when no table column comes back.
    virtual const TableColumn* getColumn(unsigned id) const = 0;
    /// std::range_error when no column has that name.
    virtual const TableColumn* getColumn(const sql::Identifier& name) const = 0;
    virtual unsigned getColumnCount() const = 0;
    virtual const std::wstring& getComment() const = 0;
    virtual bool isAnalyzed() const = 0;
    virtual bool hasRowDependencies() const = 0;
    /// 1 heap, 2 clustered, 3 index-organized, 4 temporary, 5 external, 6 nested; 0 without organisation.
    virtual int getOrganizationType() const = 0;
    virtual const TableOrg* getOrganization() const = 0;
    virtual TableOrg* getOrganization() = 0;
    /// The organisation's name; "UNKNOWN" without organisation.
    virtual const wchar_t* getOrganizationTypeName() const = 0;
    /// 0 unless temporary; 2 local temporary; else 1.
    virtual int getDuration() const = 0;
    /// True for a table that is not temporary.
    virtual bool isPreserveRows() const = 0;
    /// The unique NORMAL index on "SYS_NC_OID$" of an object or XMLType table; null for a relational table.
    virtual const Index* getOidIndex() const = 0;
    /// The first index with the same columns (same order when `ordered`), no extra columns; null when none.
    virtual const Index* findIndexByColumns(const ColumnList& columns, bool ordered) const = 0;
    virtual Index* findIndexByColumns(const ColumnList& columns, bool ordered) = 0;
    virtual Index* findIndex(const sql::QualifiedName& name) const = 0;
    /// The first index of exactly that owner and name; null when none.
    virtual Index* findIndex(const sql::Identifier& owner, const sql::Identifier& name) const = 0;
    /// The primary key when its columns match, else the first unique key that matches; null when none.
    virtual UniqueConstraint* findUniqueKeyByColumns(const ColumnList& columns, bool ordered) const = 0;
    /// The primary key of that name, else findUniqueKey().
    virtual UniqueConstraint* findUniqueConstraint(const sql::Identifier& name) const = 0;
    /// Searches keys, foreign keys, check and not-null constraints, in this order.
    virtual TableConstraint* findConstraint(const sql::Identifier& name) const = 0;
    virtual PrimaryKey* getPrimaryKey() const = 0;
    // The first of the container, in its current order, of exactly that name; null when none.
    virtual NotNullConstraint* findNotNullConstraint(const sql::Identifier& name) const = 0;
    virtual CheckConstraint* findCheckConstraint(const sql::Identifier& name) const = 0;
    virtual UniqueKey* findUniqueKey(const sql::Identifier& name) const = 0;
    virtual ForeignKey* findForeignKey(const sql::Identifier& name) const = 0;
    /// Sorted by column name, then member path.
    virtual const TableLOBCntr& getLOBStorages() const = 0;
    // Sorted by constraint name.
    virtual const TableNotNullCntr& getNotNullConstraints() const = 0;
    virtual const TableCheckCntr& getCheckConstraints() const = 0;
    virtual const TableUniqueKeyCntr& getUniqueKeys() const = 0;
    /// Sorted by owner, then name, when `sorted`; else in the current order.
    virtual const TableIndexCntr& getIndexes(bool sorted) const = 0;
    virtual const TableForeignKeyCntr& getForeignKeys() const = 0;
    /// Sorted by owner, then name.
    virtual const TableTriggerCntr& getTriggers() const = 0;
    virtual const ObjGrants& getGrants() const = 0;
    virtual ObjGrants& getGrants() = 0;

    // Each visits the components in the sorted order of its reader.
    virtual void acceptColumns(DbObjectVisitor& visitor) = 0;
    virtual void acceptLOBStorages(DbObjectVisitor& visitor) = 0;
    virtual void acceptNotNullConstraints(DbObjectVisitor& visitor) = 0;
    virtual void acceptCheckConstraints(DbObjectVisitor& visitor) = 0;
    virtual void acceptPrimaryKey(DbObjectVisitor& visitor) = 0;
    virtual void acceptUniqueKeys(DbObjectVisitor& visitor) = 0;
    virtual void acceptForeignKeys(DbObjectVisitor& visitor) = 0;
    virtual void acceptIndexes(DbObjectVisitor& visitor) = 0;
    virtual void acceptTriggers(DbObjectVisitor& visitor) = 0;

    /// Takes ownership only when the add returns normally.
    void addLOBStorage(std::unique_ptr<LOBStorage>& storage);

    /// "TABLE", "MVIEW" or "MVIEW PREBUILT"; "UNKNOWN" for another container type.
    const wchar_t* getContainerTypeText() const;
    /// "PERSISTENT", "GLOBAL TEMPORARY" or "LOCAL TEMPORARY".
    const wchar_t* getDurationText() const;

protected:
    Table() = default;
    Table(const Table&) = default;
};

} // namespace orvo::schema
