/*
 * Checks the deltas for the physical organisation of a table, be it heap, temporary, clustered,
 * index-organized or external, and for its object or XML table type. Each test sets up an old and
 * a new object, sets the options and compares them; a null result stands for equivalence.
 * Otherwise each flag is true, false or null, where null means that the setting was left out of
 * the comparison. The describe functions turn the flags into a short text, and the property rows
 * are checked as strings or against golden files. Options have to be set before the comparison and
 * are passed to the row writer too.
 */
#include "delta/TableOfTypeDelta.h"
#include "delta/TableOrgClusteredDelta.h"
#include "delta/TableOrgExternalDelta.h"
#include "delta/TableOrgHeapDelta.h"
#include "delta/TableOrgIotDelta.h"
#include "delta/TableOrgTempDelta.h"
#include "delta/TableTypeObjDelta.h"
#include "delta/TableTypeXMLDelta.h"

#include "dbi/Number.h"
#include "delta/CompareOptions.h"
#include "delta/DeltaOptions.h"
#include "delta/tests/GoldenFile.h"
#include "schema/Cluster.h"
#include "schema/IotOverflow.h"
#include "schema/ObjectTable.h"
#include "schema/ParallelSpec.h"
#include "schema/SegmentAttributes.h"
#include "schema/Table.h"
#include "schema/TableOrgClustered.h"
#include "schema/TableOrgExternal.h"
#include "schema/TableOrgHeap.h"
#include "schema/TableOrgIot.h"
#include "schema/TableOrgTemp.h"
#include "schema/XmlTypeTable.h"
#include "testsupport/ModelBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

