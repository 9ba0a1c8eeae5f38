// The table page with its type and organisation rows, as golden row dumps.
#include "PropertyPageHarness.h"

#include "dbi/Number.h"
#include "schema/Cluster.h"
#include "schema/IotOverflow.h"
#include "schema/ObjectTable.h"
#include "schema/Storage.h"
#include "schema/Table.h"
#include "schema/TableOrgClustered.h"
#include "schema/TableOrgExternal.h"
#include "schema/TableOrgHeap.h"
#include "schema/TableOrgIot.h"
#include "schema/TableOrgTemp.h"
#include "schema/View.h"
#include "schema/XmlTypeTable.h"
#include "testsupport/DeltaFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace orvo::test {
namespace {

using sql::Identifier;
using testsupport::DeltaFixture;

// Checks the rows of the table page, first for a table's type, keys and columns and then for the
// way it is organised. Two lists of PageCase values feed one parameterized test, each list with
// its own golden file, and the harness does the checking. Cases on a plain APP.ORDERS go through
// tableCase, which creates the table on both sides and lets a callback change it; cases that need
// mapped schemas, another column order, clusters or a view fill the databases directly. The small
// builders return new table types and organisations, which the cases then hand to a table.
const std::vector<std::wstring> kOrdersPath{L"Tables", L"APP", L"ORDERS"};

/// APP.ORDERS (ID, NAME) on both sides, then the change on (working, reference).
PageCase tableCase(const char* name, const char* file,
                   std::function<void(DeltaFixture&, schema::Table&, schema::Table&)> change)
{
    // The setup function keeps its own copy of the callback, because it runs after tableCase has
    // returned. The callback also gets the fixture, so that it can set compare options or add keys
    // besides changing the tables.
    return {name, file,
            [change](DeltaFixture& f) {
                auto [working, reference] = f.bothTables(Identifier(L"APP"), Identifier(L"ORDERS"), {L"ID", L"NAME"});
                change(f, *working, *reference);
            },
            kOrdersPath, DetailPageOp::TableProperties};
}

schema::XmlTypeTable* xmlType(const wchar_t* url, const wchar_t* owner)
{
    auto* type = new schema::XmlTypeTable();
    type->setXmlSchemaUrl(url);
    type->setXmlSchemaOwner(Identifier(owner));
    // An empty URL leaves the element name unset too. So xmlType(L"", L"") carries no schema data,
    // while a call with a URL also names the element order.
    if (*url != L'\0')
        type->setXmlElementName(L"order");
    return type;
}

schema::ObjectTable* objectType(bool generatedObjectId)
{
    auto* type = new schema::ObjectTable();
    // The object type is fixed to APP.ORDER_T, so two object tables made here differ at most in
    // the generated id flag.
    type->setObjectType(sql::QualifiedName(Identifier(L"APP"), Identifier(L"ORDER_T")));
    type->setGeneratedObjectId(generatedObjectId);
    return type;
}

std::vector<PageCase> tableCases()
{
    // Names must be unique within this list. One of them, node_of_another_class, is also used for
    // the simple pages, which is allowed because that test belongs to another suite.
    return {
        tableCase("primary_key_on_one_side", "tables.txt",
                  [](DeltaFixture& f, schema::Table& working, schema::Table&) {
                      // Only the working table gets a key, with two columns; the reference
                      // parameter is unnamed because it is not used.
                      f.working().primaryKey(working, Identifier(L"ORDERS_PK"), {L"ID", L"NAME"});
                  }),
        tableCase("primary_key_columns_not_compared", "tables.txt",
                  [](DeltaFixture& f, schema::Table& working, schema::Table& reference) {
                      // The keys cover ID on one side and NAME on the other, a difference that
                      // this option leaves out of the comparison. The analyzed flag set below
                      // gives the tables another one.
                      f.compareOptions().setTablePrimaryKeyColumns(false);
                      f.working().primaryKey(working, Identifier(L"ORDERS_PK"), {L"ID"});
                      f.reference().primaryKey(reference, Identifier(L"ORDERS_PK"), {L"NAME"});
                      reference.setAnalyzed(true);
                  }),
        tableCase("primary_key_columns_equal", "tables.txt",
                  [](DeltaFixture& f, schema::Table& working, schema::Table& reference) {
                      f.working().primaryKey(working, Identifier(L"ORDERS_PK"), {L"ID", L"NAME"});
                      f.reference().primaryKey(reference, Identifier(L"ORDERS_PK"), {L"ID", L"NAME"});
                      // The keys agree in name and columns, so this flag is what sets the two
                      // tables apart.
                      reference.setAnalyzed(true);
                  }),
        tableCase("xmltype_clob_against_object_relational", "tables.txt",
                  [](DeltaFixture&, schema::Table& working, schema::Table& reference) {
                      // The working type has no schema, while the reference type has a URL, an
                      // owner and an element name, so the schema values exist on one side only.
                      working.setTableType(xmlType(L"", L""));
                      reference.setTableType(xmlType(L"http://example.com/order.xsd", L"APP"));
                  }),
        {"xmltype_schema_owner_through_the_mapping",
         "tables.txt",
         [](DeltaFixture& f) {
             // The schema owners WORK and REF correspond through this mapping, so they are equal
             // in meaning though not in text. The URLs, a.xsd against b.xsd, differ in any case.
             f.mapSchema(Identifier(L"WORK"), Identifier(L"REF"));
             f.working().schema(Identifier(L"WORK"));
             f.reference().schema(Identifier(L"REF"));
             f.working()
                 .table(Identifier(L"WORK"), Identifier(L"ORDERS"), {L"ID"})
                 .setTableType(xmlType(L"http://example.com/a.xsd", L"WORK"));
             f.reference()
                 .table(Identifier(L"REF"), Identifier(L"ORDERS"), {L"ID"})
                 .setTableType(xmlType(L"http://example.com/b.xsd", L"REF"));
         },
         {L"Tables", L"WORK  <==>  REF", L"ORDERS"},
         DetailPageOp::TableProperties},
        tableCase("object_table_generated_object_id", "tables.txt",
                  [](DeltaFixture&, schema::Table& working, schema::Table& reference) {
                      working.setTableType(objectType(true));
                      // The object type is the same on both sides, which leaves the generated id,
                      // true against false, as the difference.
                      reference.setTableType(objectType(false));
                  }),
        tableCase(
            "relational_against_object_table", "tables.txt",
            [](DeltaFixture&, schema::Table&, schema::Table& reference) { reference.setTableType(objectType(true)); }),
        {"column_ordering_differs", "tables.txt",
         [](DeltaFixture& f) {
             f.working().schema(Identifier(L"APP"));
             f.reference().schema(Identifier(L"APP"));
             // tableCase would give both tables the same column list, so they are created one by
             // one: ID, NAME here and NAME, ID in the reference.
             f.working().table(Identifier(L"APP"), Identifier(L"ORDERS"), {L"ID", L"NAME"});
             f.reference().table(Identifier(L"APP"), Identifier(L"ORDERS"), {L"NAME", L"ID"});
         },
         kOrdersPath, DetailPageOp::TableProperties},
        tableCase("no_organisation_delta", "tables.txt",
                  [](DeltaFixture&, schema::Table& working, schema::Table&) { working.setAnalyzed(true); }),
        // The table page on a view's node leaves the page as it was.
        {"node_of_another_class",
         "tables.txt",
         [](DeltaFixture& f) {
             f.working().schema(Identifier(L"APP"));
             f.reference().schema(Identifier(L"APP"));
             // The valid flags differ so that the view is a changed object, with a node the case
             // can reach.
             f.working().view(Identifier(L"APP"), Identifier(L"V"), L"SELECT 1 X FROM DUAL", {L"X"}).setValid(true);
             f.reference().view(Identifier(L"APP"), Identifier(L"V"), L"SELECT 1 X FROM DUAL", {L"X"}).setValid(false);
         },
         {L"Views", L"APP", L"V"},
         DetailPageOp::TableProperties},
    };
}

schema::TableOrgHeap& heap(schema::Table& table)
{
    // A dynamic_cast to a reference throws std::bad_cast when the table is not heap organised,
    // instead of giving null. A case must therefore call this while the table still has the heap
    // organisation it was created with.
    return dynamic_cast<schema::TableOrgHeap&>(*table.getOrganization());
}

void setPctFree(schema::SegmentAttributes& attributes, int pctFree)
{
    schema::BlockAttributes block = attributes.getBlockAttributes();
    block.setPctFree(bdt::NInteger(pctFree));
    // Needed because the value was changed in a local copy; without this call the segment would
    // keep its old percent free.
    attributes.setBlockAttributes(block);
}

/// An index-organized table, its overflow segment named when a name is given.
schema::TableOrgIot* iot(const wchar_t* overflow, int overflowPctFree = 10)
{
    auto* organization = new schema::TableOrgIot();
    organization->setPctThreshold(bdt::NInteger(50));
    // With a null name no overflow object is made and overflowPctFree is ignored. The threshold is
    // 50 either way, so it adds no difference between two sides built here.
    if (overflow != nullptr) {
        auto* segment = new schema::IotOverflow();
        segment->setSegmentName(Identifier(overflow));
        setPctFree(segment->getSegmentAttributes(), overflowPctFree);
        organization->setOverflow(segment);
    }
    return organization;
}

schema::TableOrgExternal* external(const dbi::Number& rejectLimit, const wchar_t* parameters)
{
    auto* organization = new schema::TableOrgExternal();
    organization->setDriverTypeName(Identifier(L"ORACLE_LOADER"));
    organization->setDefaultDirName(Identifier(L"DATA_DIR"));
    organization->setAccessParameters(parameters);
    // The location gets an empty directory identifier beside its file name, while the default
    // directory above is DATA_DIR.
    organization->addLocation(Identifier(), L"orders.csv");
    // A default-constructed number stands for a null limit here, so the caller decides whether the
    // table has one.
    organization->setRejectLimit(rejectLimit);
    return organization;
}

/// APP.ORDERS in the cluster (clusterOwner).C on each side, the reference table's owner given.
void clusteredPair(DeltaFixture& f, const wchar_t* workingCluster, const wchar_t* referenceOwner,
                   const wchar_t* referenceCluster, const wchar_t* referenceClusterName)
{
    f.working().schema(Identifier(L"APP"));
    f.reference().schema(Identifier(referenceOwner));
    // The cluster is made before the table, which is created in it. On this side the cluster's
    // owner is fixed to APP.
    schema::Cluster& working = f.working().cluster(Identifier(L"APP"), Identifier(workingCluster), {L"ID"});
    f.working().clusteredTable(working, Identifier(L"APP"), Identifier(L"ORDERS"), {L"ID", L"NAME"});
    // Despite its name, referenceCluster is the owner of the cluster, and referenceClusterName is
    // the cluster's own name. The arguments APP, CL, C give the table APP.ORDERS in the cluster
    // CL.C.
    schema::Cluster& reference =
        f.reference().cluster(Identifier(referenceCluster), Identifier(referenceClusterName), {L"ID"});
    f.reference().clusteredTable(reference, Identifier(referenceOwner), Identifier(L"ORDERS"), {L"ID", L"NAME"});
}

std::vector<PageCase> organisationCases()
{
    return {
        tableCase("heap_compression_null_on_one_side_with_storage", "organisations.txt",
                  [](DeltaFixture&, schema::Table& working, schema::Table& reference) {
                      // Compression is set on this side only, so the working side shows the value
                      // a heap table has when nobody sets it. The percent free values, 10 and 20,
                      // add a difference in the storage attributes.
                      heap(reference).setCompression(bdt::Boolean(true));
                      heap(reference).setLogging(false);
                      setPctFree(heap(working).getSegmentAttributes(), 10);
                      setPctFree(heap(reference).getSegmentAttributes(), 20);
                  }),
        tableCase("heap_compression_on_both_sides", "organisations.txt",
                  [](DeltaFixture&, schema::Table& working, schema::Table& reference) {
                      // Both sides have an explicit compression value here, false against true,
                      // unlike the case before, where one is left unset.
                      heap(working).setCompression(bdt::Boolean(false));
                      heap(reference).setCompression(bdt::Boolean(true));
                      heap(reference).setParallel(schema::ParallelSpec(bdt::NInteger(4), bdt::NInteger(1)));
                  }),
        tableCase("temporary_cache", "organisations.txt",
                  [](DeltaFixture&, schema::Table& working, schema::Table& reference) {
                      // Both tables are made global temporary and get the matching organisation,
                      // so the duration is equal and the cache flag on the reference is the
                      // difference.
                      working.setDuration(schema::duration::kGlobalTemporary);
                      reference.setDuration(schema::duration::kGlobalTemporary);
                      working.setOrganization(new schema::TableOrgTemp());
                      auto* cached = new schema::TableOrgTemp();
                      cached->setCached(true);
                      reference.setOrganization(cached);
                  }),
        {"clustered_owners_differ", "organisations.txt",
         [](DeltaFixture& f) { clusteredPair(f, L"C", L"APP", L"CL", L"C"); }, kOrdersPath,
         DetailPageOp::TableProperties},
        {"clustered_owners_equal", "organisations.txt",
         [](DeltaFixture& f) { clusteredPair(f, L"C1", L"APP", L"APP", L"C2"); }, kOrdersPath,
         DetailPageOp::TableProperties},
        {"clustered_owners_equal_through_the_mapping",
         "organisations.txt",
         [](DeltaFixture& f) {
             // The cluster owners APP and REF correspond through this mapping, while the cluster
             // names, C1 and C2, differ. The navigator caption joins both schema names, so the
             // path does as well.
             f.mapSchema(Identifier(L"APP"), Identifier(L"REF"));
             clusteredPair(f, L"C1", L"REF", L"REF", L"C2");
         },
         {L"Tables", L"APP  <==>  REF", L"ORDERS"},
         DetailPageOp::TableProperties},
        tableCase("iot_overflow_only_in_the_reference", "organisations.txt",
                  [](DeltaFixture&, schema::Table& working, schema::Table& reference) {
                      // The null name gives an organisation without overflow, set against one that
                      // has a named overflow segment.
                      working.setOrganization(iot(nullptr));
                      reference.setOrganization(iot(L"SYS_IOT_OVER_1"));
                  }),
        tableCase("iot_overflows_differ_in_storage_only", "organisations.txt",
                  [](DeltaFixture&, schema::Table& working, schema::Table& reference) {
                      // The segment names are the same, so the overflows differ only in percent
                      // free, 10 against 30.
                      working.setOrganization(iot(L"SYS_IOT_OVER_1", 10));
                      reference.setOrganization(iot(L"SYS_IOT_OVER_1", 30));
                  }),
        tableCase("iot_without_overflow_on_either_side", "organisations.txt",
                  [](DeltaFixture&, schema::Table& working, schema::Table& reference) {
                      working.setOrganization(iot(nullptr));
                      // Neither side has an overflow. The mapped flag, set on the reference only,
                      // is the difference that is left.
                      schema::TableOrgIot* mapped = iot(nullptr);
                      mapped->setMapped(true);
                      reference.setOrganization(mapped);
                  }),
        tableCase("external_with_a_null_reject_limit", "organisations.txt",
                  [](DeltaFixture&, schema::Table& working, schema::Table& reference) {
                      // A null limit on this side meets 100 on the other. The access parameters
                      // differ too, in their field separator.
                      working.setOrganization(external(dbi::Number(), L"FIELDS TERMINATED BY ','"));
                      reference.setOrganization(external(dbi::Number(100), L"FIELDS TERMINATED BY ';'"));
                  }),
    };
}

// Serves both lists of cases; they are kept apart by the instantiations at the end.
class TablePages : public ::testing::TestWithParam<PageCase> {};

TEST_P(TablePages, rowsMatchTheGolden)
{
    expectPageCaseMatchesGolden(GetParam());
}

// Shared by both instantiations, so that tests are named after their cases and not by index.
const auto kCaseName = [](const ::testing::TestParamInfo<PageCase>& info) { return info.param.name; };

INSTANTIATE_TEST_SUITE_P(Tables, TablePages, ::testing::ValuesIn(tableCases()), kCaseName);
// The prefix separates these tests from those of Tables, so a case name has to be unique among the
// organisation cases only, and either group can be run alone with a filter.
INSTANTIATE_TEST_SUITE_P(Organisations, TablePages, ::testing::ValuesIn(organisationCases()), kCaseName);

} // namespace
} // namespace orvo::test
