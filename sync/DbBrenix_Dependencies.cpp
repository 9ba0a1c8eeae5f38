// The dependency analysis of the synchronisation script: how each rebuilt table keeps its rows, and which
// constraints, indexes and triggers go before the drops and renames or come after the creates.
#include "sync/DbBrenix.h"

#include "delta/CkDelta.h"
#include "delta/ClusterDelta.h"
#include "delta/DatabaseDelta.h"
#include "delta/DeltaOptions.h"
#include "delta/FkDelta.h"
#include "delta/IndexDelta.h"
#include "delta/NNDelta.h"
#include "delta/TableColDelta.h"
#include "delta/TableDelta.h"
#include "delta/TrgDelta.h"
#include "delta/UkDelta.h"
#include "delta/ViewDelta.h"
#include "schema/CheckConstraint.h"
#include "schema/Cluster.h"
#include "schema/DataColumn.h"
#include "schema/DdlPhysicalFlags.h"
#include "schema/ForeignKey.h"
#include "schema/Index.h"
#include "schema/LOBStorage.h"
#include "schema/NotNullConstraint.h"
#include "schema/PrimaryKey.h"
#include "schema/Schema.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/TableOfType.h"
#include "schema/TableOrg.h"
#include "schema/TableOrgClustered.h"
#include "schema/TableOrgHeap.h"
#include "schema/Trigger.h"
#include "schema/UniqueKey.h"
#include "schema/View.h"
#include "sync/LogBuffer.h"
#include "sync/QualifiedNames.h"
#include "sync/SyncScriptContext.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace orvo::delta {

namespace {

// The indexes one table drops, in order, and whether an index is among them: scanned while they are few, a set
// of them beyond, so that the usual table allocates no set.
class TableDrops {
public:
    /// The items go into `items`, emptied first: a list kept from table to table.
    explicit TableDrops(std::vector<const schema::Index*>& items) : items_(items) { items_.clear(); }

