// The pages of indexes and LOB segments, as golden row dumps.
#include "PropertyPageHarness.h"

#include "schema/BlockAttributes.h"
#include "schema/Cluster.h"
#include "schema/Index.h"
#include "schema/LOBStorage.h"
#include "schema/ParallelSpec.h"
#include "schema/SegmentAttributes.h"
#include "schema/Table.h"
#include "testsupport/DeltaFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvo::test {
namespace {

using sql::Identifier;
using sql::QualifiedName;
using testsupport::DeltaFixture;

// Used for the owner of each table and cluster here, and for the qualified name of the joined
// table.
const Identifier kApp(L"APP");

using IndexChange = std::function<void(schema::Index&)>;

/// APP.T(ID, NAME) on both sides with the index IX on NAME, each side's index changed as given.
std::function<void(DeltaFixture&)> tableIndex(IndexChange working, IndexChange reference)
{
    // Each index is built equal on both sides and then handed to its change by reference. What a
    // case's dump shows as different therefore comes from the two changes.
    return [working, reference](DeltaFixture& f) {
        const auto [w, r] = f.bothTables(kApp, Identifier(L"T"), {L"ID", L"NAME"});
        working(f.working().index(*w, Identifier(L"IX"), {L"NAME"}));
        reference(f.reference().index(*r, Identifier(L"IX"), {L"NAME"}));
    };
}

// For indexes on a table. The cluster index and the bitmap join index need other objects and
// another path, so they spell out their cases.
PageCase indexCase(const char* name, IndexChange working, IndexChange reference)
{
    // The changes are moved into tableIndex, which keeps its own copies in the function it
    // returns.
    return {name,
            "index_lob.txt",
            tableIndex(std::move(working), std::move(reference)),
            {L"Tables", L"APP", L"T", L"Indexes", L"IX"},
            DetailPageOp::IndexProperties};
}

// For a side that keeps the index as it was built.
void noChange(schema::Index&) {}

/// APP.T(ID, DOC) on both sides with the LOB segment of DOC, each side's segment changed as given.
using LobChange = std::function<void(schema::LOBStorage&)>;
// Works like indexCase, but builds the segments by hand. The last caption of the path is the
// column DOC and not the segment name, so a change may rename the segment without breaking the
// path.
PageCase lobCase(const char* name, LobChange working, LobChange reference)
{
    return {name,
            "index_lob.txt",
            [working, reference](DeltaFixture& f) {
                // DOC has to be a column of the table, because the segment refers to it by name.
                const auto [w, r] = f.bothTables(kApp, Identifier(L"T"), {L"ID", L"DOC"});
                // One body serves both sides, so the starting values cannot drift apart. Each pair
                // joins a side's table with the change meant for it.
                for (const auto& [table, change] : {std::pair{w, working}, std::pair{r, reference}}) {
                    // A new segment for each side; both start from the same values, and only the
                    // change makes them differ.
                    auto lob = std::make_unique<schema::LOBStorage>();
                    lob->setColumnName(L"DOC");
                    lob->setSegmentName(Identifier(L"DOC_SEG"));
                    lob->setGeneratedName(false);
                    lob->setChunk(8192);
                    lob->setPctVersion(bdt::NInteger(10));
                    lob->setInRow(true);
                    // Runs after the starting values are set, so it can override them: a chunk of
                    // 8192 becomes 16384 where the change says so.
                    change(*lob);
                    // release() gives up ownership, so from here on the segment is the table's.
                    // The change has to be done by then, as lob is null afterwards.
                    table->addLOBStorage(lob.release());
                }
            },
            {L"Tables", L"APP", L"T", L"LOB Segments", L"DOC"},
            DetailPageOp::LobStorageProperties};
}

/// APP.T with IX on both sides, IX_GONE in the working database only and IX_NEW in the reference only.
PageCase threeStatesCase(const char* name, const wchar_t* index)
{
    // All three cases build the same model and differ only in the index selected. IX is equal on
    // both sides, IX_NEW is in the reference only, and IX_GONE is in the working database only.
    return {name,
            "index_lob.txt",
            [](DeltaFixture& f) {
                const auto [w, r] = f.bothTables(kApp, Identifier(L"T"), {L"ID", L"NAME"});
                f.working().index(*w, Identifier(L"IX"), {L"NAME"});
                f.working().index(*w, Identifier(L"IX_GONE"), {L"ID"});
                f.reference().index(*r, Identifier(L"IX"), {L"NAME"});
                // Unlike IX_GONE it covers both columns, so the two one-sided indexes are not
                // alike apart from their names.
                f.reference().index(*r, Identifier(L"IX_NEW"), {L"ID", L"NAME"});
            },
            {L"Tables", L"APP", L"T", L"Indexes", index},
            DetailPageOp::IndexProperties};
}

/// A LOB index whose segment has the given PCTFREE.
void lobIndex(schema::LOBStorage& lob, int pctFree)
{
    // Makes a new index on every call, as each segment takes over the one it is given.
    std::unique_ptr<schema::Index> index = schema::Index::create();
    index->setIndexType(schema::Index::kLob);
    schema::BlockAttributes block;
    block.setPctFree(bdt::NInteger(pctFree));
    // The attributes are put on the index, not on the LOB segment itself, so PCTFREE differs one
    // level below the segment.
    index->getSegmentAttributes().setBlockAttributes(block);
    // Ownership passes to the segment, and index is null after this line.
    lob.setIndex(index.release());
}

std::vector<PageCase> indexLobCases()
{
    std::vector<PageCase> cases{
        // Equal, extra and absent index nodes have no page.
        threeStatesCase("index_equal_hidden", L"IX"),
        threeStatesCase("index_extra_hidden", L"IX_NEW"),
        threeStatesCase("index_absent_hidden", L"IX_GONE"),
        indexCase(
            "table_index_heading", [](schema::Index& i) { i.setLogging(true); },
            [](schema::Index& i) { i.setLogging(false); }),
        {"cluster_index_heading",
         "index_lob.txt",
         [](DeltaFixture& f) {
             // The schemas are created by hand here, since this case does not go through
             // bothTables.
             f.working().schema(kApp);
             f.reference().schema(kApp);
             schema::Cluster& w = f.working().cluster(kApp, Identifier(L"C"), {L"K"});
             // The same difference in logging as in the table index case before it. The two cases
             // are set apart by what the index belongs to.
             f.working().clusterIndex(w, Identifier(L"CI")).setLogging(true);
             schema::Cluster& r = f.reference().cluster(kApp, Identifier(L"C"), {L"K"});
             f.reference().clusterIndex(r, Identifier(L"CI")).setLogging(false);
         },
         {L"Clusters", L"APP", L"C", L"CI"},
         DetailPageOp::IndexProperties},
        indexCase(
            "generated_name_on_the_working_side", [](schema::Index& i) { i.setGenerated(true); }, noChange),
        indexCase("became_compressed", noChange, [](schema::Index& i) { i.setPrefixLength(bdt::NInteger(1)); }),
        indexCase(
            "prefix_length_2_against_3", [](schema::Index& i) { i.setPrefixLength(bdt::NInteger(2)); },
            [](schema::Index& i) { i.setPrefixLength(bdt::NInteger(3)); }),
        indexCase(
            "parallelism_and_storage",
            [](schema::Index& i) {
                // Parallelism is set on the working side only, so it is a property that the
                // reference lacks, while PCTFREE below is set on both sides and changes from 10 to
                // 20.
                i.setParallel(schema::ParallelSpec(bdt::NInteger(4), bdt::NInteger()));
                schema::BlockAttributes block;
                block.setPctFree(bdt::NInteger(10));
                i.getSegmentAttributes().setBlockAttributes(block);
            },
            [](schema::Index& i) {
                // No parallel spec on this side; only the block attributes are filled.
                schema::BlockAttributes block;
                block.setPctFree(bdt::NInteger(20));
                i.getSegmentAttributes().setBlockAttributes(block);
            }),
        {"join_conditions_differ",
         "index_lob.txt",
         [](DeltaFixture& f) {
             const auto [w, r] = f.bothTables(kApp, Identifier(L"SALES"), {L"ID", L"CUST_ID"});
             // The joined table is needed on both sides because the join index refers to it. CODE
             // is there to give the reference side a second column to join on.
             const auto [wc, rc] = f.bothTables(kApp, Identifier(L"CUST"), {L"ID", L"REGION", L"CODE"});
             // The two tables only have to exist. The casts mark the names as used, since a
             // structured binding has to name both.
             static_cast<void>(wc);
             static_cast<void>(rc);
             // The working index joins SALES.CUST_ID to CUST.ID and the reference index joins it
             // to CUST.CODE. Name, table and foreign column are the same, so the join condition
             // alone differs.
             f.working().bitmapJoinIndex(*w, Identifier(L"BJI"), Identifier(L"CUST_ID"),
                                         QualifiedName(kApp, Identifier(L"CUST")), Identifier(L"ID"));
             f.reference().bitmapJoinIndex(*r, Identifier(L"BJI"), Identifier(L"CUST_ID"),
                                           QualifiedName(kApp, Identifier(L"CUST")), Identifier(L"CODE"));
         },
         {L"Tables", L"APP", L"SALES", L"Indexes", L"BJI"},
         DetailPageOp::IndexProperties},
        lobCase(
            "lob_without_segment_attributes",
            [](schema::LOBStorage& l) {
                // Overrides DOC_SEG and its flag, so a generated name stands against a given one
                // on the other side.
                l.setSegmentName(Identifier(L"SYS_LOB0001"));
                l.setGeneratedName(true);
            },
            [](schema::LOBStorage& l) {
                // Twice the 8192 that both sides start from. Neither side gets an index in this
                // case, in contrast to the next one.
                l.setChunk(16384);
                l.setCacheType(schema::lobcache::kCached);
            }),
        lobCase(
            "lob_with_segment_attributes", [](schema::LOBStorage& l) { lobIndex(l, 10); },
            [](schema::LOBStorage& l) {
                // PCTFREE of the LOB index goes from 10 on the working side to 20 here.
                lobIndex(l, 20);
                // Retention is set on this side only, while both sides keep the same PCTVERSION of
                // 10.
                l.setRetention(bdt::NInteger(900));
            }),
    };
    return cases;
}

// Empty on purpose: each case brings its own model, so there is nothing to share between them.
class IndexLobPages : public ::testing::TestWithParam<PageCase> {};

TEST_P(IndexLobPages, rowsMatchTheGolden)
{
    expectPageCaseMatchesGolden(GetParam());
}

// The suffix of each test is the case name, so index_equal_hidden can be run alone through a
// filter.
INSTANTIATE_TEST_SUITE_P(Cases, IndexLobPages, ::testing::ValuesIn(indexLobCases()),
                         [](const ::testing::TestParamInfo<PageCase>& info) { return info.param.name; });

} // namespace
} // namespace orvo::test
