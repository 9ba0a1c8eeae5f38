// The compiles at the end of the synchronisation script: the views and materialized views that the script's
// changes leave invalid by the target's dependency rules, once each, after the last statement that can
// invalidate them and in dependency order across schemas.
#include "sync/DbBrenix.h"

#include "ddl/DdlGenerator.h"
#include "delta/DatabaseDelta.h"
#include "delta/MatViewDelta.h"
#include "delta/TableColDelta.h"
#include "delta/TableDelta.h"
#include "delta/ViewDelta.h"
#include "schema/MatView.h"
#include "schema/SchemaDependency.h"
#include "schema/SchemaObjectNameLess.h"
#include "schema/Table.h"
#include "schema/View.h"
#include "schema/ViewDependencyOrder.h"
#include "sync/NamePairHash.h"
#include "sync/SyncScriptContext.h"
#include "sync/SyncScriptFrame.h"

#include <algorithm>
#include <deque>
#include <ostream>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace orvo::delta {

namespace {

using namespace schema;

/// From 11.1 a view depends on the columns it reads; before, on the whole table.
constexpr int kColumnDependenciesFrom = 14;

NamePair nameOf(const SchemaObject& object)
{
    return {object.getSchemaName(nullptr), object.getName()};
}

/// Whether the section "-- Modifying tables --" writes a change that leaves the table's dependants invalid where
/// the server tracks the columns a view reads: the table renamed, or a column dropped, renamed or retyped.
bool invalidatesColumnDependants(const TableDelta& delta)
{
    if (delta.getNameDiffers().isTrue() || !delta.getAbsentColumns().empty())
        return true;
    return std::any_of(delta.getColumnDeltas().begin(), delta.getColumnDeltas().end(), [](const auto& column) {
        return column->getNameDiffers().isTrue() || DbBrenix::getColumnAlterations(*column) != 0;
    });
}

void addDependants(std::unordered_map<NamePair, std::vector<const SchemaObject*>, NamePairHash>& dependants,
                   const SchemaObject& object, const SchemaObject& dependant)
{
    const SchemaDependencyColl& dependencies = object.getDependencies();
    for (unsigned index = 0; index < dependencies.getCount(); ++index) {
        const SchemaDependency& dependency = *dependencies.getDependency(index);
        if (dependency.getDatabaseLink().empty() &&
            (dependency.getType() == objtype::kTable || dependency.getType() == objtype::kView))
            dependants[{dependency.getOwner(), dependency.getName()}].push_back(&dependant);
    }
}

} // namespace

void DbBrenix::collectViewCompiles(int serverType)
{
    viewCompiles_.clear();
    matViewCompiles_.clear();
    // What the script rebuilds, re-creates, alters or renames.
    std::deque<NamePair> pending;
    for (const auto& [working, reference] : lists_.rebuildTables)
        pending.push_back(nameOf(*reference));
    for (const TableDelta* delta : lists_.modifyTables) {
        if (serverType < kColumnDependenciesFrom || invalidatesColumnDependants(*delta))
            pending.push_back(nameOf(*delta->getNew()));
    }
    for (const ViewDelta* rebuilt : lists_.rebuildViews)
        pending.push_back(nameOf(*rebuilt->getNew()));
    for (const View* created : lists_.createViews)
        pending.push_back(nameOf(*created));
    if (pending.empty())
        return;

    // The reference views and materialized views that name each table or view among their dependencies (a
    // materialized view's may be held by its container).
    std::unordered_map<NamePair, std::vector<const SchemaObject*>, NamePairHash> dependants;
    for (const auto& [schemaName, owner] : delta_->getReferenceDatabase()->getSchemas()) {
        for (const auto& [viewName, view] : owner->getViews())
            addDependants(dependants, *view, *view);
        for (const auto& [matViewName, matView] : owner->getMatViews()) {
            addDependants(dependants, *matView, *matView);
            if (const Table* container = matView->getContainerTable())
                addDependants(dependants, *container, *matView);
        }
    }
    std::unordered_set<const SchemaObject*> reached;
    while (!pending.empty()) {
        const auto found = dependants.find(pending.front());
        pending.pop_front();
        if (found == dependants.end())
            continue;
        for (const SchemaObject* object : found->second) {
            if (reached.insert(object).second && object->getObjectType() == objtype::kView)
                pending.push_back(nameOf(*object));
        }
    }
    if (reached.empty())
        return;

    // Views the script creates come out valid; the others it leaves in place are compiled when the reference
    // holds them valid.
    const auto keep = [&](const auto* reference) { return reached.contains(reference) && reference->isValid(); };
    for (const auto& [working, reference] : delta_->getEquivalentViews()) {
        if (keep(reference))
            viewCompiles_.push_back(reference);
    }
    for (const ViewDelta* modified : lists_.modifyViews) {
        if (keep(modified->getNew()))
            viewCompiles_.push_back(modified->getNew());
    }
    std::sort(viewCompiles_.begin(), viewCompiles_.end(), SchemaObjectNameLess());
    sortByViewDependencies(viewCompiles_);
    const std::unordered_set<const Table*> rebuilt = [&] {
        std::unordered_set<const Table*> tables;
        for (const auto& [working, reference] : lists_.rebuildTables)
            tables.insert(reference);
        return tables;
    }();
    const auto keepMatView = [&](const MatView* reference) {
        // A container the script rebuilds is a plain table afterwards.
        return keep(reference) && !rebuilt.contains(reference->getContainerTable()) &&
               notedMatViews_.count({reference->getSchemaName(nullptr), reference->getName()}) == 0;
    };
    for (const auto& [working, reference] : delta_->getEquivalentMatViews()) {
        if (keepMatView(reference))
            matViewCompiles_.push_back(reference);
    }
    for (const std::unique_ptr<Delta>& each : delta_->getMatViewDeltas()) {
        const MatView* reference = static_cast<const MatViewDelta&>(*each).getNew();
        if (keepMatView(reference))
            matViewCompiles_.push_back(reference);
    }
    std::sort(matViewCompiles_.begin(), matViewCompiles_.end(), SchemaObjectNameLess());
}

void DbBrenix::writeViewCompileSection(SyncScriptContext& context)
{
    if (viewCompiles_.empty() && matViewCompiles_.empty())
        return;
    std::wostream& out = context.out;
    writeSectionBanner(out, L"-- Compiling views --");
    out << L'\n';
    DdlGenerator& generator = *generator_;
    generator.setIdentMap(schemaMappings_);
    // A view that cannot compile does not stop the script.
    writeWheneverSqlError(out, context.whenever, false, false);
    for (const View* view : viewCompiles_) {
        connectToSchema(out, view->getSchemaName(schemaMappings_), generator);
        generator.writeCompileView(out, *view);
    }
    for (const MatView* matView : matViewCompiles_) {
        connectToSchema(out, matView->getSchemaName(schemaMappings_), generator);
        generator.writeCompileMatView(out, *matView);
    }
}

} // namespace orvo::delta