namespace table_org_delta_test {
namespace {

using namespace orvo;
using delta::CompareOptions;
using delta::DeltaOptions;
using sql::Identifier;
using sql::QualifiedName;
using testsupport::ModelBuilder;

// Leaves a null flag out altogether, so the text tells a setting that was not compared from one
// that is equal: "partitioned=1,cached=0" says nothing of row movement because its flag is null.
void addFlag(std::string& text, const char* name, const bdt::Boolean& flag)
{
    if (flag.isNull())
        return;
    if (!text.empty())
        text += ',';
    text += std::string(name) + (flag.isTrue() ? "=1" : "=0");
}

// Replaces the compare options as a whole, starting from a fresh object, so nothing of an earlier
// call remains.
void setOptions(DeltaOptions& options, const std::function<void(CompareOptions&)>& set)
{
    CompareOptions compareOptions;
    // The cases pass nullptr for options left at their defaults, which makes an empty function;
    // calling that would throw.
    if (set)
        set(compareOptions);
    options.setCompareOptions(compareOptions);
}

// The non-null flags in field order; "equivalent" for a null result.
std::string describe(const delta::TableOrgHeapDelta* delta)
{
    if (!delta)
        return "equivalent";
    std::string text;
    addFlag(text, "compression", delta->getCompressionDiffers());
    addFlag(text, "monitoring", delta->getMonitoringDiffers());
    addFlag(text, "partitioned", delta->getPartitionedDiffers());
    addFlag(text, "rowMovement", delta->getRowMovementDiffers());
    addFlag(text, "logging", delta->getLoggingDiffers());
    addFlag(text, "parallelism", delta->getParallelismDiffers());
    addFlag(text, "cached", delta->getCachedDiffers());
    // The nested delta has no flag, so its presence is noted as a bare word. The comma is fixed,
    // which relies on a flag such as cached standing before it.
    if (delta->getSegmentAttributesDelta())
        text += ",segment";
    return text;
}

std::string describe(const delta::TableOrgIotDelta* delta)
{
    if (!delta)
        return "equivalent";
    std::string text;
    addFlag(text, "monitoring", delta->getMonitoringDiffers());
    addFlag(text, "mapped", delta->getMappedDiffers());
    addFlag(text, "pctThreshold", delta->getPctThresholdDiffers());
    addFlag(text, "include", delta->getIncludeColumnDiffers());
    addFlag(text, "prefixLength", delta->getPrefixLengthDiffers());
    // Written even when no overflow is involved, as a number: 0 neither side has an overflow
    // segment, 1 the new side alone, 2 the old side alone, 3 both.
    text += ",overflowState=" + std::to_string(static_cast<int>(delta->getOverflowState()));
    addFlag(text, "overflow", delta->getOverflowDiffers());
    addFlag(text, "overflowLogging", delta->getOverflowLoggingDiffers());
    if (delta->getOverflowSegmentAttributesDelta())
        text += ",overflowSegment";
    return text;
}

std::string describe(const delta::TableOrgExternalDelta* delta)
{
    if (!delta)
        return "equivalent";
    std::string text;
    addFlag(text, "driver", delta->getDriverTypeDiffers());
    addFlag(text, "directory", delta->getDefaultDirectoryDiffers());
    addFlag(text, "parameters", delta->getAccessParametersDiffers());
    addFlag(text, "locations", delta->getLocationsDiffers());
    addFlag(text, "rejectLimit", delta->getRejectLimitDiffers());
    return text;
}

// The comparison returns the base type, so the kind of delta is found by casting. A delta that is
// neither kind would give an empty text, which differs from "equivalent".
std::string describe(const delta::TableOfTypeDelta* delta)
{
    if (!delta)
        return "equivalent";
    std::string text;
    if (const auto* object = dynamic_cast<const delta::TableTypeObjDelta*>(delta))
        addFlag(text, "oid", object->getGeneratedObjectIdDiffers());
    if (const auto* xml = dynamic_cast<const delta::TableTypeXMLDelta*>(delta)) {
        addFlag(text, "oid", xml->getGeneratedObjectIdDiffers());
        addFlag(text, "storeAs", xml->getStoreAsDiffers());
        addFlag(text, "url", xml->getXmlSchemaUrlDiffers());
        addFlag(text, "owner", xml->getXmlSchemaOwnerDiffers());
        addFlag(text, "element", xml->getXmlElementNameDiffers());
    }
    return text;
}

// Level 0 leaves the rows without indentation, so they can be compared with plain string literals.
template <class D> std::wstring rows(const D& delta, const DeltaOptions& options)
{
    std::wostringstream out;
    delta.writeProperties(out, 0, 1, &options, false);
    return out.str();
}

// ---- heap and temporary

struct HeapCase {
    const char* name;
    // Changes two organisations that start out alike, so each difference in a case is one it sets
    // itself.
    std::function<void(schema::TableOrgHeap& oldOrg, schema::TableOrgHeap& newOrg)> change;
    std::function<void(CompareOptions&)> options;
    const char* expected;
};

void PrintTo(const HeapCase& param, std::ostream* out)
{
    *out << param.name;
}

class HeapCompareTest : public ::testing::TestWithParam<HeapCase> {};

TEST_P(HeapCompareTest, flagsFollowTheOptionsAndTheKnownSettings)
{
    const HeapCase& param = GetParam();
    schema::TableOrgHeap oldOrg;
    schema::TableOrgHeap newOrg;
    // The changes are made before the comparison reads the two objects, and both stay alive until
    // the delta has been described.
    param.change(oldOrg, newOrg);
    DeltaOptions options;
    setOptions(options, param.options);
    EXPECT_EQ(describe(delta::TableOrgHeapDelta::compare(&oldOrg, &newOrg, options).get()), param.expected);
}

// Kept as a named function because several heap cases use it as their option step.
void partitioning(CompareOptions& o)
{
    o.setPhysicalPartitioning(true);
}

// Compression and cached are compared without an option. Compression counts only if both sides
// know their value, so a value on one side alone is equivalent. The cached flag appears as
// cached=0 in results caused by something else, but does not cause a delta while it is equal.
const HeapCase kHeapCases[] = {
    {"compressionKnownOnOneSideOnly", [](auto& o, auto&) { o.setCompression(true); }, nullptr, "equivalent"},
    {"compressionKnownOnBothSides",
     [](auto& o, auto& n) {
         o.setCompression(true);
         n.setCompression(false);
     },
     nullptr, "compression=1,cached=0"},
    {"becomesPartitionedLeavesRowMovementOut",
     [](auto&, auto& n) {
         // With just one side partitioned the change itself is reported, and the row movement set
         // below stays out of the comparison.
         n.setPartitioned(true);
         n.setRowMovement(false);
     },
     partitioning, "partitioned=1,cached=0"},
    {"bothPartitionedComparesRowMovement",
     [](auto& o, auto& n) {
         // Both sides are partitioned, so row movement is compared and the difference shows; the
         // equal partitioning appears as 0.
         o.setPartitioned(true);
         n.setPartitioned(true);
         n.setRowMovement(false);
     },
     partitioning, "partitioned=0,rowMovement=1,cached=0"},
    {"rowMovementOfUnpartitionedTablesIsIgnored", [](auto&, auto& n) { n.setRowMovement(false); }, partitioning,
     "equivalent"},
    {"cachedWithEveryOptionOff",
     [](auto& o, auto& n) {
         // The one difference here that needs no option. Monitoring, logging, parallelism and
         // partitioning differ too, but their options are off and their flags stay null.
         n.setCached(true);
         o.setMonitoring(true);
         o.setLogging(false);
         n.setParallel(schema::ParallelSpec(4, 1));
         n.setPartitioned(true);
     },
     nullptr, "cached=1"},
    {"loggingParallelismMonitoringUnderTheirOptions",
     [](auto& o, auto& n) {
         o.setLogging(false);
         // A parallel setting without a degree or instance number still differs from having no
         // parallel setting at all.
         n.setParallel(schema::ParallelSpec(bdt::NInteger(), bdt::NInteger()));
         n.setMonitoring(true);
     },
     [](CompareOptions& o) {
         o.setPhysicalLogging(true);
         o.setPhysicalParallelism(true);
         o.setTableMonitoring(true);
     },
     "monitoring=1,logging=1,parallelism=1,cached=0"},
    {"segmentAttributesUnderPlacement",
     [](auto& o, auto& n) {
         // The differing tablespaces end up in the nested segment delta, so the text closes with
         // "segment" instead of a flag.
         o.getSegmentAttributes().setTablespace(Identifier(L"USERS"));
         n.getSegmentAttributes().setTablespace(Identifier(L"DATA"));
     },
     [](CompareOptions& o) { o.setPhysicalPlacement(true); }, "cached=0,segment"},
};

INSTANTIATE_TEST_SUITE_P(Heap, HeapCompareTest, ::testing::ValuesIn(kHeapCases),
                         [](const ::testing::TestParamInfo<HeapCase>& info) { return std::string(info.param.name); });

TEST(TableOrgHeapDelta, rowsFollowTheirOrderWithTheSegmentRowsBeforeParallelism)
{
    schema::TableOrgHeap oldOrg;
    schema::TableOrgHeap newOrg;
    oldOrg.setCompression(true);
    newOrg.setCompression(false);
    // Partitioned on both sides so that row movement takes part and gets its row among the others.
    oldOrg.setPartitioned(true);
    newOrg.setPartitioned(true);
    newOrg.setRowMovement(false);
    oldOrg.setLogging(false);
    newOrg.setCached(true);
    oldOrg.getSegmentAttributes().setTablespace(Identifier(L"USERS"));
    newOrg.getSegmentAttributes().setTablespace(Identifier(L"DATA"));
    newOrg.setParallel(schema::ParallelSpec(4, 1));
    oldOrg.setMonitoring(true);
    DeltaOptions options;
    setOptions(options, [](CompareOptions& o) {
        o.setPhysicalPartitioning(true);
        o.setPhysicalLogging(true);
        o.setPhysicalParallelism(true);
        o.setPhysicalPlacement(true);
        o.setTableMonitoring(true);
    });
    const auto result = delta::TableOrgHeapDelta::compare(&oldOrg, &newOrg, options);
    ASSERT_TRUE(result);
    // Written at level 3 with two blanks per level.
    std::wostringstream out;
    result->writeProperties(out, 3, 2, &options, false);
    delta::testing::expectGolden(out, "tables/org-heap-rows.xml");
}

TEST(TableOrgTempDelta, comparesCompressionCacheParallelismAndMonitoringOnly)
{
    schema::TableOrgTemp oldOrg;
    schema::TableOrgTemp newOrg;
    DeltaOptions options;
    setOptions(options, [](CompareOptions& o) {
        o.setPhysicalParallelism(true);
        // Logging is switched on although this kind of delta does not compare it; no logging row
        // appears in the text below.
        o.setPhysicalLogging(true);
    });
    // Known on the old side alone, so compression is not compared and the result is null.
    oldOrg.setCompression(true);
    EXPECT_FALSE(delta::TableOrgTempDelta::compare(&oldOrg, &newOrg, options));

    newOrg.setCached(true);
    // Differs between the two sides, but the monitoring option is off, so its flag stays null and
    // no row is written for it.
    newOrg.setMonitoring(true);
    const auto result = delta::TableOrgTempDelta::compare(&oldOrg, &newOrg, options);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->getCachedDiffers().isTrue());
    EXPECT_TRUE(result->getMonitoringDiffers().isNull());
    // Parallelism is compared and equal, so its row carries a single value with no new value and
    // no state. The cached row shows the full form of a difference.
    EXPECT_EQ(rows(*result, options), L"<property name=\"Cached?\" type=\"boolean\" value=\"0\" new-value=\"1\" "
                                      L"state=\"not-equal\" />\n"
                                      L"<property name=\"Parallelism\" type=\"string\" value=\"NOT PARALLEL\" />\n");
}

// ---- clustered

// Clusters A.C (key K1, K2) and B.C, with tables A.T and B.T stored in them.
class ClusteredTest : public ::testing::Test {
protected:
    // Creates a cluster and a table in it for each model and keeps pointers to the table
    // organisations, which live as long as the two builders. The owners A and B are declared
    // counterparts here, so the default clusters A.C and B.C are the same unless a test names
    // another one.
    void build(const testsupport::Columns& oldColumns, const testsupport::Columns& newColumns,
               const wchar_t* newClusterOwner = L"B", const wchar_t* newClusterName = L"C")
    {
        auto& oldCluster = work.cluster(Identifier(L"A"), Identifier(L"C"), {L"K1", L"K2"});
        auto& newCluster = ref.cluster(Identifier(newClusterOwner), Identifier(newClusterName), {L"K1", L"K2"});
        oldOrg = &clusteredOrg(work.clusteredTable(oldCluster, Identifier(L"A"), Identifier(L"T"), oldColumns));
        newOrg = &clusteredOrg(ref.clusteredTable(newCluster, Identifier(L"B"), Identifier(L"T"), newColumns));
        options.addSchemaMapping(Identifier(L"A"), Identifier(L"B"));
        setOptions(options, nullptr);
    }

