// The checks at the head of the drop phase: a rebuilt table's drop and a key's drop with CASCADE take with them
// what the database gained since the capture, so the script stops first when there is any.
#include "sync/DbBrenix.h"

#include "ddl/DdlGenerator.h"
#include "schema/ConstraintNameLess.h"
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

void DbBrenix::writeAddedObjectChecks(SyncScriptContext& context)
{
    std::wostream& out = context.out;
    schema::DdlGenerator& generator = *generator_;
    std::vector<const schema::Table*> tables;
    tables.reserve(lists_.rebuildTables.size());
    for (const auto& [working, reference] : lists_.rebuildTables)
        tables.push_back(working);
    std::vector<const schema::UniqueConstraint*> keys;
    if (context.capabilities.canDropUniqueKeyCascade) {
        // A rebuilt table's check covers the foreign keys to each of its keys.
        const std::unordered_set<const schema::Table*> rebuilt(tables.begin(), tables.end());
        for (const schema::UniqueConstraint* key : context.lists.keysToDrop)
            if (rebuilt.count(key->getTable()) == 0)
                keys.push_back(key);
    }
    if (tables.empty() && keys.empty())
        return;
    // In the drop phase's orders: tables by owner and name, keys by name.
    sortByOwnerAndName(tables);
    std::stable_sort(keys.begin(), keys.end(), schema::ConstraintNameLess());
    generator.setIdentMap(nullptr);
    writeWheneverSqlError(out, context.whenever, true, false);
    for (const schema::Table* table : tables) {
        connectToSchema(out, table->getSchemaName(nullptr), generator);
        writeAddedObjectCheck(out, *table);
    }
    for (const schema::UniqueConstraint* key : keys) {
        connectToSchema(out, key->getOwner(), generator);
        writeAddedForeignKeyCheck(out, *key);
    }
}

} // namespace orvo::delta