    // Keeps the order of the calls, which is the order the drops are queued in. Up to 16 indexes
    // stand in the list alone. The 17th copies all 17 into the set, and from then on each new
    // index goes into both.
    void append(const schema::Index* index)
    {
        items_.push_back(index);
        // A filled set doubles as the sign that the limit has been passed, so no separate flag is
        // needed.
        if (!members_.empty())
            members_.insert(index);
        else if (items_.size() > kScanned)
            members_.insert(items_.begin(), items_.end());
    }
    // Compares addresses, not definitions: an index counts as dropped only if this very object was
    // appended. The set, once filled, holds the same members as the list, so both ways give the
    // same answer.
    bool contains(const schema::Index* index) const
    {
        if (!members_.empty())
            return members_.count(index) != 0;
        return std::find(items_.begin(), items_.end(), index) != items_.end();
    }
    auto begin() const noexcept { return items_.begin(); }
    auto end() const noexcept { return items_.end(); }

private:
    static constexpr std::size_t kScanned = 16;
    // The caller's vector, not a copy. It must outlive this object, and two TableDrops must not
    // share one list at the same time, since the constructor empties it.
    std::vector<const schema::Index*>& items_;
    std::unordered_set<const schema::Index*> members_;
};

/// "schema"."name" with the owner through the mapping, as a piece of a LogBuffer.
struct MappedName {
    // Held by reference, so a MappedName is good only while the object lives. It is meant to be
    // built and written within one log statement.
    const schema::SchemaObject& object;
    const IdentMap* mapping;
};

MappedName mapped(const schema::SchemaObject& object, const IdentMap* mapping)
{
    return MappedName{object, mapping};
}

LogBuffer& operator<<(LogBuffer& log, MappedName name)
{
    return log << L'"' << name.object.getSchemaName(name.mapping) << L"\".\"" << name.object.getName() << L'"';
}

// This value and the next are compared with the result of Index::getIndexType and have to agree
// with its numbering.
constexpr int kNormalIndex = 1;
constexpr int kIotTop = 4;

bool isSet(const bdt::Boolean& flag)
{
    return flag.isTrue();
}

// Writes the name without any schema mapping and returns the stream, so that the message can go on
// behind it.
std::wostream& qn(std::wostream& out, const schema::TableConstraint& constraint)
{
    return out << constraint.getQualifiedName(nullptr);
}

// Null has two meanings that callers need not tell apart: the table is not clustered, or it is but
// its cluster is not known.
const schema::Cluster* clusterOf(const schema::Table& table)
{
    if (table.getOrganizationType() != schema::tableorg::kClustered)
        return nullptr;
    const auto* organisation = dynamic_cast<const schema::TableOrgClustered*>(table.getOrganization());
    return organisation != nullptr ? organisation->getCluster() : nullptr;
}

bool isPartitionedHeap(const schema::Table& table)
{
    if (table.getOrganizationType() != schema::tableorg::kHeap)
        return false;
    const auto* organisation = dynamic_cast<const schema::TableOrgHeap*>(table.getOrganization());
    return organisation != nullptr && organisation->isPartitioned();
}

/// True when a LOB segment the user named in the working table bears the name the reference table gives one of
/// its LOB segments in the same schema: renamed, the old table would still hold the name its new form needs.
bool holdsNamedLobSegmentOf(const schema::Table& working, const schema::Table& reference, const IdentMap* mapping)
{
    // The reference schema is compared as mapped, because that is where the new table will be
    // created. Segments in different schemas do not compete for a name.
    if (!(working.getSchemaName(nullptr) == reference.getSchemaName(mapping)))
        return false;
    // Generated names are passed over on both sides. A working segment DOCS_LOB and a reference
    // segment DOCS_LOB give true; a match that involves a generated name does not count.
    for (const schema::LOBStorage* old : working.getLOBStorages()) {
        if (old == nullptr || old->isGeneratedName())
            continue;
        for (const schema::LOBStorage* lob : reference.getLOBStorages()) {
            if (lob != nullptr && !lob->isGeneratedName() && lob->getSegmentName() == old->getSegmentName())
                return true;
        }
    }
    return false;
}

// Gives -1 for a null object or one without a schema, so callers can compare the result with a
// schema kind without testing for null first.
int schemaKind(const schema::SchemaObject* object)
{
    const schema::Schema* owner = object != nullptr ? object->getSchema() : nullptr;
    return owner != nullptr ? owner->getType() : -1;
}

// A foreign key can be reached from its own table and from the table it references, and from
// several deltas. It must be dropped or created once, which is why these keys are gathered in a
// OnceList and not in a plain vector.
void addForeignKeysOnce(OnceList<schema::ForeignKey>& list, const std::vector<schema::ForeignKey*>& keys)
{
    for (const schema::ForeignKey* key : keys)
        list.add(key);
}

// Accepts null, so that a table without a primary key needs no test at the call.
void addReferencingForeignKeys(OnceList<schema::ForeignKey>& list, const schema::UniqueConstraint* key)
{
    if (key != nullptr)
        addForeignKeysOnce(list, key->getRefByColl());
}

void addReferencingForeignKeysOfKeys(OnceList<schema::ForeignKey>& list, const schema::TableUniqueKeyCntr& keys)
{
    for (const schema::UniqueKey* key : keys)
        addReferencingForeignKeys(list, key);
}

// Takes the referencing keys whose own table lies in a core schema. Those from other schemas are
// left to analyzeInwardsForeignKeys, which in turn skips the core ones, so between them the two
// divide the keys without overlap.
void addCoreReferencingForeignKeys(OnceList<schema::ForeignKey>& list, const schema::UniqueConstraint* key)
{
    if (key == nullptr)
        return;
    for (const schema::ForeignKey* foreignKey : key->getRefByColl()) {
        if (foreignKey != nullptr && schemaKind(foreignKey->getTable()) == schema::Schema::kCore)
            list.add(foreignKey);
    }
}

/// The foreign keys referencing the table's primary and unique keys, each once.
std::vector<const schema::ForeignKey*> referencingForeignKeys(const schema::Table& table)
{
    OnceList<schema::ForeignKey> keys;
    addReferencingForeignKeys(keys, table.getPrimaryKey());
    addReferencingForeignKeysOfKeys(keys, table.getUniqueKeys());
    return keys.items();
}

// Fills the work list only. It is called where the server's drop does not cascade, as a table
// cannot be dropped while foreign keys still reference it.
void dropReferencingForeignKeys(SyncWorkLists& lists, const schema::Table& table)
{
    addReferencingForeignKeys(lists.foreignKeysToDrop, table.getPrimaryKey());
    addReferencingForeignKeysOfKeys(lists.foreignKeysToDrop, table.getUniqueKeys());
}

// Adds without looking for repeats, so each table or view must pass through here once for a given
// list.
template <class Container> void appendAll(std::vector<const schema::Trigger*>& list, const Container& triggers)
{
    list.insert(list.end(), triggers.begin(), triggers.end());
}

// Of the indexes of a new or re-built table only the function-based ones are put on a work list of
// this analysis; the others are not queued here.
void appendFunctionBasedIndexes(std::vector<const schema::Index*>& list, const schema::Table& table)
{
    for (const schema::Index* index : table.getIndexes(true)) {
        if (index != nullptr && index->isFunctionBased())
            list.push_back(index);
    }
}

bool hasObjects(const schema::Table& table)
{
    // Every captured table has a type object; a relational one holds no objects.
    if (table.getTableType() != schema::tabletype::kRelational)
        return true;
    // Column ids start at 1. Columns that are not data columns, or that have no data type, are
    // passed over before the type is asked for.
    for (unsigned id = 1; id <= table.getColumnCount(); ++id) {
        const auto* column = dynamic_cast<const schema::DataColumn*>(table.getColumn(id));
        if (column != nullptr && !column->hasNoDataType() && column->getDataType().isUserDefined())
            return true;
    }
    return false;
}

/// A NORMAL, unique, plain index in the table's own schema: one that goes with the key it supports.
bool goesWithItsKey(const schema::Index& index, const schema::Table& table)
{
    // Both schema names are compared without a mapping, so the index and the table must come from
    // the same side; the callers pass both from the working side.
    return index.getIndexType() == kNormalIndex && index.isUnique() && !index.isFunctionBased() &&
           !index.hasDescendingColumns() && index.getSchemaName() == table.getSchemaName();
}

// The separator carries the inner quotes and the surrounding text the outer ones: columns A and B
// give ( "A", "B" ). The line break ends the log line the caller has begun.
void writeColumnNames(std::wostream& out, const schema::ColumnList& columns)
{
    out << L" ( \"" << columns.getNamesText(L"\", \"") << L"\" )\n";
}

} // namespace

