// The grant, column and cluster pages, as golden row dumps.
#include "PropertyPageHarness.h"

#include "dbi/Number.h"
#include "schema/BlockAttributes.h"
#include "schema/Cluster.h"
#include "schema/ClusterColumn.h"
#include "schema/Database.h"
#include "schema/Index.h"
#include "schema/NumericDataType.h"
#include "schema/ParallelSpec.h"
#include "schema/SegmentAttributes.h"
#include "schema/Sequence.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/View.h"
#include "schema/ViewColumn.h"
#include "testsupport/DeltaFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvo::test {
namespace {

using sql::Identifier;
using testsupport::DeltaFixture;
using testsupport::ModelBuilder;

// Builds pairs of schema models, one working and one reference, and checks the rows a property
// page gives for one node of their comparison. A case couples a setup function with a golden file
// name, the captions leading to the node and the page to build, and the parameterised test hands
// each case to the harness. The helpers make the two sides differ in chosen places and agree
// elsewhere. Since a path consists of captions, a setup and its path must change together: a name
// that differs between the sides appears in the caption as both names.
schema::Sequence& sequence(DeltaFixture& f, bool reference, const wchar_t* owner)
{
    (reference ? f.reference() : f.working()).schema(Identifier(owner));
    schema::Database& database = reference ? f.referenceDatabase() : f.workingDatabase();
    schema::Sequence& made = *database.createSequence(Identifier(owner), Identifier(L"S"));
    // The increment, 5 against 1, is the one property that differs, so the sequence counts as
    // changed whatever its grants are; the cache size is 20 on both sides.
    made.setIncrement(dbi::Number(reference ? 5 : 1));
    made.setCacheSize(20);
    return made;
}

// Wraps the plain names as identifiers. The option defaults to false, so a grant carries it only
// where a call passes true.
void grant(schema::ObjGrants& grants, const wchar_t* grantor, const wchar_t* grantee, const wchar_t* privilege,
           bool option = false)
{
    ModelBuilder::grant(grants, Identifier(grantor), Identifier(grantee), privilege, option);
}

/// A changed sequence whose grants hold an equal, an extra, an absent and a changed grant, owners as given.
void fourGrantStates(DeltaFixture& f, const wchar_t* working, const wchar_t* reference)
{
    // The second flag turns on comparison of the grant option. The MANAGER grants differ in
    // nothing else, so without it they would come out equal.
    f.compareOptions().setSequenceGrants(true, true);
    schema::ObjGrants& old = sequence(f, false, working).getGrants();
    schema::ObjGrants& now = sequence(f, true, reference).getGrants();
    // Each side's grantor is its own owner. With mapped owners, WORK and REF, the two CLERK grants
    // are equal only through the schema mapping, so the caller sets that up first.
    grant(old, working, L"CLERK", L"SELECT");
    grant(now, reference, L"CLERK", L"SELECT");
    // AUDITOR is granted in the reference alone and BATCH in the working model alone, which gives
    // the two one-sided states.
    grant(now, reference, L"AUDITOR", L"SELECT");
    grant(old, working, L"BATCH", L"SELECT", true);
    // Grantee and privilege agree on both sides, so the two grants pair up and the option, false
    // against true, makes them a changed one.
    grant(old, working, L"MANAGER", L"ALTER");
    grant(now, reference, L"MANAGER", L"ALTER", true);
}

// The view and cluster cases call this before they create objects in the schema; the cases built
// with bothTables() do without it.
void schemas(DeltaFixture& f, const wchar_t* name)
{
    f.working().schema(Identifier(name));
    f.reference().schema(Identifier(name));
}

// Takes the common column base, so it serves table, view and cluster columns alike. The cases
// apply it to the reference side, leaving the working column with the type the builder gave it.
void retype(const schema::DataColumn* column)
{
    // Column lookups such as the table's getColumn() give a const column, hence the cast before
    // the model can be altered.
    const_cast<schema::DataColumn*>(column)->setDataType(
        new schema::NumericDataType(schema::datatype::kNumber, 12, 2, bdt::NInteger()));
}

/// An index cluster APP.CL, or a hash cluster.
schema::Cluster& cluster(DeltaFixture& f, bool reference, bool hash)
{
    schema::Cluster& made =
        (reference ? f.reference() : f.working()).cluster(Identifier(L"APP"), Identifier(L"CL"), {L"K1"});
    // A non-negative whole K1 gives MOD(K1, 101) values from 0 to 100, which is 101 values and
    // matches the number of hash keys. Change the expression and the key count together.
    if (hash) {
        made.setClusterType(schema::Cluster::kHashCluster);
        made.setHashExpression(L"MOD(K1, 101)");
        made.setHashKeys(dbi::Number(101));
    }
    return made;
}

// The setup functions capture nothing and work on the fixture passed to them, so a case does not
// depend on another having run. The two booleans that may end a case are left out where the
// defaults serve.
std::vector<PageCase> pageCases()
{
    // Serves the cases in which both sides use owner APP; mapped owners need another schema
    // caption.
    const std::vector<std::wstring> sequenceGrants{L"Sequences", L"APP", L"S", L"Grants"};
    std::vector<PageCase> cases{
        {"equal_grants_whose_option_is_not_compared", "grants.txt",
         [](DeltaFixture& f) {
             // Both grants hold the option, yet it is left out of the comparison, so this page
             // differs from the next case's in how it treats a value that is present but not
             // compared.
             f.compareOptions().setSequenceGrants(true, false);
             grant(sequence(f, false, L"APP").getGrants(), L"APP", L"CLERK", L"SELECT", true);
             grant(sequence(f, true, L"APP").getGrants(), L"APP", L"CLERK", L"SELECT", true);
         },
         sequenceGrants, DetailPageOp::Grants},
        {"equal_grants_whose_option_is_compared", "grants.txt",
         [](DeltaFixture& f) {
             f.compareOptions().setSequenceGrants(true, true);
             schema::ObjGrants& old = sequence(f, false, L"APP").getGrants();
             schema::ObjGrants& now = sequence(f, true, L"APP").getGrants();
             // Both sides receive the same two grants, one with the option and one without, so the
             // equal rows cover both values. The second grantee is 35 characters long.
             for (schema::ObjGrants* grants : {&old, &now}) {
                 grant(*grants, L"APP", L"CLERK", L"SELECT", true);
                 grant(*grants, L"APP", L"SUPPORT_STAFF_WITH_A_LONG_ROLE_NAME", L"ALTER");
             }
         },
         sequenceGrants, DetailPageOp::Grants},
        {"grants_in_four_states", "grants.txt", [](DeltaFixture& f) { fourGrantStates(f, L"APP", L"APP"); },
         sequenceGrants, DetailPageOp::Grants},
        {"grants_of_mapped_owners",
         "grants.txt",
         [](DeltaFixture& f) {
             // The working name comes first and the reference name second. The schema node then
             // reads "WORK  <==>  REF" with two spaces on either side of the arrow, while S, named
             // alike on both sides, appears once.
             f.mapSchema(Identifier(L"WORK"), Identifier(L"REF"));
             fourGrantStates(f, L"WORK", L"REF");
         },
         {L"Sequences", L"WORK  <==>  REF", L"S", L"Grants"},
         DetailPageOp::Grants},
        {"grants_of_mapped_owners_with_mappings_shown",
         "grants.txt",
         [](DeltaFixture& f) {
             // Model and path repeat the case above, so a difference between the two dumps comes
             // from the trailing flags alone.
             f.mapSchema(Identifier(L"WORK"), Identifier(L"REF"));
             fourGrantStates(f, L"WORK", L"REF");
         },
         {L"Sequences", L"WORK  <==>  REF", L"S", L"Grants"},
         DetailPageOp::Grants,
         true,
         true},
        {"grants_of_a_column",
         "grants.txt",
         [](DeltaFixture& f) {
             // Grants on a column are governed by the table's grant setting.
             f.compareOptions().setTableGrants(true, false);
             auto [working, reference] = f.bothTables(Identifier(L"APP"), Identifier(L"T"), {L"C1", L"C2"});
             // C2 has one grant on each side, to different grantees, so neither finds a partner.
             // C1 stays without grants.
             grant(const_cast<schema::TableColumn*>(working->getColumn(Identifier(L"C2")))->getGrants(), L"APP",
                   L"CLERK", L"UPDATE");
             grant(const_cast<schema::TableColumn*>(reference->getColumn(Identifier(L"C2")))->getGrants(), L"APP",
                   L"AUDITOR", L"UPDATE");
         },
         {L"Tables", L"APP", L"T", L"Columns", L"C2", L"Grants"},
         DetailPageOp::Grants},

        {"table_column_type_and_default",
         "columns.txt",
         [](DeltaFixture& f) {
             // Both tables start out alike; the reference column is altered afterwards, so the
             // differences are exactly the calls that follow.
             auto [working, reference] = f.bothTables(Identifier(L"APP"), Identifier(L"T"), {L"C1", L"C2"});
             (void)working;
             retype(reference->getColumn(Identifier(L"C2")));
             const_cast<schema::TableColumn*>(reference->getColumn(Identifier(L"C2")))->setDataDefault(L"0");
         },
         {L"Tables", L"APP", L"T", L"Columns", L"C2"},
         DetailPageOp::ColumnProperties},
        {"table_column_whose_types_are_not_compared",
         "columns.txt",
         [](DeltaFixture& f) {
             // The types still differ below, but are not compared. The comment on the reference
             // column gives C2 a difference that does not depend on its type.
             f.compareOptions().setColumnDataType(false);
             auto [working, reference] = f.bothTables(Identifier(L"APP"), Identifier(L"T"), {L"C1", L"C2"});
             (void)working;
             retype(reference->getColumn(Identifier(L"C2")));
             const_cast<schema::TableColumn*>(reference->getColumn(Identifier(L"C2")))->setComment(L"Amount");
         },
         {L"Tables", L"APP", L"T", L"Columns", L"C2"},
         DetailPageOp::ColumnProperties},
        {"view_column_type",
         "columns.txt",
         [](DeltaFixture& f) {
             schemas(f, L"APP");
             // The view text is the same on both sides, which leaves the type of X as the
             // difference.
             f.working().view(Identifier(L"APP"), Identifier(L"V"), L"SELECT 1 X FROM DUAL", {L"X"});
             schema::View& reference =
                 f.reference().view(Identifier(L"APP"), Identifier(L"V"), L"SELECT 1 X FROM DUAL", {L"X"});
             retype(reference.getColumn(Identifier(L"X")));
         },
         {L"Views", L"APP", L"V", L"Columns", L"X"},
         DetailPageOp::ColumnProperties},
        {"index_column_of_a_table_index",
         "columns.txt",
         [](DeltaFixture& f) {
             auto [table, referenceTable] = f.bothTables(Identifier(L"APP"), Identifier(L"T"), {L"X", L"Y"});
             // Expression positions count from 1, so 2 replaces Y, and the caption starts with
             // "#2:". As the expressions differ, the path has to name both of them.
             f.working().index(*table, Identifier(L"T_IX"), {L"X", L"Y"}).setColumnExpression(2, L"UPPER(\"Y\")");
             f.reference()
                 .index(*referenceTable, Identifier(L"T_IX"), {L"X", L"Y"})
                 .setColumnExpression(2, L"LOWER(\"Y\")");
         },
         {L"Tables", L"APP", L"T", L"Indexes", L"T_IX", L"Columns", L"#2:  UPPER(\"Y\")  <==>  LOWER(\"Y\")"},
         DetailPageOp::ColumnProperties},
        {"index_column_of_a_cluster_index",
         "columns.txt",
         [](DeltaFixture& f) {
             schemas(f, L"APP");
             schema::Cluster& working = f.working().cluster(Identifier(L"APP"), Identifier(L"CL"), {L"K1"});
             // The column added with 0 is the one captioned "#1:  K1". The two indexes differ in
             // the boolean alone, so the caption holds a single name. A cluster index sits
             // directly below its cluster, with no "Indexes" level as under a table.
             f.working().clusterIndex(working, Identifier(L"CL_IX")).addColumn(0, L"K1", false, {});
             schema::Cluster& reference = f.reference().cluster(Identifier(L"APP"), Identifier(L"CL"), {L"K1"});
             f.reference().clusterIndex(reference, Identifier(L"CL_IX")).addColumn(0, L"K1", true, {});
         },
         {L"Clusters", L"APP", L"CL", L"CL_IX", L"Columns", L"#1:  K1"},
         DetailPageOp::ColumnProperties},
        {"cluster_column_name",
         "columns.txt",
         [](DeltaFixture& f) {
             schemas(f, L"APP");
             // The second columns are paired by position despite their names, giving "#2  K2  <==>
             // KEY_2". Cluster columns have no colon after the number, unlike index columns.
             f.working().cluster(Identifier(L"APP"), Identifier(L"CL"), {L"K1", L"K2"});
             f.reference().cluster(Identifier(L"APP"), Identifier(L"CL"), {L"K1", L"KEY_2"});
         },
         {L"Clusters", L"APP", L"CL", L"Columns", L"#2  K2  <==>  KEY_2"},
         DetailPageOp::ColumnProperties},
        {"cluster_column_type",
         "columns.txt",
         [](DeltaFixture& f) {
             schemas(f, L"APP");
             f.working().cluster(Identifier(L"APP"), Identifier(L"CL"), {L"K1"});
             // A cluster's column is looked up by number counting from 1, not by name as in a
             // table.
             retype(f.reference().cluster(Identifier(L"APP"), Identifier(L"CL"), {L"K1"}).getColumn(1));
         },
         {L"Clusters", L"APP", L"CL", L"Columns", L"#1  K1"},
         DetailPageOp::ColumnProperties},

        {"index_cluster_against_hash_cluster",
         "cluster.txt",
         [](DeltaFixture& f) {
             schemas(f, L"APP");
             cluster(f, false, false);
             cluster(f, true, true);
         },
         {L"Clusters", L"APP", L"CL"},
         DetailPageOp::ClusterProperties},
        {"cluster_with_segment_attributes",
         "cluster.txt",
         [](DeltaFixture& f) {
             schemas(f, L"APP");
             // Parallelism is set on the working cluster, cache and block attributes on the
             // reference, so each of these properties has a value set on one side only.
             cluster(f, false, false).setParallel(schema::ParallelSpec(bdt::NInteger(4), bdt::NInteger()));
             schema::Cluster& reference = cluster(f, true, false);
             reference.setCache(true);
             // This is a copy: the new value reaches the cluster only when the block is set back
             // below.
             schema::BlockAttributes block = reference.getSegmentAttributes().getBlockAttributes();
             block.setPctFree(bdt::NInteger(20));
             reference.getSegmentAttributes().setBlockAttributes(block);
         },
         {L"Clusters", L"APP", L"CL"},
         DetailPageOp::ClusterProperties},
    };
    return cases;
}

class PropertyPages : public ::testing::TestWithParam<PageCase> {};

TEST_P(PropertyPages, rowsMatchTheGolden)
{
    expectPageCaseMatchesGolden(GetParam());
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores. ValuesIn copies the cases, so the temporary vector need not outlive this
// statement.
INSTANTIATE_TEST_SUITE_P(Cases, PropertyPages, ::testing::ValuesIn(pageCases()),
                         [](const ::testing::TestParamInfo<PageCase>& info) { return info.param.name; });

} // namespace
} // namespace orvo::test
