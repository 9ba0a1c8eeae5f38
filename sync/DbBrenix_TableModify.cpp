// Tables kept by the synchronisation (the driver writes the banners): index-organised tables' top-index attributes,
// then per table the comment, columns, attributes, grants and check constraints altered in place.
#include "sync/DbBrenix.h"

#include "ddl/DdlGenerator.h"
#include "ddl/DdlPrivColl.h"
#include "delta/CkDelta.h"
#include "delta/IndexDelta.h"
#include "delta/NNDelta.h"
#include "delta/ObjGrantsDelta.h"
#include "delta/TableColDelta.h"
#include "delta/TableDelta.h"
#include "delta/UkDelta.h"
#include "schema/CheckConstraint.h"
#include "schema/ColumnNameList.h"
#include "schema/Index.h"
#include "schema/NotNullConstraint.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/TableOrg.h"
#include "sync/ConstraintDeltaLess.h"
#include "sync/PlsqlBlocks.h"
#include "sync/SyncScriptContext.h"
#include "sync/SyncScriptFrame.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace orvo::delta {

namespace {

constexpr unsigned kRejectLimitBit = 0x100000;

/// Privileges only on the new side or privilege deltas; working-only ones were revoked before.
bool addsPrivileges(const ObjGrantsDelta* grants)
{
    return grants != nullptr && (!grants->getExtraGrants().empty() || !grants->getGrantDeltas().empty());
}

/// 2 enabled and validated, 1 enabled, 0 disabled.
int constraintState(const schema::TableConstraint& constraint)
{
    if (!constraint.isEnabled())
        return 0;
    return constraint.isValidated() ? 2 : 1;
}

sql::Identifier temporaryColumnName(unsigned counter)
{
    return sql::Identifier(L"$orvo$column$" + std::to_wstring(counter));
}

} // namespace

void DbBrenix::writeIndexTableSection(SyncScriptContext& context)
{
    const std::vector<const IndexDelta*>& deltas = context.lists.indexTableIndexDeltas;
    if (deltas.empty())
        return;
    std::wostream& out = context.out;
    schema::DdlGenerator& generator = *generator_;
    generator.setIdentMap(schemaMappings_);
    writeWheneverSqlError(out, context.whenever, true, false);
    for (const IndexDelta* delta : deltas) {
        const unsigned bits = getIndexAlterations(*delta);
        if (bits == 0)
            continue;
        const auto* table = dynamic_cast<const schema::Table*>(delta->getNew()->getTable());
        if (table == nullptr)
            continue;
        connectToSchema(out, table->getSchemaName(schemaMappings_), generator);
        generator.writeAlterTableAttributes(out, *table, bits);
    }
}