    static const schema::TableOrgClustered& clusteredOrg(const schema::Table& table)
    {
        // Casting to a reference throws if the table has another kind of organisation, so a wrong
        // setup fails here rather than through a null pointer later.
        return dynamic_cast<const schema::TableOrgClustered&>(*table.getOrganization());
    }

    ModelBuilder work;
    ModelBuilder ref;
    const schema::TableOrgClustered* oldOrg = nullptr;
    const schema::TableOrgClustered* newOrg = nullptr;
    DeltaOptions options;
};

TEST_F(ClusteredTest, clusterOwnersPairedByTheMappingAreTheSameCluster)
{
    // The cluster key has two columns, and the first two table columns fill it. X and Y lie beyond
    // them, so their difference does not matter.
    build({L"ID", L"CODE", L"X"}, {L"ID", L"CODE", L"Y"});
    EXPECT_FALSE(delta::TableOrgClusteredDelta::compare(oldOrg, newOrg, options, nullptr));
}

TEST_F(ClusteredTest, clusterColumnsGoThroughTheColumnRenames)
{
    build({L"ID", L"OLDCODE"}, {L"ID", L"CODE"});
    // The map leads from the new name to the old one: CODE is looked up, becomes OLDCODE and then
    // equals the old column.
    const IdentMap renames{{Identifier(L"CODE"), Identifier(L"OLDCODE")}};
    EXPECT_FALSE(delta::TableOrgClusteredDelta::compare(oldOrg, newOrg, options, &renames));

    // Without the map the names are compared as they stand, and CODE differs from OLDCODE. The
    // cluster is still the same and is therefore shown as plain C without an owner.
    const auto result = delta::TableOrgClusteredDelta::compare(oldOrg, newOrg, options, nullptr);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->getClusterDiffers().isTrue());
    EXPECT_EQ(rows(*result, options),
              L"<property name=\"Cluster\" type=\"string\" value=\"C\" />\n"
              L"<property name=\"Clustered Columns\" type=\"string\" value=\"&quot;ID&quot;, &quot;OLDCODE&quot;\" "
              L"new-value=\"&quot;ID&quot;, &quot;CODE&quot;\" state=\"not-equal\" />\n");
}

