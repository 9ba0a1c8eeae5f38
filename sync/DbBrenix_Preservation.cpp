// The rows of rebuilt tables: the list of tables the user exports before the script runs, or the copies of
// clustered tables (and of tables whose LOB segment names the new table takes) into heap tables under temporary
// names.
#include "sync/DbBrenix.h"

#include "ddl/DdlGenerator.h"
#include "schema/Table.h"
#include "sync/QualifiedNames.h"
#include "sync/RebuildChecks.h"
#include "sync/SyncScriptContext.h"
#include "sync/SyncScriptFrame.h"

#include <ostream>
#include <sstream>
#include <unordered_set>

namespace orvo::delta {

namespace {

/// The comment line naming a table whose rows the user exports; the name cannot end the comment.
void writeExportLine(std::wostream& out, const schema::Table& table)
{
    std::wostringstream name;
    writeQualifiedName(name, table);
    out << L"/* *** Exporting table " << commentText(name.str()) << L" *** */\n\n";
}

} // namespace

void DbBrenix::writeExportSection(SyncScriptContext& context)
{
    SyncWorkLists& w = context.lists;
    // The drop phase drops them after this section.
    w.tablesToDrop.insert(w.tablesToDrop.end(), w.rebuiltTablesToDrop.begin(), w.rebuiltTablesToDrop.end());
    for (const auto& [working, reference] : w.otherTableRebuilds)
        w.tablesToDrop.push_back(working);

    for (const auto& [working, reference] : w.clusteredTableRebuilds)
        writeExportLine(context.out, *working);
    for (const auto& [working, reference] : w.otherTableRebuilds)
        writeExportLine(context.out, *working);
}

void DbBrenix::writeHeapCopySection(SyncScriptContext& context)
{
    std::wostream& out = context.out;
    schema::DdlGenerator& generator = *generator_;
    const SyncWorkLists& w = context.lists;
    const std::unordered_set<const schema::Table*> dropped(w.rebuiltTablesToDrop.begin(), w.rebuiltTablesToDrop.end());

    generator.setIdentMap(nullptr);
    writeWheneverSqlError(out, context.whenever, true, false);
    for (const auto& [working, reference] : w.clusteredTableRebuilds) {
        const sql::Identifier& owner = working->getSchemaName();
        const sql::Identifier& name = working->getName();
        const sql::Identifier temporaryName = makeTemporaryObjectName(
            *context.working, owner, name, context.temporaryNameCounter, context.capabilities.maxIdentifierLength);
        connectToSchema(out, owner, generator);
        if (context.options.preferFastCopy && context.migrate->canCreateAsSelect(*working)) {
            context.migrate->writeCreateTableAsSelect(out, owner, temporaryName, name, working->getColumns(),
                                                      context.logDataLoad);
        } else {
            context.migrate->writeCreateTable(out, owner, temporaryName, working->getColumns(), context.logDataLoad);
            context.migrate->writeRowLoop(out, *working, *working, owner, temporaryName, owner, name, nullptr);
        }
        context.preservedNames[makeQualifiedName(*reference, schemaMappings_).toString()] = temporaryName.toString();
        // The copy holds the model's columns: one added since the capture stops the script before any drop.
        writeUncopiedColumnCheck(out, reference->getSchemaName(schemaMappings_), reference->getName(), owner, name,
                                 working->getColumns());
        // A table of a cluster that is dropped goes with its cluster; every other one goes now.
        if (dropped.count(working) != 0)
            generator.writeDropTable(out, *working, context.capabilities.canDropTableCascade);
    }
}

} // namespace orvo::delta
