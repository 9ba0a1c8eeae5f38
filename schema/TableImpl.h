// The table of the schema model.
#pragma once

#include "schema/ColumnList.h"
#include "schema/LazyOrder.h"
#include "schema/ObjGrants.h"
#include "schema/Table.h"

#include <memory>
#include <string>

namespace orvo::schema {

// Gathers the description of one table behind the Table interface: columns, constraints, indexes,
// triggers, type object, organisation and grants. The set and add methods fill it, and the get and
// find methods read it back. The component containers are paired with order flags and both are
// mutable, so a const read may sort a container first. The type object, primary key and
// organisation sit in unique_ptr members, while indexes and triggers are only referenced. An
// organisation reaches its columns and primary key back through the table, so it has to be
// attached before it can answer such questions.
class TableImpl : public Table {
public:
    /// An empty persistent table: no columns, components, type object or organisation.
    TableImpl();
    /// Copies the fields, type object, columns (attached to the copy), LOB storage, not-null, check and key
    /// constraints and the organisation (none for a clustered source), and takes over the grants. Foreign keys,
    /// indexes and triggers are not copied.
    TableImpl(const TableImpl& other);
    // Declaring the copy constructor also suppresses the implicit move constructor, so "moving" a
    // TableImpl really runs the copy constructor, with everything that leaves out.
    TableImpl& operator=(const TableImpl&) = delete;
    /// Deletes the components it owns, detaches its indexes and forgets its triggers.
    ~TableImpl() override;

    /// 8 (TABLE).
    int getObjectType() const override;
    void accept(DbObjectVisitor& visitor) override;
    std::unique_ptr<Table> clone() const override;

    void setDuration(int duration) override;
    void setPreserveRows(bool preserveRows) override;
    void setContainerType(int containerType) override { containerType_ = containerType; }
    void setComment(const std::wstring& comment) override { comment_ = comment; }
    void setAnalyzed(bool analyzed) override { analyzed_ = analyzed; }
    void setRowDependencies(bool rowDependencies) override { rowDependencies_ = rowDependencies; }
    void setTableType(TableOfType* tableType) override;
    // Attachment has to come before calls that work through the organisation's table:
    // TableOrgClustered::addClusterColumn(), for example, throws while no table is set.
    void setOrganization(TableOrg* organization) override;
    void addColumn(TableColumn* column) override;
    void setColumnComment(const sql::Identifier& column, const std::wstring& comment) override;
    using Table::addLOBStorage;
    // The using-declaration above keeps the base class's other overloads callable; without it this
    // override would hide them from callers holding a TableImpl.
    void addLOBStorage(LOBStorage* storage) override;
    void addIndex(Index* index) override;
    bool removeIndex(Index* index) override;
    void setPrimaryKey(PrimaryKey* key) override;
    void addNotNullConstraint(NotNullConstraint* constraint) override;
    void addCheckConstraint(CheckConstraint* constraint) override;
    void addUniqueKey(UniqueKey* key) override;
    void addForeignKey(ForeignKey* key) override;
    void addTrigger(Trigger* trigger) override;