TEST_F(ClusteredTest, anotherClusterShowsOwnersAndSkipsTheColumns)
{
    // Z is not paired with A, and the cluster name differs as well. The columns differ too, but
    // across different clusters they are not compared: their flag is null and their row is
    // missing.
    build({L"ID", L"OLDCODE"}, {L"ID", L"CODE"}, L"Z", L"C2");
    const auto result = delta::TableOrgClusteredDelta::compare(oldOrg, newOrg, options, nullptr);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->getClusterColumnsDiffers().isNull());
    EXPECT_EQ(rows(*result, options), L"<property name=\"Cluster\" type=\"string\" value=\"A.C\" new-value=\"Z.C2\" "
                                      L"state=\"not-equal\" />\n");
}

// ---- index-organized

// Tables A.T and B.T of index organisation, each with a primary key PK on its first column.
class IotTest : public ::testing::Test {
protected:
    IotTest()
        : oldTable(work.table(Identifier(L"A"), Identifier(L"T"), {L"ID", L"OLDNAME", L"C", L"D"})),
          newTable(ref.table(Identifier(L"B"), Identifier(L"T"), {L"ID", L"NEWNAME", L"C", L"D"}))
    {
        oldTable.setOrganization(new schema::TableOrgIot());
        newTable.setOrganization(new schema::TableOrgIot());
        // The pointers refer to the organisations held by the tables, so changes made through them
        // are seen by lookups that start at the table.
        oldOrg = dynamic_cast<schema::TableOrgIot*>(oldTable.getOrganization());
        newOrg = dynamic_cast<schema::TableOrgIot*>(newTable.getOrganization());
        for (auto* builder : {&work, &ref}) {
            // Picks the table that belongs to the current builder by comparing addresses, so both
            // sides get the same setup.
            schema::Table& table = builder == &work ? oldTable : newTable;
            builder->primaryKey(table, Identifier(L"PK"), {L"ID"});
            // The index carries the name of the primary key and the type for index-organized
            // tables. The prefix length tests find it under that name, as the length is kept there
            // and not in the organisation.
            builder->index(table, Identifier(L"PK"), {L"ID"}, schema::Index::kIotTop, true);
        }
        setOptions(options, nullptr);
    }

