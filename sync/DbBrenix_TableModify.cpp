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
#include "schema/DdlPhysicalFlags.h"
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

/// Privileges only on the new side or privilege deltas; working-only ones were revoked before.
bool addsPrivileges(const ObjGrantsDelta* grants)
{
    return grants != nullptr && (!grants->getExtraGrants().empty() || !grants->getGrantDeltas().empty());
}

/// 2 enabled and validated, 1 enabled, 0 disabled.
int constraintState(const schema::TableConstraint& constraint)
{
    // Disabled is tested first: a disabled constraint gives 0 even if it counts as validated.
    if (!constraint.isEnabled())
        return 0;
    return constraint.isValidated() ? 2 : 1;
}

sql::Identifier temporaryColumnName(unsigned counter)
{
    return sql::Identifier(L"$orvo$column$" + std::to_wstring(counter));
}

/// The not-null and check constraint deltas that are dropped and added again rather than altered.
struct RebuiltConstraints {
    // Looked up by address, so the entries must be the very delta objects that the table's delta
    // hands out, not equal copies.
    std::unordered_set<const NNDelta*> notNulls;
    std::unordered_set<const CkDelta*> checks;
};

/// One kept table's alterations in place, in the order of their members: comment, dropped, renamed, altered
/// and added columns, attributes, grants, check constraints.
/// What the script writer's context gives a table's alterations: the script, its WHENEVER state, the server and
/// its capabilities, the options.
struct ScriptState {
    std::wostream& out;
    // Refers to the context's own state, so a change written for one table is known to the next
    // table and to later sections.
    bool& whenever;
    int serverType;
    const SyncCapabilities& capabilities;
    const SyncScriptOptions& options;
};

// One writer serves one table, and its methods have to run in the order of
// writeTableModifySection. Dropping goes before renaming, and the column changes then use the new
// names. writeGrants must follow the two methods that go through changed and added columns, since
// these may still set grants_.
class TableModifyWriter {
public:
    // Stores references and a pointer instead of copies, so what is passed in must outlive the
    // writer. grants_ starts from the table's own grants; columns can add to it later.
    TableModifyWriter(DbBrenix& brenix, const ScriptState& script, const IdentMap* mappings,
                      const RebuiltConstraints& rebuilt, const TableDelta& delta)
        : brenix_(brenix), out_(script.out), whenever_(script.whenever), serverType_(script.serverType),
          can_(script.capabilities), options_(script.options), generator_(brenix.generator()), mappings_(mappings),
          rebuilt_(rebuilt), delta_(delta), oldTable_(*delta.getOld()), newTable_(*delta.getNew()),
          owner_(newTable_.getSchemaName()), tableName_(newTable_.getName()),
          grants_(addsPrivileges(delta.getGrantsDelta()))
    {
    }

    void writeComment();
    void writeDroppedColumns();
    /// A target name that the old table still holds goes through a temporary name, completed afterwards
    /// from the last to the first, so that swaps and chains never collide.
    void writeRenamedColumns();
    /// Type, not-null constraint, default and comment of every column both tables hold.
    void writeColumnChanges();
    void writeAddedColumns();
    void writeAttributes();
    void writeGrants();
    void writeChecks();

private:
    // Used before statements that later ones build on; enabling a constraint and granting run
    // under continueOnError, so that their failure does not end the script.
    void exitOnError() { writeWheneverSqlError(out_, whenever_, true, false); }
    void continueOnError() { writeWheneverSqlError(out_, whenever_, false, false); }
    /// The table's rows may violate a constraint: it is added disabled and given its state separately.
    void enableNotNull(const schema::NotNullConstraint& constraint, int state);

    DbBrenix& brenix_;
    std::wostream& out_;
    bool& whenever_;
    int serverType_;
    const SyncCapabilities& can_;
    const SyncScriptOptions& options_;
    schema::DdlGenerator& generator_;
    const IdentMap* mappings_;
    const RebuiltConstraints& rebuilt_;
    const TableDelta& delta_;
    const schema::Table& oldTable_;
    const schema::Table& newTable_;
    // The constructor sets owner_ and tableName_ from newTable_, so they must stay declared after
    // it.
    const sql::Identifier& owner_;
    const sql::Identifier& tableName_;
    /// Some privilege of the table or of a column is to be granted.
    bool grants_;
};

void TableModifyWriter::enableNotNull(const schema::NotNullConstraint& constraint, int state)
{
    // Rows already in the table may hold nulls, which makes the enabling fail; the script then
    // goes on with the constraint left as it was.
    continueOnError();
    // A generated name is chosen by each server, so the name known here need not exist on the
    // target; the constraint is found by its column instead. A not-null constraint has just one.
    if (constraint.isGenerated())
        writeEnableNotNull(out_, serverType_, newTable_.getSchemaName(mappings_), tableName_,
                           constraint.getColumn(1)->getName(), state);
    else
        generator_.writeEnableConstraint(out_, owner_, tableName_, constraint.getName(), state);
}

