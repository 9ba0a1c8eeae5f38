// The compiles after the creation list: a view created before an object it reads (a table or view of a schema
// written later) comes out invalid, and so does every view over it.
#include "ddl/DdlGenerator.h"
#include "ddl/DdlObjectPasses.h"
#include "ddl/DdlScripter.h"
#include "schema/DbObject.h"
#include "schema/SchemaDependency.h"
#include "schema/SchemaDependencyColl.h"
#include "schema/SchemaObject.h"
#include "schema/SchemaObjectNameLess.h"
#include "schema/View.h"
#include "schema/ViewDependencyOrder.h"

#include <algorithm>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <unordered_set>
#include <utility>
#include <vector>

namespace orvo::schema {

namespace {

// Finds the views that creation order leaves invalid and writes a compile statement for each.
// Tables, views and materialized views are first indexed by schema and name to their place in
// creationList_. A walk over the list then collects each view that reads something placed later or
// reads an already collected view. The collected views are put in dependency order, and a cloned
// generator tries each CREATE before the real one writes the compile.
bool isCreatedObject(int type)
{
    return type == objtype::kTable || type == objtype::kView || type == objtype::kMatView;
}

} // namespace

void DdlScripter::writeViewCompiles(std::wostream& out, DdlGenerator& generator)
{
    using Name = std::pair<sql::Identifier, sql::Identifier>;
    std::map<Name, std::size_t> positions;
    for (std::size_t at = 0; at < creationList_.size(); ++at) {
        const DbObject* object = creationList_[at].object;
        if (isCreatedObject(object->getObjectType())) {
            const auto* named = static_cast<const SchemaObject*>(object);
            // emplace keeps the first position when a schema and name occur twice in the list.
            positions.emplace(Name(named->getSchemaName(nullptr), named->getName()), at);
        }
    }
    // One walk in creation order: a view read by a later one is settled before it.
    std::unordered_set<const View*> invalid;
    std::vector<const View*> compiles;
    std::vector<DdlContentMask> masks;
    for (std::size_t at = 0; at < creationList_.size(); ++at) {
        if (creationList_[at].object->getObjectType() != objtype::kView)
            continue;
        const auto& view = static_cast<const View&>(*creationList_[at].object);
        const SchemaDependencyColl& dependencies = view.getDependencies();
        bool readsLater = false;
        for (unsigned index = 0; index < dependencies.getCount() && !readsLater; ++index) {
            const SchemaDependency& dependency = *dependencies.getDependency(index);
            // An object behind a database link is not the local one, even if the names match.
            if (!dependency.getDatabaseLink().empty() || !isCreatedObject(dependency.getType()))
                continue;
            const auto found = positions.find(Name(dependency.getOwner(), dependency.getName()));
            // Objects outside the list, and a view's reference to its own entry, cannot make it
            // invalid.
            if (found == positions.end() || found->second == at)
                continue;
            const DbObject* read = creationList_[found->second].object;
            // With V1 at 0 reading T at 2, and V2 at 1 reading V1: 2 > 0 collects V1, then V2
            // follows because V1 is in the set.
            readsLater = found->second > at ||
                         (read->getObjectType() == objtype::kView && invalid.contains(static_cast<const View*>(read)));
        }
        // The insert result keeps a view listed twice from being compiled twice.
        if (readsLater && invalid.insert(&view).second)
            compiles.push_back(&view);
    }
    if (compiles.empty())
        return;
    std::sort(compiles.begin(), compiles.end(), SchemaObjectNameLess());
    sortByViewDependencies(compiles);
    // The trial runs on a clone without a log, so its output and log lines stay out of the
    // script's.
    const std::unique_ptr<DdlGenerator> probe(generator.clone());
    probe->setLogStream(nullptr);
    for (const View* view : compiles) {
        // A view the generator left out has nothing to compile.
        std::wostringstream scratch;
        // The count is cumulative, so only a change across the call shows that this view was left
        // out.
        const unsigned leftOut = probe->getLeftOutCount();
        probe->writeCreateView(scratch, *view, false, true);
        if (probe->getLeftOutCount() != leftOut)
            continue;
        switchDdlSchema(out, generator, view->getSchemaName(generator.getIdentMap()), mask_, writeScriptConnect, this);
        generator.writeCompileView(out, *view);
    }
}

} // namespace orvo::schema