    // Uses whatever options are stored at the moment, so a test can call it again after changing
    // them. Without a map no column renames are applied.
    std::string compare(const IdentMap* renames = nullptr) const
    {
        return describe(delta::TableOrgIotDelta::compare(oldOrg, newOrg, options, renames).get());
    }

    // Returns a raw pointer that is handed straight to setOverflow.
    static schema::IotOverflow* overflow(const wchar_t* name)
    {
        auto* result = new schema::IotOverflow();
        result->setSegmentName(Identifier(name));
        return result;
    }

    ModelBuilder work;
    ModelBuilder ref;
    schema::Table& oldTable;
    schema::Table& newTable;
    schema::TableOrgIot* oldOrg = nullptr;
    schema::TableOrgIot* newOrg = nullptr;
    DeltaOptions options;
};

TEST_F(IotTest, includeColumnsAreTheSameSetThroughTheColumnRenames)
{
    // The number counts columns from the start of the table: 2 covers ID and OLDNAME on the old
    // side, ID and NEWNAME on the new one.
    oldOrg->setIncludeColumn(2);
    newOrg->setIncludeColumn(2);
    const IdentMap renames{{Identifier(L"NEWNAME"), Identifier(L"OLDNAME")}};
    EXPECT_EQ(compare(&renames), "equivalent");
    // Without the renames OLDNAME and NEWNAME are different columns, so include becomes 1.
    // Monitoring and prefix length are missing from the text because their options are off.
    EXPECT_EQ(compare(), "mapped=0,pctThreshold=0,include=1,overflowState=0,overflow=0");

    // Now the new side covers C as well. The sets differ in size, so the renames no longer make
    // them equal.
    newOrg->setIncludeColumn(3);
    EXPECT_EQ(compare(&renames), "mapped=0,pctThreshold=0,include=1,overflowState=0,overflow=0");
}

TEST_F(IotTest, includeColumnsBeyondTheirTablesAreLeftAlone)
{
    // The first column is ID in both tables, so the sets match without any renames.
    oldOrg->setIncludeColumn(1);
    newOrg->setIncludeColumn(1);
    EXPECT_EQ(compare(), "equivalent");
    // These organisations belong to no table, so there are no columns that the number 2 could
    // refer to. The comparison has to cope with that and find them equal.
    auto loose = std::make_unique<schema::TableOrgIot>();
    loose->setIncludeColumn(2);
    auto other = std::make_unique<schema::TableOrgIot>();
    other->setIncludeColumn(2);
    EXPECT_FALSE(delta::TableOrgIotDelta::compare(loose.get(), other.get(), options, nullptr));
}

TEST_F(IotTest, gainingAnOverflowSegmentIsState1WithOnlyANewValue)
{
    // Logging is on, yet the text below has no overflowLogging: it is compared only when both
    // sides have an overflow segment.
    setOptions(options, [](CompareOptions& o) { o.setPhysicalLogging(true); });
    newOrg->setOverflow(overflow(L"SYS_IOT_OVER_2"));
    const auto result = delta::TableOrgIotDelta::compare(oldOrg, newOrg, options, nullptr);
    EXPECT_EQ(describe(result.get()), "mapped=0,pctThreshold=0,include=0,overflowState=1,overflow=1");
    ASSERT_TRUE(result);
    // Looks for this one row among the others. It has a new value but no old one, and its state is
    // extra.
    EXPECT_NE(rows(*result, options)
                  .find(L"<property name=\"IOT Overflow Segment\" type=\"identifier\" "
                        L"new-value=\"SYS_IOT_OVER_2\" state=\"extra\" />\n"),
              std::wstring::npos);

    // Turns the situation round, with a segment on the old side alone, which gives state 2.
    oldOrg->setOverflow(overflow(L"SYS_IOT_OVER_1"));
    newOrg->setOverflow(nullptr);
    EXPECT_EQ(compare(), "mapped=0,pctThreshold=0,include=0,overflowState=2,overflow=1");
}

// Both sides have a segment, and its name alone is no difference, so the result is null although
// the names end in 1 and 2.
TEST_F(IotTest, twoOverflowSegmentsWithOtherNamesAreEqual)
{
    oldOrg->setOverflow(overflow(L"SYS_IOT_OVER_1"));
    newOrg->setOverflow(overflow(L"SYS_IOT_OVER_2"));
    EXPECT_EQ(compare(), "equivalent");
}

