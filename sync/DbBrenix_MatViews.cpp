// Materialized views in the synchronisation script: the script creates none and alters none, so a view that
// differs from the reference's is named to re-create by hand, and a view that the reference replaces by a
// table of its name is dropped before the table's rebuild, its container kept for the copy.
#include "sync/DbBrenix.h"

#include "ddl/DdlGenerator.h"
#include "delta/DatabaseDelta.h"
#include "delta/MatViewDelta.h"
#include "delta/TableColDelta.h"
#include "delta/TableDelta.h"
#include "schema/Database.h"
#include "schema/MatView.h"
#include "schema/Table.h"
#include "sync/LogBuffer.h"
#include "sync/OwnerNameSort.h"
#include "sync/SyncScriptContext.h"
#include "sync/SyncScriptFrame.h"

#include <ostream>
#include <sstream>

namespace orvo::delta {

namespace {

/// A change that reaches the container's columns: the view's query would no longer fill them.
bool changesColumns(const TableDelta& delta)
{
    if (delta.getColumnOrderingDiffers().isTrue() || !delta.getExtraColumns().empty() ||
        !delta.getAbsentColumns().empty())
        return true;
    for (const auto& column : delta.getColumnDeltas()) {
        if (column->getNameDiffers().isTrue() || column->getDataTypeDelta() != nullptr ||
            column->getNotNullState() > DeltaState::Equal || column->getDataDefaultState() > DeltaState::Equal)
            return true;
    }
    return false;
}

/// The working database's materialized view whose container the table is; null for any other table.
const schema::MatView* containedMatView(const schema::Database& working, const schema::Table& table)
{
    if (table.getContainerType() == 0)
        return nullptr;
    const schema::MatView* matView = working.findMatView(table.getSchemaName(nullptr), table.getName());
    return matView != nullptr && matView->getContainerTable() == &table ? matView : nullptr;
}

} // namespace

void DbBrenix::noteMatViewToRecreate(const sql::Identifier& owner, const sql::Identifier& name)
{
    if (!notedMatViews_.emplace(owner, name).second)
        return;
    std::wstring text = L"Materialized view \"" + schema::shownSchemaName(owner.toString()) + L"\".\"" +
                        schema::shownSchemaName(name.toString()) +
                        L"\" differs from the reference and is left as it is: re-create it by hand.";
    *log_ << L"WARNING: " << text << L'\n';
    matViewsToRecreate_.push_back(std::move(text));
}

bool DbBrenix::leavesMatViewContainer(const TableDelta& delta, bool rebuild, LogBuffer& log)
{
    const schema::Table& working = *delta.getOld();
    if (working.getContainerType() == 0 || delta.getNew()->getContainerType() == 0)
        return false;
    if (!rebuild && !changesColumns(delta))
        return false;
    log.flush();
    noteMatViewToRecreate(working.getSchemaName(nullptr), working.getName());
    return true;
}

void DbBrenix::noteChangedMatViewQueries()
{
    for (const std::unique_ptr<Delta>& each : delta_->getMatViewDeltas()) {
        const auto& matView = static_cast<const MatViewDelta&>(*each);
        if (matView.getQueryDiffers().isTrue())
            noteMatViewToRecreate(matView.getOld()->getSchemaName(nullptr), matView.getOld()->getName());
    }
}

void DbBrenix::leaveOutUnkeptContainers(bool preserving)
{
    if (!preserving)
        return;
    const schema::Database& working = *delta_->getWorkingDatabase();
    std::erase_if(lists_.rebuildTables, [&](const std::pair<const schema::Table*, const schema::Table*>& pair) {
        const schema::MatView* matView = containedMatView(working, *pair.first);
        if (matView == nullptr)
            return false;
        std::wostringstream probe;
        generator_->writeDropMatViewKeepingTable(probe, *matView);
        if (!probe.str().empty())
            return false;
        // The server's only drop of the view takes the rows with it.
        std::wstring text = L"Table \"" + schema::shownSchemaName(pair.first->getSchemaName(nullptr).toString()) +
                            L"\".\"" + schema::shownSchemaName(pair.first->getName().toString()) +
                            L"\" is not re-built: the server cannot drop its materialized view and keep the rows.";
        *log_ << L"WARNING: " << text << L'\n';
        leftOutRebuilds_.push_back(std::move(text));
        return true;
    });
}

void DbBrenix::writeRebuiltContainerDrops(SyncScriptContext& context)
{
    if (!context.options.preserveData)
        return;
    const schema::Database& working = *context.working;
    std::vector<const schema::MatView*> matViews;
    for (const auto* rebuilds : {&context.lists.clusteredTableRebuilds, &context.lists.otherTableRebuilds}) {
        for (const auto& [oldTable, newTable] : *rebuilds) {
            if (const schema::MatView* matView = containedMatView(working, *oldTable))
                matViews.push_back(matView);
        }
    }
    if (matViews.empty())
        return;
    schema::DdlGenerator& generator = *generator_;
    generator.setIdentMap(nullptr);
    writeWheneverSqlError(context.out, context.whenever, true, false);
    sortByOwnerAndName(matViews);
    // The table of the view's name that the rebuild creates needs the name the view holds.
    for (const schema::MatView* matView : matViews) {
        connectToSchema(context.out, matView->getSchemaName(nullptr), generator);
        generator.writeDropMatViewKeepingTable(context.out, *matView);
    }
}

} // namespace orvo::delta
