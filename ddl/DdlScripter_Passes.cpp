// The whole-schema script: weights, the fourteen passes and the creation list.
#include "ddl/DdlScripter.h"

#include "ddl/DdlGenerator.h"
#include "ddl/DdlScriptOutput.h"
#include "schema/Cluster.h"
#include "schema/Database.h"
#include "schema/DatabaseLink.h"
#include "schema/Directory.h"
#include "schema/Library.h"
#include "schema/MatView.h"
#include "schema/ObjectCounter.h"
#include "schema/PackageBody.h"
#include "schema/PackageDecl.h"
#include "schema/Sequence.h"
#include "schema/StoredFunction.h"
#include "schema/StoredPackage.h"
#include "schema/StoredProcedure.h"
#include "schema/Synonym.h"
#include "schema/Table.h"
#include "schema/Trigger.h"
#include "schema/UDT.h"
#include "schema/UDTBody.h"
#include "schema/UDTDecl.h"
#include "schema/View.h"
#include "schema/ViewDependencyOrder.h"

#include <ostream>
#include <sstream>

namespace orvo::schema {

namespace {

// Writes the whole-schema script, or a pre-load and post-load pair, in numbered passes held in
// pass_. writePublicObjects covers passes 1 and 2, writeSchemaPass takes passes 3 to 13 for one
// schema at a time, and writeScript itself ends with the database triggers as pass 14. Pass 8
// queues objects of all visited schemas in creationList_, which writeCreationList then writes and
// empties. Streams decides where text goes: creations to the first side, foreign keys, triggers
// and late indexes to the second. The table passes share tableList_, which listTables or
// writeCreationList fills before writeTableList reads it.
constexpr int kMatViewContainer = 1;
/// What a materialized view writes of its container's indexes, which no table pass writes.
constexpr DdlContentMask kContainerIndexPart = DdlContentTableIndexes | DdlContentBlockAttributes |
                                               DdlContentSegmentStorage | DdlContentPlacement | DdlContentPartitioning;

} // namespace

/// The streams and generators of one script or pair; for a single script both sides are the same.
struct DdlScripter::Streams {
    // These refer to the streams of the output filters and not to the caller's streams, so the
    // DdlScriptOutput objects have to outlive this struct.
    std::wostream& first;
    DdlGenerator& firstGenerator;
    std::wostream& second;
    DdlGenerator& secondGenerator;
};

// Sums count times weight for the kinds in the mask; the passes hand the same weights to
// advanceProgress, so both places change together. With 10 tables and 4 views and no other kind,
// the total is 10 * 200 + 4 * 50 = 2200. Packages have separate rows for declaration and body, so
// a package with both bits set counts 300 + 800 = 1100.
void DdlScripter::addScriptWeights(const Database& database, const sql::IdentifierSet* selection)
{
    // The weights only scale the progress callback's percentages.
    totalWeight_ = 0;
    // Without a callback nobody sees a percentage, so the objects are not counted at all.
    if (progressFunction_ == nullptr)
        return;
    const ObjectCounter counter(&database, selection);
    // Table and view triggers share one mask bit and therefore one row.
    const std::uint64_t objectTriggers = std::uint64_t{counter.getTableTriggerCount()} + counter.getViewTriggerCount();
    const std::uint64_t programs = std::uint64_t{counter.getFunctionCount()} + counter.getProcedureCount();
    const struct {
        DdlContentMask bit;
        std::uint64_t count;
        std::uint64_t weight;
    } rows[] = {
        {DdlContentPublicDbLinks, counter.getPublicDatabaseLinkCount(), 2},
        {DdlContentPrivateDbLinks, counter.getDatabaseLinkCount(), 2},
        {DdlContentPublicSynonyms, counter.getPublicSynonymCount(), 1},
        {DdlContentPrivateSynonyms, counter.getSynonymCount(), 1},
        {DdlContentDatabaseTriggers, counter.getSysEventTriggerCount(), 200},
        {DdlContentSchemaTriggers, counter.getEventTriggerCount(), 200},
        {DdlContentObjectTriggers, objectTriggers, 200},
        {DdlContentDirectories, counter.getDirectoryCount(), 20},
        {DdlContentLibraries, counter.getLibraryCount(), 20},
        {DdlContentSequences, counter.getSequenceCount(), 2},
        {DdlContentClusters, counter.getClusterCount(), 50},
        {DdlContentTables, counter.getTableCount(), 200},
        {DdlContentViews, counter.getViewCount(), 50},
        {DdlContentMatViews, counter.getMatViewCount(), 50},
        {DdlContentProcedures, programs, 300},
        {DdlContentPackages, counter.getPackageCount(), 300},
        {DdlContentPackageBodies, counter.getPackageCount(), 800},
        {DdlContentTypes, counter.getUDTCount(), 300},
        {DdlContentTypeBodies, counter.getUDTCount(), 300},
    };
    for (const auto& row : rows) {
        if (has(mask_, row.bit))
            totalWeight_ += row.count * row.weight;
    }
}

void DdlScripter::writeScript(std::wostream& first, std::wostream& second, const Database& database,
                              const sql::IdentifierSet* selection)
{
    // The addresses decide, not the contents: passing the same stream object twice asks for a
    // single script.
    const bool singleScript = &first == &second;
    // Has to precede any output, since it throws when no generator can be chosen, and the clone
    // below needs primaryGenerator_.
    requireGenerator(database);
    // The generators may have changed since the last script.
    if (tableThreads_)
        tableThreads_->forgetClones();
    // Keys are schema addresses, so a list kept from an earlier script could be taken for a schema
    // of this database.
    schemaTables_.clear();
    // Remembered for writeTableList, which compares them with the log stream.
    scriptStreams_[0] = &first;
    scriptStreams_[1] = &second;
    if (!singleScript) {
        // The second script gets a generator of its own because a generator carries state, such as
        // the current schema, that belongs to one stream's sequence of CONNECT blocks.
        secondaryGenerator_.reset(primaryGenerator_->clone());
        secondaryGenerator_->setLogStream(log_);
    }
    addScriptWeights(database, selection);
    logTargetNotice();

    // Rendered once and copied, so that both scripts of a pair carry the same header, including
    // the time read from the clock.
    std::wostringstream header;
    writeHeader(header, database);
    first << header.str();
    if (!singleScript)
        second << header.str();

    // Created after the header is out: header and footer bypass the filter, and only the text
    // between them passes through it.
    DdlScriptOutput firstOutput(first, escapesAmpersands());
    std::unique_ptr<DdlScriptOutput> secondOutput;
    if (!singleScript)
        secondOutput = std::make_unique<DdlScriptOutput>(second, escapesAmpersands());
    // For a single script both sides name the same stream and generator, so the passes can address
    // first and second without asking which case they are in.
    Streams streams{firstOutput.stream(), *primaryGenerator_,
                    singleScript ? firstOutput.stream() : secondOutput->stream(),
                    singleScript ? *primaryGenerator_ : *secondaryGenerator_};

    writeLeftOutSchemas(streams.first, database, selection);
    writePublicObjects(streams, database, selection);
    // Passes are the outer loop and schemas the inner one, so a kind is finished in all visited
    // schemas before the next begins. A foreign key from one schema to a table of another relies
    // on this: the tables come with pass 8, the keys with pass 10.
    for (pass_ = 3; pass_ <= 13; ++pass_) {
        for (const auto& [name, schema] : database.getSchemas()) {
            if (isVisited(*schema, selection))
                writeSchemaPass(*schema, streams, singleScript);
        }
        // Runs once all visited schemas have queued their objects, and before pass 9 writes the
        // bodies whose declarations are in the list.
        if (pass_ == 8)
            writeCreationList(streams);
    }
    pass_ = 14;
    // Event triggers of SYS are the database triggers; pass 11 skips that schema so that they are
    // not written twice.
    const Schema* sys = database.getSchema(sql::SYS());
    if (has(mask_, DdlContentDatabaseTriggers) && sys != nullptr) {
        // Narrowed to the trigger bits, so that the other choices in the mask do not reach the
        // trigger writer.
        const DdlContentMask mask = mask_ & (DdlContentDatabaseTriggers | DdlContentTriggerPart);
        for (const Trigger* trigger : sys->getEventTriggers())
            writeTriggerDdl(streams.second, streams.secondGenerator, *trigger, mask, writeScriptConnect, this);
        advanceProgress(200 * std::uint64_t{sys->getEventTriggers().size()});
    }

    // Both filters have to hand over their text before the footers, which go directly to the
    // caller's streams.
    firstOutput.flush();
    if (secondOutput)
        secondOutput->flush();
    writeFooter(first);
    if (!singleScript)
        writeFooter(second);
}

// Writes the public database links and synonyms to the first script. PUBLIC is not an account that
// can log in, so both passes connect as SYSTEM. The generator's current schema is set along with
// the CONNECT block to keep the two in step.
void DdlScripter::writePublicObjects(Streams& streams, const Database& database, const sql::IdentifierSet* selection)
{
    const Schema* publicSchema = database.getSchema(sql::PUBLIC());
    pass_ = 1;
    // The test for an empty container avoids a CONNECT block with nothing after it.
    if (has(mask_, DdlContentPublicDbLinks) && publicSchema != nullptr && !publicSchema->getDatabaseLinks().empty()) {
        streams.firstGenerator.setCurrentSchema(sql::SYSTEM());
        writeScriptConnect(streams.first, sql::SYSTEM(), this);
        const SchemaDatabaseLinkCntr& links = publicSchema->getDatabaseLinks();
        writeDatabaseLinks(links, streams.first, streams.firstGenerator, mask_, writeScriptConnect, this);
        advanceProgress(2 * std::uint64_t{links.size()});
    }
    pass_ = 2;
    if (has(mask_, DdlContentPublicSynonyms) && publicSchema != nullptr && !publicSchema->getSynonyms().empty()) {
        streams.firstGenerator.setCurrentSchema(sql::SYSTEM());
        writeScriptConnect(streams.first, sql::SYSTEM(), this);
        for (const auto& [name, synonym] : publicSchema->getSynonyms()) {
            // The synonyms all sit under PUBLIC, so the selection is matched against the owner of
            // the object they stand for. With only HR selected, a synonym whose object owner is
            // SALES is skipped and takes no progress step. A null selection admits all of them.
            if (selection != nullptr && selection->count(synonym->getObjectOwner(nullptr)) == 0)
                continue;
            writeSynonymDdl(streams.first, streams.firstGenerator, *synonym, mask_, writeScriptConnect, this);
            advanceProgress(1);
        }
    }
}

// Writes the part of one schema that belongs to the current pass_, which the caller sets. A kind
// missing from the mask writes nothing and takes no progress.
void DdlScripter::writeSchemaPass(const Schema& schema, Streams& streams, bool singleScript)
{
    std::wostream& first = streams.first;
    DdlGenerator& firstGenerator = streams.firstGenerator;
    std::wostream& second = streams.second;
    DdlGenerator& secondGenerator = streams.secondGenerator;
    switch (pass_) {
    case 3:
        if (has(mask_, DdlContentDirectories)) {
            for (const auto& [name, directory] : schema.getDirectories())
                writeDirectoryDdl(first, firstGenerator, *directory, mask_, writeScriptConnect, this);
            advanceProgress(20 * std::uint64_t{schema.getDirectories().size()});
        }
        break;
    case 4:
        if (has(mask_, DdlContentPrivateDbLinks)) {
            writeDatabaseLinks(schema.getDatabaseLinks(), first, firstGenerator, mask_, writeScriptConnect, this);
            advanceProgress(2 * std::uint64_t{schema.getDatabaseLinks().size()});
        }
        break;
    case 5:
        if (has(mask_, DdlContentPrivateSynonyms)) {
            for (const auto& [name, synonym] : schema.getSynonyms())
                writeSynonymDdl(first, firstGenerator, *synonym, mask_, writeScriptConnect, this);
            advanceProgress(std::uint64_t{schema.getSynonyms().size()});
        }
        break;
    case 6:
        if (has(mask_, DdlContentLibraries)) {
            for (const auto& [name, library] : schema.getLibraries())
                writeLibraryDdl(first, firstGenerator, *library, mask_, writeScriptConnect, this);
            advanceProgress(20 * std::uint64_t{schema.getLibraries().size()});
        }
        break;
    case 7:
        if (has(mask_, DdlContentSequences)) {
            for (const auto& [name, sequence] : schema.getSequences())
                writeSequenceDdl(first, firstGenerator, *sequence, mask_, writeScriptConnect, this, nullptr);
            advanceProgress(2 * std::uint64_t{schema.getSequences().size()});
        }
        break;
    case 8:
        // Apart from the post-load part of a script pair, this only queues; the text follows after
        // the last schema.
        queueCreations(schema, streams, singleScript);
        break;
    case 9:
        if (has(mask_, DdlContentPackageBodies)) {
            for (const auto& [name, package] : schema.getPackages()) {
                // A package without a body still takes its 800, because the weight was counted per
                // package.
                if (const PackageBody* body = package->getBody())
                    writeProgramBodyDdl(first, firstGenerator, *body, mask_, writeScriptConnect, this);
                advanceProgress(800);
            }
        }
        if (has(mask_, DdlContentTypeBodies)) {
            for (const auto& [name, type] : schema.getUDTs()) {
                if (const UDTBody* body = type->getBody())
                    writeProgramBodyDdl(first, firstGenerator, *body, mask_, writeScriptConnect, this);
                advanceProgress(300);
            }
        }
        break;
    case 10:
        if (has(mask_, DdlContentForeignKeys)) {
            // Containers of materialized views stay in the list here, unlike in pass 8. No
            // progress is taken, since addScriptWeights has no row for foreign keys.
            listTables(schema, false);
            writeTableList(second, secondGenerator, mask_ & DdlContentForeignKeyPart);
        }
        break;
    case 11:
        // The event triggers of SYS wait for pass 14.
        if (has(mask_, DdlContentSchemaTriggers) && schema.getName() != sql::SYS()) {
            const DdlContentMask mask = mask_ & (DdlContentSchemaTriggers | DdlContentTriggerPart);
            for (const Trigger* trigger : schema.getEventTriggers())
                writeTriggerDdl(second, secondGenerator, *trigger, mask, writeScriptConnect, this);
            advanceProgress(200 * std::uint64_t{schema.getEventTriggers().size()});
        }
        if (has(mask_, DdlContentObjectTriggers)) {
            const DdlContentMask mask = mask_ & (DdlContentObjectTriggers | DdlContentTriggerPart);
            listTables(schema, false);
            writeTableList(second, secondGenerator, mask, [this](std::size_t index) {
                // The entry is dereferenced without a null check, which holds because the list was
                // made with skipContainers false. The step depends on the table: one with 3
                // triggers advances by 600, one with none by 0.
                advanceProgress(200 * std::uint64_t{tableList_[index]->getTriggers().size()});
            });
            for (const auto& [name, view] : schema.getViews()) {
                // The narrowed mask asks for the view's triggers; the view itself was queued in
                // pass 8 with its creation bits.
                writeViewDdl(second, secondGenerator, *view, mask, writeScriptConnect, this);
                advanceProgress(200 * std::uint64_t{view->getTriggers().size()});
            }
        }
        break;
    case 12:
        // A bitmap join index refers to further tables besides its own, so it waits until the
        // tables of all visited schemas are created.
        if (has(mask_, DdlContentBitmapJoinIndexes)) {
            listTables(schema, false);
            writeTableList(second, secondGenerator, mask_ & DdlContentBitmapJoinIndexPart);
        }
        break;
    case 13:
        // Function-based indexes may call stored functions, so they come after the declarations of
        // pass 8 and the bodies of pass 9.
        if (has(mask_, DdlContentFunctionIndexes)) {
            listTables(schema, false);
            writeTableList(second, secondGenerator, mask_ & DdlContentFunctionIndexPart);
        }
        break;
    default:
        break;
    }
}

// Appends the schema's objects to creationList_ in the order they are to be created: types before
// the tables that may use them, clusters before their tables, views after tables. The entries are
// plain pointers into the model, which has to stay unchanged until writeCreationList has run.
void DdlScripter::queueCreations(const Schema& schema, Streams& streams, bool singleScript)
{
    if (has(mask_, DdlContentTypes)) {
        for (const auto& [name, type] : schema.getUDTs()) {
            // Without a declaration nothing is queued, so the step that writeCreationList would
            // take is taken here.
            if (const UDTDecl* decl = type->getDecl())
                creationList_.push_back({decl, mask_});
            else
                advanceProgress(300);
        }
    }
    if (has(mask_, DdlContentClusters)) {
        for (const auto& [name, cluster] : schema.getClusters())
            creationList_.push_back({cluster, mask_});
    }
    if (has(mask_, DdlContentTables)) {
        // A single script creates a table with its post-load part at once, while a pair keeps that
        // part for the second script.
        DdlContentMask creation = mask_ & DdlContentTableCreationPart;
        if (singleScript)
            creation |= mask_ & DdlContentTablePostLoadPart;
        for (const auto& [name, table] : schema.getTables()) {
            // The container table comes into being with its materialized view, so it gets no
            // CREATE of its own.
            if (table->getContainerType() != kMatViewContainer)
                creationList_.push_back({table, creation});
            // Table progress is taken while queuing, which is why the table case of
            // writeCreationList takes none. For a pair, the post-load run below takes it instead.
            if (singleScript)
                advanceProgress(200);
        }
        if (!singleScript) {
            // The post-load part of each table goes to the second script now; its CREATE joins the list.
            listTables(schema, true);
            writeTableList(streams.second, streams.secondGenerator, mask_ & DdlContentTablePostLoadPart,
                           [this](std::size_t) { advanceProgress(200); });
        }
    }
    if (has(mask_, DdlContentViews)) {
        // A view after the views it reads, so that it is created valid.
        std::vector<const View*> views;
        views.reserve(schema.getViews().size());
        for (const auto& [name, view] : schema.getViews())
            views.push_back(view);
        // Sorts within this schema only. A view that reads something queued later, for instance in
        // a later schema, is left to writeViewCompiles.
        sortByViewDependencies(views);
        for (const View* view : views)
            creationList_.push_back({view, mask_ & DdlContentViewCreation});
    }
    if (has(mask_, DdlContentMatViews)) {
        for (const auto& [name, matView] : schema.getMatViews())
            creationList_.push_back({matView, mask_ & (DdlContentMatViewCreation | kContainerIndexPart)});
    }
    if (has(mask_, DdlContentProcedures)) {
        for (const auto& [name, function] : schema.getFunctions())
            creationList_.push_back({function, mask_});
        for (const auto& [name, procedure] : schema.getProcedures())
            creationList_.push_back({procedure, mask_});
    }
    if (has(mask_, DdlContentPackages)) {
        for (const auto& [name, package] : schema.getPackages()) {
            if (const PackageDecl* decl = package->getDecl())
                creationList_.push_back({decl, mask_});
            else
                advanceProgress(300);
        }
    }
}

// Walks the queue in order and picks the writer by object type; the static casts rely on that type
// matching the class. Nothing may be added to creationList_ during the walk, since entry refers
// into the vector.
void DdlScripter::writeCreationList(Streams& streams)
{
    std::wostream& out = streams.first;
    DdlGenerator& generator = streams.firstGenerator;
    for (std::size_t at = 0; at < creationList_.size(); ++at) {
        const CreateObject& entry = creationList_[at];
        switch (entry.object->getObjectType()) {
        case objtype::kCluster:
            writeClusterDdl(out, generator, static_cast<const Cluster&>(*entry.object), entry.mask, writeScriptConnect,
                            this);
            advanceProgress(50);
            break;
        case objtype::kTable: {
            // A run of tables with the same mask is written as one list.
            tableList_.clear();
            // The run ends at the first entry that is not a table or has another mask, because
            // writeTableList applies one mask to the whole list. Order is kept, as only neighbours
            // are joined.
            std::size_t end = at;
            for (; end < creationList_.size() && creationList_[end].object->getObjectType() == objtype::kTable &&
                   creationList_[end].mask == entry.mask;
                 ++end)
                tableList_.push_back(static_cast<const Table*>(creationList_[end].object));
            writeTableList(out, generator, entry.mask);
            // Steps back by one to make up for the loop's increment: with tables at 4, 5 and 6,
            // end is 7, at becomes 6 and the loop goes on at 7.
            at = end - 1;
            break;
        }
        case objtype::kView:
            writeViewDdl(out, generator, static_cast<const View&>(*entry.object), entry.mask, writeScriptConnect, this);
            advanceProgress(50);
            break;
        case objtype::kMatView:
            writeMatViewDdl(out, generator, static_cast<const MatView&>(*entry.object), entry.mask, writeScriptConnect,
                            this);
            advanceProgress(50);
            break;
        case objtype::kProcedure:
        case objtype::kFunction:
        case objtype::kPackageDecl:
        case objtype::kTypeDecl:
            // The four kinds share the StoredProgram base. An object that is not one writes
            // nothing, but its step is still taken.
            if (const auto* program = dynamic_cast<const StoredProgram*>(entry.object))
                writeStoredProgramDdl(out, generator, *program, entry.mask, writeScriptConnect, this);
            advanceProgress(300);
            break;
        default:
            break;
        }
    }
    // Has to run before the list is cleared, since it works out from the creation order which
    // views need compiling.
    writeViewCompiles(streams.first, streams.firstGenerator);
    creationList_.clear();
}

// Fills tableList_ with the schema's tables in container order, replacing what it held. The first
// call for a schema in a script walks the container and caches the result; later passes copy from
// the cache.
void DdlScripter::listTables(const Schema& schema, bool skipContainers)
{
    // A walk of the container's tree costs a cache miss a table; the vector is walked again cheaply.
    auto [entry, added] = schemaTables_.try_emplace(&schema);
    if (added) {
        entry->second.reserve(schema.getTables().size());
        for (const auto& [name, table] : schema.getTables())
            entry->second.push_back(table);
    }
    // Works on a copy, so that dropping containers below does not affect the cached list, which
    // other passes need complete.
    tableList_.assign(entry->second.begin(), entry->second.end());
    if (skipContainers) {
        for (const Table*& table : tableList_) {
            // Nulled and not erased, so the remaining tables keep their positions and the indexes
            // passed to the callback match the cached list.
            if (table->getContainerType() == kMatViewContainer)
                table = nullptr;
        }
    }
}

// Writes tableList_ with one mask, in list order whatever the number of threads. The list must not
// be refilled until the call returns, since the callbacks may index into it.
void DdlScripter::writeTableList(std::wostream& out, DdlGenerator& generator, DdlContentMask mask,
                                 const std::function<void(std::size_t)>& written)
{
    // A copy, so that dropping to one thread holds for this run and leaves the setting alone.
    DdlTableShares shares = tableShares_;
    // Log lines would reach the script at other places than from one thread.
    if (log_ != nullptr && (log_ == scriptStreams_[0] || log_ == scriptStreams_[1]))
        shares.threads = 1;
    // Created on first need and kept for later runs and scripts; writeScript and
    // writeCategoryScript make it forget its generator clones.
    if (shares.threads > 1 && !tableThreads_)
        tableThreads_ = std::make_unique<DdlTableThreads>();
    // The thread pool pointer is null as long as no run has asked for more than one thread.
    writeTablesInOrder(DdlTableRun{out, generator, log_, mask, writeScriptConnect, this}, tableList_, shares, written,
                       tableThreads_.get());
}

} // namespace orvo::schema
