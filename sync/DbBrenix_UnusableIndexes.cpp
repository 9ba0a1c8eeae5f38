// Index partitions that the working database holds unusable, as a partition dropped from its table leaves a
// global index's: rebuilt one by one, since the comparison tells no partition apart and a server refuses
// inserts into an unusable one (ORA-01502). A whole index comes back through its delta's rebuild.
#include "sync/DbBrenix.h"

#include "ddl/DdlGenerator.h"
#include "delta/DatabaseDelta.h"
#include "delta/IndexDelta.h"
#include "delta/TableDelta.h"
#include "schema/Index.h"
#include "schema/IndexPartition.h"
#include "schema/IndexPartitioning.h"
#include "schema/Table.h"
#include "sync/SyncScriptContext.h"
#include "sync/SyncScriptFrame.h"

#include <ostream>
#include <unordered_set>
#include <vector>

namespace orvo::delta {

namespace {

/// One partition to rebuild, under the name its index has when the section runs.
struct PartitionRebuild {
    const sql::Identifier* owner;
    const sql::Identifier* name;
    const schema::IndexPartition* partition;
};

const schema::IndexPartition* findPartition(const schema::IndexPartitioning& partitioning, const sql::Identifier& name)
{
    for (unsigned position = 1; position <= partitioning.getPartitionCount(); ++position) {
        const schema::IndexPartition* partition = partitioning.getIndexPartitioning(position);
        if (partition->getName() == name)
            return partition;
    }
    return nullptr;
}

/// The working index's unusable partitions that the reference index does not hold unusable.
void addUnusablePartitions(std::vector<PartitionRebuild>& rebuilds, const schema::Index& working,
                           const schema::Index& reference, const sql::Identifier& name)
{
    const schema::IndexPartitioning* partitioning = working.getPartitioning();
    if (partitioning == nullptr)
        return;
    const schema::IndexPartitioning* referencePartitioning = reference.getPartitioning();
    for (unsigned position = 1; position <= partitioning->getPartitionCount(); ++position) {
        const schema::IndexPartition* partition = partitioning->getIndexPartitioning(position);
        if (partition->getStatus() != schema::IndexPartition::kStatusUnusable)
            continue;
        const schema::IndexPartition* counterpart =
            referencePartitioning != nullptr ? findPartition(*referencePartitioning, partition->getName()) : nullptr;
        if (counterpart != nullptr && counterpart->getStatus() == schema::IndexPartition::kStatusUnusable)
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
        generator.writeRebuildIndexPartition(out, *rebuild.owner, *rebuild.name, *rebuild.partition);
    }
}

} // namespace orvo::delta
