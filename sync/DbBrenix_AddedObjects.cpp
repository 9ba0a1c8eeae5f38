// The checks at the head of the drop phase: a rebuilt or re-created table's drop, a key's drop with CASCADE, a
// column's drop and a cluster's drop with its tables take with them what the database gained since the capture,
// so the script stops first when there is any.
#include "sync/DbBrenix.h"

#include "ddl/DdlGenerator.h"
#include "delta/DbLinkDelta.h"
#include "delta/SynonymDelta.h"
#include "delta/TableDelta.h"
#include "schema/Cluster.h"
#include "schema/ConstraintNameLess.h"
#include "schema/DatabaseLink.h"
#include "schema/Synonym.h"
#include "schema/Table.h"
#include "schema/UniqueConstraint.h"
#include "sync/AddedObjectChecks.h"
#include "sync/OwnerNameSort.h"
#include "sync/SyncScriptContext.h"
#include "sync/SyncScriptFrame.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace orvo::delta {

namespace {

bool isPublic(const schema::SchemaObject* object)
{
    return object != nullptr && object->getSchemaName() == sql::PUBLIC();
}

/// True when the script logs on as the administrator anyway: it drops or creates a public synonym or link.
bool connectsAsAdministrator(const SyncAnalysisLists& l)
{
    const auto anyPublic = [](const auto& objects) { return std::any_of(objects.begin(), objects.end(), isPublic); };
    const auto anyPublicDelta = [](const auto& deltas) {
        return std::any_of(deltas.begin(), deltas.end(),
                           [](const auto* delta) { return isPublic(delta->getOld()) || isPublic(delta->getNew()); });
    };
    return anyPublic(l.dropSynonyms) || anyPublic(l.createSynonyms) || anyPublicDelta(l.rebuildSynonyms) ||
           anyPublic(l.dropDbLinks) || anyPublic(l.createDbLinks) || anyPublicDelta(l.rebuildDbLinks);
}

/// A table whose columns are dropped, with those columns.
struct DroppedColumns {
    const schema::Table* table;
    const std::vector<const schema::TableColumn*>* columns;
};

} // namespace

void DbBrenix::writeAddedObjectChecks(SyncScriptContext& context)
{
    std::wostream& out = context.out;
    schema::DdlGenerator& generator = *generator_;
    // Rebuilt tables, and tables re-created as a drop and a create (temporary and external ones).
    std::vector<const schema::Table*> tables;
    tables.reserve(lists_.rebuildTables.size() + lists_.recreatedTableCount);
    for (const auto& [working, reference] : lists_.rebuildTables)
        tables.push_back(working);
    for (const auto& [working, reference] : recreatedTablePairs())
        tables.push_back(working);
    // A table's check covers the foreign keys to each of its keys.
    const std::unordered_set<const schema::Table*> checked(tables.begin(), tables.end());
    std::vector<const schema::UniqueConstraint*> keys;
    if (context.capabilities.canDropUniqueKeyCascade) {
        for (const schema::UniqueConstraint* key : context.lists.keysToDrop)
            if (checked.count(key->getTable()) == 0)
                keys.push_back(key);
    }
    std::vector<DroppedColumns> dropped;
    for (const TableDelta* delta : lists_.modifyTables)
        if (!delta->getAbsentColumns().empty() && checked.count(delta->getOld()) == 0)
            dropped.push_back({delta->getOld(), &delta->getAbsentColumns()});
    std::vector<const schema::Cluster*> clusters = lists_.dropClusters;
    for (const auto& [working, reference] : lists_.rebuildClusters)
        clusters.push_back(working);
    if (tables.empty() && keys.empty() && dropped.empty() && clusters.empty())
        return;
    // In the drop phase's orders: tables and clusters by owner and name, keys by name.
    sortByOwnerAndName(tables);
    std::stable_sort(keys.begin(), keys.end(), schema::ConstraintNameLess());
    // No two share a table, so no two compare equal.
    std::sort(dropped.begin(), dropped.end(), [](const DroppedColumns& a, const DroppedColumns& b) {
        const sql::Identifier& ownerA = a.table->getSchemaName(nullptr);
        const sql::Identifier& ownerB = b.table->getSchemaName(nullptr);
        return ownerA != ownerB ? ownerA < ownerB : a.table->getName() < b.table->getName();
    });
    sortByOwnerAndName(clusters);
    generator.setIdentMap(nullptr);
    writeWheneverSqlError(out, context.whenever, true, false);
    // An administrator reads the DBA views, which show the foreign keys of schemas the owner cannot read.
    const CheckViews views = connectsAsAdministrator(lists_) ? CheckViews::Dba : CheckViews::All;
    const auto connect = [&](const sql::Identifier& owner) {
        connectToSchema(out, views == CheckViews::Dba ? sql::PUBLIC() : owner, generator);
    };
    for (const schema::Table* table : tables) {
        connect(table->getSchemaName(nullptr));
        writeAddedObjectCheck(out, *table, views);
    }
    for (const schema::UniqueConstraint* key : keys) {
        connect(key->getOwner());
        writeAddedForeignKeyCheck(out, *key, views);
    }
    for (const DroppedColumns& each : dropped) {
        connect(each.table->getSchemaName(nullptr));
        writeDroppedColumnCheck(out, *each.table, *each.columns, views);
    }
    for (const schema::Cluster* cluster : clusters) {
        connect(cluster->getSchemaName());
        writeClusterTableCheck(out, *cluster, views);
    }
}

} // namespace orvo::delta
