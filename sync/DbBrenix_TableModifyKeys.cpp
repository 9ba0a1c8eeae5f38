// The index and key steps of one modified table: index alterations, key validation, deferral and rely,
// then the indexes and keys to create and the keys to enable.
#include "sync/DbBrenix.h"

#include "ddl/DdlGenerator.h"
#include "ddl/DdlPhysicalFlags.h"
#include "delta/IndexDelta.h"
#include "delta/TableDelta.h"
#include "delta/UkDelta.h"
#include "schema/ConstraintNameLess.h"
#include "schema/Index.h"
#include "schema/SchemaObjectNameLess.h"
#include "schema/Table.h"
#include "schema/UniqueConstraint.h"
#include "sync/SyncScriptContext.h"
#include "sync/SyncScriptFrame.h"

#include <algorithm>
#include <ostream>
#include <vector>

namespace orvo::delta {

namespace {

constexpr int kPrimaryKey = 3;

const schema::UniqueConstraint* newKey(const UkDelta* delta)
{
    return static_cast<const schema::UniqueConstraint*>(delta->getNewConstraint());
}

NamePair tableOf(const schema::TableConstraint& constraint)
{
    return NamePair(constraint.getSchemaName(), constraint.getTableName());
}

NamePair tableOf(const schema::Index& index)
{
    return NamePair(index.getTableOwner(nullptr), index.getTableName());
}

/// The work lists of the steps grouped by table, each group in list order, but the indexes and keys to create
/// in the order they are written (by name, list order among equals); read after the deferral list has been
/// sorted, which the first call follows.
ModifiedTableKeyGroups groupByTable(const SyncWorkLists& w)
{
    ModifiedTableKeyGroups groups;
    for (const IndexDelta* delta : w.indexDeltasToAlter)
        groups[tableOf(*delta->getNew())].indexDeltasToAlter.push_back(delta);
    for (const UkDelta* delta : w.keyDeltasValidated)
        groups[tableOf(*newKey(delta))].keyDeltasValidated.push_back(delta);
    for (const UkDelta* delta : w.keyDeltasDeferRely)
        groups[tableOf(*newKey(delta))].keyDeltasDeferRely.push_back(delta);
    for (const schema::Index* index : w.indexesToCreate)
        groups[tableOf(*index)].indexesToCreate.push_back(index);
    for (const schema::UniqueConstraint* key : w.keysToCreate)
        groups[tableOf(*key)].keysToCreate.push_back(key);
    for (const UkDelta* delta : w.keyDeltasToEnable)
        groups[tableOf(*newKey(delta))].keysToEnable.push_back(newKey(delta));
    for (auto& [table, group] : groups) {
        std::stable_sort(group.indexesToCreate.begin(), group.indexesToCreate.end(), schema::SchemaObjectNameLess());
        std::stable_sort(group.keysToCreate.begin(), group.keysToCreate.end(), schema::ConstraintNameLess());
    }
    return groups;
}

} // namespace

void DbBrenix::writeModifiedTableKeys(SyncScriptContext& context, const TableDelta& delta)
{
    if (!context.modifiedTableKeys)
        context.modifiedTableKeys = groupByTable(context.lists);
    const schema::Table& table = *delta.getNew();
    const auto found = context.modifiedTableKeys->find(NamePair(table.getSchemaName(), table.getName()));
    if (found == context.modifiedTableKeys->end())
        return;
    const ModifiedTableKeyGroup& group = found->second;

    std::wostream& out = context.out;
    schema::DdlGenerator& generator = *generator_;
    int* const warnings = context.options.nonPortableCounter;
    const unsigned indexBits =
        context.attributeMask | (options_.includePartitioning ? schema::physflag::kPartitioning : 0u);

    for (const IndexDelta* indexDelta : group.indexDeltasToAlter) {
        const unsigned bits = getIndexAlterations(*indexDelta);
        if (bits == 0)
            continue;
        const schema::Index& index = *indexDelta->getNew();
        writeWheneverSqlError(out, context.whenever, true, false);
        connectToSchema(out, index.getSchemaName(schemaMappings_), generator);
        // A generated name is the server's: only the working index's name reaches the index.
        const sql::Identifier* name = &index.getName();
        if (index.isGenerated()) {
            name = &indexDelta->getOld()->getName();
            warnGeneratedName(out, warnings);
        }
        generator.writeAlterIndex(out, index.getSchemaName(), *name, index, bits);
    }

    for (const UkDelta* keyDelta : group.keyDeltasValidated) {
        const schema::UniqueConstraint& key = *newKey(keyDelta);
        writeWheneverSqlError(out, context.whenever, false, false);
        connectToSchema(out, key.getOwner(schemaMappings_), generator);
        generator.writeEnableKeyConstraint(out, key, 0, key.isValidated(), false, 0);
    }

    for (const UkDelta* keyDelta : group.keyDeltasDeferRely) {
        const int mask =
            (keyDelta->getInitiallyDeferredDiffers().isTrue() ? schema::constraintstate::kInitiallyDeferred : 0) |
            (keyDelta->getRelyDiffers().isTrue() ? schema::constraintstate::kRely : 0);
        if (mask == 0)
            continue;
        const schema::UniqueConstraint& key = *newKey(keyDelta);
        const int values = (key.isInitiallyDeferred() ? schema::constraintstate::kInitiallyDeferred : 0) |
                           (key.isRely() ? schema::constraintstate::kRely : 0);
        writeWheneverSqlError(out, context.whenever, false, false);
        connectToSchema(out, key.getOwner(schemaMappings_), generator);
        if (key.getConstraintType() == kPrimaryKey)
            generator.writeModifyPrimaryKeyState(out, key.getOwner(), key.getTableName(), mask, values);
        else
            generator.writeModifyUniqueState(out, key.getOwner(), key.getTableName(), key.getColumns(), mask, values);
    }

    if (!group.indexesToCreate.empty()) {
        writeWheneverSqlError(out, context.whenever, true, false);
        for (const schema::Index* index : group.indexesToCreate) {
            connectToSchema(out, index->getSchemaName(schemaMappings_), generator);
            generator.writeCreateIndex(out, *index, indexBits);
        }
    }

    std::vector<const schema::UniqueConstraint*> keysToEnable(group.keysToEnable);
    if (!group.keysToCreate.empty()) {
        for (const schema::UniqueConstraint* key : group.keysToCreate) {
            connectToSchema(out, key->getOwner(schemaMappings_), generator);
            const schema::Index* index = key->getSupportingIndex();
            if (key->isEnabled() && index != nullptr) {
                // A key and index both named by the server cannot be addressed afterwards: stop on failure.
                if (key->isGenerated() && index->isGenerated())
                    writeWheneverSqlError(out, context.whenever, true, false);
                generator.writeAddKeyConstraint(out, *key, 0, 2, 2, 0, false);
                keysToEnable.push_back(key);
            } else {
                // Without a known index the key stays disabled: enabling it would build an index nobody chose.
                writeWheneverSqlError(out, context.whenever, true, false);
                generator.writeAddKeyConstraint(out, *key, 0, 2, 2, 0, false);
            }
        }
    }

    if (keysToEnable.empty())
        return;
    std::stable_sort(keysToEnable.begin(), keysToEnable.end(), schema::ConstraintNameLess());
    for (const schema::UniqueConstraint* key : keysToEnable) {
        const schema::Index* index = key->getSupportingIndex();
        if (index == nullptr)
            continue;
        connectToSchema(out, key->getOwner(schemaMappings_), generator);
        writeWheneverSqlError(out, context.whenever, false, false);
        if (context.capabilities.canNameSupportingIndex && !index->isGenerated())
            generator.writeEnableKeyUsingIndex(out, *key, index->getSchemaName(), index->getName(), true, false);
        else
            generator.writeEnableKeyConstraint(out, *key, indexBits, true, false, 0);
    }
}

} // namespace orvo::delta
