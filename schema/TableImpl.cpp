/*
 * Keeps a table's columns, constraints, LOB storage, organisation and grants, and lists indexes
 * and triggers that it does not own. An add appends to a container and clears its order flag; the
 * sorted getters restore the order through sortOnce(), and the accept walks start from those
 * getters. The finds scan a container as it stands, without sorting it. Copying goes through the
 * same add methods, so a copy's components are checked and linked like new ones. The destructor
 * and a failed copy both end in destroyComponents().
 */
#include "schema/TableImpl.h"

#include "foundation/transcode/Win32Text.h"
#include "schema/CheckConstraint.h"
#include "schema/DataType.h"
#include "schema/DbObjectVisitor.h"
#include "schema/ForeignKey.h"
#include "schema/Index.h"
#include "schema/IndexColumn.h"
#include "schema/LOBStorage.h"
#include "schema/NotNullConstraint.h"
#include "schema/PrimaryKey.h"
#include "schema/TableColumn.h"
#include "schema/TableOfType.h"
#include "schema/TableOrg.h"
#include "schema/Trigger.h"
#include "schema/UniqueKey.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>

namespace orvo::schema {

namespace {

// The exact class is looked at first: a table's columns are TableColumns, and a dynamic_cast for every
// column read costs more than the read.
const TableColumn* asTableColumn(const ColumnObject* column)
{
    // The null test must come first, because typeid on a dereferenced null pointer throws
    // std::bad_typeid. A class derived from TableColumn fails the exact comparison and is still
    // recognised by the dynamic_cast below.
    if (column && typeid(*column) == typeid(TableColumn))
        return static_cast<const TableColumn*>(column);
    return dynamic_cast<const TableColumn*>(column);
}

std::wstring quoted(const sql::Identifier& name)
{
    return L"\"" + name + L"\"";
}

[[noreturn]] void fail(const std::wstring& message)
{
    // Messages are built as wide text, but std::runtime_error takes narrow text, so the conversion
    // happens here for every caller.
    throw std::runtime_error(Win32::WideCharToMultiByte(message));
}

template <typename T> bool byName(const T* left, const T* right)
{
    return left->getName() < right->getName();
}

// Orders by owner first and looks at the name only when the owners are equal: A.Z comes before
// B.A. Both owners are asked with the same null map, so they compare on equal terms.
template <typename T> bool byOwnerAndName(const T* left, const T* right)
{
    const sql::Identifier& leftOwner = left->getSchemaName(nullptr);
    const sql::Identifier& rightOwner = right->getSchemaName(nullptr);
    if (leftOwner != rightOwner)
        return leftOwner < rightOwner;
    return left->getName() < right->getName();
}

bool byColumnName(const LOBStorage* left, const LOBStorage* right)
{
    return left->getColumnName() < right->getColumnName();
}

// A linear scan that neither needs nor changes the order. If two elements share a name, the one
// that currently stands first wins, so a sort in between may change the answer.
template <typename T> T* findByName(const std::vector<T*>& container, const sql::Identifier& name)
{
    for (T* element : container) {
        if (element->getName() == name)
            return element;
    }
    return nullptr;
}

template <typename T> void deleteAll(std::vector<T*>& container, OrderFlag& sorted) noexcept
{
    for (T* element : container)
        delete element;
    container.clear();
    // An empty container counts as sorted; the next add clears the flag again.
    sorted = true;
}

/// The column at that ID, null for a hole.
ColumnObject* columnOrHole(ColumnList& columns, unsigned id)
{
    // std::range_error derives from std::runtime_error, so its handler must stand first. It lets
    // an ID outside the list through as an error, while any other runtime error of the list is
    // taken as a hole and becomes null.
    try {
        return columns.getColumn(id);
    } catch (const std::range_error&) {
        throw;
    } catch (const std::runtime_error&) {
        return nullptr;
    }
}

bool isLongType(int code)
{
    return code == datatype::kLong || code == datatype::kLongRaw;
}

} // namespace

TableImpl::TableImpl() : grants_(this) {}

TableImpl::TableImpl(const TableImpl& other)
    : Table(other), containerType_(other.containerType_), comment_(other.comment_), longColumnId_(other.longColumnId_),
      analyzed_(other.analyzed_), rowDependencies_(other.rowDependencies_), temporary_(other.temporary_),
      local_(other.local_), preserveRows_(other.preserveRows_), grants_(this)
{
    // When a constructor throws, the destructor of this object does not run, and the vectors would
    // drop their raw pointers without deleting the components. The handler at the end therefore
    // cleans up by hand before it passes the error on.
    try {
        if (other.tableType_)
            tableType_ = other.tableType_->clone();

        columns_ = other.columns_;
        // The copied columns have no owner yet, so each is linked to the new table here. IDs can
        // have gaps, and a gap must not end the copy: columnOrHole() gives null for it, the cast
        // keeps it null and the loop goes on.
        for (unsigned id = 1; id <= columns_.getColumnCount(); ++id) {
            if (auto* column = dynamic_cast<VTColumn*>(columnOrHole(columns_, id)))
                column->setOwner(this);
        }

        for (const LOBStorage* storage : other.lobStorages_) {
            // The unique_ptr keeps the copy until the add has returned, so a failing add does not
            // leak it. Without the release() afterwards the component would be deleted here while
            // the table still lists it. The loops below follow the same pattern.
            auto copy = storage->clone();
            addLOBStorage(copy.get());
            copy.release();
        }
        // Must run after the columns are in place: addNotNullConstraint() looks up the column by
        // name in this table and fails when it is missing. The copied columns start without a
        // constraint link, so the test for a second constraint does not trip over the source's
        // links.
        for (const NotNullConstraint* constraint : other.notNullConstraints_) {
            auto copy = std::make_unique<NotNullConstraint>(*constraint);
            addNotNullConstraint(copy.get());
            NotNullConstraint* added = copy.release();
            auto* column = dynamic_cast<TableColumn*>(columns_.getColumnByName(added->getColumn(1)->getName()));
            if (column)
                column->setNotNullConstraint(added);
        }
        for (const CheckConstraint* constraint : other.checkConstraints_) {
            auto copy = std::make_unique<CheckConstraint>(*constraint);
            addCheckConstraint(copy.get());
            copy.release();
        }
        if (other.primaryKey_) {
            auto copy = std::make_unique<PrimaryKey>(*other.primaryKey_);
            setPrimaryKey(copy.get());
            copy.release();
        }
        for (const UniqueKey* key : other.uniqueKeys_) {
            auto copy = std::make_unique<UniqueKey>(*key);
            addUniqueKey(copy.get());
            copy.release();
        }
        // The copies went in in the source's current order.
        lobStoragesSorted_ = other.lobStoragesSorted_;
        // The add calls above cleared the flags. Taking over the source's flags spares the copy a
        // sort when the source was already sorted, and leaves the sort due when it was not.
        notNullConstraintsSorted_ = other.notNullConstraintsSorted_;
        checkConstraintsSorted_ = other.checkConstraintsSorted_;
        uniqueKeysSorted_ = other.uniqueKeysSorted_;

        // A copy of a clustered table belongs to no cluster, so it gets no organisation at all.
        if (other.organization_ && other.getOrganizationType() != tableorg::kClustered) {
            auto copy = other.organization_->clone();
            setOrganization(copy.get());
            copy.release();
        }
        grants_ = other.grants_;
    } catch (...) {
        destroyComponents();
        throw;
    }
}

TableImpl::~TableImpl()
{
    destroyComponents();
}

// Frees what the table owns and lets go of what it only lists. It must cope with a half-built
// table, since the copy constructor calls it after a failure at any step; empty containers and
// null pointers pass through without effect.
void TableImpl::destroyComponents() noexcept
{
    tableType_.reset();
    // The columns go before the not-null constraints, so no column is left pointing at a deleted
    // constraint.
    columns_ = ColumnList();
    deleteAll(lobStorages_, lobStoragesSorted_);
    deleteAll(notNullConstraints_, notNullConstraintsSorted_);
    deleteAll(checkConstraints_, checkConstraintsSorted_);
    deleteAll(uniqueKeys_, uniqueKeysSorted_);
    deleteAll(foreignKeys_, foreignKeysSorted_);
    // removeIndex() erases the entry, so the loop ends, and it clears the index's link to this
    // table, which the index may outlive. Every listed index must still be alive at this point.
    while (!indexes_.empty())
        removeIndex(indexes_.front());
    // Triggers are only forgotten: the list is cleared without touching the objects.
    triggers_.clear();
    triggersSorted_ = true;
    primaryKey_.reset();
    organization_.reset();
    grants_.clear();
}

int TableImpl::getObjectType() const
{
    return objtype::kTable;
}

void TableImpl::accept(DbObjectVisitor& visitor)
{
    visitor.visitTable(*this);
}

std::unique_ptr<Table> TableImpl::clone() const
{
    return std::make_unique<TableImpl>(*this);
}

// Switching between the two temporary kinds keeps the preserve-rows setting; only the default
// branch clears it. The order of calls matters: setPreserveRows(true) followed by setDuration(0)
// gives a persistent table with the setting lost.
void TableImpl::setDuration(int duration)
{
    switch (duration) {
    case duration::kGlobalTemporary:
        temporary_ = true;
        local_ = false;
        break;
    case duration::kLocalTemporary:
        temporary_ = true;
        local_ = true;
        break;
    default:
        temporary_ = false;
        local_ = false;
        preserveRows_ = false;
        break;
    }
}

void TableImpl::setPreserveRows(bool preserveRows)
{
    // Leaves local_ alone: after setDuration(2) the table stays local temporary, and after
    // setDuration(0) it becomes global temporary, even when the argument is false.
    temporary_ = true;
    preserveRows_ = preserveRows;
}

void TableImpl::setTableType(TableOfType* tableType)
{
    // Setting the object already held must do nothing: reset() with the same pointer would delete
    // it and keep a dangling pointer. setOrganization() and setPrimaryKey() test for the same
    // reason.
    if (tableType != tableType_.get())
        tableType_.reset(tableType);
}

void TableImpl::setOrganization(TableOrg* organization)
{
    if (organization == organization_.get())
        return;
    // reset() stores the new organisation before it deletes the old one, so a clustered organisation that
    // leaves its cluster while being deleted no longer finds itself on the table.
    organization_.reset(organization);
    if (organization)
        organization->setTable(this);
}

void TableImpl::addColumn(TableColumn* column)
{
    // The list must take the column first, because a column that arrives with ID 0 gets its ID
    // there and the line below reads it. With two columns already present, a new LONG column
    // without an ID is remembered as 3. A later LONG column replaces the remembered ID.
    columns_.addColumn(column);
    if (column && isLongType(column->getDataTypeCode()))
        longColumnId_ = column->getID();
}

void TableImpl::setColumnComment(const sql::Identifier& column, const std::wstring& comment)
{
    // The cast turns both a missing column and one that is not a VTColumn into null, so both end
    // in the same error.
    auto* target = dynamic_cast<VTColumn*>(columns_.getColumnByName(column));
    if (!target)
        fail(L"Could not find column " + quoted(column) + L" in table " + getQualifiedName().toString());
    target->setComment(comment);
}

void TableImpl::addLOBStorage(LOBStorage* storage)
{
    if (!storage)
        return;
    lobStorages_.push_back(storage);
    lobStoragesSorted_ = false;
}

void TableImpl::addIndex(Index* index)
{
    if (!index)
        return;
    // Refused before anything changes, so after the error the index is neither listed nor
    // attached.
    if (index->getIndexType() == Index::kLob)
        fail(L"TableImpl::addIndex(): index " + quoted(index->getName()) +
             L" is a LOB index and may not be added directly to table " + getQualifiedName().toString());
    // Most tables have a few indexes: one allocation for the first ones rather than one per doubling.
    if (indexes_.capacity() == 0)
        indexes_.reserve(4);
    // Listed before it is attached: if push_back() throws, the index does not point at a table
    // that does not know it.
    indexes_.push_back(index);
    indexesSorted_ = false;
    index->setTable(this);
}

bool TableImpl::removeIndex(Index* index)
{
    if (!index)
        return false;
    auto it = std::find(indexes_.begin(), indexes_.end(), index);
    if (it == indexes_.end())
        return false;
    // erase() keeps the order of the remaining entries, so the sorted flag stays valid and needs
    // no change.
    indexes_.erase(it);
    index->setTable(nullptr);
    return true;
}

void TableImpl::setPrimaryKey(PrimaryKey* key)
{
    if (key == primaryKey_.get())
        return;
    primaryKey_.reset(key);
    if (key)
        key->setTable(this);
}

// Makes both checks before it changes anything, so after a failure the table and the column are as
// before and the caller still owns the constraint. Only column 1 of the constraint is read, so it
// must have one.
void TableImpl::addNotNullConstraint(NotNullConstraint* constraint)
{
    if (!constraint)
        return;
    const sql::Identifier& columnName = constraint->getColumn(1)->getName();
    const unsigned id = getColumnID(columnName);
    if (id == 0)
        fail(L"TableImpl::addNotNullConstraint(): column " + quoted(columnName) + L" not found in table " +
             getQualifiedName().toString() + L" for not null constraint " + quoted(constraint->getName()));
    // getColumnID() returns the 1-based ID that getColumn() expects; 0 was ruled out above.
    TableColumn* column = getColumn(id);
    if (const NotNullConstraint* existing = column->getNotNullConstraint())
        fail(L"ORVO-101: Attempt to add second not-null constraint " + quoted(constraint->getName()) + L" to column " +
             quoted(columnName) + L" in table " + getQualifiedName().toString() +
             L".  Existing not null constraint is " + quoted(existing->getName()));
    notNullConstraints_.push_back(constraint);
    notNullConstraintsSorted_ = false;
    constraint->setTable(this);
    // Links the column back to the constraint. The check above relies on this link to detect a
    // second not-null constraint on the same column.
    column->setNotNullConstraint(constraint);
}

void TableImpl::addCheckConstraint(CheckConstraint* constraint)
{
    if (!constraint)
        return;
    checkConstraints_.push_back(constraint);
    checkConstraintsSorted_ = false;
    constraint->setTable(this);
}

void TableImpl::addUniqueKey(UniqueKey* key)
{
    if (!key)
        return;
    uniqueKeys_.push_back(key);
    uniqueKeysSorted_ = false;
    key->setTable(this);
}

void TableImpl::addForeignKey(ForeignKey* key)
{
    if (!key)
        return;
    foreignKeys_.push_back(key);
    foreignKeysSorted_ = false;
    key->setTable(this);
}

void TableImpl::addTrigger(Trigger* trigger)
{
    if (!trigger)
        return;
    triggers_.push_back(trigger);
    triggersSorted_ = false;
    // The trigger receives the table's qualified name as it is now, not a pointer to the table,
    // unlike the indexes and constraints.
    trigger->setBaseObject(getQualifiedName());
}

int TableImpl::getTableType() const
{
    return tableType_ ? tableType_->getType() : 0;
}

const wchar_t* TableImpl::getTableTypeName() const
{
    return tableType_ ? tableType_->getTypeName() : L"UNKNOWN";
}

TableColumn* TableImpl::getColumn(unsigned id)
{
    // const_cast only takes off the const that asTableColumn() adds; the column comes from this
    // table's own non-const list. The null test below catches a column of another class, since the
    // list reports bad IDs itself.
    auto* column = const_cast<TableColumn*>(asTableColumn(columns_.getColumn(id)));
    if (!column)
        throw std::range_error("TableImpl::getColumn(): index out of range!");
    return column;
}

const TableColumn* TableImpl::getColumn(unsigned id) const
{
    const auto* column = asTableColumn(columns_.getColumn(id));
    if (!column)
        throw std::range_error("TableImpl::getColumn(): index out of range!");
    return column;
}

const TableColumn* TableImpl::getColumn(const sql::Identifier& name) const
{
    const auto* column = dynamic_cast<const TableColumn*>(columns_.getColumnByName(name));
    if (!column)
        throw std::range_error("TableImpl::getColumn(): column not found!");
    return column;
}

int TableImpl::getOrganizationType() const
{
    return organization_ ? organization_->getTypeCode() : tableorg::kNone;
}

const wchar_t* TableImpl::getOrganizationTypeName() const
{
    return organization_ ? organization_->getTypeName() : L"UNKNOWN";
}

int TableImpl::getDuration() const
{
    // local_ has a meaning only while temporary_ is set, so temporary_ is tested first.
    if (!temporary_)
        return duration::kPersistent;
    return local_ ? duration::kLocalTemporary : duration::kGlobalTemporary;
}

const Index* TableImpl::getOidIndex() const
{
    if (getTableType() == tabletype::kRelational)
        return nullptr;
    // Built on the first call that gets here and shared by all tables afterwards; the language
    // makes this initialisation safe across threads.
    static const QualMemberName oidColumn(sql::Identifier(L"SYS_NC_OID$"));
    for (const Index* index : indexes_) {
        if (index->getIndexType() != Index::kNormal || !index->isUnique())
            continue;
        // The count is tested first, so getColumn(1) is asked only of an index that has exactly
        // one column. A unique index on SYS_NC_OID$ and a second column does not qualify.
        if (index->getColumnCount() == 1 && index->getColumn(1)->getQualMemberName() == oidColumn)
            return index;
    }
    return nullptr;
}

const Index* TableImpl::findIndexByColumns(const ColumnList& columns, bool ordered) const
{
    for (const Index* index : indexes_) {
        if (index->getColumns().hasSameColumns(columns, nullptr, ordered, false))
            return index;
    }
    return nullptr;
}

// The same search as the const overload, for callers that need to change the index found.
Index* TableImpl::findIndexByColumns(const ColumnList& columns, bool ordered)
{
    for (Index* index : indexes_) {
        if (index->getColumns().hasSameColumns(columns, nullptr, ordered, false))
            return index;
    }
    return nullptr;
}

Index* TableImpl::findIndex(const sql::QualifiedName& name) const
{
    // Splits the name and compares both parts: an empty schema part matches only an index whose
    // owner is empty too, not an index of any owner.
    return findIndex(name.getSchema(), name.getName());
}

Index* TableImpl::findIndex(const sql::Identifier& owner, const sql::Identifier& name) const
{
    for (Index* index : indexes_) {
        if (index->getSchemaName(nullptr) == owner && index->getName() == name)
            return index;
    }
    return nullptr;
}

UniqueConstraint* TableImpl::findUniqueKeyByColumns(const ColumnList& columns, bool ordered) const
{
    // The primary key is tried first, so it wins over a unique key on the same columns.
    if (primaryKey_ && primaryKey_->getColumns().hasSameColumns(columns, nullptr, ordered, false))
        return primaryKey_.get();
    for (UniqueKey* key : uniqueKeys_) {
        if (key->getColumns().hasSameColumns(columns, nullptr, ordered, false))
            return key;
    }
    return nullptr;
}

UniqueConstraint* TableImpl::findUniqueConstraint(const sql::Identifier& name) const
{
    if (primaryKey_ && primaryKey_->getName() == name)
        return primaryKey_.get();
    return findUniqueKey(name);
}

// Each step runs only when the ones before found nothing, so a name used by both a unique key and
// a check constraint gives the unique key. The last search supplies the null when nothing matches.
TableConstraint* TableImpl::findConstraint(const sql::Identifier& name) const
{
    if (TableConstraint* found = findUniqueConstraint(name))
        return found;
    if (TableConstraint* found = findForeignKey(name))
        return found;
    if (TableConstraint* found = findCheckConstraint(name))
        return found;
    return findNotNullConstraint(name);
}

NotNullConstraint* TableImpl::findNotNullConstraint(const sql::Identifier& name) const
{
    return findByName(notNullConstraints_, name);
}

CheckConstraint* TableImpl::findCheckConstraint(const sql::Identifier& name) const
{
    return findByName(checkConstraints_, name);
}

UniqueKey* TableImpl::findUniqueKey(const sql::Identifier& name) const
{
    return findByName(uniqueKeys_, name);
}

ForeignKey* TableImpl::findForeignKey(const sql::Identifier& name) const
{
    return findByName(foreignKeys_, name);
}

const TableLOBCntr& TableImpl::getLOBStorages() const
{
    // The getter is const, yet the sort reorders the table's own container, and the reference
    // returned is to that container, not to a copy. A later add therefore shows through a
    // reference the caller still holds, at the end and unsorted until the next sorted read.
    return sortOnce(lobStorages_, lobStoragesSorted_, byColumnName);
}

const TableNotNullCntr& TableImpl::getNotNullConstraints() const
{
    return sortOnce(notNullConstraints_, notNullConstraintsSorted_, byName<NotNullConstraint>);
}

const TableCheckCntr& TableImpl::getCheckConstraints() const
{
    return sortOnce(checkConstraints_, checkConstraintsSorted_, byName<CheckConstraint>);
}

const TableUniqueKeyCntr& TableImpl::getUniqueKeys() const
{
    return sortOnce(uniqueKeys_, uniqueKeysSorted_, byName<UniqueKey>);
}

const TableIndexCntr& TableImpl::getIndexes(bool sorted) const
{
    // Returns before sortOnce(), so this path never reorders the list and leaves the flag as it
    // is.
    if (!sorted)
        return indexes_;
    return sortOnce(indexes_, indexesSorted_, byOwnerAndName<Index>);
}

const TableForeignKeyCntr& TableImpl::getForeignKeys() const
{
    return sortOnce(foreignKeys_, foreignKeysSorted_, byName<ForeignKey>);
}

const TableTriggerCntr& TableImpl::getTriggers() const
{
    // Triggers can belong to other schemas than the table, so the owner takes part in the order,
    // as it does for indexes.
    return sortOnce(triggers_, triggersSorted_, byOwnerAndName<Trigger>);
}

// The walks go by position over the sorted container, so a visitor never holds an iterator into it.

void TableImpl::acceptColumns(DbObjectVisitor& visitor)
{
    // The column list runs its own walk; the other accept methods loop over their containers here.
    columns_.accept(visitor);
}

void TableImpl::acceptLOBStorages(DbObjectVisitor& visitor)
{
    // Refers to the live container, whose size is read again on each pass, so an element appended
    // during the walk is visited as well.
    const TableLOBCntr& storages = getLOBStorages();
    for (std::size_t i = 0; i < storages.size(); ++i)
        visitor.visitLOBStorage(*storages[i]);
}

void TableImpl::acceptNotNullConstraints(DbObjectVisitor& visitor)
{
    const TableNotNullCntr& constraints = getNotNullConstraints();
    for (std::size_t i = 0; i < constraints.size(); ++i)
        visitor.visitNotNullConstraint(*constraints[i]);
}

void TableImpl::acceptCheckConstraints(DbObjectVisitor& visitor)
{
    const TableCheckCntr& constraints = getCheckConstraints();
    for (std::size_t i = 0; i < constraints.size(); ++i)
        visitor.visitCheckConstraint(*constraints[i]);
}

void TableImpl::acceptPrimaryKey(DbObjectVisitor& visitor)
{
    // Without a primary key the visitor is not called at all, so it never has to handle a null
    // key.
    if (primaryKey_)
        visitor.visitPrimaryKey(*primaryKey_);
}

void TableImpl::acceptUniqueKeys(DbObjectVisitor& visitor)
{
    const TableUniqueKeyCntr& keys = getUniqueKeys();
    for (std::size_t i = 0; i < keys.size(); ++i)
        visitor.visitUniqueKey(*keys[i]);
}

void TableImpl::acceptForeignKeys(DbObjectVisitor& visitor)
{
    const TableForeignKeyCntr& keys = getForeignKeys();
    for (std::size_t i = 0; i < keys.size(); ++i)
        visitor.visitForeignKey(*keys[i]);
}

void TableImpl::acceptIndexes(DbObjectVisitor& visitor)
{
    // A visitor must not remove indexes during the walk: with three indexes, removing the first at
    // i = 0 moves the second to position 0, and i = 1 then reaches the third.
    const TableIndexCntr& indexes = getIndexes(true);
    for (std::size_t i = 0; i < indexes.size(); ++i)
        visitor.visitIndex(*indexes[i]);
}

void TableImpl::acceptTriggers(DbObjectVisitor& visitor)
{
    const TableTriggerCntr& triggers = getTriggers();
    for (std::size_t i = 0; i < triggers.size(); ++i)
        visitor.visitTrigger(*triggers[i]);
}

} // namespace orvo::schema