    int getContainerType() const override { return containerType_; }
    int getTableType() const override;
    const wchar_t* getTableTypeName() const override;
    const TableOfType* getTableTypeObject() const override { return tableType_.get(); }
    TableOfType* getTableTypeObject() override { return tableType_.get(); }
    const ColumnList& getColumns() const override { return columns_; }
    ColumnList& getColumns() override { return columns_; }
    // IDs are 1-based, which leaves 0 free to mean that the table has no such column;
    // TableOrgClustered::addClusterColumn() relies on that.
    unsigned getColumnID(const sql::Identifier& name) const override { return columns_.getColumnID(name); }
    // Answers from the stored ID without searching the columns, so the field has to be kept in
    // step whenever the column list changes.
    unsigned getLongColumnID() const override { return longColumnId_; }
    const sql::Identifier& getColumnName(unsigned id) const override { return columns_.getColumnName(id); }
    // On a non-const TableImpl a call with an ID resolves to the modifiable overload declared
    // further down; this one serves const tables.
    const TableColumn* getColumn(unsigned id) const override;
    const TableColumn* getColumn(const sql::Identifier& name) const override;
    unsigned getColumnCount() const override { return columns_.getColumnCount(); }
    const std::wstring& getComment() const override { return comment_; }
    bool isAnalyzed() const override { return analyzed_; }
    bool hasRowDependencies() const override { return rowDependencies_; }
    int getOrganizationType() const override;
    const TableOrg* getOrganization() const override { return organization_.get(); }
    TableOrg* getOrganization() override { return organization_.get(); }
    const wchar_t* getOrganizationTypeName() const override;
    // No member holds the duration code, so it has to be worked out from other state rather than
    // returned as it was set.
    int getDuration() const override;
    // A table that is not temporary reports true whatever the flag holds: with temporary_ false
    // and preserveRows_ false the result is true, with temporary_ true and preserveRows_ false it
    // is false.
    bool isPreserveRows() const override { return !temporary_ || preserveRows_; }
    const Index* getOidIndex() const override;
    const Index* findIndexByColumns(const ColumnList& columns, bool ordered) const override;
    Index* findIndexByColumns(const ColumnList& columns, bool ordered) override;
    Index* findIndex(const sql::QualifiedName& name) const override;
    Index* findIndex(const sql::Identifier& owner, const sql::Identifier& name) const override;
    UniqueConstraint* findUniqueKeyByColumns(const ColumnList& columns, bool ordered) const override;
    UniqueConstraint* findUniqueConstraint(const sql::Identifier& name) const override;
    TableConstraint* findConstraint(const sql::Identifier& name) const override;
    // Null for a table without a primary key. Constness does not pass through the unique_ptr, so
    // even a const table hands out a key that can be modified.
    PrimaryKey* getPrimaryKey() const override { return primaryKey_.get(); }
    NotNullConstraint* findNotNullConstraint(const sql::Identifier& name) const override;
    CheckConstraint* findCheckConstraint(const sql::Identifier& name) const override;
    UniqueKey* findUniqueKey(const sql::Identifier& name) const override;
    ForeignKey* findForeignKey(const sql::Identifier& name) const override;
    // A const call can still reorder the container behind the returned reference, so do not keep
    // iterators or positions from one call across another.
    const TableLOBCntr& getLOBStorages() const override;
    const TableNotNullCntr& getNotNullConstraints() const override;
    const TableCheckCntr& getCheckConstraints() const override;
    const TableUniqueKeyCntr& getUniqueKeys() const override;
    const TableIndexCntr& getIndexes(bool sorted) const override;
    const TableForeignKeyCntr& getForeignKeys() const override;
    const TableTriggerCntr& getTriggers() const override;
    const ObjGrants& getGrants() const override { return grants_; }
    ObjGrants& getGrants() override { return grants_; }

    void acceptColumns(DbObjectVisitor& visitor) override;
    void acceptLOBStorages(DbObjectVisitor& visitor) override;
    void acceptNotNullConstraints(DbObjectVisitor& visitor) override;
    void acceptCheckConstraints(DbObjectVisitor& visitor) override;
    void acceptPrimaryKey(DbObjectVisitor& visitor) override;
    void acceptUniqueKeys(DbObjectVisitor& visitor) override;
    void acceptForeignKeys(DbObjectVisitor& visitor) override;
    void acceptIndexes(DbObjectVisitor& visitor) override;
    void acceptTriggers(DbObjectVisitor& visitor) override;

    /// The modifiable lookup by ID, with the errors of the const one.
    virtual TableColumn* getColumn(unsigned id);

private:
    /// Frees what the table owns, in the documented order; used by the destructor and a failing copy.
    void destroyComponents() noexcept;

    int containerType_ = containertype::kTable;
    // Null for a table without a type object, in which case both getTableTypeObject() overloads
    // return null.
    std::unique_ptr<TableOfType> tableType_;
    std::wstring comment_;
    ColumnList columns_;
    // 0 means none, which cannot clash with a real column because IDs start at 1.
    unsigned longColumnId_ = 0;
    // Mutable: the const readers sort them in place.
    mutable TableLOBCntr lobStorages_;
    mutable TableNotNullCntr notNullConstraints_;
    mutable TableCheckCntr checkConstraints_;
    mutable TableUniqueKeyCntr uniqueKeys_;
    mutable TableForeignKeyCntr foreignKeys_;
    // Not owned, like the triggers below: the destructor detaches the indexes instead of deleting
    // them, so their lifetime is managed elsewhere.
    mutable TableIndexCntr indexes_;
    mutable TableTriggerCntr triggers_;
    // One flag for each of the seven containers above, mutable for the same reason: a const reader
    // that sorts has to be able to record it.
    mutable OrderFlag lobStoragesSorted_;
    mutable OrderFlag notNullConstraintsSorted_;
    mutable OrderFlag checkConstraintsSorted_;
    mutable OrderFlag uniqueKeysSorted_;
    mutable OrderFlag foreignKeysSorted_;
    mutable OrderFlag indexesSorted_;
    mutable OrderFlag triggersSorted_;
    bool analyzed_ = false;
    bool rowDependencies_ = false;
    bool temporary_ = false;
    bool local_ = false;
    // Has an effect on isPreserveRows() only while temporary_ is true.
    bool preserveRows_ = false;
    std::unique_ptr<PrimaryKey> primaryKey_;
    // Deleting a clustered organisation calls its cluster with this table's pointer. Members are
    // destroyed in reverse order of declaration, so from this position it goes before the primary
    // key, the containers and the columns; moving it up would change that.
    std::unique_ptr<TableOrg> organization_;
    ObjGrants grants_;
};

} // namespace orvo::schema
