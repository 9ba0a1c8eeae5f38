/*
 * Walks the core schemas of a database model once and adds up the sizes of their object
 * collections. The constructor sends PUBLIC to countPublic() and the remaining selected schemas to
 * countSchema(). The totals are a snapshot and do not follow later changes to the model.
 */
#include "schema/ObjectCounter.h"

#include "schema/Cluster.h"
#include "schema/Database.h"
#include "schema/Index.h"
#include "schema/Schema.h"
#include "schema/Synonym.h"
#include "schema/Table.h"
#include "schema/View.h"

namespace orvo::schema {

ObjectCounter::ObjectCounter(const Database* database, const sql::IdentifierSet* selection)
{
    // Without a database every counter stays at its initial zero.
    if (!database)
        return;
    for (const auto& entry : database->getSchemas()) {
        const Schema& schema = *entry.second;
        // Referenced schemas and roles count for nothing, whatever their name.
        if (schema.getType() != Schema::kCore)
            continue;
        const sql::Identifier& name = schema.getName(nullptr);
        // Tested before the selection, so PUBLIC's database links count even when the selection
        // leaves PUBLIC out. PUBLIC does not add to kSchemas.
        if (name == sql::PUBLIC()) {
            countPublic(schema, selection);
            continue;
        }
        const bool isSys = name == sql::SYS();
        // SYS's directories and database triggers belong to the whole database, selected or not.
        if (isSys) {
            add(kDirectories, schema.getDirectories().size());
            add(kSysEventTriggers, schema.getEventTriggers().size());
        }
        // A null selection admits every schema; an empty one admits none, leaving just SYS's two
        // counts above and PUBLIC's database links.
        if (selection && selection->find(name) == selection->end())
            continue;
        countSchema(schema, isSys);
    }
}

ObjectCounter::~ObjectCounter() = default;

void ObjectCounter::countPublic(const Schema& schema, const sql::IdentifierSet* selection)
{
    add(kPublicDatabaseLinks, schema.getDatabaseLinks().size());
    if (!selection) {
        add(kPublicSynonyms, schema.getSynonyms().size());
        return;
    }
    for (const auto& entry : schema.getSynonyms()) {
        // With only A selected, a public synonym for an object of A counts and one for an object
        // of B does not.
        if (selection->find(entry.second->getObjectOwner(nullptr)) != selection->end())
            add(kPublicSynonyms, 1);
    }
}

void ObjectCounter::countSchema(const Schema& schema, bool isSys)
{
    add(kSchemas, 1);
    add(kDatabaseLinks, schema.getDatabaseLinks().size());
    add(kSynonyms, schema.getSynonyms().size());
    add(kLibraries, schema.getLibraries().size());
    add(kSequences, schema.getSequences().size());
    add(kClusters, schema.getClusters().size());
    add(kTables, schema.getTables().size());
    add(kViews, schema.getViews().size());
    add(kMatViews, schema.getMatViews().size());
    add(kFunctions, schema.getFunctions().size());
    add(kProcedures, schema.getProcedures().size());
    add(kPackages, schema.getPackages().size());
    add(kTypes, schema.getUDTs().size());
    // SYS's event triggers were already added to kSysEventTriggers by the constructor; adding them
    // here would count them under both kinds.
    if (!isSys)
        add(kEventTriggers, schema.getEventTriggers().size());

    // One walk over the tables: on a large schema each visit of a table costs more than its counting. The
    // indexes in stored order: counting needs no sorted copy.
    for (const auto& entry : schema.getTables()) {
        add(kTableTriggers, entry.second->getTriggers().size());
        // Each index goes to exactly one of the two counters, so their sum is the number of table
        // indexes.
        for (const Index* index : entry.second->getIndexes(false))
            add(index->getIndexType() == Index::kLob ? kLOBIndexes : kTableIndexes, 1);
    }
    for (const auto& entry : schema.getViews())
        add(kViewTriggers, entry.second->getTriggers().size());
    for (const auto& entry : schema.getClusters()) {
        // A cluster may have no index, so this count can be lower than kClusters.
        if (entry.second->getIndex())
            add(kClusterIndexes, 1);
    }
}

} // namespace orvo::schema