void TableModifyWriter::writeComment()
{
    if (delta_.getCommentState() > DeltaState::Equal) {
        exitOnError();
        generator_.writeTableComment(out_, newTable_, true);
    }
}

void TableModifyWriter::writeDroppedColumns()
{
    const auto& absent = delta_.getAbsentColumns();
    if (absent.empty())
        return;
    const int dropMode = can_.canDropColumnCascade ? 2 : 1;
    const bool setUnused = options_.setDroppedUnused;
    if (can_.canDropColumns) {
        schema::ColumnNameList names;
        for (const schema::TableColumn* column : absent)
            names.appendColumn(column->getName());
        exitOnError();
        generator_.writeDropColumns(out_, owner_, tableName_, names, dropMode, setUnused);
    } else {
        for (const schema::TableColumn* column : absent) {
            exitOnError();
            generator_.writeDropColumn(out_, owner_, tableName_, column->getName(), dropMode, setUnused);
        }
    }
}

void TableModifyWriter::writeRenamedColumns()
{
    // Starts again for each table, as a temporary name must be unique only within its own table.
    unsigned renameCounter = 0;
    std::vector<std::pair<sql::Identifier, sql::Identifier>> pendingRenames;
    for (const auto& columnDelta : delta_.getColumnDeltas()) {
        if (!columnDelta->getNameDiffers().isTrue())
            continue;
        const sql::Identifier& oldName = columnDelta->getOld()->getName();
        const sql::Identifier& newName = columnDelta->getNew()->getName();
        sql::Identifier target = newName;
        // Asks the old table, not the state reached so far, so a name also counts as held when its
        // column was dropped or renamed a moment ago; the detour then costs one extra rename. For
        // a swap of A and B, A goes to $orvo$column$1 and B to $orvo$column$2; afterwards the
        // second becomes A and the first becomes B.
        if (oldTable_.getColumnID(newName) != 0) {
            // The counter runs on past temporary names that the old table itself contains.
            do {
                target = temporaryColumnName(++renameCounter);
            } while (oldTable_.getColumnID(target) != 0);
            pendingRenames.emplace_back(target, newName);
        }
        exitOnError();
        generator_.writeRenameColumn(out_, owner_, tableName_, oldName, target);
    }
    for (auto pending = pendingRenames.rbegin(); pending != pendingRenames.rend(); ++pending) {
        exitOnError();
        generator_.writeRenameColumn(out_, owner_, tableName_, pending->first, pending->second);
    }
}

void TableModifyWriter::writeColumnChanges()
{
    for (const auto& columnDelta : delta_.getColumnDeltas()) {
        const schema::TableColumn& column = *columnDelta->getNew();
        // The new name is right here, because writeRenamedColumns has already written its
        // statements.
        const sql::Identifier& columnName = column.getName();
        if (DbBrenix::getColumnAlterations(*columnDelta) != 0) {
            exitOnError();
            generator_.writeModifyColumnType(out_, owner_, tableName_, columnName, column.getDataType());
        }

        const schema::NotNullConstraint* toEnable = nullptr;
        if (columnDelta->getNotNullState() == DeltaState::Extra) {
            if (const schema::NotNullConstraint* constraint = column.getNotNullConstraint()) {
                exitOnError();
                generator_.writeAddNotNull(out_, *constraint, 0);
                // The constraint was just added disabled, so one that is to stay disabled needs no
                // further statement.
                if (constraint->isEnabled())
                    toEnable = constraint;
            }
        } else if (columnDelta->getNotNullState() == DeltaState::NotEqual) {
            if (const NNDelta* notNull = columnDelta->getNotNullDelta()) {
                const auto& constraint = static_cast<const schema::NotNullConstraint&>(*notNull->getNewConstraint());
                // A rebuilt constraint is added as if it were new. The old one must be gone by
                // then, as this method writes no drop for it.
                if (rebuilt_.notNulls.count(notNull) != 0) {
                    exitOnError();
                    generator_.writeAddNotNull(out_, constraint, 0);
                    if (constraint.isEnabled())
                        toEnable = &constraint;
                } else if (notNull->getEnabledDiffers().isTrue() || notNull->getValidatedDiffers().isTrue()) {
                    // Unlike the added ones, an existing constraint is passed on even when the new
                    // side is disabled: constraintState then gives 0, and the statement switches
                    // it off.
                    toEnable = &constraint;
                }
            }
        }
        if (toEnable != nullptr)
            enableNotNull(*toEnable, constraintState(*toEnable));

        switch (columnDelta->getDataDefaultState()) {
        case DeltaState::Extra:
            exitOnError();
            generator_.writeSetColumnDefault(out_, owner_, tableName_, columnName, column.getDataDefault());
            break;
        case DeltaState::Absent:
            exitOnError();
            generator_.writeDropColumnDefault(out_, owner_, tableName_, columnName);
            break;
        case DeltaState::NotEqual:
            exitOnError();
            generator_.writeAlterColumnDefault(out_, owner_, tableName_, columnName, column.getDataDefault());
            break;
        default:
            break;
        }

        if (columnDelta->getCommentState() > DeltaState::Equal) {
            exitOnError();
            generator_.writeColumnComment(out_, newTable_, column.getID(), true);
        }
        // Sets the flag and never clears it, so one column with new privileges is enough for
        // writeGrants.
        if (addsPrivileges(columnDelta->getGrantsDelta()))
            grants_ = true;
    }
}