TEST_F(IotTest, changedPrimaryKeyPrefixLengthUnderItsOption)
{
    // The lengths sit on the two primary key indexes, which are looked up under the owner of their
    // own table, A or B.
    oldTable.findIndex(Identifier(L"A"), Identifier(L"PK"))->setPrefixLength(1);
    newTable.findIndex(Identifier(L"B"), Identifier(L"PK"))->setPrefixLength(2);
    // The lengths 1 and 2 already differ here, but the option is still off.
    EXPECT_EQ(compare(), "equivalent");

    setOptions(options, [](CompareOptions& o) { o.setIndexPrefixLength(true); });
    const auto result = delta::TableOrgIotDelta::compare(oldOrg, newOrg, options, nullptr);
    EXPECT_EQ(describe(result.get()), "mapped=0,pctThreshold=0,include=0,prefixLength=1,overflowState=0,overflow=0");
    ASSERT_TRUE(result);
    // The expected text spans two rows, which also fixes their order: the prefix length comes
    // directly after the include column, whose row is written with an empty value.
    EXPECT_NE(rows(*result, options)
                  .find(L"<property name=\"Include Column\" type=\"string\" value=\"\" />\n"
                        L"<property name=\"Prefix Length\" type=\"integer\" value=\"1\" "
                        L"new-value=\"2\" state=\"not-equal\" />\n"),
              std::wstring::npos);

    // Equal lengths remove the last difference. The other flags are 0, and flags of that kind
    // alone do not make a delta.
    newTable.findIndex(Identifier(L"B"), Identifier(L"PK"))->setPrefixLength(1);
    EXPECT_EQ(compare(), "equivalent");
}

TEST_F(IotTest, overflowDifferencesWriteTheirRowsWithTheSuffix)
{
    oldOrg->setMapped(true);
    oldOrg->setPctThreshold(20);
    // A null threshold against 20 counts as a difference.
    newOrg->setPctThreshold(bdt::NInteger());
    // Covers ID, the renamed second column and C. With the renames passed below, the sets are
    // equal and include stays 0.
    oldOrg->setIncludeColumn(3);
    newOrg->setIncludeColumn(3);
    oldOrg->setOverflow(overflow(L"SYS_IOT_OVER_1"));
    newOrg->setOverflow(overflow(L"SYS_IOT_OVER_2"));
    // The overflow segments get their own logging and tablespace differences. As both sides have a
    // segment, these appear as overflowLogging=1 and overflowSegment, next to overflow=0 with
    // state 3.
    newOrg->getOverflow()->setLogging(false);
    oldOrg->getOverflow()->getSegmentAttributes().setTablespace(Identifier(L"USERS"));
    newOrg->getOverflow()->getSegmentAttributes().setTablespace(Identifier(L"DATA"));
    newOrg->setMonitoring(true);
    setOptions(options, [](CompareOptions& o) {
        o.setPhysicalLogging(true);
        o.setPhysicalPlacement(true);
        o.setTableMonitoring(true);
    });
    const IdentMap renames{{Identifier(L"NEWNAME"), Identifier(L"OLDNAME")}};
    const auto result = delta::TableOrgIotDelta::compare(oldOrg, newOrg, options, &renames);
    EXPECT_EQ(describe(result.get()), "monitoring=1,mapped=1,pctThreshold=1,include=0,overflowState=3,overflow=0,"
                                      "overflowLogging=1,overflowSegment");
    ASSERT_TRUE(result);
    std::wostringstream out;
    result->writeProperties(out, 3, 2, &options, false);
    delta::testing::expectGolden(out, "tables/org-iot-rows.xml");
}

// ---- external

struct ExternalCase {
    const char* name;
    std::function<void(schema::TableOrgExternal& oldOrg, schema::TableOrgExternal& newOrg)> change;
    std::function<void(CompareOptions&)> options;
    const char* expected;
};

void PrintTo(const ExternalCase& param, std::ostream* out)
{
    *out << param.name;
}

class ExternalCompareTest : public ::testing::TestWithParam<ExternalCase> {};

// Gives both sides of a case the same starting point, so a case states nothing but its change. The
// reject limit is not set and stays null, which stands for unlimited.
std::unique_ptr<schema::TableOrgExternal> external()
{
    auto org = std::make_unique<schema::TableOrgExternal>();
    org->setDriverTypeName(Identifier(L"ORACLE_LOADER"));
    org->setDefaultDirName(Identifier(L"DATA_DIR"));
    org->setAccessParameters(L"RECORDS DELIMITED BY NEWLINE");
    // An empty directory name means that the file lies in the default directory, here DATA_DIR.
    org->addLocation(Identifier(), L"a.csv");
    return org;
}

void allExternal(CompareOptions& o)
{
    o.setExternalTableDriverType(true);
    o.setExternalTableDefaultDirectory(true);
    o.setExternalTableAccessParameters(true);
    o.setExternalTableLocations(true);
    o.setExternalTableRejectLimit(true);
}

