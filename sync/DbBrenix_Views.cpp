// The view sections and the additional objects: views altered in place, then the database links, libraries,
// synonyms, sequences and tables only the reference has, and, after the foreign keys, the created views.
#include "sync/DbBrenix.h"

#include "ddl/DdlContentMask.h"
#include "ddl/DdlGenerator.h"
#include "ddl/DdlObjectPasses.h"
#include "ddl/DdlPrivColl.h"
#include "delta/DatabaseDelta.h"
#include "delta/DbLinkDelta.h"
#include "delta/LibraryDelta.h"
#include "delta/SynonymDelta.h"
#include "delta/TableColDelta.h"
#include "delta/TableDelta.h"
#include "delta/ViewColDelta.h"
#include "delta/ViewDelta.h"
#include "foundation/transcode/LenientUtf8.h"
#include "foundation/util/CharClass.h"
#include "schema/DatabaseLink.h"
#include "schema/Library.h"
#include "schema/SchemaDependency.h"
#include "schema/SchemaObjectNameLess.h"
#include "schema/Sequence.h"
#include "schema/Synonym.h"
#include "schema/Table.h"
#include "schema/View.h"
#include "schema/ViewColumn.h"
#include "sync/DeltaListHelpers.h"
#include "sync/NamePairHash.h"
#include "sync/SyncScriptContext.h"
#include "sync/SyncScriptFrame.h"

#include <algorithm>
#include <deque>
#include <ostream>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace orvo::delta {