// Turns the results of the comparison into the work lists of the script. The clusters being
// dropped are gathered first, because the table analysis asks about them; then come clusters,
// tables and views. The table and view phases also append to the trigger lists held in lists_, so
// a second call on the same lists would add those triggers again.
void DbBrenix::analyzeDependencies(SyncScriptContext& context)
{
    SyncWorkLists& w = context.lists;
    const SyncAnalysisLists& l = lists_;
    // Each of the four routine lists is assigned anew and holds the functions before the
    // procedures.
    w.storedProcsToCreate = l.createFunctions;
    w.storedProcsToCreate.insert(w.storedProcsToCreate.end(), l.createProcedures.begin(), l.createProcedures.end());
    w.storedProcsToDrop = l.dropFunctions;
    w.storedProcsToDrop.insert(w.storedProcsToDrop.end(), l.dropProcedures.begin(), l.dropProcedures.end());
    w.storedProcDeltasToModify = l.modifyFunctions;
    w.storedProcDeltasToModify.insert(w.storedProcDeltasToModify.end(), l.modifyProcedures.begin(),
                                      l.modifyProcedures.end());
    w.storedProcDeltasToRebuild = l.rebuildFunctions;
    w.storedProcDeltasToRebuild.insert(w.storedProcDeltasToRebuild.end(), l.rebuildProcedures.begin(),
                                       l.rebuildProcedures.end());
    for (const schema::Cluster* cluster : l.dropClusters)
        w.clustersBeingDropped.add(cluster);
    // A re-built cluster loses its working form, so for the tables in it this is the same as a
    // drop.
    for (const auto& [working, reference] : l.rebuildClusters)
        w.clustersBeingDropped.add(working);

    analyzeClusterDependencies(context);
    analyzeTableDependencies(context);
    analyzeViewDependencies(context);
    // Follows the three analyses because the table and view phases are what complete the trigger
    // lists, the list of trigger re-builds among them.
    leaveOutUnwritableSchemas(true);
    leaveOutUnwritableTriggerRebuilds();

    // Needs the finished indexesToCreate, which the table phase fills. Names are entered as
    // mapped. The function-based indexes have a list of their own and are not looked at here.
    for (const schema::Index* index : w.indexesToCreate) {
        if (index->isPartitioned())
            w.partitionedIndexes[makeQualifiedName(*index, schemaMappings_)] = 1;
    }
}

// Looks at the index of each modified cluster. An index missing from the reference is dropped, a
// new one is created, and a changed one is either altered or replaced. With no modified cluster
// the method returns before it logs anything.
void DbBrenix::analyzeClusterDependencies(SyncScriptContext& context)
{
    if (lists_.modifyClusters.empty())
        return;
    std::wostream& log = *log_;
    SyncWorkLists& w = context.lists;
    writeTimestampedLine(log, L"Analyzing cluster dependencies.\n");
    for (const ClusterDelta* delta : lists_.modifyClusters) {
        LogBuffer(log) << L". Processing cluster " << quoted(*delta->getOld()) << L" with status of MODIFY.\n";
        switch (delta->getClusterIndexState()) {
        case DeltaState::Absent:
            if (const schema::Index* index = delta->getOld()->getIndex())
                w.clusterIndexesToDrop.push_back(index);
            break;
        case DeltaState::Extra:
            if (const schema::Index* index = delta->getNew()->getIndex())
                w.clusterIndexesToCreate.push_back(index);
            break;
        case DeltaState::NotEqual:
            if (const IndexDelta* indexDelta = delta->getClusterIndexDelta()) {
                // A re-build is expressed as a drop of the old index and a create of the new one.
                // The delta is queued for altering only if no re-build is needed, so an index
                // never stands in both places.
                if (determineIndexAction(*indexDelta)) {
                    w.clusterIndexesToDrop.push_back(delta->getOld()->getIndex());
                    w.clusterIndexesToCreate.push_back(delta->getNew()->getIndex());
                } else {
                    w.clusterIndexDeltas.push_back(indexDelta);
                }
            }
            break;
        default:
            break;
        }
    }
    writeTimestampedLine(log, L"Analysis of cluster dependencies completed.");
}