void DbBrenix::writeTableModifySection(SyncScriptContext& context)
{
    if (lists_.modifyTables.empty())
        return;
    std::wostream& out = context.out;
    schema::DdlGenerator& generator = *generator_;
    SyncWorkLists& w = context.lists;
    const ConstraintDeltaLess keyLess;
    std::sort(w.keyDeltasDeferRely.begin(), w.keyDeltasDeferRely.end(),
              [&](const UkDelta* a, const UkDelta* b) { return keyLess(a, b); });
    generator.setIdentMap(schemaMappings_);

    const std::unordered_set<const NNDelta*> notNullsToRebuild(w.notNullDeltasToRebuild.begin(),
                                                               w.notNullDeltasToRebuild.end());
    const std::unordered_set<const CkDelta*> checksToRebuild(w.checkDeltasToRebuild.begin(),
                                                             w.checkDeltasToRebuild.end());
    const SyncCapabilities& can = context.capabilities;
    int* const warnings = context.options.nonPortableCounter;
    const auto exitOnError = [&] { writeWheneverSqlError(out, context.whenever, true, false); };
    const auto continueOnError = [&] { writeWheneverSqlError(out, context.whenever, false, false); };

    for (const TableDelta* delta : lists_.modifyTables) {
        const schema::Table& oldTable = *delta->getOld();
        const schema::Table& newTable = *delta->getNew();
        const sql::Identifier& owner = newTable.getSchemaName();
        const sql::Identifier& tableName = newTable.getName();
        connectToSchema(out, newTable.getSchemaName(schemaMappings_), generator);

        // The table's rows may violate a constraint: it is added disabled and given its state separately.
        const auto enableNotNull = [&](const schema::NotNullConstraint& constraint, int state) {
            continueOnError();
            if (constraint.isGenerated())
                writeEnableNotNull(out, context.serverType, newTable.getSchemaName(schemaMappings_), tableName,
                                   constraint.getColumn(1)->getName(), state);
            else
                generator.writeEnableConstraint(out, owner, tableName, constraint.getName(), state);
        };

        bool grants = addsPrivileges(delta->getGrantsDelta());

        if (delta->getCommentState() > 0) {
            exitOnError();
            generator.writeTableComment(out, newTable, true);
        }

        if (const auto& absent = delta->getAbsentColumns(); !absent.empty()) {
            const int dropMode = can.canDropColumnCascade ? 2 : 1;
            const bool setUnused = context.options.setDroppedUnused;
            if (can.canDropColumns) {
                schema::ColumnNameList names;
                for (const schema::TableColumn* column : absent)
                    names.appendColumn(column->getName());
                exitOnError();
                generator.writeDropColumns(out, owner, tableName, names, dropMode, setUnused);
            } else {
                for (const schema::TableColumn* column : absent) {
                    exitOnError();
                    generator.writeDropColumn(out, owner, tableName, column->getName(), dropMode, setUnused);
                }
            }
        }

        // A target name that the old table still holds goes through a temporary name, completed afterwards
        // from the last to the first, so that swaps and chains never collide.
        unsigned renameCounter = 0;
        std::vector<std::pair<sql::Identifier, sql::Identifier>> pendingRenames;
        for (const auto& columnDelta : delta->getColumnDeltas()) {
            if (!columnDelta->getNameDiffers().isTrue())
                continue;
            const sql::Identifier& oldName = columnDelta->getOld()->getName();
            const sql::Identifier& newName = columnDelta->getNew()->getName();
            sql::Identifier target = newName;
            if (oldTable.getColumnID(newName) != 0) {
                do {
                    target = temporaryColumnName(++renameCounter);
                } while (oldTable.getColumnID(target) != 0);
                pendingRenames.emplace_back(target, newName);
            }
            exitOnError();
            generator.writeRenameColumn(out, owner, tableName, oldName, target);
        }
        for (auto pending = pendingRenames.rbegin(); pending != pendingRenames.rend(); ++pending) {
            exitOnError();
            generator.writeRenameColumn(out, owner, tableName, pending->first, pending->second);
        }

        for (const auto& columnDelta : delta->getColumnDeltas()) {
            const schema::TableColumn& column = *columnDelta->getNew();
            const sql::Identifier& columnName = column.getName();
            if (getColumnAlterations(*columnDelta) != 0) {
                exitOnError();
                generator.writeModifyColumnType(out, owner, tableName, columnName, column.getDataType());
            }

            const schema::NotNullConstraint* toEnable = nullptr;
            if (columnDelta->getNotNullState() == 1) {
                if (const schema::NotNullConstraint* constraint = column.getNotNullConstraint()) {
                    exitOnError();
                    generator.writeAddNotNull(out, *constraint, 0);
                    if (constraint->isEnabled())
                        toEnable = constraint;
                }
            } else if (columnDelta->getNotNullState() == 3) {
                if (const NNDelta* notNull = columnDelta->getNotNullDelta()) {
                    const auto& constraint =
                        static_cast<const schema::NotNullConstraint&>(*notNull->getNewConstraint());
                    if (notNullsToRebuild.count(notNull) != 0) {
                        exitOnError();
                        generator.writeAddNotNull(out, constraint, 0);
                        if (constraint.isEnabled())
                            toEnable = &constraint;
                    } else if (notNull->getEnabledDiffers().isTrue() || notNull->getValidatedDiffers().isTrue()) {
                        toEnable = &constraint;
                    }
                }
            }
            if (toEnable != nullptr)
                enableNotNull(*toEnable, constraintState(*toEnable));

            switch (columnDelta->getDataDefaultState()) {
            case 1:
                exitOnError();
                generator.writeSetColumnDefault(out, owner, tableName, columnName, column.getDataDefault());
                break;
            case 2:
                exitOnError();
                generator.writeDropColumnDefault(out, owner, tableName, columnName);
                break;
            case 3:
                exitOnError();
                generator.writeAlterColumnDefault(out, owner, tableName, columnName, column.getDataDefault());
                break;
            default:
                break;
            }

            if (columnDelta->getCommentState() > 0) {
                exitOnError();
                generator.writeColumnComment(out, newTable, column.getID(), true);
            }
            if (addsPrivileges(columnDelta->getGrantsDelta()))
                grants = true;
        }

        if (!delta->getExtraColumns().empty()) {
            std::vector<const schema::TableColumn*> added(delta->getExtraColumns());
            std::sort(added.begin(), added.end(), [](const schema::TableColumn* a, const schema::TableColumn* b) {
                return a->getID() < b->getID();
            });
            const int notNullMode = can.canAddNotNullColumn ? 3 : 0;
            const bool withDefault = can.canAddColumnWithDefault;
            if (can.canAddColumns) {
                schema::ColumnNameList names;
                for (const schema::TableColumn* column : added)
                    names.appendColumn(column->getName());
                exitOnError();
                generator.writeAddColumns(out, newTable, names, withDefault, notNullMode);
            }
            for (const schema::TableColumn* column : added) {
                if (!can.canAddColumns) {
                    exitOnError();
                    generator.writeAddColumn(out, newTable, column->getName(), withDefault, notNullMode);
                }
                if (const schema::NotNullConstraint* constraint = column->getNotNullConstraint()) {
                    if (!can.canAddNotNullColumn) {
                        exitOnError();
                        generator.writeAddNotNull(out, *constraint, 0);
                    }
                    if (constraint->isEnabled())
                        enableNotNull(*constraint, constraintState(*constraint));
                }
                if (can.canAddColumnDefault && !can.canAddColumnWithDefault && !column->getDataDefault().empty()) {
                    exitOnError();
                    generator.writeSetColumnDefault(out, owner, tableName, column->getName(), column->getDataDefault());
                }
                if (!column->getComment().empty()) {
                    exitOnError();
                    generator.writeColumnComment(out, newTable, column->getID(), true);
                }
                if (!column->getGrants().isEmpty())
                    grants = true;
            }
        }

        if (unsigned bits = getTableAlterations(*delta); bits != 0) {
            // The reject limit of an external table stands in a statement of its own, first.
            if (oldTable.getOrganizationType() == schema::tableorg::kExternal && (bits & kRejectLimitBit) != 0) {
                exitOnError();
                generator.writeAlterTableAttributes(out, newTable, kRejectLimitBit);
                bits &= ~kRejectLimitBit;
            }
            if (bits != 0) {
                exitOnError();
                generator.writeAlterTableAttributes(out, newTable, bits);
            }
        }

        if (grants) {
            continueOnError();
            writeObjectGrants(out, schema::DdlPrivColl::build(newTable));
        }

        std::vector<const schema::CheckConstraint*> checksToCreate(delta->getExtraCheckConstraints());
        for (const auto& checkDelta : delta->getCheckConstraintDeltas()) {
            const auto& constraint = static_cast<const schema::CheckConstraint&>(*checkDelta->getNewConstraint());
            if (checksToRebuild.count(checkDelta.get()) != 0) {
                checksToCreate.push_back(&constraint);
                continue;
            }
            // A generated name is the server's: only the working constraint's name reaches it.
            const bool generated = constraint.isGenerated();
            const sql::Identifier& name = generated ? checkDelta->getOldConstraint()->getName() : constraint.getName();
            if (checkDelta->getEnabledDiffers().isTrue() || checkDelta->getValidatedDiffers().isTrue()) {
                continueOnError();
                if (generated)
                    warnGeneratedName(out, warnings);
                generator.writeEnableConstraint(out, owner, tableName, name, constraintState(constraint));
            }
            const int mask = (checkDelta->getInitiallyDeferredDiffers().isTrue() ? 1 : 0) |
                             (checkDelta->getRelyDiffers().isTrue() ? 4 : 0);
            if (mask != 0) {
                const int values = (constraint.isInitiallyDeferred() ? 1 : 0) | (constraint.isRely() ? 4 : 0);
                continueOnError();
                if (generated)
                    warnGeneratedName(out, warnings);
                generator.writeModifyConstraintState(out, owner, tableName, name, mask, values);
            }
        }
        std::stable_sort(checksToCreate.begin(), checksToCreate.end(),
                         [](const schema::CheckConstraint* a, const schema::CheckConstraint* b) {
                             return a->getName() < b->getName();
                         });
        for (const schema::CheckConstraint* check : checksToCreate) {
            exitOnError();
            const unsigned leftOut = generator.getLeftOutCount();
            generator.writeAddCheckConstraint(out, *check, 0);
            continueOnError();
            // A check left out is not there to enable.
            if (!check->isEnabled() || generator.getLeftOutCount() != leftOut)
                continue;
            const int state = check->isValidated() ? 2 : 1;
            if (check->isGenerated())
                writeEnableCheck(out, context.serverType, state, newTable.getSchemaName(schemaMappings_), tableName,
                                 check->getColumns(), check->getSearchCondition());
            else
                generator.writeEnableConstraint(out, owner, tableName, check->getName(), state);
        }

        writeModifiedTableKeys(context, *delta);
    }
}

} // namespace orvo::delta