namespace {

using namespace schema;

constexpr DdlContentMask kLibraryPass = DdlContentGrants | DdlContentLibraries | DdlContentSwitchSchema;
constexpr DdlContentMask kSequencePass = DdlContentSequences | DdlContentGrants | DdlContentSwitchSchema;
constexpr DdlContentMask kTableKinds = DdlContentTables | DdlContentTableIndexes | DdlContentNotNulls |
                                       DdlContentChecks | DdlContentUniqueKeys | DdlContentGrants |
                                       DdlContentNotNullsInline | DdlContentEnableNotNulls | DdlContentEnableChecks |
                                       DdlContentEnableUniqueKeys | DdlContentValidateAsDefined;
static_assert(kTableKinds == 0x2FBC0200);

template <class Object> void sortInObjectOrder(std::vector<const Object*>& list, const IdentMap* mapping)
{
    std::sort(list.begin(), list.end(), SchemaObjectNameLess(mapping));
}

/// A password the generator cannot write as a quoted identifier; it writes its placeholder instead. The
/// generator's rule: no double quote and no control character (C0, DEL and C1 alike).
bool unquotablePassword(const std::wstring& password)
{
    return password.empty() ||
           std::any_of(password.begin(), password.end(), [](wchar_t ch) { return ch == L'"' || util::isCntrl(ch); });
}

/// Whether the link's statement holds a password placeholder, a SQL*Plus substitution variable. Errs on
/// the side of yes: the SET lines around a statement without one change nothing.
bool carriesPlaceholder(const DatabaseLink& link, bool usePasswordTemplates)
{
    const auto placeholderFor = [&](const std::wstring& password) {
        return usePasswordTemplates || unquotablePassword(password);
    };
    const std::wstring user = link.getUserName().toString();
    const bool connectPassword =
        !user.empty() && !(user == L"CURRENT_USER" && link.getPassword().empty()) && placeholderFor(link.getPassword());
    const bool authPassword = !link.getAuthUserName().empty() && placeholderFor(link.getAuthPassword());
    return connectPassword || authPassword;
}

bool holdsAmpersand(const std::wstring& text)
{
    return text.find(L'&') != std::wstring::npos;
}

/// Substitution is on for the statement, so no other text of it may hold an "&".
void requireNoSubstitution(const DatabaseLink& link, bool usePasswordTemplates)
{
    const auto writtenAsItStands = [&](const std::wstring& password) {
        return !usePasswordTemplates && !unquotablePassword(password) && holdsAmpersand(password);
    };
    if (holdsAmpersand(link.getSchemaName(nullptr).toString()) || holdsAmpersand(link.getName().toString()) ||
        holdsAmpersand(link.getHost()) || holdsAmpersand(link.getUserName().toString()) ||
        holdsAmpersand(link.getAuthUserName().toString()) || writtenAsItStands(link.getPassword()) ||
        writtenAsItStands(link.getAuthPassword()))
        throw std::invalid_argument(
            "writeSyncScript(): refused the database link \"" +
            transcode::toUtf8Lenient(link.getSchemaName(nullptr).toString() + L"." + link.getName().toString()) +
            "\", which holds an \"&\" in a statement written with substitution on");
}

/// Whether the section compiles the modified view in place.
bool compilesInPlace(const ViewDelta& delta)
{
    if (delta.getValidDiffers().isTrue())
        return true;
    return std::any_of(delta.getColumnDeltas().begin(), delta.getColumnDeltas().end(),
                       [](const auto& column) { return column->getDataTypeDelta() != nullptr; });
}

/// Whether the section "-- Modifying tables --" writes a change that leaves the table's dependants invalid: a
/// column dropped, renamed or of another type.
bool invalidatesDependants(const TableDelta& delta)
{
    if (!delta.getAbsentColumns().empty())
        return true;
    return std::any_of(delta.getColumnDeltas().begin(), delta.getColumnDeltas().end(), [](const auto& column) {
        return column->getNameDiffers().isTrue() || DbBrenix::getColumnAlterations(*column) != 0;
    });
}

NamePair nameOf(const SchemaObject& object)
{
    return {object.getSchemaName(nullptr), object.getName()};
}

/// The compiles the view section adds for the views the rebuilt and altered tables leave invalid.
struct DependentCompiles {
    /// Before the views altered in place.
    std::vector<const View*> first;
    /// After them: the views over a view the section compiles in place.
    std::vector<const View*> afterAltered;
    bool empty() const noexcept { return first.empty() && afterAltered.empty(); }
};

/// The reference views that depend, directly or through other views, on one of the tables, that the script
/// leaves in place (neither created nor compiled by their delta) and that are valid in the reference; the
/// dependencies of a view created by the script are not followed, as it comes after this section. In dependency
/// order: a stable depth-first sort that takes the views in object order and a view's dependencies in the
/// order the model lists them; linear in the views and their dependencies. A cycle is an error.
DependentCompiles dependentCompiles(const DatabaseDelta& delta, const SyncAnalysisLists& lists,
                                    const std::vector<const Table*>& tables)
{
    DependentCompiles compiles;
    if (tables.empty())
        return compiles;
    // Every reference view by name, and the views that name each table or view among their dependencies.
    std::unordered_map<NamePair, const View*, NamePairHash> views;
    std::unordered_map<NamePair, std::vector<const View*>, NamePairHash> dependants;
    for (const auto& [schemaName, owner] : delta.getReferenceDatabase()->getSchemas()) {
        for (const auto& [viewName, view] : owner->getViews()) {
            views.emplace(nameOf(*view), view);
            const SchemaDependencyColl& dependencies = view->getDependencies();
            for (unsigned index = 0; index < dependencies.getCount(); ++index) {
                const SchemaDependency& dependency = *dependencies.getDependency(index);
                if (dependency.getDatabaseLink().empty() &&
                    (dependency.getType() == objtype::kTable || dependency.getType() == objtype::kView))
                    dependants[{dependency.getOwner(), dependency.getName()}].push_back(view);
            }
        }
    }
    std::unordered_set<const View*> created(lists.createViews.begin(), lists.createViews.end());
    for (const ViewDelta* rebuilt : lists.rebuildViews)
        created.insert(rebuilt->getNew());
    std::unordered_set<const View*> compiledInPlace;
    for (const ViewDelta* modified : lists.modifyViews) {
        if (compilesInPlace(*modified))
            compiledInPlace.insert(modified->getNew());
    }
    std::unordered_set<const View*> kept;
    for (const auto& [working, reference] : delta.getEquivalentViews())
        kept.insert(reference);
    for (const ViewDelta* modified : lists.modifyViews)
        kept.insert(modified->getNew());

    // The views reached from the tables.
    std::unordered_set<const View*> reached;
    std::deque<NamePair> pending;
    for (const Table* table : tables)
        pending.push_back(nameOf(*table));
    while (!pending.empty()) {
        const auto found = dependants.find(pending.front());
        pending.pop_front();
        if (found == dependants.end())
            continue;
        for (const View* view : found->second) {
            if (!created.contains(view) && reached.insert(view).second)
                pending.push_back(nameOf(*view));
        }
    }
    if (reached.empty())
        return compiles;

    std::vector<const View*> roots(reached.begin(), reached.end());
    std::sort(roots.begin(), roots.end(), SchemaObjectNameLess());
    enum class Mark { Open, Done };
    std::unordered_map<const View*, Mark> marks;
    /// A view written after the views altered in place, or one of them.
    std::unordered_set<const View*> late(compiledInPlace);
    // (view, index of its next dependency to visit)
    std::vector<std::pair<const View*, unsigned>> stack;
    const auto reachedDependency = [&](const View& view, unsigned index) -> const View* {
        const SchemaDependency& dependency = *view.getDependencies().getDependency(index);
        if (!dependency.getDatabaseLink().empty() || dependency.getType() != objtype::kView)
            return nullptr;
        const auto found = views.find({dependency.getOwner(), dependency.getName()});
        return found != views.end() && reached.contains(found->second) ? found->second : nullptr;
    };
    for (const View* root : roots) {
        if (marks.contains(root))
            continue;
        marks.emplace(root, Mark::Open);
        stack.emplace_back(root, 0);
        while (!stack.empty()) {
            auto& [view, next] = stack.back();
            if (next < view->getDependencies().getCount()) {
                const View* dependency = reachedDependency(*view, next++);
                if (dependency == nullptr)
                    continue;
                const auto [mark, fresh] = marks.emplace(dependency, Mark::Open);
                if (fresh)
                    stack.emplace_back(dependency, 0);
                else if (mark->second == Mark::Open)
                    throw std::invalid_argument("writeSyncScript(): the view \"" +
                                                transcode::toUtf8Lenient(view->getSchemaName(nullptr).toString() +
                                                                         L"." + view->getName().toString()) +
                                                "\" depends on itself through its dependencies");
                continue;
            }
            const View* done = view;
            stack.pop_back();
            marks[done] = Mark::Done;
            bool overAltered = false;
            for (unsigned index = 0; index < done->getDependencies().getCount() && !overAltered; ++index) {
                const View* dependency = reachedDependency(*done, index);
                overAltered = dependency != nullptr && late.contains(dependency);
            }
            if (overAltered)
                late.insert(done);
            if (!kept.contains(done) || compiledInPlace.contains(done) || !done->isValid())
                continue;
            (overAltered ? compiles.afterAltered : compiles.first).push_back(done);
        }
    }
    return compiles;
}

/// The reference tables that the rebuild passes rebuild or whose alterations leave their dependants invalid.
std::vector<const Table*> tablesInvalidatingDependants(const SyncAnalysisLists& lists)
{
    std::vector<const Table*> tables;
    tables.reserve(lists.rebuildTables.size());
    for (const auto& [working, reference] : lists.rebuildTables)
        tables.push_back(reference);
    for (const TableDelta* delta : lists.modifyTables) {
        if (invalidatesDependants(*delta))
            tables.push_back(delta->getNew());
    }
    return tables;
}

} // namespace

