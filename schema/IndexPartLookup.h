// Index partitions and subpartitions found by name, and their unusable state.
#pragma once

namespace orvo::sql {
class Identifier;
}

namespace orvo::schema {

class IndexPartition;
class IndexPartitioning;
class IndexSubpartition;

/// The partition of that name, or null; `hint` (1-based) is tried first, as both sides mostly list the parts in
/// one order.
const IndexPartition* findIndexPartition(const IndexPartitioning& partitioning, unsigned hint,
                                         const sql::Identifier& name);
/// The subpartition of that name, or null; `hint` (1-based) is tried first.
const IndexSubpartition* findIndexSubpartition(const IndexPartition& partition, unsigned hint,
                                               const sql::Identifier& name);

bool isUnusable(const IndexPartition& partition);
/// A subpartition whose usable state is not known counts as usable.
bool isUnusable(const IndexSubpartition& subpartition);

} // namespace orvo::schema
