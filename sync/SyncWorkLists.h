// The work lists of one synchronisation script: what the dependency analysis decides must go before the
// drops and renames and what is created afterwards. Every element points into the delta or its two models.
#pragma once

#include "foundation/sql/QualifiedName.h"

#include <map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace orvo::schema {
class CheckConstraint;
class Cluster;
class ForeignKey;
class Index;
class NotNullConstraint;
class SchemaObject;
class StoredProgram;
class Table;
class Trigger;
class UniqueConstraint;
} // namespace orvo::schema

namespace orvo::delta {

class CkDelta;
class ConstraintDelta;
class FkDelta;
class IndexDelta;
class NNDelta;
class ProcDelta;
class UkDelta;

/// A list in order of insertion whose elements stand in it once; membership is a set lookup.
template <class T> class OnceList {
public:
    /// False when the element was already there (or is null).
    bool add(const T* element)
    {
        if (element == nullptr || !members_.insert(element).second)
            return false;
        items_.push_back(element);
        return true;
    }
    /// Appends even when the element is already there.
    void append(const T* element)
    {
        items_.push_back(element);
        members_.insert(element);
    }
    bool contains(const T* element) const { return members_.count(element) != 0; }
    const std::vector<const T*>& items() const noexcept { return items_; }
    bool empty() const noexcept { return items_.empty(); }
    std::size_t size() const noexcept { return items_.size(); }
    auto begin() const noexcept { return items_.begin(); }
    auto end() const noexcept { return items_.end(); }

private:
    std::vector<const T*> items_;
    std::unordered_set<const T*> members_;
};

struct SyncWorkLists {
    template <class T> using Pairs = std::vector<std::pair<const T*, const T*>>;

    std::vector<const schema::Table*> tablesToCreate;
    std::vector<const schema::Table*> tablesToDrop;
    std::vector<const schema::Table*> rebuiltTablesToDrop;
    /// Rebuilds whose rows are copied into a heap table before the old table goes: the tables of a cluster, and
    /// the tables whose user-named LOB segments the new table names again.
    Pairs<schema::Table> clusteredTableRebuilds;
    Pairs<schema::Table> otherTableRebuilds;
    std::vector<const schema::Table*> tablesWithObjects;
    /// 1 created, 3 rebuilt; by the qualified name with the owner mapped.
    std::map<sql::QualifiedName, int> partitionedTables;
    std::map<sql::QualifiedName, int> partitionedIndexes;
    OnceList<schema::Cluster> clustersBeingDropped;
    std::vector<const schema::StoredProgram*> storedProcsToCreate;
    std::vector<const schema::StoredProgram*> storedProcsToDrop;
    std::vector<const ProcDelta*> storedProcDeltasToModify;
    std::vector<const ProcDelta*> storedProcDeltasToRebuild;
    std::vector<const schema::Index*> clusterIndexesToDrop;
    std::vector<const schema::Index*> clusterIndexesToCreate;
    std::vector<const IndexDelta*> clusterIndexDeltas;
    std::vector<const schema::Index*> indexesToDrop;
    std::vector<const schema::Index*> indexesToCreate;
    std::vector<const schema::Index*> functionBasedIndexesToCreate;
    std::vector<const IndexDelta*> indexTableIndexDeltas;
    std::vector<const IndexDelta*> indexDeltasToAlter;
    std::vector<const IndexDelta*> functionBasedIndexDeltas;
    std::vector<const ConstraintDelta*> constraintRenames;
    std::vector<const schema::NotNullConstraint*> notNullsToDrop;
    std::vector<const NNDelta*> notNullDeltasToRebuild;
    std::vector<const schema::CheckConstraint*> checksToDrop;
    std::vector<const CkDelta*> checkDeltasToRebuild;
    std::vector<const schema::UniqueConstraint*> keysToDisable;
    std::vector<const schema::UniqueConstraint*> keysToDrop;
    std::vector<const schema::UniqueConstraint*> keysToCreate;
    std::vector<const UkDelta*> keyDeltasToEnable;
    std::vector<const UkDelta*> keyDeltasDeferRely;
    std::vector<const UkDelta*> keyDeltasValidated;
    /// Disabled keys of foreign-key deltas are appended without the once rule.
    OnceList<schema::ForeignKey> foreignKeysToDisable;
    OnceList<schema::ForeignKey> foreignKeysToDrop;
    OnceList<schema::ForeignKey> foreignKeysToCreate;
    std::vector<const FkDelta*> foreignKeyDeltas;
    std::vector<const FkDelta*> foreignKeyDeltasToEnable;
    std::vector<const FkDelta*> foreignKeyDeltasDeferRely;
    std::vector<const FkDelta*> foreignKeyDeltasValidated;
    std::vector<std::pair<const schema::ForeignKey*, const schema::UniqueConstraint*>> inwardsReferences;
    /// The foreign keys of inwardsReferences.
    std::unordered_set<const schema::ForeignKey*> inwardsKeys;

    // Filled by the sections that write them.
    std::vector<const schema::ForeignKey*> foreignKeysToEnable;
    std::vector<const schema::SchemaObject*> programUnitsToDrop;
    std::vector<const schema::SchemaObject*> storedProgramsToCreate;
    std::vector<const schema::SchemaObject*> bodiesToCreate;
    std::vector<const schema::Trigger*> triggersToCreate;
    std::vector<const schema::Trigger*> triggersToAlter;
};

} // namespace orvo::delta