void DbBrenix::writeViewAlterSection(SyncScriptContext& context)
{
    const DependentCompiles compiles = dependentCompiles(*delta_, lists_, tablesInvalidatingDependants(lists_));
    if (lists_.modifyViews.empty() && compiles.empty())
        return;
    std::wostream& out = context.out;
    writeSectionBanner(out, L"-- Altering views --");
    out << L'\n';
    DdlGenerator& generator = *generator_;
    generator.setIdentMap(schemaMappings_);
    // A view that cannot compile does not stop the script.
    writeWheneverSqlError(out, context.whenever, false, false);
    const auto writeCompile = [&](const View& view) {
        writeWheneverSqlError(out, context.whenever, false, false);
        connectToSchema(out, view.getSchemaName(schemaMappings_), generator);
        generator.writeCompileView(out, view);
    };
    for (const View* view : compiles.first)
        writeCompile(*view);
    for (const ViewDelta* delta : lists_.modifyViews) {
        const View& view = *delta->getNew();
        const sql::Identifier& owner = view.getSchemaName(schemaMappings_);
        bool compile = delta->getValidDiffers().isTrue();
        bool grants = delta->getGrantsDelta() != nullptr;
        if (delta->getCommentState() > DeltaState::Equal) {
            connectToSchema(out, owner, generator);
            generator.writeViewComment(out, view, true);
        }
        for (const auto& column : delta->getColumnDeltas()) {
            if (column->getCommentState() > DeltaState::Equal) {
                connectToSchema(out, owner, generator);
                generator.writeViewColumnComment(out, view, view.getColumnID(column->getNew()->getName()), true);
            }
            compile = compile || column->getDataTypeDelta() != nullptr;
            grants = grants || column->getGrantsDelta() != nullptr;
        }
        if (compile) {
            connectToSchema(out, owner, generator);
            generator.writeCompileView(out, view);
        }
        if (grants)
            writeObjectGrants(out, DdlPrivColl::build(view));
    }
    for (const View* view : compiles.afterAltered)
        writeCompile(*view);
}