// Goes through the created, dropped, re-built and modified tables in turn. The re-built ones take
// two passes, first for what must leave and then for what comes back. The foreign keys that may be
// altered are decided at the very end, since any table before that can still put one of them on
// the create list.
void DbBrenix::analyzeTableDependencies(SyncScriptContext& context)
{
    std::wostream& log = *log_;
    SyncWorkLists& w = context.lists;
    SyncAnalysisLists& l = lists_;
    const SyncCapabilities& can = context.capabilities;
    writeTimestampedLine(log, L"Analyzing table dependencies.\n");

    for (const schema::Table* table : l.createTables) {
        // A table left out here contributes nothing else either: none of its foreign keys,
        // triggers or function-based indexes are queued.
        if (leavesOutNewTable(*table))
            continue;
        LogBuffer(log) << L". Processing table " << mapped(*table, schemaMappings_) << L" with status of CREATE.\n";
        if (isPartitionedHeap(*table))
            w.partitionedTables[makeQualifiedName(*table, schemaMappings_)] = 1;
        w.tablesToCreate.push_back(table);
        addForeignKeysOnce(w.foreignKeysToCreate, table->getForeignKeys());
        appendAll(l.createSchemaTriggers, table->getTriggers());
        appendFunctionBasedIndexes(w.functionBasedIndexesToCreate, *table);
    }

    for (const schema::Table* table : l.dropTables) {
        // A broken invariant of the primary analysis, checked in every build.
        if (table == nullptr)
            throw std::logic_error("pTable != 0");
        LogBuffer(log) << L". Processing table " << quoted(*table) << L" with status of DROP.\n";
        const schema::Cluster* cluster = clusterOf(*table);
        bool dropReferencing = false;
        // A table whose cluster goes is not dropped by itself if the server can drop the cluster
        // with its tables. Which cascade matters changes with it: that of the cluster drop here,
        // that of the table drop below. Without the cascade the referencing foreign keys must be
        // dropped explicitly.
        if (can.canDropClusterIncludingTables && cluster != nullptr && w.clustersBeingDropped.contains(cluster)) {
            LogBuffer(log) << L"! Omitting table " << quoted(*table)
                           << L" with status of DROP from the drop list [cluster is being dropped].\n";
            dropReferencing = !can.canDropClusterCascade;
        } else {
            LogBuffer(log) << L"! Adding table " << quoted(*table) << L" with status of DROP to the drop list.\n";
            w.tablesToDrop.push_back(table);
            dropReferencing = !can.canDropTableCascade;
        }
        if (dropReferencing)
            dropReferencingForeignKeys(w, *table);
    }

    const bool preserving = context.options.preserveData;
    // First pass, over the working side: choose how the old table gives way and queue what must go
    // before it does. The new form is dealt with in the second pass, once all old tables are done.
    for (const auto& [working, reference] : l.rebuildTables) {
        const wchar_t* action = nullptr;
        bool dropReferencing = false;
        const schema::Cluster* cluster = clusterOf(*working);
        // Copied as a heap table and dropped, the old table frees its LOB segment names before the create.
        const bool copiedToFreeLobNames =
            preserving && holdsNamedLobSegmentOf(*working, *reference, schemaMappings_) &&
            !(working->getOrganizationType() == schema::tableorg::kClustered && can.canDropClusterIncludingTables);
        // Tested before the cluster case. It uses the list of clustered re-builds although the
        // table need not be clustered, because the handling is the same: copy the rows, then drop
        // the table.
        if (copiedToFreeLobNames) {
            w.clusteredTableRebuilds.emplace_back(working, reference);
            w.rebuiltTablesToDrop.push_back(working);
            action = L"COPY-AND-DROP";
            dropReferencing = !can.canDropTableCascade;
        } else if (working->getOrganizationType() == schema::tableorg::kClustered &&
                   can.canDropClusterIncludingTables) {
            w.clusteredTableRebuilds.emplace_back(working, reference);
            // If the cluster is going, its drop takes the table along. The table is therefore not
            // put in rebuiltTablesToDrop, and the cluster's cascade decides about the referencing
            // keys.
            if (cluster != nullptr && w.clustersBeingDropped.contains(cluster)) {
                action = preserving ? L"COPY-AND-DEFER-DROP" : L"EXPORT-AND-DEFER-DROP";
                dropReferencing = !can.canDropClusterCascade;
            } else {
                action = preserving ? L"COPY-AND-DROP" : L"EXPORT-AND-DROP";
                w.rebuiltTablesToDrop.push_back(working);
                dropReferencing = !can.canDropTableCascade;
            }
        } else {
            // The pair is queued the same way with or without preservation; the action chosen
            // below is only the wording for the log.
            w.otherTableRebuilds.emplace_back(working, reference);
            action = preserving ? L"RENAME-TO-TEMPORARY-NAME" : L"EXPORT-AND-DROP";
            dropReferencing = !can.canDropTableCascade;
        }
        LogBuffer(log) << L". Processing table " << quoted(*working)
                       << L" with status of RE-BUILD [preservation and drop phase].\n! Setting action for table "
                       << quoted(*working) << L" to " << std::wstring_view(action) << L".\n";
        // Looks at the foreign keys on the working table's keys and seeks a matching key in the
        // new table. This happens whether or not the drop cascades, as the foreign keys are lost
        // either way.
        analyzeInwardsForeignKeys(context, referencingForeignKeys(*working), *reference);
        if (dropReferencing)
            dropReferencingForeignKeys(w, *working);
        // The rest is needed only when the rows are kept. The old table then lives on for a while,
        // renamed or until it is copied, and would hold on to names its new form needs. So its
        // user-named constraints and indexes and its triggers are queued to go; generated
        // constraint and index names are left alone.
        if (!preserving)
            continue;
        for (const schema::NotNullConstraint* notNull : working->getNotNullConstraints()) {
            if (notNull != nullptr && !notNull->isGenerated())
                w.notNullsToDrop.push_back(notNull);
        }
        for (const schema::CheckConstraint* check : working->getCheckConstraints()) {
            if (check != nullptr && !check->isGenerated())
                w.checksToDrop.push_back(check);
        }
        for (const schema::ForeignKey* foreignKey : working->getForeignKeys()) {
            if (foreignKey != nullptr && !foreignKey->isGenerated())
                w.foreignKeysToDrop.add(foreignKey);
        }
        appendAll(l.dropSchemaTriggers, working->getTriggers());
        std::vector<const schema::UniqueConstraint*> keys;
        // The primary key of an index-organized table is bound up with the storage of the table
        // and cannot be dropped on its own, so it is not queued.
        if (working->getOrganizationType() != schema::tableorg::kIndexOrganized && working->getPrimaryKey() != nullptr)
            keys.push_back(working->getPrimaryKey());
        keys.insert(keys.end(), working->getUniqueKeys().begin(), working->getUniqueKeys().end());
        std::unordered_set<const schema::Index*> supporting;
        for (const schema::UniqueConstraint* key : keys) {
            const schema::Index* index = key->getSupportingIndex();
            // Either name is reason enough. A key with a generated name is still dropped if its
            // index has a name the user gave, because the index cannot be removed while the key
            // relies on it.
            if (!key->isGenerated() || (index != nullptr && !index->isGenerated()))
                w.keysToDrop.push_back(key);
            // Every key's index is noted, also where the key itself is not queued, for the test on
            // the indexes below.
            if (index != nullptr)
                supporting.insert(index);
        }
        for (const schema::Index* index : working->getIndexes(true)) {
            if (index == nullptr || index->getIndexType() == kIotTop || index->isGenerated())
                continue;
            // Such an index disappears with its key, and a drop of its own would then find
            // nothing. The key is sure to be queued: the index has a user-given name at this
            // point, which is enough for the rule above to put its key on the drop list.
            if (!can.canKeepSupportingIndex && goesWithItsKey(*index, *working) && supporting.count(index) != 0)
                continue;
            w.indexesToDrop.push_back(index);
        }
    }

    // Second pass, over the reference side: queue what is to be created around the new tables.
    for (const auto& [working, reference] : l.rebuildTables) {
        LogBuffer(log) << L". Processing table " << mapped(*reference, schemaMappings_)
                       << L" with status of RE-BUILD [re-creation phase].\n";
        if (hasObjects(*reference))
            w.tablesWithObjects.push_back(reference);
        if (isPartitionedHeap(*reference))
            w.partitionedTables[makeQualifiedName(*reference, schemaMappings_)] = 3;
        // The foreign keys of core tables that reference this one come back in their reference
        // form. A key by which the table references itself is met again through the table's own
        // foreign keys below; the OnceList keeps it from being created twice.
        addCoreReferencingForeignKeys(w.foreignKeysToCreate, reference->getPrimaryKey());
        for (const schema::UniqueKey* key : reference->getUniqueKeys())
            addCoreReferencingForeignKeys(w.foreignKeysToCreate, key);
        addForeignKeysOnce(w.foreignKeysToCreate, reference->getForeignKeys());
        appendAll(l.createSchemaTriggers, reference->getTriggers());
        appendFunctionBasedIndexes(w.functionBasedIndexesToCreate, *reference);
    }

    for (const TableDelta* delta : l.modifyTables)
        analyzeModifiedTable(context, *delta);

    // Runs after all tables because foreignKeysToCreate must be complete. A key of ORDERS may
    // differ only in its name, yet be created anew because CUSTOMERS, which it references, is
    // re-built.
    for (const FkDelta* delta : w.foreignKeyDeltas) {
        const auto* oldKey = static_cast<const schema::ForeignKey*>(delta->getOldConstraint());
        const auto* newKey = static_cast<const schema::ForeignKey*>(delta->getNewConstraint());
        // A key that is created takes on its new name and state at once, so there is nothing left
        // to alter.
        if (w.foreignKeysToCreate.contains(newKey))
            continue;
        // A change of the enabled state takes precedence: validation is queued by itself only when
        // the enabled state stays as it is.
        if (isSet(delta->getEnabledDiffers())) {
            if (newKey->isEnabled())
                w.foreignKeyDeltasToEnable.push_back(delta);
            else
                w.foreignKeysToDisable.append(oldKey);
        } else if (isSet(delta->getValidatedDiffers())) {
            w.foreignKeyDeltasValidated.push_back(delta);
        }
        // The name and the defer or rely state are independent of the tests above, so one delta
        // can end up in several lists.
        if (isSet(delta->getNameDiffers()))
            w.constraintRenames.push_back(delta);
        if (isSet(delta->getInitiallyDeferredDiffers()) || isSet(delta->getRelyDiffers()))
            w.foreignKeyDeltasDeferRely.push_back(delta);
    }
    writeTimestampedLine(log, L"Analysis of table dependencies completed.");
}

