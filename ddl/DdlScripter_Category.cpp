// The grants, constraints and indexes scripts.
#include "ddl/DdlScripter.h"

#include "ddl/DdlGenerator.h"
#include "ddl/DdlPrivColl.h"
#include "ddl/DdlScriptOutput.h"
#include "schema/Cluster.h"
#include "schema/Database.h"
#include "schema/Directory.h"
#include "schema/Library.h"
#include "schema/ObjectCounter.h"
#include "schema/PackageDecl.h"
#include "schema/Sequence.h"
#include "schema/StoredFunction.h"
#include "schema/StoredPackage.h"
#include "schema/StoredProcedure.h"
#include "schema/Table.h"
#include "schema/UDT.h"
#include "schema/UDTDecl.h"
#include "schema/View.h"

#include <ostream>

namespace orvo::schema {

namespace {

// Writes the indexes, grants or constraints script of the selected schemas to one stream.
// writeCategoryScript settles the generator, resets what an earlier script left in the scripter,
// and sends the schema text through an output filter between header and footer. For a visited
// schema, writeCategorySchema picks one branch from the mask. Table work passes through the shared
// tableList_, so listTables has to run right before writeTableList. The progress steps in the
// branches use the same weights that addCategoryWeights summed beforehand.
constexpr int kMatViewContainer = 1;
constexpr DdlContentMask kIndexBits =
    DdlContentTableIndexes | DdlContentBitmapJoinIndexes | DdlContentFunctionIndexes | DdlContentClusterIndexes;
// Leaves out the cluster indexes, which are written from the clusters and not from the table list.
constexpr DdlContentMask kTableIndexBits =
    DdlContentTableIndexes | DdlContentBitmapJoinIndexes | DdlContentFunctionIndexes;

} // namespace

// Multiplies object counts by the weights that the writing methods later hand to advanceProgress,
// so a weight changed there has to change here too. A grants script over 3 tables and 2 views,
// with no other kind in the mask, totals 3 * 200 + 2 * 50 = 700.
void DdlScripter::addCategoryWeights(const Database& database, const sql::IdentifierSet* selection)
{
    // The weights only scale the progress callback's percentages.
    totalWeight_ = 0;
    if (progressFunction_ == nullptr)
        return;
    const ObjectCounter counter(&database, selection);
    // Widening the first operand makes the whole sum 64-bit.
    const std::uint64_t programs = std::uint64_t{counter.getFunctionCount()} + counter.getProcedureCount();
    const struct {
        DdlContentMask bits;
        std::uint64_t count;
        std::uint64_t weight;
    } rows[] = {
        {DdlContentDirectories, counter.getDirectoryCount(), 20},
        {DdlContentLibraries, counter.getLibraryCount(), 20},
        {DdlContentSequences, counter.getSequenceCount(), 2},
        {DdlContentClusterIndexes, counter.getClusterCount(), 50},
        {DdlContentTables | DdlContentTableIndexes | DdlContentChecks | DdlContentForeignKeys |
             DdlContentBitmapJoinIndexes | DdlContentFunctionIndexes,
         counter.getTableCount(), 200},
        {DdlContentViews, counter.getViewCount(), 50},
        {DdlContentProcedures, programs, 300},
        {DdlContentPackages, counter.getPackageCount(), 300},
        {DdlContentTypes, counter.getUDTCount(), 300},
    };
    for (const auto& row : rows) {
        if (has(mask_, row.bits))
            totalWeight_ += row.count * row.weight;
    }
}

void DdlScripter::writeCategoryScript(std::wostream& out, const Database& database, const sql::IdentifierSet* selection)
{
    // Comes first because it throws when no generator can be chosen, which leaves the stream
    // untouched; primaryGenerator_ is dereferenced below.
    requireGenerator(database);
    if (tableThreads_)
        tableThreads_->forgetClones();
    // The cache is keyed by schema address, so entries of an earlier script could otherwise answer
    // for this one.
    schemaTables_.clear();
    // Both slots name the one stream, so that writeTableList can tell when the log shares it.
    scriptStreams_[0] = &out;
    scriptStreams_[1] = &out;
    addCategoryWeights(database, selection);
    logTargetNotice();
    writeHeader(out, database);
    {
        DdlScriptOutput output(out, escapesAmpersands());
        writeLeftOutSchemas(output.stream(), database, selection);
        for (const auto& [name, schema] : database.getSchemas()) {
            if (isVisited(*schema, selection))
                writeCategorySchema(output.stream(), *schema, *primaryGenerator_);
        }
        // Header and footer go straight to the caller's stream, so the filtered text has to be
        // pushed through before the footer is written.
        output.flush();
    }
    writeFooter(out);
}

void DdlScripter::writeCategorySchema(std::wostream& out, const Schema& schema, DdlGenerator& generator)
{
    // Index bits are tested before grants, and whatever is neither falls to the table list with
    // the mask as given.
    if (has(mask_, kIndexBits)) {
        writeIndexCategory(out, schema, generator);
    } else if (has(mask_, DdlContentGrants)) {
        writeGrantsCategory(out, schema, generator);
    } else {
        listTables(schema, true);
        writeTableList(out, generator, mask_, [this](std::size_t) { advanceProgress(200); });
    }
}

void DdlScripter::writeIndexCategory(std::wostream& out, const Schema& schema, DdlGenerator& generator)
{
    if (has(mask_, DdlContentClusterIndexes)) {
        for (const auto& [name, cluster] : schema.getClusters()) {
            writeClusterDdl(out, generator, *cluster, mask_, writeScriptConnect, this);
            advanceProgress(50);
        }
    }
    if (has(mask_, kTableIndexBits)) {
        // Containers of materialized views become null entries, which write nothing.
        listTables(schema, true);
        writeTableList(out, generator, mask_, [this](std::size_t) { advanceProgress(200); });
    }
}

void DdlScripter::writeGrantsCategory(std::wostream& out, const Schema& schema, DdlGenerator& generator)
{
    const auto grants = [&](const ObjGrants& objectGrants) {
        writeGrantsDdl(out, generator, DdlPrivColl::build(objectGrants), mask_, writeScriptConnect, this);
    };
    if (has(mask_, DdlContentDirectories)) {
        for (const auto& [name, directory] : schema.getDirectories())
            grants(directory->getGrants());
        // One step covers the batch: 3 directories advance the weight by 60.
        advanceProgress(20 * std::uint64_t{schema.getDirectories().size()});
    }
    if (has(mask_, DdlContentLibraries)) {
        for (const auto& [name, library] : schema.getLibraries())
            grants(library->getGrants());
        advanceProgress(20 * std::uint64_t{schema.getLibraries().size()});
    }
    if (has(mask_, DdlContentTypes)) {
        for (const auto& [name, type] : schema.getUDTs()) {
            // A type without a declaration has no grants to write but still takes its 300, since
            // the weights count types and not declarations.
            if (const UDTDecl* decl = type->getDecl())
                grants(decl->getGrants());
            advanceProgress(300);
        }
    }
    if (has(mask_, DdlContentSequences)) {
        for (const auto& [name, sequence] : schema.getSequences())
            grants(sequence->getGrants());
        advanceProgress(2 * std::uint64_t{schema.getSequences().size()});
    }
    if (has(mask_, DdlContentTables)) {
        for (const auto& [name, table] : schema.getTables()) {
            // The container of a materialized view gets no grants here, yet its progress step is
            // still taken.
            if (table->getContainerType() != kMatViewContainer)
                grants(table->getGrants());
            advanceProgress(200);
        }
    }
    if (has(mask_, DdlContentViews)) {
        for (const auto& [name, view] : schema.getViews()) {
            grants(view->getGrants());
            advanceProgress(50);
        }
    }
    if (has(mask_, DdlContentProcedures)) {
        for (const auto& [name, function] : schema.getFunctions()) {
            grants(function->getGrants());
            advanceProgress(300);
        }
        for (const auto& [name, procedure] : schema.getProcedures()) {
            grants(procedure->getGrants());
            advanceProgress(300);
        }
    }
    if (has(mask_, DdlContentPackages)) {
        for (const auto& [name, package] : schema.getPackages()) {
            if (const PackageDecl* decl = package->getDecl())
                grants(decl->getGrants());
            advanceProgress(300);
        }
    }
}

} // namespace orvo::schema
