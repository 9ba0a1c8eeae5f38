// The foreign-key sections: validation, defer and rely changes of kept keys, keys created (user-named enabled
// ones disabled first, enabled once all exist), and the inwards references of re-created tables.
#include "sync/DbBrenix.h"

#include "ddl/DdlGenerator.h"
#include "delta/FkDelta.h"
#include "schema/ConstraintNameLess.h"
#include "schema/ForeignKey.h"
#include "schema/NestedColumnNameList.h"
#include "schema/UniqueConstraint.h"
#include "sync/ConstraintDeltaLess.h"
#include "sync/InwardReferenceLess.h"
#include "sync/SyncScriptContext.h"
#include "sync/SyncScriptFrame.h"

#include <algorithm>
#include <ostream>

namespace orvo::delta {

namespace {

constexpr int kPrimaryKey = 3;

int enabledState(const schema::TableConstraint& constraint)
{
    return constraint.isValidated() ? 2 : 1;
}

/// The name a statement on the delta's constraint uses: the new one's, or the old one's after the warning
/// when the new one is system-named.
const sql::Identifier& statementName(std::wostream& out, const ConstraintDelta& delta, int* counter)
{
    const schema::TableConstraint& constraint = *delta.getNewConstraint();
    if (!constraint.isGenerated())
        return constraint.getName();
    warnGeneratedName(out, counter);
    return delta.getOldConstraint()->getName();
}

} // namespace

void DbBrenix::writeForeignKeyValidatedSection(SyncScriptContext& context)
{
    writeForeignKeyStates(context, context.lists.foreignKeyDeltasValidated);
}

void DbBrenix::writeForeignKeyStates(SyncScriptContext& context, std::vector<const FkDelta*>& deltas)
{
    std::wostream& out = context.out;
    std::sort(deltas.begin(), deltas.end(), ConstraintDeltaLess(schemaMappings_));
    generator_->setIdentMap(schemaMappings_);
    writeWheneverSqlError(out, context.whenever, false, false);
    for (const FkDelta* delta : deltas) {
        const schema::TableConstraint& constraint = *delta->getNewConstraint();
        connectToSchema(out, constraint.getOwner(schemaMappings_), *generator_);
        const sql::Identifier& name = statementName(out, *delta, context.options.nonPortableCounter);
        generator_->writeEnableConstraint(out, constraint.getOwner(), constraint.getTableName(), name,
                                          enabledState(constraint));
    }
}

void DbBrenix::writeForeignKeyDeferRelySection(SyncScriptContext& context)
{
    std::wostream& out = context.out;
    std::vector<const FkDelta*>& deltas = context.lists.foreignKeyDeltasDeferRely;
    std::sort(deltas.begin(), deltas.end(), ConstraintDeltaLess(schemaMappings_));
    generator_->setIdentMap(schemaMappings_);
    writeWheneverSqlError(out, context.whenever, false, false);
    for (const FkDelta* delta : deltas) {
        const schema::TableConstraint& constraint = *delta->getNewConstraint();
        connectToSchema(out, constraint.getOwner(schemaMappings_), *generator_);
        const int mask =
            (delta->getInitiallyDeferredDiffers().isTrue() ? 1 : 0) | (delta->getRelyDiffers().isTrue() ? 4 : 0);
        if (mask == 0)
            continue;
        const int values = (constraint.isInitiallyDeferred() ? 1 : 0) | (constraint.isRely() ? 4 : 0);
        const sql::Identifier& name = statementName(out, *delta, context.options.nonPortableCounter);
        generator_->writeModifyConstraintState(out, constraint.getOwner(), constraint.getTableName(), name, mask,
                                               values);
    }
}

void DbBrenix::writeForeignKeyCreateSection(SyncScriptContext& context)
{
    std::wostream& out = context.out;
    SyncWorkLists& w = context.lists;
    std::vector<const schema::ForeignKey*> keys(w.foreignKeysToCreate.begin(), w.foreignKeysToCreate.end());
    std::sort(keys.begin(), keys.end(), schema::ConstraintNameLess());
    generator_->setIdentMap(schemaMappings_);
    writeWheneverSqlError(out, context.whenever, false, false);
    for (const schema::ForeignKey* key : keys) {
        connectToSchema(out, key->getOwner(schemaMappings_), *generator_);
        int state = 0;
        if (key->isEnabled()) {
            if (key->isGenerated())
                state = enabledState(*key);
            else
                w.foreignKeysToEnable.push_back(key);
        }
        generator_->writeAddForeignKeyConstraint(out, *key, state);
    }
}

void DbBrenix::writeForeignKeyEnableSection(SyncScriptContext& context)
{
    writeForeignKeyStates(context, context.lists.foreignKeyDeltasToEnable);
}

void DbBrenix::writeNewForeignKeyEnableSection(SyncScriptContext& context)
{
    std::wostream& out = context.out;
    std::vector<const schema::ForeignKey*>& keys = context.lists.foreignKeysToEnable;
    std::sort(keys.begin(), keys.end(), schema::ConstraintNameLess());
    generator_->setIdentMap(schemaMappings_);
    writeWheneverSqlError(out, context.whenever, false, false);
    for (const schema::ForeignKey* key : keys) {
        connectToSchema(out, key->getOwner(schemaMappings_), *generator_);
        generator_->writeEnableConstraint(out, key->getOwner(), key->getTableName(), key->getName(),
                                          enabledState(*key));
    }
}

void DbBrenix::writeInwardsReferenceSection(SyncScriptContext& context)
{
    std::wostream& out = context.out;
    auto& references = context.lists.inwardsReferences;
    // The foreign keys are working objects and written as they stand; the mapping stays cleared.
    generator_->setIdentMap(nullptr);
    std::sort(references.begin(), references.end(), InwardReferenceLess());
    writeWheneverSqlError(out, context.whenever, false, false);
    const schema::NestedColumnNameList noColumns;
    for (const auto& [key, referenced] : references) {
        if (key->getReferencedKey() == nullptr)
            continue;
        connectToSchema(out, key->getOwner(), *generator_);
        const int state = key->isEnabled() && referenced->isEnabled() ? enabledState(*key) : 0;
        const bool sameColumns = referenced->getConstraintType() == kPrimaryKey &&
                                 key->getColumns().hasSameColumns(referenced->getColumns(), nullptr, true, false);
        static const sql::Identifier noName;
        // The re-created table is a reference object: its working owner is the mapped one.
        generator_->writeAddForeignKey(
            out, key->getSchemaName(), key->getTableName(), key->isGenerated() ? noName : key->getName(),
            key->getColumns(), referenced->getSchemaName(schemaMappings_), referenced->getTableName(),
            sameColumns ? static_cast<const schema::ColumnList&>(noColumns) : referenced->getColumns(),
            key->getDeferrability(), key->getUpdateAction(), key->getDeleteAction(), key->getMatchType(), state);
    }
}

} // namespace orvo::delta
