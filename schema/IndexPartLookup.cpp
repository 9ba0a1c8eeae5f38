/*
 * Finds a partition or subpartition of an index by name and tells whether one is unusable. Both
 * searches test the hinted position first and then scan from position 1, so a wrong hint costs
 * time but does not hide a name. The pointers returned still belong to the searched object.
 */
#include "schema/IndexPartLookup.h"

#include "foundation/sql/Identifier.h"
#include "schema/IndexPartition.h"
#include "schema/IndexPartitioning.h"
#include "schema/IndexSubpartition.h"

namespace orvo::schema {

const IndexPartition* findIndexPartition(const IndexPartitioning& partitioning, unsigned hint,
                                         const sql::Identifier& name)
{
    // The range test must come first, since getIndexPartitioning() throws for 0 or a position
    // beyond the count: with three partitions, hint 4 goes straight to the scan.
    if (hint >= 1 && hint <= partitioning.getPartitionCount() &&
        partitioning.getIndexPartitioning(hint)->getName() == name)
        return partitioning.getIndexPartitioning(hint);
    // If a name occurs twice, the lowest position wins, unless the hint already matched the other.
    for (unsigned position = 1; position <= partitioning.getPartitionCount(); ++position) {
        const IndexPartition* partition = partitioning.getIndexPartitioning(position);
        if (partition->getName() == name)
            return partition;
    }
    return nullptr;
}

const IndexSubpartition* findIndexSubpartition(const IndexPartition& partition, unsigned hint,
                                               const sql::Identifier& name)
{
    if (hint >= 1 && hint <= partition.getSubpartitionCount() &&
        partition.getIndexSubpartition(hint)->getName() == name)
        return partition.getIndexSubpartition(hint);
    for (unsigned position = 1; position <= partition.getSubpartitionCount(); ++position) {
        const IndexSubpartition* subpartition = partition.getIndexSubpartition(position);
        if (subpartition->getName() == name)
            return subpartition;
    }
    return nullptr;
}

bool isUnusable(const IndexPartition& partition)
{
    // Codes 0 to 2 all give false, so a partition in progress is not reported as unusable.
    return partition.getStatus() == IndexPartition::kStatusUnusable;
}

bool isUnusable(const IndexSubpartition& subpartition)
{
    const bdt::Boolean& usable = subpartition.getUsable();
    return !usable.isNull() && !usable.isTrue();
}

} // namespace orvo::schema
