#include "schema/Cluster.h"

#include "schema/ClusterImpl.h"
#include "schema/CodeName.h"

namespace orvo::schema {

namespace {

constexpr const wchar_t* kClusterTypeNames[] = {L"INDEX", L"HASH"};

} // namespace

Cluster* Cluster::create()
{
    return new ClusterImpl();
}

Cluster::~Cluster() = default;

const wchar_t* Cluster::getClusterTypeName() const
{
    return codeName(kClusterTypeNames, getClusterType());
}

} // namespace orvo::schema