void DbBrenix::writeDbLinkCreateSection(SyncScriptContext& context)
{
    std::vector<const DatabaseLink*> links;
    links.reserve(lists_.createDbLinks.size() + lists_.rebuildDbLinks.size());
    for (const SchemaObject* object : lists_.createDbLinks)
        links.push_back(static_cast<const DatabaseLink*>(object));
    appendNewSides(links, lists_.rebuildDbLinks);
    std::wostream& out = context.out;
    DdlGenerator& generator = *generator_;
    generator.setIdentMap(schemaMappings_);
    writeWheneverSqlError(out, context.whenever, false, false);
    sortInObjectOrder(links, schemaMappings_);
    const bool placeholders = !context.options.dbLinkPasswords;
    for (const DatabaseLink* link : links) {
        // The placeholder is a substitution variable: SQL*Plus asks for the password while define is ON.
        const bool substituted = carriesPlaceholder(*link, placeholders);
        if (substituted)
            requireNoSubstitution(*link, placeholders);
        connectToSchema(out, link->getSchemaName(schemaMappings_), generator);
        if (substituted)
            writeSetOnOff(out, L"define", true);
        generator.writeCreateDatabaseLink(out, *link, placeholders);
        if (substituted) {
            writeSetOnOff(out, L"define", false);
            out << L'\n';
        }
    }
}

void DbBrenix::writeLibraryCreateSection(SyncScriptContext& context)
{
    std::vector<const Library*> libraries(lists_.createLibraries);
    appendNewSides(libraries, lists_.rebuildLibraries);
    std::wostream& out = context.out;
    generator_->setIdentMap(schemaMappings_);
    writeWheneverSqlError(out, context.whenever, false, false);
    sortInObjectOrder(libraries, schemaMappings_);
    for (const Library* library : libraries) {
        if (!library->isDynamic())
            continue;
        writeWheneverSqlError(out, context.whenever, false, false);
        writeLibraryDdl(out, *generator_, *library, kLibraryPass, connectCallback, generator_.get());
    }
}

void DbBrenix::writeSynonymCreateSection(SyncScriptContext& context)
{
    std::vector<const Synonym*> synonyms(lists_.createSynonyms);
    appendNewSides(synonyms, lists_.rebuildSynonyms);
    std::wostream& out = context.out;
    DdlGenerator& generator = *generator_;
    generator.setIdentMap(schemaMappings_);
    writeWheneverSqlError(out, context.whenever, true, false);
    sortInObjectOrder(synonyms, schemaMappings_);
    for (const Synonym* synonym : synonyms) {
        connectToSchema(out, synonym->getSchemaName(schemaMappings_), generator);
        generator.writeCreateSynonym(out, *synonym);
    }
}

void DbBrenix::writeSequenceCreateSection(SyncScriptContext& context)
{
    std::wostream& out = context.out;
    generator_->setIdentMap(schemaMappings_);
    writeWheneverSqlError(out, context.whenever, true, false);
    sortInObjectOrder(lists_.createSequences, schemaMappings_);
    for (const Sequence* sequence : lists_.createSequences)
        writeSequenceDdl(out, *generator_, *sequence, kSequencePass, connectCallback, generator_.get(), nullptr);
}

void DbBrenix::writeTableCreateSection(SyncScriptContext& context)
{
    const DdlContentMask mask = kTableKinds | DdlContentComments | DdlContentSwitchSchema |
                                (options_.includeBlockAttributes ? DdlContentBlockAttributes : 0) |
                                (options_.includeSegmentStorage ? DdlContentSegmentStorage : 0) |
                                (options_.includePlacement ? DdlContentPlacement : 0) |
                                (options_.includePartitioning ? DdlContentPartitioning : 0) |
                                (includeLobStorage_ ? DdlContentLobStorage : 0);
    std::wostream& out = context.out;
    generator_->setIdentMap(schemaMappings_);
    writeWheneverSqlError(out, context.whenever, true, false);
    std::vector<const Table*>& tables = context.lists.tablesToCreate;
    sortInObjectOrder(tables, schemaMappings_);
    for (const Table* table : tables) {
        // The container of a materialized view comes with the view.
        if (table->getContainerType() == 1)
            continue;
        writeTableDdl(out, *generator_, *table, mask, connectCallback, generator_.get());
    }
}

void DbBrenix::writeViewCreateSection(SyncScriptContext& context)
{
    std::vector<const View*> views(lists_.createViews);
    appendNewSides(views, lists_.rebuildViews);
    std::wostream& out = context.out;
    generator_->setIdentMap(schemaMappings_);
    sortInObjectOrder(views, schemaMappings_);
    for (const View* view : views) {
        writeWheneverSqlError(out, context.whenever, false, false);
        writeViewDdl(out, *generator_, *view, DdlContentViewCreation, connectCallback, generator_.get());
    }
}

} // namespace orvo::delta
