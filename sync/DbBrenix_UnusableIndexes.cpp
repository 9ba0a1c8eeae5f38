// Index partitions and subpartitions that the working database holds unusable, as a partition dropped from its
// table leaves a global index's: rebuilt one by one, since a server refuses inserts into an unusable one
// (ORA-01502). A composite partition holds no segment of its own, so its subpartitions are rebuilt (a server
// refuses REBUILD PARTITION there, ORA-14287). A whole index comes back through its delta's rebuild.
#include "sync/DbBrenix.h"

#include "ddl/DdlGenerator.h"
#include "delta/DatabaseDelta.h"
#include "delta/IndexDelta.h"
#include "delta/TableDelta.h"
#include "schema/Index.h"
#include "schema/IndexPartLookup.h"
#include "schema/IndexPartition.h"
#include "schema/IndexPartitioning.h"
#include "schema/IndexSubpartition.h"
#include "schema/Table.h"
#include "sync/SyncScriptContext.h"
#include "sync/SyncScriptFrame.h"

#include <ostream>
#include <unordered_set>
#include <vector>

namespace orvo::delta {

namespace {

/// One partition or subpartition to rebuild, under the name its index has when the section runs.
struct PartitionRebuild {
    const sql::Identifier* owner;
    const sql::Identifier* name;
    const schema::IndexPartition* partition;
    /// Null for the partition itself.
    const schema::IndexSubpartition* subpartition = nullptr;
};

/// The working index's unusable partitions and subpartitions that the reference index does not hold unusable.
void addUnusablePartitions(std::vector<PartitionRebuild>& rebuilds, const schema::Index& working,
                           const schema::Index& reference, const sql::Identifier& name)
{
    const schema::IndexPartitioning* partitioning = working.getPartitioning();
    if (partitioning == nullptr)
        return;
    const schema::IndexPartitioning* referencePartitioning = reference.getPartitioning();
    for (unsigned position = 1; position <= partitioning->getPartitionCount(); ++position) {
        const schema::IndexPartition* partition = partitioning->getIndexPartitioning(position);
        const schema::IndexPartition* counterpart =
            referencePartitioning != nullptr
                ? schema::findIndexPartition(*referencePartitioning, position, partition->getName())
                : nullptr;
        for (unsigned at = 1; at <= partition->getSubpartitionCount(); ++at) {
            const schema::IndexSubpartition* subpartition = partition->getIndexSubpartition(at);
            if (!isUnusable(*subpartition))
                continue;
            const schema::IndexSubpartition* other =
                counterpart != nullptr ? schema::findIndexSubpartition(*counterpart, at, subpartition->getName())
                                       : nullptr;
            if (other != nullptr && isUnusable(*other))
                continue;
            rebuilds.push_back({&working.getSchemaName(), &name, partition, subpartition});
        }
        if (partition->getSubpartitionCount() != 0 || !isUnusable(*partition))
            continue;
        if (counterpart != nullptr && isUnusable(*counterpart))
            continue;
        rebuilds.push_back({&working.getSchemaName(), &name, partition});
    }
}

/// The reference table's index of the working index's name; null when there is none.
const schema::Index* namesake(const schema::Table& reference, const schema::Index& working)
{
    for (const schema::Index* index : reference.getIndexes(false)) {
        if (index->getName() == working.getName())
            return index;
    }
    return nullptr;
}

} // namespace

void DbBrenix::writeIndexPartitionRebuildSection(SyncScriptContext& context)
{
    std::vector<PartitionRebuild> rebuilds;
    // Indexes that are dropped and created again come back usable.
    const std::unordered_set<const IndexDelta*> altered(context.lists.indexDeltasToAlter.begin(),
                                                        context.lists.indexDeltasToAlter.end());
    for (const TableDelta* table : lists_.modifyTables) {
        for (const auto& [working, reference] : table->getEquivalentIndexes())
            addUnusablePartitions(rebuilds, *working, *reference, working->getName());
        for (const auto& index : table->getIndexDeltas()) {
            if (altered.count(index.get()) == 0)
                continue;
            // The rename section has given the index its reference name, unless the server names it.
            const schema::Index& reference = *index->getNew();
            const sql::Identifier& name = reference.isGenerated() ? index->getOld()->getName() : reference.getName();
            addUnusablePartitions(rebuilds, *index->getOld(), reference, name);
        }
    }
    for (const auto& [working, reference] : delta_->getEquivalentTables()) {
        for (const schema::Index* index : working->getIndexes(false)) {
            if (index->getPartitioning() == nullptr)
                continue;
            if (const schema::Index* counterpart = namesake(*reference, *index))
                addUnusablePartitions(rebuilds, *index, *counterpart, index->getName());
        }
    }
    if (rebuilds.empty())
        return;

    std::wostream& out = context.out;
    schema::DdlGenerator& generator = *generator_;
    writeSectionBanner(out, L"-- Rebuilding unusable index partitions --");
    out << L'\n';
    generator.setIdentMap(nullptr);
    // As for the indexes created: a rebuild that fails loses nothing.
    writeWheneverSqlError(out, context.whenever, false, false);
    for (const PartitionRebuild& rebuild : rebuilds) {
        connectToSchema(out, *rebuild.owner, generator);
        if (rebuild.subpartition != nullptr)
            generator.writeRebuildIndexSubpartition(out, *rebuild.owner, *rebuild.name, *rebuild.subpartition);
        else
            generator.writeRebuildIndexPartition(out, *rebuild.owner, *rebuild.name, *rebuild.partition);
    }
}

} // namespace orvo::delta
