/*
 * Checks how ObjectCounter tallies a database into 23 counters, with or without a set of selected
 * schemas. The getters are read into one vector in a fixed order, so a single comparison covers
 * all the counters and also catches an object counted under the wrong heading. The cases run from
 * an empty database through a sample model to small models that isolate one rule: which schemas
 * take part, and how indexes and triggers are reached.
 */
#include "schema/ObjectCounter.h"
#include "schema/Database.h"
#include "schema/Directory.h"
#include "schema/Index.h"
#include "schema/Schema.h"
#include "schema/Synonym.h"
#include "schema/Table.h"
#include "testsupport/ModelBuilder.h"
#include "testsupport/SampleModel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace orvo::schema {
namespace {

using sql::Identifier;
using sql::QualifiedName;

// The 23 counters in their order.
std::vector<std::uint32_t> countsOf(const ObjectCounter& counter)
{
    // The order here is a contract with the expected vectors below, which are matched by position.
    // A new counter must be added at the same place in all of them, and the size of 23 in the zero
    // vectors must grow too.
    return {counter.getSchemaCount(),       counter.getDirectoryCount(),
            counter.getLibraryCount(),      counter.getPublicDatabaseLinkCount(),
            counter.getDatabaseLinkCount(), counter.getPublicSynonymCount(),
            counter.getSynonymCount(),      counter.getSequenceCount(),
            counter.getClusterCount(),      counter.getTableCount(),
            counter.getViewCount(),         counter.getMatViewCount(),
            counter.getClusterIndexCount(), counter.getTableIndexCount(),
            counter.getLOBIndexCount(),     counter.getSysEventTriggerCount(),
            counter.getEventTriggerCount(), counter.getTableTriggerCount(),
            counter.getViewTriggerCount(),  counter.getFunctionCount(),
            counter.getProcedureCount(),    counter.getPackageCount(),
            counter.getUDTCount()};
}

TEST(ObjectCounterTest, emptyDatabaseCountsNothing)
{
    const auto database = Database::create();
    EXPECT_EQ(countsOf(ObjectCounter(database.get(), nullptr)), std::vector<std::uint32_t>(23, 0));
}

TEST(ObjectCounterTest, sampleModelGivesTheExpectedCountsWithAndWithoutSelection)
{
    const auto database = testsupport::buildSampleModel();
    // schemas, directories, libraries, public links, links, public synonyms, synonyms, sequences, clusters,
    // tables, views, materialized views, cluster indexes, table indexes, LOB indexes, SYS event triggers,
    // event triggers, table triggers, view triggers, functions, procedures, packages, types
    const std::vector<std::uint32_t> all{3, 1, 1, 1, 1, 2, 1, 2, 1, 6, 1, 1, 1, 5, 0, 1, 1, 1, 1, 1, 1, 1, 1};
    // A null selection means no filter, so the whole model counts.
    EXPECT_EQ(countsOf(ObjectCounter(database.get(), nullptr)), all);

    // SYS keeps its directories and database triggers; PUBLIC keeps only the synonym into SCOTT.
    const sql::IdentifierSet scott{Identifier(L"SCOTT")};
    // Selecting SCOTT lowers the schema count from 3 to 1, tables from 6 to 4 and table indexes
    // from 5 to 4. The directory, the public link and the SYS event trigger stay at 1 although
    // they lie outside SCOTT.
    const std::vector<std::uint32_t> selected{1, 1, 1, 1, 1, 1, 1, 1, 1, 4, 1, 1, 1, 4, 0, 1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(countsOf(ObjectCounter(database.get(), &scott)), selected);

    const sql::IdentifierSet sys{Identifier(L"SYS")};
    // With SYS selected, the ordinary event trigger drops to 0 while the SYS one stays. Both
    // public synonyms drop out, but the public link remains.
    const std::vector<std::uint32_t> onlySys{1, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(countsOf(ObjectCounter(database.get(), &sys)), onlySys);
}

TEST(ObjectCounterTest, referencedSchemasAndRolesCountForNothingWhateverTheirName)
{
    testsupport::ModelBuilder builder;
    Database& db = builder.database();
    // The schemas exist and hold objects, but their kind is referenced or role. The result must be
    // zero even for SYS and PUBLIC, so their special names do not override the kind.
    builder.schema(sql::SYS(), Schema::kReferenced);
    builder.schema(sql::PUBLIC(), Schema::kRole);
    builder.schema(L"SCOTT", Schema::kReferenced);
    db.createDirectory(sql::SYS(), L"DIR");
    db.createEventTrigger(sql::SYS(), L"TRG");
    db.createSynonym(sql::PUBLIC(), L"SYN")->setObjectName(QualifiedName(L"SCOTT", L"T"));
    builder.table(L"SCOTT", L"T", {L"ID"});
    EXPECT_EQ(countsOf(ObjectCounter(&db, nullptr)), std::vector<std::uint32_t>(23, 0));
}

TEST(ObjectCounterTest, indexesAndTriggersCountThroughTheirTables)
{
    testsupport::ModelBuilder builder;
    builder.schema(L"S");
    Table& table = builder.table(L"S", L"T", {L"A", L"B", L"C"});
    // Three different kinds of index on one table, which all belong to the same table index
    // counter.
    builder.index(table, L"T_A", {L"A"});
    builder.index(table, L"T_B", {L"B"}, Index::kBitmap);
    builder.index(table, L"T_C", {L"C"}, Index::kNormal, true);
    builder.tableTrigger(table, L"T_TRG1");
    builder.tableTrigger(table, L"T_TRG2");
    // An index the schema holds without a table is not counted.
    builder.database().createIndex(L"S", L"LOOSE");

    const ObjectCounter counter(&builder.database(), nullptr);
    // The schema holds four indexes, but LOOSE has no table, so three are counted.
    EXPECT_EQ(counter.getTableIndexCount(), 3u);
    EXPECT_EQ(counter.getTableTriggerCount(), 2u);
    EXPECT_EQ(counter.getLOBIndexCount(), 0u);
}

} // namespace
} // namespace orvo::schema