void TableModifyWriter::writeAddedColumns()
{
    if (delta_.getExtraColumns().empty())
        return;
    // Sorted in a copy, which leaves the delta's own list alone. Oracle appends new columns at the
    // end in the order given, so sorting by ID brings them into the new table's order.
    std::vector<const schema::TableColumn*> added(delta_.getExtraColumns());
    std::sort(added.begin(), added.end(),
              [](const schema::TableColumn* a, const schema::TableColumn* b) { return a->getID() < b->getID(); });
    // With 0 the column comes without its not-null constraint, which the loop below then adds by a
    // statement of its own.
    const int notNullMode = can_.canAddNotNullColumn ? 3 : 0;
    const bool withDefault = can_.canAddColumnWithDefault;
    if (can_.canAddColumns) {
        schema::ColumnNameList names;
        for (const schema::TableColumn* column : added)
            names.appendColumn(column->getName());
        exitOnError();
        generator_.writeAddColumns(out_, newTable_, names, withDefault, notNullMode);
    }
    // After a common statement for all columns the loop still runs for what belongs to each:
    // constraint state, default, comment and grants.
    for (const schema::TableColumn* column : added) {
        if (!can_.canAddColumns) {
            exitOnError();
            generator_.writeAddColumn(out_, newTable_, column->getName(), withDefault, notNullMode);
        }
        if (const schema::NotNullConstraint* constraint = column->getNotNullConstraint()) {
            if (!can_.canAddNotNullColumn) {
                exitOnError();
                generator_.writeAddNotNull(out_, *constraint, 0);
            }
            // Runs for both ways of adding the constraint, inline or separate, and leaves a
            // disabled one as it is.
            if (constraint->isEnabled())
                enableNotNull(*constraint, constraintState(*constraint));
        }
        // A fallback for a generator that cannot put the default into the ADD. In Oracle a default
        // set afterwards holds for later inserts and leaves existing rows null.
        if (can_.canAddColumnDefault && !can_.canAddColumnWithDefault && !column->getDataDefault().empty()) {
            exitOnError();
            generator_.writeSetColumnDefault(out_, owner_, tableName_, column->getName(), column->getDataDefault());
        }
        if (!column->getComment().empty()) {
            exitOnError();
            generator_.writeColumnComment(out_, newTable_, column->getID(), true);
        }
        if (!column->getGrants().isEmpty())
            grants_ = true;
    }
}

void TableModifyWriter::writeAttributes()
{
    unsigned bits = brenix_.getTableAlterations(delta_);
    if (bits == 0)
        return;
    // The reject limit of an external table stands in a statement of its own, first.
    if (oldTable_.getOrganizationType() == schema::tableorg::kExternal &&
        (bits & schema::extparam::kRejectLimit) != 0) {
        exitOnError();
        generator_.writeAlterTableAttributes(out_, newTable_, schema::extparam::kRejectLimit);
        // Cleared so that the second statement does not repeat it; if it was the only bit, no
        // second statement follows.
        bits &= ~schema::extparam::kRejectLimit;
    }
    if (bits != 0) {
        exitOnError();
        generator_.writeAlterTableAttributes(out_, newTable_, bits);
    }
}

void TableModifyWriter::writeGrants()
{
    if (grants_) {
        // A grant may fail, for instance because the grantee does not exist, and that must not end
        // the script.
        continueOnError();
        // Built from the new table as a whole, not from the grant deltas; in Oracle, granting a
        // privilege again is harmless.
        brenix_.writeObjectGrants(out_, schema::DdlPrivColl::build(newTable_));
    }
}

