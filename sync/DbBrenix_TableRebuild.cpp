// The rebuilt tables: created in their reference form and filled from their preserved rows (Pass #1), then
// given their checks, keys and indexes once every one of them exists (Pass #2).
#include "sync/DbBrenix.h"

#include "ddl/DdlContentMask.h"
#include "ddl/DdlGenerator.h"
#include "ddl/DdlObjectPasses.h"
#include "delta/DeltaOptions.h"
#include "foundation/sql/QualifiedName.h"
#include "schema/CheckConstraint.h"
#include "schema/ColumnNameList.h"
#include "schema/NotNullConstraint.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "sync/PlsqlBlocks.h"
#include "sync/QualifiedNames.h"
#include "sync/RebuildChecks.h"
#include "sync/SyncScriptContext.h"
#include "sync/SyncScriptFrame.h"

#include <map>
#include <ostream>
#include <sstream>

namespace orvo::delta {

namespace {

/// 2 for a validated constraint, else 1.
int enabledState(const schema::TableConstraint& constraint)
{
    // Does not look at isEnabled(), so callers test that first; 1 still means enabled, just not
    // validated.
    return constraint.isValidated() ? 2 : 1;
}

} // namespace

// Handles each table completely before the next: create, load, drop the preserved copy, enable the
// postponed NOT NULLs, then comments and grants. Checks, keys and indexes are left to
// writeTableRebuildPass2(), so the load does not have to maintain them.
void DbBrenix::writeTableRebuildPass1(SyncScriptContext& context)
{
    std::wostream& out = context.out;
    schema::DdlGenerator& generator = *generator_;
    const SyncCapabilities& can = context.capabilities;
    // The same flags decide which re-builds are left out before the drop phase.
    const unsigned createFlags = context.rebuildTableFlags;

    // The generator maps the owners it is given while this map is set, so it receives newOwner.
    // Functions that take names as they stand receive mappedOwner. Every stretch that clears the
    // map must set it again before going on.
    generator.setIdentMap(schemaMappings_);
    for (const auto& [working, reference] : lists_.rebuildTables) {
        const schema::Table& oldTable = *working;
        const schema::Table& newTable = *reference;
        const sql::Identifier& newOwner = newTable.getSchemaName(nullptr);
        const sql::Identifier& mappedOwner = newTable.getSchemaName(schemaMappings_);
        const sql::Identifier& oldOwner = oldTable.getSchemaName(nullptr);
        const sql::Identifier& name = newTable.getName();
        const IdentMap* columnRenames = deltaOptions_->getRenamedColumns(sql::QualifiedName(newOwner, name));

        // This method keeps stop-on-error in force from here past the drop of the preserved rows.
        // Relaxing it in between would let a failed copy be followed by that drop, and the rows
        // would be lost.
        writeWheneverSqlError(out, context.whenever, true, false);
        connectToSchema(out, mappedOwner, generator);

        std::map<sql::Identifier, ColumnCopyKind> kinds;
        context.migrate->classifyColumns(newTable, oldTable, kinds, columnRenames);
        // These columns are created nullable and get their NOT NULL after the load, so a row with
        // a null costs the constraint and not the copy.
        schema::ColumnNameList deferredNotNulls;
        for (const auto& [column, kind] : kinds)
            if (kind == ColumnCopyKind::CopiedNullable)
                deferredNotNulls.appendColumn(column);
        generator.writeCreateTable(out, newTable, createFlags, 1, &deferredNotNulls, 3);

        const bool tableLogging = isTableLogging(newTable);
        // Logging can only be switched off for the load, never on. A logging table with
        // logDataLoad false is altered before the load and restored afterwards; a table without
        // logging gets neither statement.
        const bool loadLogging = tableLogging && context.logDataLoad;
        if (tableLogging != loadLogging)
            generator.writeAlterTableLogging(out, newOwner, name, loadLogging);

        if (context.options.preserveData) {
            // The row loop is the default and is replaced only if a fast copy is preferred. A
            // direct path choice falls back to a conventional insert when the server cannot do it.
            CopyMethod method = CopyMethod::RowLoop;
            if (context.options.preferFastCopy) {
                method = context.migrate->chooseCopyMethod(newTable, oldTable, columnRenames);
                if (method == CopyMethod::DirectPathInsert && !can.canDirectLoadInsert)
                    method = CopyMethod::ConventionalInsert;
            }
            // The lookup key is the new table's mapped name as text, so the entries must have been
            // stored under that same form.
            const auto found = context.preservedNames.find(makeQualifiedName(newTable, schemaMappings_).toString());
            const sql::Identifier sourceName =
                found != context.preservedNames.end() ? sql::Identifier(found->second) : sql::Identifier();

            // With different owners, the new one needs SELECT on the preserved table, and the old
            // owner has to grant it. The map is off meanwhile because both names are already
            // final. Dropping the table later removes the grant with it.
            if (!(mappedOwner == oldOwner)) {
                generator.setIdentMap(nullptr);
                connectToSchema(out, oldOwner, generator);
                generator.writeGrantStatement(out, L"SELECT", oldOwner, sourceName, mappedOwner, false, nullptr);
                generator.setIdentMap(schemaMappings_);
                connectToSchema(out, mappedOwner, generator);
            }
            // Should the script stop from here to the drop, the output says where the rows are.
            writeRowsHeldPrompt(out, mappedOwner, name, oldOwner, sourceName);
            writeUnconvertedColumnGuard(out, generator, mappedOwner, name, oldOwner, sourceName,
                                        context.migrate->unconvertedColumns(newTable, oldTable, columnRenames));
            if (method == CopyMethod::RowLoop) {
                context.migrate->writeRowLoop(out, newTable, oldTable, mappedOwner, name, oldOwner, sourceName,
                                              columnRenames);
            } else {
                context.migrate->writeInsertSelect(out, newTable, mappedOwner, name, oldTable, oldOwner, sourceName,
                                                   method == CopyMethod::DirectPathInsert, columnRenames);
                // Ends the insert's transaction before the script connects as the old owner and
                // checks and drops the source.
                context.migrate->writeCommit(out);
            }
            generator.setIdentMap(nullptr);
            connectToSchema(out, oldOwner, generator);
            // A column added to the table since the capture has no place in the new one.
            writeUncopiedColumnCheck(out, mappedOwner, name, oldOwner, sourceName, oldTable.getColumns());
            generator.writeDropTableByName(out, oldOwner, sourceName, can.canDropTableCascade);
            generator.setIdentMap(schemaMappings_);
            connectToSchema(out, mappedOwner, generator);
        } else {
            // The name is captured text: it must not end the comment.
            std::wostringstream qualified;
            qualified << makeQualifiedName(newTable, schemaMappings_);
            out << L"\n/* *** Import row data for table " << commentText(qualified.str()) << L" *** */\n\n";
        }

        // Same condition as before the load, so the table gets its defined setting back exactly
        // when it was changed.
        if (tableLogging != loadLogging)
            generator.writeAlterTableLogging(out, newOwner, name, tableLogging);

        // Column numbers start at 1, and getColumnID() gives 0 for a name the table does not have.
        // A column whose NOT NULL is absent or disabled in the reference is skipped and stays
        // nullable.
        for (unsigned id = 1; id <= deferredNotNulls.getColumnCount(); ++id) {
            const unsigned position = newTable.getColumnID(deferredNotNulls.getColumnName(id));
            const schema::NotNullConstraint* notNull =
                position != 0 ? newTable.getColumn(position)->getNotNullConstraint() : nullptr;
            if (notNull == nullptr || !notNull->isEnabled())
                continue;
            // The rows are loaded and their source is gone by now, so a constraint that fails is
            // reported and the script goes on.
            writeWheneverSqlError(out, context.whenever, false, false);
            // A generated name in the reference is not the name the server gave the new table's
            // constraint, so this one is addressed through its column.
            if (notNull->isGenerated())
                writeEnableNotNull(out, context.serverType, mappedOwner, name, notNull->getColumns().getColumnName(1),
                                   enabledState(*notNull));
            else
                generator.writeEnableConstraint(out, newOwner, name, notNull->getName(), enabledState(*notNull));
        }

        writeWheneverSqlError(out, context.whenever, true, false);
        schema::writeTableDdl(out, generator, newTable, schema::DdlContentComments | schema::DdlContentSwitchSchema,
                              connectCallback, &generator);
        // A grant may fail for reasons outside the table, such as a missing grantee, so it does
        // not stop the script as a failed comment does.
        writeWheneverSqlError(out, context.whenever, false, false);
        schema::writeTableDdl(out, generator, newTable, schema::DdlContentGrants | schema::DdlContentSwitchSchema,
                              connectCallback, &generator);
    }
}

// Expects the tables created and loaded by writeTableRebuildPass1(). For each table the checks
// come first, then one writeTableDdl() call writes the unique keys and indexes.
void DbBrenix::writeTableRebuildPass2(SyncScriptContext& context)
{
    std::wostream& out = context.out;
    schema::DdlGenerator& generator = *generator_;
    schema::DdlContentMask postLoad = schema::DdlContentUniqueKeys | schema::DdlContentTableIndexes |
                                      schema::DdlContentValidateAsDefined | schema::DdlContentSwitchSchema;
    // Each option adds its own group of physical attributes to the keys and indexes; with none
    // set, they are written without these clauses.
    if (options_.includeBlockAttributes)
        postLoad |= schema::DdlContentBlockAttributes;
    if (options_.includeSegmentStorage)
        postLoad |= schema::DdlContentSegmentStorage;
    if (options_.includePlacement)
        postLoad |= schema::DdlContentPlacement;
    if (options_.includePartitioning)
        postLoad |= schema::DdlContentPartitioning;

    generator.setIdentMap(schemaMappings_);
    for (const auto& [working, reference] : lists_.rebuildTables) {
        const schema::Table& newTable = *reference;
        const sql::Identifier& newOwner = newTable.getSchemaName(nullptr);
        const sql::Identifier& mappedOwner = newTable.getSchemaName(schemaMappings_);
        const sql::Identifier& name = newTable.getName();
        for (const schema::CheckConstraint* check : newTable.getCheckConstraints()) {
            connectToSchema(out, mappedOwner, generator);
            // Adding and enabling are separate statements with different error settings. A check
            // that cannot be added stops the script, while rows that break it only keep it from
            // being enabled.
            writeWheneverSqlError(out, context.whenever, true, false);
            // Read before the add, since only a change in the count shows that the generator left
            // this check out: 4 before and 5 after means there is nothing to enable.
            const unsigned leftOut = generator.getLeftOutCount();
            generator.writeAddCheckConstraint(out, *check, 0);
            // A check left out is not there to enable.
            if (!check->isEnabled() || generator.getLeftOutCount() != leftOut)
                continue;
            writeWheneverSqlError(out, context.whenever, false, false);
            // As the server chose its own name for such a check, the columns and the condition
            // identify it instead.
            if (check->isGenerated())
                writeEnableCheck(out, context.serverType, enabledState(*check), mappedOwner, name, check->getColumns(),
                                 check->getSearchCondition());
            else
                generator.writeEnableConstraint(out, newOwner, name, check->getName(), enabledState(*check));
        }
        // A key or index that fails does not stop the script, so the remaining tables still get
        // theirs.
        writeWheneverSqlError(out, context.whenever, false, false);
        schema::writeTableDdl(out, generator, newTable, postLoad, connectCallback, &generator);
    }
}

} // namespace orvo::delta