// Sorts the differences of one table into the work lists. The indexes come before the keys,
// because a key must be re-created when its index goes; after the keys it is settled which indexes
// vanish with them. Foreign keys that can be altered are only collected here and are decided by
// analyzeTableDependencies after the last table.
void DbBrenix::analyzeModifiedTable(SyncScriptContext& context, const TableDelta& delta)
{
    std::wostream& log = *log_;
    SyncWorkLists& w = context.lists;
    SyncAnalysisLists& l = lists_;
    const SyncCapabilities& can = context.capabilities;
    const schema::Table& working = *delta.getOld();
    LogBuffer(log) << L". Processing table " << quoted(working) << L" with status of MODIFY.\n";

    // The column itself is going. Its not-null constraint is dropped separately only if the user
    // named it; a generated one is left to go with the column.
    for (const schema::TableColumn* column : delta.getAbsentColumns()) {
        const schema::NotNullConstraint* notNull = column->getNotNullConstraint();
        if (notNull != nullptr && !notNull->isGenerated())
            w.notNullsToDrop.push_back(notNull);
    }
    for (const auto& column : delta.getColumnDeltas()) {
        if (column->getNotNullState() == DeltaState::Absent) {
            // Here the column stays, so nothing else would remove the constraint, and it is queued
            // whether or not its name is generated.
            if (const schema::NotNullConstraint* notNull = column->getOld()->getNotNullConstraint())
                w.notNullsToDrop.push_back(notNull);
        } else if (column->getNotNullState() == DeltaState::NotEqual && column->getNotNullDelta() != nullptr) {
            const NNDelta* notNull = column->getNotNullDelta();
            if (determineNotNullAction(*notNull))
                w.notNullDeltasToRebuild.push_back(notNull);
            else if (isSet(notNull->getNameDiffers()))
                w.constraintRenames.push_back(notNull);
        }
    }

    w.checksToDrop.insert(w.checksToDrop.end(), delta.getAbsentCheckConstraints().begin(),
                          delta.getAbsentCheckConstraints().end());
    for (const auto& check : delta.getCheckConstraintDeltas()) {
        if (determineCheckAction(*check)) {
            // Asked only once a re-build is needed. If the new check is left out, the old one is
            // not dropped either: the table keeps it, and the omission is noted.
            if (!leavesOutCheck(static_cast<const schema::CheckConstraint&>(*check->getNewConstraint())))
                w.checkDeltasToRebuild.push_back(check.get());
            else
                noteRebuildLeftOut(L"Check constraint", check->getOldConstraint()->getOwner(),
                                   check->getOldConstraint()->getName());
        } else if (isSet(check->getNameDiffers()))
            w.constraintRenames.push_back(check.get());
    }

    for (const schema::Index* index : delta.getExtraIndexes())
        (index->isFunctionBased() ? w.functionBasedIndexesToCreate : w.indexesToCreate).push_back(index);
    // The vector belongs to the context and is reused from table to table. Its contents are good
    // only until the next modified table is analyzed.
    TableDrops tableDrops(context.tableDrops);
    for (const schema::Index* index : delta.getAbsentIndexes())
        tableDrops.append(index);
    // Holds the indexes that could be altered until it is known whether one of them vanishes with
    // its key and must be created instead.
    std::vector<const IndexDelta*> tableDeltas;
    for (const auto& index : delta.getIndexDeltas()) {
        if (determineIndexAction(*index)) {
            // The partitioning bit joins the mask only if partitioning is to be scripted. An index
            // left out here is neither dropped nor created, so the working one stays.
            if (leavesOutIndex(*index->getNew(),
                               context.attributeMask |
                                   (options_.includePartitioning ? schema::physflag::kPartitioning : 0u))) {
                noteRebuildLeftOut(L"Index", index->getOld()->getSchemaName(), index->getOld()->getName());
            } else if (index->getNew()->isFunctionBased()) {
                // Queued directly and not through tableDrops, so the key tests below do not see
                // this index and no key is re-created on its account.
                w.indexesToDrop.push_back(index->getOld());
                w.functionBasedIndexesToCreate.push_back(index->getNew());
            } else {
                tableDrops.append(index->getOld());
                w.indexesToCreate.push_back(index->getNew());
            }
        } else if (index->getOld()->getIndexType() == kIotTop) {
            w.indexTableIndexDeltas.push_back(index.get());
        } else if (index->getNew()->isFunctionBased()) {
            w.functionBasedIndexDeltas.push_back(index.get());
        } else {
            tableDeltas.push_back(index.get());
        }
    }

    std::vector<const schema::UniqueConstraint*> newKeys(delta.getExtraUniqueKeys());
    std::vector<const schema::UniqueConstraint*> oldKeys(delta.getAbsentUniqueKeys());
    std::vector<const schema::UniqueConstraint*> disabledKeys;
    // These keys are the same on both sides, yet they must go and come back if their index is
    // dropped. An unchanged primary key whose index is re-built thus stands in both oldKeys and
    // newKeys.
    for (const auto& [oldKey, newKey] : delta.getEquivalentUniqueKeys()) {
        if (tableDrops.contains(oldKey->getSupportingIndex())) {
            oldKeys.push_back(oldKey);
            newKeys.push_back(newKey);
        }
    }
    for (const auto& key : delta.getUniqueKeyDeltas()) {
        const auto* oldKey = static_cast<const schema::UniqueConstraint*>(key->getOldConstraint());
        const auto* newKey = static_cast<const schema::UniqueConstraint*>(key->getNewConstraint());
        // The decision is asked first so that its reasoning reaches the log for every key. The
        // look at the dropped indexes is then needed only if the key itself could have been
        // altered.
        if (determineUniqueKeyAction(*key, can.canNameSupportingIndex) ||
            tableDrops.contains(oldKey->getSupportingIndex())) {
            oldKeys.push_back(oldKey);
            newKeys.push_back(newKey);
            // A key that is re-created gets its new name and state with the create, so the lists
            // for altering below must not receive it.
            continue;
        }
        if (isSet(key->getEnabledDiffers())) {
            if (newKey->isEnabled()) {
                w.keyDeltasToEnable.push_back(key.get());
            } else {
                disabledKeys.push_back(oldKey);
                // If the disable does not cascade, the enabled foreign keys that rely on the key
                // must be disabled as well. This concerns those whose tables lie in a schema of
                // the referenced kind.
                if (!can.canDisableUniqueKeyCascade) {
                    for (const schema::ForeignKey* foreignKey : oldKey->getRefByColl()) {
                        if (foreignKey != nullptr && foreignKey->isEnabled() &&
                            schemaKind(foreignKey->getTable()) == schema::Schema::kReferenced)
                            w.foreignKeysToDisable.add(foreignKey);
                    }
                }
            }
        } else if (isSet(key->getValidatedDiffers())) {
            w.keyDeltasValidated.push_back(key.get());
        }
        if (isSet(key->getNameDiffers()))
            w.constraintRenames.push_back(key.get());
        if (isSet(key->getInitiallyDeferredDiffers()) || isSet(key->getRelyDiffers()))
            w.keyDeltasDeferRely.push_back(key.get());
    }
    // Each key that goes takes the foreign keys on it along, by cascade or by an explicit drop.
    // The inwards analysis then looks in the new form of the table for a key that those from
    // outside the core schemas can reference again.
    for (const schema::UniqueConstraint* key : oldKeys) {
        w.keysToDrop.push_back(key);
        if (!can.canDropUniqueKeyCascade)
            addReferencingForeignKeys(w.foreignKeysToDrop, key);
        const std::vector<const schema::ForeignKey*> referencing(key->getRefByColl().begin(),
                                                                 key->getRefByColl().end());
        analyzeInwardsForeignKeys(context, referencing, *delta.getNew());
    }
    // The counterpart of the loop above: once the new keys are there, the foreign keys of core
    // tables that reference them are created again.
    for (const schema::UniqueConstraint* key : newKeys) {
        w.keysToCreate.push_back(key);
        addCoreReferencingForeignKeys(w.foreignKeysToCreate, key);
    }
    w.keysToDisable.insert(w.keysToDisable.end(), disabledKeys.begin(), disabledKeys.end());

    // If an index outlives its key, the drops and changes collected above can be queued as they
    // are. Otherwise it must first be found out which indexes disappear by themselves.
    if (can.canKeepSupportingIndex) {
        w.indexesToDrop.insert(w.indexesToDrop.end(), tableDrops.begin(), tableDrops.end());
        w.indexDeltasToAlter.insert(w.indexDeltasToAlter.end(), tableDeltas.begin(), tableDeltas.end());
    } else {
        // An index vanishes with the keys that go when no more enabled keys use it than keys going.
        std::map<const schema::Index*, int> enabledUses;
        // Counts the enabled keys on each index. A key without an index is counted under null,
        // which does no harm, since null is not among the indexes looked up later.
        if (const schema::PrimaryKey* primary = working.getPrimaryKey(); primary != nullptr && primary->isEnabled())
            ++enabledUses[primary->getSupportingIndex()];
        for (const schema::UniqueKey* key : working.getUniqueKeys()) {
            if (key != nullptr && key->isEnabled())
                ++enabledUses[key->getSupportingIndex()];
        }
        // A disabled key counts as going too, because disabling it removes its index just as
        // dropping it does.
        std::map<const schema::Index*, int> goingUses;
        std::vector<const schema::Index*> candidates;
        for (const auto* list : {&oldKeys, &disabledKeys}) {
            for (const schema::UniqueConstraint* key : *list) {
                const schema::Index* index = key->getSupportingIndex();
                if (index == nullptr)
                    continue;
                // The count is raised after the comparison, so only the first key met on an index
                // can make it a candidate, and no index is entered twice.
                if (goingUses[index]++ == 0 && goesWithItsKey(*index, working))
                    candidates.push_back(index);
            }
        }
        std::unordered_set<const schema::Index*> vanishing;
        for (const schema::Index* index : candidates) {
            // With two enabled keys on one index and one of them going, 2 <= 1 is false and the
            // index stays for the other. If both go, 2 <= 2 holds and it vanishes. If only a
            // disabled key used it, 0 <= 1 holds as well.
            if (enabledUses[index] <= goingUses[index])
                vanishing.insert(index);
        }
        // A vanishing index gets no drop of its own, as it will be gone by then.
        for (const schema::Index* index : tableDrops) {
            if (index->getIndexType() != kIotTop && vanishing.count(index) == 0)
                w.indexesToDrop.push_back(index);
        }
        for (const IndexDelta* index : tableDeltas) {
            if (index->getOld()->getIndexType() == kIotTop)
                continue;
            // An index that vanishes cannot be altered any more, so it is created in its new form.
            if (vanishing.count(index->getOld()) != 0)
                w.indexesToCreate.push_back(index->getNew());
            else
                w.indexDeltasToAlter.push_back(index);
        }
        // Even an unchanged index has to be created again if it vanishes with a key, or it would
        // be missing afterwards.
        for (const auto& [oldIndex, newIndex] : delta.getEquivalentIndexes()) {
            if (oldIndex->getIndexType() != kIotTop && vanishing.count(oldIndex) != 0)
                w.indexesToCreate.push_back(newIndex);
        }
    }

    for (const schema::ForeignKey* key : delta.getAbsentForeignKeys())
        w.foreignKeysToDrop.add(key);
    for (const schema::ForeignKey* key : delta.getExtraForeignKeys())
        w.foreignKeysToCreate.add(key);
    // A re-build is a drop of the working key and a create of the reference key. An alterable
    // delta waits in foreignKeyDeltas, because a later table may still require the key to be
    // created anew.
    for (const auto& key : delta.getForeignKeyDeltas()) {
        if (determineForeignKeyAction(*key)) {
            w.foreignKeysToDrop.add(static_cast<const schema::ForeignKey*>(key->getOldConstraint()));
            w.foreignKeysToCreate.add(static_cast<const schema::ForeignKey*>(key->getNewConstraint()));
        } else {
            w.foreignKeyDeltas.push_back(key.get());
        }
    }

    // Triggers go to the lists in lists_, which the view phase fills as well, and not to the work
    // lists of the context.
    appendAll(l.dropSchemaTriggers, delta.getAbsentTriggers());
    appendAll(l.createSchemaTriggers, delta.getExtraTriggers());
    for (const auto& trigger : delta.getTriggerDeltas())
        (determineTriggerAction(*trigger) ? l.rebuildSchemaTriggers : l.modifySchemaTriggers).push_back(trigger.get());
}