void TableModifyWriter::writeChecks()
{
    int* const warnings = options_.nonPortableCounter;
    std::vector<const schema::CheckConstraint*> checksToCreate(delta_.getExtraCheckConstraints());
    for (const auto& checkDelta : delta_.getCheckConstraintDeltas()) {
        const auto& constraint = static_cast<const schema::CheckConstraint&>(*checkDelta->getNewConstraint());
        // Its differences need no statements of their own: the constraint is added again below and
        // gets its state there.
        if (rebuilt_.checks.count(checkDelta.get()) != 0) {
            checksToCreate.push_back(&constraint);
            continue;
        }
        // A generated name is the server's: only the working constraint's name reaches it.
        const bool generated = constraint.isGenerated();
        const sql::Identifier& name = generated ? checkDelta->getOldConstraint()->getName() : constraint.getName();
        if (checkDelta->getEnabledDiffers().isTrue() || checkDelta->getValidatedDiffers().isTrue()) {
            continueOnError();
            if (generated)
                warnGeneratedName(out_, warnings);
            generator_.writeEnableConstraint(out_, owner_, tableName_, name, constraintState(constraint));
        }
        // The mask names the properties to change, bit 1 for initially deferred and 4 for rely,
        // and values holds their new settings. If just deferral differs and the new check is
        // deferred and rely, mask is 1 and values is 5.
        const int mask = (checkDelta->getInitiallyDeferredDiffers().isTrue() ? 1 : 0) |
                         (checkDelta->getRelyDiffers().isTrue() ? 4 : 0);
        if (mask != 0) {
            const int values = (constraint.isInitiallyDeferred() ? 1 : 0) | (constraint.isRely() ? 4 : 0);
            continueOnError();
            if (generated)
                warnGeneratedName(out_, warnings);
            generator_.writeModifyConstraintState(out_, owner_, tableName_, name, mask, values);
        }
    }
    // Puts new and rebuilt checks into one order by name; those with equal names keep their order,
    // new before rebuilt.
    std::stable_sort(
        checksToCreate.begin(), checksToCreate.end(),
        [](const schema::CheckConstraint* a, const schema::CheckConstraint* b) { return a->getName() < b->getName(); });
    for (const schema::CheckConstraint* check : checksToCreate) {
        exitOnError();
        // The generator may leave a statement out and then counts it, so a changed count after the
        // call shows that this check was not added.
        const unsigned leftOut = generator_.getLeftOutCount();
        generator_.writeAddCheckConstraint(out_, *check, 0);
        // An error while adding stops the script, while enabling may fail on rows that violate the
        // check.
        continueOnError();
        // A check left out is not there to enable.
        if (!check->isEnabled() || generator_.getLeftOutCount() != leftOut)
            continue;
        const int state = check->isValidated() ? 2 : 1;
        // As in enableNotNull, a generated name cannot be relied on, so the constraint is found by
        // its columns and condition.
        if (check->isGenerated())
            writeEnableCheck(out_, serverType_, state, newTable_.getSchemaName(mappings_), tableName_,
                             check->getColumns(), check->getSearchCondition());
        else
            generator_.writeEnableConstraint(out_, owner_, tableName_, check->getName(), state);
    }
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
        // The cast gives null for an owner that is not a Table, and no ALTER TABLE is written for
        // it.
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
    // Sorted once before the loop; writeModifiedTableKeys receives the list with the context for
    // each table.
    std::sort(w.keyDeltasDeferRely.begin(), w.keyDeltasDeferRely.end(),
              [&](const UkDelta* a, const UkDelta* b) { return keyLess(a, b); });
    generator.setIdentMap(schemaMappings_);

    const RebuiltConstraints rebuilt{
        std::unordered_set<const NNDelta*>(w.notNullDeltasToRebuild.begin(), w.notNullDeltasToRebuild.end()),
        std::unordered_set<const CkDelta*>(w.checkDeltasToRebuild.begin(), w.checkDeltasToRebuild.end())};

    const ScriptState script{out, context.whenever, context.serverType, context.capabilities, context.options};
    for (const TableDelta* delta : lists_.modifyTables) {
        connectToSchema(out, delta->getNew()->getSchemaName(schemaMappings_), generator);
        // A new writer per table, so grants_ never carries over from the table before.
        TableModifyWriter table(*this, script, schemaMappings_, rebuilt, *delta);
        table.writeComment();
        table.writeDroppedColumns();
        table.writeRenamedColumns();
        table.writeColumnChanges();
        table.writeAddedColumns();
        table.writeAttributes();
        table.writeGrants();
        table.writeChecks();
        // Keys come last, when the columns they cover exist under their new names.
        writeModifiedTableKeys(context, *delta);
    }
}

} // namespace orvo::delta
