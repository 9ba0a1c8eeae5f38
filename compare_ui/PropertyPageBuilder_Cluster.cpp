// The page of a changed cluster: its properties, its segment attributes and its parallel clause.
#include "compare_ui/PropertyPageBuilder.h"

#include "compare_ui/PropertyPageBuilderRows.h"
#include "dbi/Number.h"
#include "delta/ClusterDelta.h"
#include "schema/Cluster.h"
#include "schema/ParallelSpec.h"

namespace orvo {

namespace {

using namespace pagerows;
using schema::Cluster;

// The rows appear in the order of this array. Each getter is a captureless lambda stored as a
// plain function pointer, so it can read only the cluster passed to it. Where a return type is
// spelled out it must match the pointer's type exactly: without it the Hash Keys lambda would
// return a copy and no longer convert.
const Row<delta::ClusterDelta, Cluster> kClusterRows[] = {
    {L"Owner", pagerows::Identifier<Cluster>{&rawOwner<Cluster>}, &delta::ClusterDelta::getOwnerDiffers},
    {L"Name", pagerows::Identifier<Cluster>{&objectName<Cluster>}, &delta::ClusterDelta::getNameDiffers},
    {L"Cluster Type", Text<Cluster>{[](const Cluster& c) { return c.getClusterTypeName(); }},
     &delta::ClusterDelta::getClusterTypeDiffers},
    {L"Key Size", pagerows::Long<Cluster>{[](const Cluster& c) -> bdt::Long { return c.getKeySize(); }},
     &delta::ClusterDelta::getKeySizeDiffers},
    {L"Single Table?", Bool<Cluster>{[](const Cluster& c) { return c.isSingleTable(); }},
     &delta::ClusterDelta::getSingleTableDiffers},
    {L"Hash Function", WString<Cluster>{[](const Cluster& c) { return c.getHashExpression(); }},
     &delta::ClusterDelta::getHashFunctionDiffers},
    {L"Hash Keys", pagerows::Number<Cluster>{[](const Cluster& c) -> const dbi::Number& { return c.getHashKeys(); }},
     &delta::ClusterDelta::getHashKeysDiffers},
    {L"Cache?", Bool<Cluster>{[](const Cluster& c) { return c.isCache(); }}, &delta::ClusterDelta::getCacheDiffers},
};

// Between the segment attribute rows and the end.
const Row<delta::ClusterDelta, Cluster> kParallelRow[] = {
    {L"Parallelism", WString<Cluster>{[](const Cluster& c) { return c.getParallel().toString(); }},
     &delta::ClusterDelta::getParallelismDiffers},
};

} // namespace

// Returns false with the grid untouched unless the node carries a cluster delta with both
// clusters. The heading comes first, then the plain rows, the storage rows and the parallel
// clause.
bool PropertyPageBuilder::ShowClusterProperties(const NavNode& node)
{
    const auto* cluster = startObjectPage<delta::ClusterDelta>(grid_, node, L"Cluster properties", niCluster);
    if (cluster == nullptr)
        return false;
    // Neither pointer can be null here, because startObjectPage returns a delta only when both
    // objects are present.
    const Cluster& oldCluster = *cluster->getOld();
    const Cluster& newCluster = *cluster->getNew();
    addPropertyRows(grid_, kClusterRows, *cluster, oldCluster, newCluster);
    // Null when the segment attributes are equal or were not compared: then no storage rows at all.
    if (const delta::SegmentAttributesDelta* segment = cluster->getSegmentAttributesDelta())
        grid_.ShowStorage(segment, nullptr);
    // Kept in a table of its own so that it follows the storage rows; as an entry of kClusterRows
    // it would land above them.
    addPropertyRows(grid_, kParallelRow, *cluster, oldCluster, newCluster);
    return true;
}

} // namespace orvo