// Needs no context, since all it fills are the trigger lists in lists_. The triggers of a created
// view are new; those of a re-built view all go and come back; for a modified view each trigger is
// sorted by its own state.
void DbBrenix::analyzeViewDependencies(SyncScriptContext&)
{
    std::wostream& log = *log_;
    SyncAnalysisLists& l = lists_;
    writeTimestampedLine(log, L"Analyzing view dependencies.\n");
    for (const schema::View* view : l.createViews)
        appendAll(l.createSchemaTriggers, view->getTriggers());
    for (const ViewDelta* delta : l.rebuildViews) {
        LogBuffer(log) << L". Processing view " << mapped(*delta->getOld(), schemaMappings_)
                       << L" with status of RE-BUILD.\n";
        // Dropping a view takes its triggers with it, so all triggers of the old form leave and
        // all of the new form are created, even those that did not change.
        appendAll(l.dropSchemaTriggers, delta->getOld()->getTriggers());
        appendAll(l.createSchemaTriggers, delta->getNew()->getTriggers());
    }
    for (const ViewDelta* delta : l.modifyViews) {
        LogBuffer(log) << L". Processing view " << quoted(*delta->getOld()) << L" with status of MODIFY.\n";
        appendAll(l.dropSchemaTriggers, delta->getAbsentTriggers());
        appendAll(l.createSchemaTriggers, delta->getExtraTriggers());
        for (const auto& trigger : delta->getTriggerDeltas())
            (determineTriggerAction(*trigger) ? l.rebuildSchemaTriggers : l.modifySchemaTriggers)
                .push_back(trigger.get());
    }
    writeTimestampedLine(log, L"Analysis of view dependencies completed.");
}