// Each setting is compared under its own option, so the expected text contains a flag just for the
// options a case switches on, equal ones as 0.
TEST_P(ExternalCompareTest, flagsFollowTheOptions)
{
    const ExternalCase& param = GetParam();
    auto oldOrg = external();
    auto newOrg = external();
    param.change(*oldOrg, *newOrg);
    DeltaOptions options;
    setOptions(options, param.options);
    EXPECT_EQ(describe(delta::TableOrgExternalDelta::compare(oldOrg.get(), newOrg.get(), options).get()),
              param.expected);
}

// Locations are compared by the directory they end up in. A new default directory therefore counts
// as a location difference, although the list itself is unchanged: a.csv moves from DATA_DIR to
// LOG_DIR.
const ExternalCase kExternalCases[] = {
    {"explicitDirectoryEqualToTheDefault",
     [](auto& o, auto& n) {
         o.addLocation(Identifier(), L"b.csv");
         // Names the default directory outright. The old side reaches DATA_DIR through its empty
         // name, so both locations are the same.
         n.addLocation(Identifier(L"DATA_DIR"), L"b.csv");
     },
     allExternal, "equivalent"},
    {"locationInAnotherDirectory",
     [](auto& o, auto& n) {
         o.addLocation(Identifier(), L"b.csv");
         // The old b.csv lies in DATA_DIR, this one in LOG_DIR. The file name is the same, but the
         // location is not.
         n.addLocation(Identifier(L"LOG_DIR"), L"b.csv");
     },
     allExternal, "driver=0,directory=0,parameters=0,locations=1,rejectLimit=0"},
    {"oneLocationMore", [](auto&, auto& n) { n.addLocation(Identifier(), L"b.csv"); },
     [](CompareOptions& o) { o.setExternalTableLocations(true); }, "locations=1"},
    {"otherDefaultDirectoryMovesUndirectedLocations",
     [](auto&, auto& n) { n.setDefaultDirName(Identifier(L"LOG_DIR")); },
     [](CompareOptions& o) { o.setExternalTableLocations(true); }, "locations=1"},
    {"unlimitedAgainstANumber", [](auto&, auto& n) { n.setRejectLimit(dbi::Number(10)); },
     [](CompareOptions& o) { o.setExternalTableRejectLimit(true); }, "rejectLimit=1"},
    {"parametersDifferingInCaseUnderExactMode",
     [](auto&, auto& n) { n.setAccessParameters(L"records delimited by newline"); },
     [](CompareOptions& o) { o.setExternalTableAccessParameters(true); }, "parameters=1"},
    {"parametersDifferingInCaseWhenCaseIsIgnored",
     [](auto&, auto& n) { n.setAccessParameters(L"records delimited by newline"); },
     [](CompareOptions& o) {
         o.setExternalTableAccessParameters(true);
         // Ignoring case is combined with mode 1 here; under the default options the same change
         // counts as a difference, as the case before shows.
         o.setCodeCompareMode(1);
         o.setCodeCompareIgnoreCase(true);
     },
     "equivalent"},
    {"everythingOff",
     [](auto&, auto& n) {
         // Driver, directory, parameters and reject limit all differ, and the result is still
         // null. Unlike the cached setting of a heap table, none of them is compared without its
         // option.
         n.setDriverTypeName(Identifier(L"ORACLE_DATAPUMP"));
         n.setDefaultDirName(Identifier(L"LOG_DIR"));
         n.setAccessParameters(L"");
         n.setRejectLimit(dbi::Number(1));
     },
     nullptr, "equivalent"},
};

