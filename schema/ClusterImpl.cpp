/*
 * Keeps a cluster and the objects that refer to it linked in both directions. Adding a table or
 * setting the index records a pointer here and sets the pointer back to this cluster; removal and
 * destruction undo both sides. Columns take no part in this, as the column list owns them.
 */
#include "schema/ClusterImpl.h"

#include "schema/ClusterColumn.h"
#include "schema/DbObjectVisitor.h"
#include "schema/Index.h"
#include "schema/Table.h"
#include "schema/TableOrgClustered.h"

#include <algorithm>
#include <stdexcept>

namespace orvo::schema {

namespace {

TableOrgClustered* clusteredOrganization(Table* table)
{
    // The type code is what justifies the static_cast below; any other organisation gives null.
    if (table->getOrganizationType() != tableorg::kClustered)
        return nullptr;
    return static_cast<TableOrgClustered*>(table->getOrganization());
}

} // namespace

ClusterImpl::ClusterImpl() = default;

// Tables and index are left out because each of them points back to one cluster, which stays the
// source.
ClusterImpl::ClusterImpl(const ClusterImpl& other)
    : Cluster(other), columns_(other.columns_), keySize_(other.keySize_), clusterType_(other.clusterType_),
      singleTable_(other.singleTable_), cache_(other.cache_), parallel_(other.parallel_),
      hashExpression_(other.hashExpression_), hashKeys_(other.hashKeys_), segmentAttributes_(other.segmentAttributes_)
{
}

ClusterImpl::~ClusterImpl()
{
    // Each pass erases one list entry, so the loop ends; listed tables must still be alive here,
    // as removeTable() reads their organisation.
    while (!tables_.empty())
        removeTable(tables_.front());
    setIndex(nullptr);
}

int ClusterImpl::getObjectType() const
{
    return objtype::kCluster;
}

void ClusterImpl::accept(DbObjectVisitor& visitor)
{
    visitor.visitCluster(*this);
}

std::unique_ptr<Cluster> ClusterImpl::clone() const
{
    return std::make_unique<ClusterImpl>(*this);
}

void ClusterImpl::addColumn(ClusterColumn* column)
{
    columns_.addColumn(column);
}

void ClusterImpl::addTable(Table* table)
{
    if (!table)
        return;
    TableOrgClustered* organization = clusteredOrganization(table);
    if (!organization)
        throw std::runtime_error("ClusterImpl::addTable(): cannot add a non-clustered table to a cluster!");
    // Listed before linking, so a failed allocation leaves the table's organisation untouched.
    tables_.push_back(table);
    organization->setCluster(this);
}

bool ClusterImpl::removeTable(Table* table)
{
    if (!table)
        return false;
    const auto found = std::find(tables_.begin(), tables_.end(), table);
    if (found == tables_.end())
        return false;
    tables_.erase(found);
    // An organisation that another cluster has taken meanwhile keeps its link.
    TableOrgClustered* organization = clusteredOrganization(table);
    if (organization && organization->getCluster() == this)
        organization->setCluster(nullptr);
    return true;
}

void ClusterImpl::setIndex(Index* index)
{
    // The old index is detached first, so setting the same index again still leaves it attached.
    if (index_)
        index_->setTable(nullptr);
    index_ = index;
    if (index_)
        index_->setTable(this);
}

const ClusterColumn* ClusterImpl::getColumn(unsigned id) const
{
    // Only ClusterColumn objects are ever added to this list.
    return static_cast<const ClusterColumn*>(columns_.getColumn(id));
}

void ClusterImpl::acceptColumns(DbObjectVisitor& visitor)
{
    columns_.accept(visitor);
}

} // namespace orvo::schema