// Seeks a new partner for each foreign key that comes from outside the core schemas and references
// a key about to go. The first key of the new table with matching columns is paired with it in
// inwardsReferences. Without a match the foreign key is lost, and a warning says so.
void DbBrenix::analyzeInwardsForeignKeys(SyncScriptContext& context, const std::vector<const schema::ForeignKey*>& keys,
                                         const schema::Table& newTable)
{
    std::wostream& log = *log_;
    SyncWorkLists& w = context.lists;
    const IdentMap* mappings = deltaOptions_->getSchemaMappings();
    for (const schema::ForeignKey* key : keys) {
        // Keys from core tables are created again from the reference side by
        // addCoreReferencingForeignKeys. A key whose table or schema is not known cannot be
        // classed and is passed over.
        if (key == nullptr || key->getTable() == nullptr || key->getTable()->getSchema() == nullptr ||
            key->getTable()->getSchema()->getType() == schema::Schema::kCore)
            continue;
        // The same key can arrive more than once, for instance from several tables or replaced
        // keys. Only matched keys are remembered, so one without a match is tested and reported
        // again.
        if (w.inwardsKeys.count(key) != 0) {
            log << L"% Foreign key ";
            qn(log, *key) << L" present in inwards refs collection!\n";
            continue;
        }
        log << L"% Testing existing inwards ref'g foreign key ";
        qn(log, *key) << L" to determine if replacement required.\n";
        // Looked up under the new table's own name, without the schema mapping. Null means that no
        // renamed columns are known for it, and the comparison then works on the names as they
        // are.
        const IdentMap* renames =
            deltaOptions_->getRenamedColumns(sql::QualifiedName(newTable.getSchemaName(), newTable.getName()));
        log << L"% Column map " << (renames == nullptr ? L"not " : L"") << L"found.\n";
        // The columns the key references (the re-built table's) are what a new key must match; the key's
        // own columns may have any names.
        const schema::UniqueConstraint* referenced = key->getReferencedKey();
        const schema::ColumnList& columns = referenced != nullptr ? referenced->getColumns() : key->getColumns();
        log << L"% Looking for a match on columns";
        writeColumnNames(log, columns);
        // With the map, a referenced column that was renamed, say from ID to CUST_ID, still
        // matches its new form.
        const auto matches = [&](const schema::UniqueConstraint& candidate) {
            return columns.hasSameColumns(candidate.getColumns(), renames, true, false);
        };
        const schema::UniqueConstraint* match = nullptr;
        // The primary key is tried first, and the unique keys only if it does not match. Among
        // those the first match wins, so their order decides when several would do.
        if (const schema::PrimaryKey* primary = newTable.getPrimaryKey(); primary != nullptr && matches(*primary)) {
            log << L"% Match on PK " << primary->getQualifiedName(mappings);
            writeColumnNames(log, primary->getColumns());
            match = primary;
        } else {
            for (const schema::UniqueKey* unique : newTable.getUniqueKeys()) {
                if (unique != nullptr && matches(*unique)) {
                    log << L"% Match on UK " << unique->getQualifiedName(mappings);
                    writeColumnNames(log, unique->getColumns());
                    match = unique;
                    break;
                }
            }
        }
        if (match == nullptr) {
            log << L"WARNING: Inwards referencing foreign key ";
            qn(log, *key) << L" will be dropped but not recreated\n[ no matching PK|UK in new referenced table ].\n";
            continue;
        }
        log << L"% Adding foreign key ";
        qn(log, *key) << L" to inwards refs collection!\n";
        // Both must be updated together: the list keeps the pairs of foreign key and new key in
        // order, the set answers whether a key has been dealt with.
        w.inwardsReferences.emplace_back(key, match);
        w.inwardsKeys.insert(key);
    }
}

} // namespace orvo::delta