INSTANTIATE_TEST_SUITE_P(External, ExternalCompareTest, ::testing::ValuesIn(kExternalCases),
                         [](const ::testing::TestParamInfo<ExternalCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(TableOrgExternalDelta, rowsShowUnlimitedForANullRejectLimit)
{
    auto oldOrg = external();
    auto newOrg = external();
    newOrg->setDriverTypeName(Identifier(L"ORACLE_DATAPUMP"));
    newOrg->setAccessParameters(L"NOLOGFILE");
    newOrg->addLocation(Identifier(), L"b.dmp");
    // The decimal character is passed along with the text, so 2.5 is read the same way under any
    // locale. The old side has no limit, which makes this row one of unlimited against a number.
    newOrg->setRejectLimit(dbi::Number(L"2.5", L'.'));
    DeltaOptions options;
    setOptions(options, allExternal);
    const auto result = delta::TableOrgExternalDelta::compare(oldOrg.get(), newOrg.get(), options);
    ASSERT_TRUE(result);
    std::wostringstream out;
    result->writeProperties(out, 3, 2, &options, false);
    delta::testing::expectGolden(out, "tables/org-external-rows.xml");
}

// ---- table types

class UnknownTableType : public schema::TableOfType {
public:
    std::unique_ptr<schema::TableOfType> clone() const override { return std::make_unique<UnknownTableType>(); }
    // A type number that the comparison has no branch for, which leads to the exception tested
    // below.
    int getType() const override { return 3; }
    const wchar_t* getTypeName() const override { return L"UNKNOWN"; }
};

class RelationalTableType : public UnknownTableType {
public:
    // Type 0 marks a relational table, for which the comparison returns null before it looks for a
    // known kind.
    int getType() const override { return 0; }
};

TEST(TableOfTypeDelta, relationalTablesGiveNoDeltaAndAnUnknownKindThrows)
{
    DeltaOptions options;
    RelationalTableType relational;
    EXPECT_FALSE(delta::TableOfTypeDelta::compare(&relational, &relational, options));
    UnknownTableType unknown;
    // Caught by hand because the message is checked as well as the type. FAIL stands after the
    // call and is reached only if nothing was thrown.
    try {
        delta::TableOfTypeDelta::compare(&unknown, &unknown, options);
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Unhandled table type in TableOfTypeDelta::compare()");
    }
}

TEST(TableOfTypeDelta, objectTablesCompareTheGeneratedObjectIds)
{
    DeltaOptions options;
    schema::ObjectTable oldType;
    schema::ObjectTable newType;
    // The object types differ, but that is not part of this comparison, so the result is still
    // null.
    newType.setObjectType(QualifiedName(Identifier(L"B"), Identifier(L"OTHER_T")));
    EXPECT_FALSE(delta::TableOfTypeDelta::compare(&oldType, &newType, options));
    // Compared without any option being set, so the fresh options above are enough to give oid=1.
    newType.setGeneratedObjectId(true);
    const auto result = delta::TableOfTypeDelta::compare(&oldType, &newType, options);
    EXPECT_EQ(describe(result.get()), "oid=1");
    ASSERT_TRUE(result);
    EXPECT_EQ(rows(*result, options), L"<property name=\"Generated Object ID?\" type=\"boolean\" value=\"0\" "
                                      L"new-value=\"1\" state=\"not-equal\" />\n");
}

// Describes an XML table. An empty URL stands for a table without a schema, and owner and element
// then have no effect on the comparison.
std::unique_ptr<schema::XmlTypeTable> xmlType(const wchar_t* url, const wchar_t* owner, const wchar_t* element)
{
    auto type = std::make_unique<schema::XmlTypeTable>();
    type->setXmlSchemaUrl(url);
    type->setXmlSchemaOwner(Identifier(owner));
    type->setXmlElementName(element);
    return type;
}

TEST(TableOfTypeDelta, xmlSchemaPropertiesOnlyWhenBothTablesHaveASchema)
{
    DeltaOptions options;
    const auto clob = xmlType(L"", L"A", L"");
    const auto stored = xmlType(L"http://x/po.xsd", L"A", L"PO");
    const auto other = xmlType(L"http://x/po2.xsd", L"B", L"PO");
    // Neither side has a schema, so the other owner and the element X are ignored. The temporary
    // on the new side lives until the end of the full expression, long enough for the delta to be
    // described.
    EXPECT_EQ(describe(delta::TableOfTypeDelta::compare(clob.get(), xmlType(L"", L"B", L"X").get(), options).get()),
              "equivalent");
    // Both sides have a schema, so its three properties are compared: URL and owner differ, while
    // the element PO is the same.
    EXPECT_EQ(describe(delta::TableOfTypeDelta::compare(stored.get(), other.get(), options).get()),
              "oid=0,storeAs=0,url=1,owner=1,element=0");

    // With a schema on one side only, the difference shows as storeAs=1, and URL, owner and
    // element stay null.
    const auto result = delta::TableOfTypeDelta::compare(clob.get(), stored.get(), options);
    EXPECT_EQ(describe(result.get()), "oid=0,storeAs=1");
    ASSERT_TRUE(result);
    std::wostringstream out;
    result->writeProperties(out, 3, 2, &options, false);
    delta::testing::expectGolden(out, "tables/type-xml-rows.xml");
}

TEST(TableOfTypeDelta, xmlSchemaRowsFollowTheStoreAsRow)
{
    DeltaOptions options;
    const auto stored = xmlType(L"http://x/po.xsd", L"A", L"PO");
    // Shares the URL and differs in owner and element, so the golden file holds equal as well as
    // changed schema rows.
    const auto other = xmlType(L"http://x/po.xsd", L"B", L"ORDER");
    const auto result = delta::TableOfTypeDelta::compare(stored.get(), other.get(), options);
    ASSERT_TRUE(result);
    std::wostringstream out;
    result->writeProperties(out, 3, 2, &options, false);
    delta::testing::expectGolden(out, "tables/type-xml-schema-rows.xml");
}

} // namespace
} // namespace table_org_delta_test
