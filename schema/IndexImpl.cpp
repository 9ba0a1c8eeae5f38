/*
 * Implements an index with its columns, join conditions, partitioning and a back pointer to the
 * table or cluster it is built on. Schema names are stored unmapped and go through the caller's
 * map when read. Whether the index is function-based or has descending columns is answered from
 * two cached counts, which the column changes here reset to -1. The back pointer is not owned, yet
 * the destructor uses it to leave the table or cluster, so that object must still exist or have
 * detached the index before.
 */
#include "schema/IndexImpl.h"

#include "schema/Cluster.h"
#include "schema/DbObjectVisitor.h"
#include "schema/IndexColumn.h"
#include "schema/IndexPartitioning.h"
#include "schema/JoinCond.h"
#include "schema/Table.h"

namespace orvo::schema {

namespace {

// Maps only the schema part. The same address back from mapIdentifier means nothing was replaced,
// and the name is then copied as it stands.
sql::QualifiedName mapSchema(const sql::QualifiedName& name, const IdentMap* map)
{
    const sql::Identifier& schema = name.getSchema();
    const sql::Identifier& mapped = sql::mapIdentifier(schema, map);
    if (&mapped == &schema)
        return name;
    return sql::QualifiedName(mapped, name.getName());
}

} // namespace

IndexImpl::IndexImpl() = default;

// table_ is left out, because no table or cluster lists the copy. The cached counts stay valid for
// it, since its columns are the same. The partitioning is cloned because each index deletes its
// own.
IndexImpl::IndexImpl(const IndexImpl& other)
    : Index(other), indexType_(other.indexType_), prefixLength_(other.prefixLength_), parallel_(other.parallel_),
      descendingCount_(other.descendingCount_.load()), expressionCount_(other.expressionCount_.load()),
      reversed_(other.reversed_), uniqueness_(other.uniqueness_), logging_(other.logging_), valid_(other.valid_),
      partitioned_(other.partitioned_), temporary_(other.temporary_), generated_(other.generated_),
      secondary_(other.secondary_), monitoring_(other.monitoring_), analyzed_(other.analyzed_),
      domainIndexType_(other.domainIndexType_), parameters_(other.parameters_), columns_(other.columns_),
      segmentAttributes_(other.segmentAttributes_),
      partitioning_(other.partitioning_ ? other.partitioning_->clone() : nullptr)
{
    // The conditions are held by unique_ptr, so each one is built anew for the copy.
    for (const auto& condition : other.joinConditions_)
        addJoinCondition(condition->factColumn, condition->joinColumn, condition->joinTable);
}

IndexImpl::~IndexImpl()
{
    // A detached index, such as a fresh clone, is listed nowhere and has nothing to leave.
    if (!table_)
        return;
    // The object type tells a table from a cluster; each calls setTable(nullptr) on this index as it
    // lets go of it.
    const int type = table_->getObjectType();
    if (type == objtype::kTable) {
        static_cast<Table*>(table_)->removeIndex(this);
    } else if (type == objtype::kCluster) {
        // The cluster may hold another index by now, which must stay attached.
        auto* cluster = static_cast<Cluster*>(table_);
        if (cluster->getIndex() == this)
            cluster->setIndex(nullptr);
    }
    table_ = nullptr;
}

int IndexImpl::getObjectType() const
{
    return objtype::kIndex;
}

void IndexImpl::accept(DbObjectVisitor& visitor)
{
    visitor.visitIndex(*this);
}

std::unique_ptr<Index> IndexImpl::clone() const
{
    return std::make_unique<IndexImpl>(*this);
}

void IndexImpl::setPartitioning(IndexPartitioning* partitioning)
{
    partitioning_.reset(partitioning);
}

void IndexImpl::insertColumn(IndexColumn* column)
{
    columns_.addColumn(column);
    // The new column may be descending or carry an expression, so both counts become unknown and
    // countColumns() recounts at the next question.
    descendingCount_ = expressionCount_ = -1;
}

void IndexImpl::addColumn(unsigned id, const std::wstring& text, bool descending, const sql::QualifiedName& table)
{
    auto column = std::make_unique<IndexColumn>(text, descending, table);
    // ID 0 leaves the column without a place, so the list appends it. Any other ID, such as 3,
    // must be set before the call because the list places the column by it.
    if (id != 0)
        column->setID(id);
    // The unique_ptr keeps the column until the list has taken it, so a throw here frees it. The
    // release must follow, or the column would be deleted twice.
    columns_.addColumn(column.get());
    column.release();
    descendingCount_ = expressionCount_ = -1;
}

void IndexImpl::setColumnExpression(unsigned id, const std::wstring& expression)
{
    // As a result, an expression that is already set cannot be cleared through this method.
    if (expression.empty())
        return;
    getColumn(id)->setExpression(expression);
    descendingCount_ = expressionCount_ = -1;
}

void IndexImpl::setBitmapJoinTable(unsigned id, const sql::QualifiedName& table)
{
    // The counts need no reset, as the table plays no part in either of them.
    getColumn(id)->setTable(table);
}

void IndexImpl::addJoinCondition(const sql::Identifier& factColumn, const sql::Identifier& joinColumn,
                                 const sql::QualifiedName& joinTable)
{
    joinConditions_.push_back(std::make_unique<JoinCond>(JoinCond{factColumn, joinColumn, joinTable}));
}

sql::QualifiedName IndexImpl::getOwnerQualifiedName(const IdentMap* map) const
{
    return table_ ? table_->getQualifiedName(map) : sql::QualifiedName();
}

const sql::Identifier& IndexImpl::getTableOwner(const IdentMap* map) const
{
    return table_ ? table_->getSchemaName(map) : sql::EMPTY();
}

const sql::Identifier& IndexImpl::getTableName() const
{
    return table_ ? table_->getName() : sql::EMPTY();
}

sql::QualifiedName IndexImpl::getDomainIndexType(const IdentMap* map) const
{
    return mapSchema(domainIndexType_, map);
}

const sql::Identifier& IndexImpl::getDomainIndexTypeOwner(const IdentMap* map) const
{
    return sql::mapIdentifier(domainIndexType_.getSchema(), map);
}

// Fills both counts in one pass, unless both are already known; a negative value means unknown.
// With three columns, one descending and another with an expression, it stores 1 and 1, and later
// questions are answered without a walk until a column change resets them.
void IndexImpl::countColumns() const
{
    if (descendingCount_ >= 0 && expressionCount_ >= 0)
        return;
    int descending = 0;
    int expressions = 0;
    // Column IDs start at 1, so the loop includes the count itself.
    for (unsigned id = 1; id <= columns_.getColumnCount(); ++id) {
        const IndexColumn* column = getColumn(id);
        if (column->isDescending())
            ++descending;
        if (!column->getExpression().empty())
            ++expressions;
    }
    // Summed in locals and stored after the loop, so a partial sum never reaches the members.
    descendingCount_ = descending;
    expressionCount_ = expressions;
}

bool IndexImpl::isFunctionBased() const
{
    countColumns();
    return expressionCount_ > 0;
}

bool IndexImpl::hasDescendingColumns() const
{
    countColumns();
    return descendingCount_ > 0;
}

IndexColumn* IndexImpl::getColumn(unsigned id)
{
    // Only IndexColumn objects are ever added to this list.
    return static_cast<IndexColumn*>(columns_.getColumn(id));
}

const IndexColumn* IndexImpl::getColumn(unsigned id) const
{
    return static_cast<const IndexColumn*>(columns_.getColumn(id));
}

// The bounds check shared by the join-condition getters, which turn null into an empty name. With
// two conditions, positions 0 and 1 are found, while -1 and 2 give null.
const JoinCond* IndexImpl::joinCondition(int pos) const
{
    if (pos < 0 || static_cast<std::size_t>(pos) >= joinConditions_.size())
        return nullptr;
    return joinConditions_[static_cast<std::size_t>(pos)].get();
}

sql::QualifiedName IndexImpl::getJoinTable(int pos, const IdentMap* map) const
{
    const JoinCond* condition = joinCondition(pos);
    return condition ? mapSchema(condition->joinTable, map) : sql::QualifiedName();
}

const sql::Identifier& IndexImpl::getJoinTableOwner(int pos, const IdentMap* map) const
{
    const JoinCond* condition = joinCondition(pos);
    // Returns a reference to the mapped schema alone, so no new qualified name is built as in
    // getJoinTable().
    return condition ? sql::mapIdentifier(condition->joinTable.getSchema(), map) : sql::EMPTY();
}

const sql::Identifier& IndexImpl::getJoinTableName(int pos) const
{
    const JoinCond* condition = joinCondition(pos);
    return condition ? condition->joinTable.getName() : sql::EMPTY();
}

const sql::Identifier& IndexImpl::getJoinColumnName(int pos) const
{
    const JoinCond* condition = joinCondition(pos);
    return condition ? condition->joinColumn : sql::EMPTY();
}

const sql::Identifier& IndexImpl::getFactColumnName(int pos) const
{
    const JoinCond* condition = joinCondition(pos);
    return condition ? condition->factColumn : sql::EMPTY();
}

void IndexImpl::acceptColumns(DbObjectVisitor& visitor)
{
    columns_.accept(visitor);
}

} // namespace orvo::schema
