// Clusters in the synchronisation script: the new and re-built ones created, the modified ones altered, each
// with its cluster index.
#include "sync/DbBrenix.h"

#include "ddl/DdlGenerator.h"
#include "delta/ClusterDelta.h"
#include "delta/IndexDelta.h"
#include "schema/Cluster.h"
#include "schema/DdlPhysicalFlags.h"
#include "schema/Index.h"
#include "schema/SchemaObjectNameLess.h"
#include "sync/SyncScriptContext.h"
#include "sync/SyncScriptFrame.h"

#include <algorithm>
#include <ostream>
#include <unordered_map>
#include <vector>

namespace orvo::delta {

// Puts new and re-built clusters through one path: both are gathered into a local list, so sorting
// leaves the analysis lists untouched. With nothing to create it returns before any output,
// leaving not even an error directive in the script.
void DbBrenix::writeClusterCreateSection(SyncScriptContext& context)
{
    const SyncAnalysisLists& l = lists_;
    std::vector<const schema::Cluster*> clusters(l.createClusters);
    for (const auto& pair : l.rebuildClusters)
        clusters.push_back(pair.second);
    if (clusters.empty())
        return;
    std::wostream& out = context.out;
    schema::DdlGenerator& generator = *generator_;
    generator.setIdentMap(schemaMappings_);
    writeWheneverSqlError(out, context.whenever, true, false);
    // The comparator works with the schema mappings, so clusters sort by their mapped names and
    // the order in which the two source lists were filled doesn't show in the script.
    std::sort(clusters.begin(), clusters.end(), schema::SchemaObjectNameLess(schemaMappings_));
    const unsigned bits = context.attributeMask | (options_.includePartitioning ? schema::physflag::kPartitioning : 0u);
    for (const schema::Cluster* cluster : clusters) {
        connectToSchema(out, cluster->getSchemaName(schemaMappings_), generator);
        generator.writeCreateCluster(out, *cluster, bits);
        if (const schema::Index* index = cluster->getIndex()) {
            // The index names its own schema, which need not be the cluster's, so the connection
            // is set again. It follows the cluster because the index is built on it.
            connectToSchema(out, index->getSchemaName(schemaMappings_), generator);
            generator.writeCreateIndex(out, *index, bits);
        }
    }
}

// Walks the modified clusters and writes, for each, the cluster's alterations, then its index's
// alterations, then index creations. Index work is looked up from the cluster, so an entry whose
// index belongs to no modified cluster is not written here.
void DbBrenix::writeClusterModifySection(SyncScriptContext& context)
{
    std::wostream& out = context.out;
    schema::DdlGenerator& generator = *generator_;
    const SyncWorkLists& w = context.lists;
    generator.setIdentMap(schemaMappings_);
    writeWheneverSqlError(out, context.whenever, true, false);

    // Grouped once, each group in list order, so that no cluster scans the whole lists.
    std::unordered_map<const schema::Index*, std::vector<const IndexDelta*>> deltasByIndex;
    // The key is the object's address, not its name: a delta is found only if its new side is the
    // very object that getIndex() returns.
    for (const IndexDelta* delta : w.clusterIndexDeltas)
        deltasByIndex[delta->getNew()].push_back(delta);
    std::unordered_map<const schema::Index*, std::size_t> creations;
    // Counts repeats instead of dropping them: an index listed twice gets a count of 2 and two
    // create statements below.
    for (const schema::Index* index : w.clusterIndexesToCreate)
        ++creations[index];

    const unsigned indexBits =
        context.attributeMask | (options_.includePartitioning ? schema::physflag::kPartitioning : 0u);
    for (const ClusterDelta* delta : lists_.modifyClusters) {
        const schema::Cluster& cluster = *delta->getNew();
        // Zero bits means nothing to alter on the cluster itself; its index may still need work,
        // so the loop goes on.
        if (const unsigned bits = getClusterAlterations(*delta); bits != 0) {
            connectToSchema(out, cluster.getSchemaName(schemaMappings_), generator);
            generator.writeAlterCluster(out, cluster, bits);
        }
        const schema::Index* index = cluster.getIndex();
        if (index == nullptr)
            continue;
        if (const auto found = deltasByIndex.find(index); found != deltasByIndex.end()) {
            for (const IndexDelta* indexDelta : found->second) {
                const unsigned bits = getIndexAlterations(*indexDelta);
                // Tested before connecting, so a delta without alterable differences leaves no
                // stray connect in the script.
                if (bits == 0)
                    continue;
                connectToSchema(out, index->getSchemaName(schemaMappings_), generator);
                // A generated name is the server's: only the working index's name reaches the index.
                const sql::Identifier* name = &index->getName();
                if (index->isGenerated()) {
                    // The statement must address the index that exists in the working schema, so
                    // the name comes from the old side while the attributes still come from the
                    // new one.
                    name = &indexDelta->getOld()->getName();
                    warnGeneratedName(out, context.options.nonPortableCounter);
                }
                generator.writeAlterIndex(out, index->getSchemaName(), *name, *index, bits);
            }
        }
        if (const auto found = creations.find(index); found != creations.end()) {
            for (std::size_t copy = 0; copy < found->second; ++copy) {
                connectToSchema(out, index->getSchemaName(schemaMappings_), generator);
                generator.writeCreateIndex(out, *index, indexBits);
            }
        }
    }
}

} // namespace orvo::delta
