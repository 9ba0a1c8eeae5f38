// The view sections and the additional objects: views altered in place, then the database links, libraries,
// synonyms, sequences and tables only the reference has, and, after the foreign keys, the created views in
// dependency order.
#include "sync/DbBrenix.h"

#include "ddl/DdlContentMask.h"
#include "ddl/DdlGenerator.h"
#include "ddl/DdlObjectPasses.h"
#include "ddl/DdlPrivColl.h"
#include "delta/DatabaseDelta.h"
#include "delta/DbLinkDelta.h"
#include "delta/LibraryDelta.h"
#include "delta/SynonymDelta.h"
#include "delta/ViewColDelta.h"
#include "delta/ViewDelta.h"
#include "foundation/transcode/LenientUtf8.h"
#include "schema/DatabaseLink.h"
#include "schema/Library.h"
#include "schema/SchemaObjectNameLess.h"
#include "schema/Sequence.h"
#include "schema/Synonym.h"
#include "schema/Table.h"
#include "schema/View.h"
#include "schema/ViewColumn.h"
#include "schema/ViewDependencyOrder.h"
#include "sync/DbLinkSubstitution.h"
#include "sync/DeltaListHelpers.h"
#include "sync/SyncScriptContext.h"
#include "sync/SyncScriptFrame.h"

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace orvo::delta {

namespace {

using namespace schema;

// Both the grants bit and the schema switch bit are in the mask, so one writeLibraryDdl() call
// covers a library together with its privileges.
constexpr DdlContentMask kLibraryPass = DdlContentGrants | DdlContentLibraries | DdlContentSwitchSchema;
constexpr DdlContentMask kSequencePass = DdlContentSequences | DdlContentGrants | DdlContentSwitchSchema;
// The kinds a new table is written with. Foreign keys, comments and the storage kinds are not
// among them: writeTableCreateSection() adds the comments and, by option, the storage kinds.
constexpr DdlContentMask kTableKinds = DdlContentTables | DdlContentTableIndexes | DdlContentNotNulls |
                                       DdlContentChecks | DdlContentUniqueKeys | DdlContentGrants |
                                       DdlContentNotNullsInline | DdlContentEnableNotNulls | DdlContentEnableChecks |
                                       DdlContentEnableUniqueKeys | DdlContentValidateAsDefined;
// Pins the combined value, so that a flag given another bit, or a kind added or dropped above,
// fails to compile instead of quietly changing what new tables are written with.
static_assert(kTableKinds == 0x2FBC0200);

// Reorders only the pointers, by the comparator under the given mapping. std::sort is not stable,
// so two objects the comparator holds equal may come out in either order.
template <class Object> void sortInObjectOrder(std::vector<const Object*>& list, const IdentMap* mapping)
{
    std::sort(list.begin(), list.end(), SchemaObjectNameLess(mapping));
}

/// The last guard: a link whose statement needs it was left out before writing began.
void requireNoSubstitution(const DatabaseLink& link, bool usePasswordTemplates)
{
    // The throw comes before this link's connect, SET and CREATE lines, but links sorted ahead of
    // it are already in the stream by then. The names are converted to UTF-8 because the exception
    // carries narrow text.
    if (linkHoldsOtherAmpersand(link, link.getSchemaName(nullptr), usePasswordTemplates))
        throw std::invalid_argument(
            "writeSyncScript(): refused the database link \"" +
            transcode::toUtf8Lenient(link.getSchemaName(nullptr).toString() + L"." + link.getName().toString()) +
            "\", which holds an \"&\" in a statement written with substitution on");
}

} // namespace

void DbBrenix::writeViewAlterSection(SyncScriptContext& context)
{
    // With nothing to alter the section leaves no trace, neither a banner nor an error setting.
    if (lists_.modifyViews.empty())
        return;
    std::wostream& out = context.out;
    writeSectionBanner(out, L"-- Altering views --");
    out << L'\n';
    DdlGenerator& generator = *generator_;
    // The sections share one generator, so each sets the mapping itself and does not rely on what
    // the previous one left.
    generator.setIdentMap(schemaMappings_);
    // A view that cannot compile does not stop the script.
    writeWheneverSqlError(out, context.whenever, false, false);
    // A view compiled at the end is not compiled here as well.
    const std::unordered_set<const View*> compiledLater(viewCompiles_.begin(), viewCompiles_.end());
    // For each view the order is fixed: its comment, its column comments, then at most one
    // compile, then its grants. Everything is written from the reference side (getNew), under the
    // mapped owner.
    for (const ViewDelta* delta : lists_.modifyViews) {
        const View& view = *delta->getNew();
        const sql::Identifier& owner = view.getSchemaName(schemaMappings_);
        // Both flags start from the view's own differences, and the column loop can only raise
        // them.
        bool compile = delta->getValidDiffers().isTrue();
        bool grants = delta->getGrantsDelta() != nullptr;
        // Relies on the order of the DeltaState enumerators: whatever stands after Equal counts as
        // a difference to be written.
        if (delta->getCommentState() > DeltaState::Equal) {
            connectToSchema(out, owner, generator);
            generator.writeViewComment(out, view, true);
        }
        // Comments go out at once, while compile and grants are only gathered. Three columns with
        // a changed data type therefore still lead to one compile of the view, after the loop.
        for (const auto& column : delta->getColumnDeltas()) {
            if (column->getCommentState() > DeltaState::Equal) {
                connectToSchema(out, owner, generator);
                // The generator takes the column by its ID in the view, so the ID is looked up by
                // name in the same view that is passed to it.
                generator.writeViewColumnComment(out, view, view.getColumnID(column->getNew()->getName()), true);
            }
            compile = compile || column->getDataTypeDelta() != nullptr;
            grants = grants || column->getGrantsDelta() != nullptr;
        }
        if (compile && !compiledLater.contains(&view)) {
            connectToSchema(out, owner, generator);
            generator.writeCompileView(out, view);
        }
        // Grants are built from the whole view, once, even where a single column's grants differ.
        if (grants)
            writeObjectGrants(out, DdlPrivColl::build(view));
    }
}

void DbBrenix::writeDbLinkCreateSection(SyncScriptContext& context)
{
    std::vector<const DatabaseLink*> links;
    links.reserve(lists_.createDbLinks.size() + lists_.rebuildDbLinks.size());
    // The list holds plain SchemaObject pointers and the cast is unchecked, so nothing but
    // database links may ever be put into createDbLinks.
    for (const SchemaObject* object : lists_.createDbLinks)
        links.push_back(static_cast<const DatabaseLink*>(object));
    // A rebuilt link is created like a new one, from its reference side.
    appendNewSides(links, lists_.rebuildDbLinks);
    std::wostream& out = context.out;
    DdlGenerator& generator = *generator_;
    generator.setIdentMap(schemaMappings_);
    writeWheneverSqlError(out, context.whenever, false, false);
    sortInObjectOrder(links, schemaMappings_);
    // The option says that passwords are to be written, the generator's argument that placeholders
    // are, hence the negation.
    const bool placeholders = !context.options.dbLinkPasswords;
    for (const DatabaseLink* link : links) {
        // The placeholder is a substitution variable: SQL*Plus asks for the password while define is ON.
        const bool substituted = linkCarriesPasswordPlaceholder(*link, placeholders);
        if (substituted)
            requireNoSubstitution(*link, placeholders);
        // The connect comes before define is switched on, so its text stays outside the stretch
        // where SQL*Plus substitutes.
        connectToSchema(out, link->getSchemaName(schemaMappings_), generator);
        if (substituted)
            writeSetOnOff(out, L"define", true);
        generator.writeCreateDatabaseLink(out, *link, placeholders);
        // Define goes off again right after the statement, so that an "&" in the next link or a
        // later section is not taken for a variable.
        if (substituted) {
            writeSetOnOff(out, L"define", false);
            out << L'\n';
        }
    }
}

void DbBrenix::writeLibraryCreateSection(SyncScriptContext& context)
{
    // A copy, since the rebuilt libraries are appended and the whole is sorted; the member list
    // keeps its content and order.
    std::vector<const Library*> libraries(lists_.createLibraries);
    appendNewSides(libraries, lists_.rebuildLibraries);
    std::wostream& out = context.out;
    generator_->setIdentMap(schemaMappings_);
    writeWheneverSqlError(out, context.whenever, false, false);
    sortInObjectOrder(libraries, schemaMappings_);
    for (const Library* library : libraries) {
        // A library that is not dynamic gets no statement here, although it was collected and
        // sorted with the others.
        if (!library->isDynamic())
            continue;
        // Repeated for each library, so that each starts under the same error setting whatever the
        // text before it set.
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
    // The first flag is true here, as for sequences and tables. Links, libraries and views pass
    // false, as the altered views do, where a failure must not stop the script.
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
    // Sorts the member list itself, not a copy, so whoever reads it afterwards finds it in this
    // order.
    sortInObjectOrder(lists_.createSequences, schemaMappings_);
    for (const Sequence* sequence : lists_.createSequences)
        writeSequenceDdl(out, *generator_, *sequence, kSequencePass, connectCallback, generator_.get(), nullptr);
}

void DbBrenix::writeTableCreateSection(SyncScriptContext& context)
{
    // Each option adds its own bit and none takes one away. With only partitioning on, the mask is
    // the table kinds, comments, the schema switch and DdlContentPartitioning.
    const DdlContentMask mask = kTableKinds | DdlContentComments | DdlContentSwitchSchema |
                                (options_.includeBlockAttributes ? DdlContentBlockAttributes : 0) |
                                (options_.includeSegmentStorage ? DdlContentSegmentStorage : 0) |
                                (options_.includePlacement ? DdlContentPlacement : 0) |
                                (options_.includePartitioning ? DdlContentPartitioning : 0) |
                                (includeLobStorage_ ? DdlContentLobStorage : 0);
    std::wostream& out = context.out;
    generator_->setIdentMap(schemaMappings_);
    writeWheneverSqlError(out, context.whenever, true, false);
    // Taken by reference from the context, not from lists_, so the sort below also changes the
    // order that later users of the context see.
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
    // Sorting by name first gives the dependency sort a starting order that does not hang on how
    // the two lists were filled. The two sorts must not be swapped, or the name order would undo
    // the dependencies.
    sortInObjectOrder(views, schemaMappings_);
    // Each view after the views it reads, so that it is created valid.
    sortByViewDependencies(views);
    for (const View* view : views) {
        writeWheneverSqlError(out, context.whenever, false, false);
        writeViewDdl(out, *generator_, *view, DdlContentViewCreation, connectCallback, generator_.get());
    }
}

} // namespace orvo::delta
