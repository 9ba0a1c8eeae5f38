/*
 * Supplies the parts of the abstract cluster that need no state of their own: creation of the
 * concrete class and the type name lookup.
 */
#include "schema/Cluster.h"

#include "schema/ClusterImpl.h"
#include "schema/CodeName.h"

namespace orvo::schema {

namespace {

// Indexed by cluster type code, so the order must follow kIndexCluster and kHashCluster.
constexpr const wchar_t* kClusterTypeNames[] = {L"INDEX", L"HASH"};

} // namespace

std::unique_ptr<Cluster> Cluster::create()
{
    return std::make_unique<ClusterImpl>();
}

Cluster::~Cluster() = default;

const wchar_t* Cluster::getClusterTypeName() const
{
    return codeName(kClusterTypeNames, getClusterType());
}

} // namespace orvo::schema
