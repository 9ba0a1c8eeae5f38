/*
 * Tests the comparison of one working cluster with one reference cluster, and the XML written for
 * the result. The fixture builds a pair that counts as equal, the tests then change the clusters
 * or the options, and describe() turns the delta into one string, so a single expected text also
 * pins the flags that stay null. The last test does without the fixture and writes five pairs, one
 * per index state, into one golden document. Options must be in place before the compare call that
 * reads them.
 */
#include "delta/ClusterDelta.h"
#include "delta/ClusterColDelta.h"

#include "dbi/Number.h"
#include "delta/CompareOptions.h"
#include "delta/DeltaOptions.h"
#include "delta/SchemaObjectRenames.h"
#include "delta/tests/GoldenFile.h"
#include "foundation/bdt/Long.h"
#include "schema/Cluster.h"
#include "schema/ClusterColumn.h"
#include "schema/NumericDataType.h"
#include "schema/ParallelSpec.h"
#include "testsupport/ModelBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace cluster_delta_test {
namespace {

using namespace orvo;
using delta::ClusterColDelta;
using delta::ClusterDelta;
using delta::CompareOptions;
using delta::DeltaOptions;
using sql::Identifier;
using sql::QualifiedName;
using testsupport::ModelBuilder;

// A null flag adds nothing, which keeps it apart from a false one: no "hashKeys" in the text means
// null, "hashKeys=0" means false.
void addFlag(std::string& text, const char* name, const bdt::Boolean& flag)
{
    if (flag.isNull())
        return;
    if (!text.empty())
        text += ',';
    text += std::string(name) + (flag.isTrue() ? "=1" : "=0");
}

// The non-null flags, the index state and the column entries ("-" equal, "n" name, "t" type).
std::string describe(const ClusterDelta* delta)
{
    if (!delta)
        return "equivalent";
    std::string text;
    addFlag(text, "owner", delta->getOwnerDiffers());
    addFlag(text, "name", delta->getNameDiffers());
    addFlag(text, "keySize", delta->getKeySizeDiffers());
    addFlag(text, "type", delta->getClusterTypeDiffers());
    addFlag(text, "singleTable", delta->getSingleTableDiffers());
    addFlag(text, "hashFunction", delta->getHashFunctionDiffers());
    addFlag(text, "hashKeys", delta->getHashKeysDiffers());
    addFlag(text, "parallelism", delta->getParallelismDiffers());
    addFlag(text, "cache", delta->getCacheDiffers());
    // Written whatever its value and with its own comma, so it relies on at least one non-null
    // flag before it.
    text += ",index=" + std::to_string(static_cast<int>(delta->getClusterIndexState()));
    if (delta->getSegmentAttributesDelta())
        text += ",segment";
    if (!delta->getColumnDeltas().empty()) {
        text += " [";
        for (const auto& entry : delta->getColumnDeltas()) {
            // The cast gives null for an entry of another type, which stands for an equal column.
            // A column that differs in both name and type gives "nt".
            const auto* column = dynamic_cast<const ClusterColDelta*>(entry.get());
            text += !column ? "-" : column->getNameDiffers().isTrue() ? "n" : "";
            if (column && column->getDataTypeDelta())
                text += 't';
        }
        text += ']';
    }
    return text;
}

// The callers hand the raw pointer straight to addColumn and keep no copy of it.
schema::ClusterColumn* numberColumn(const wchar_t* name, int precision)
{
    return new schema::ClusterColumn(
        Identifier(name), new schema::NumericDataType(schema::datatype::kNumber, precision, 0, bdt::NInteger()));
}

// A working cluster A.C and a reference cluster B.C on the key (K1, K2); schema B maps to A.
class ClusterDeltaTest : public ::testing::Test {
protected:
    // The two clusters differ in their owner alone, and the mapping pairs A with B, so a test
    // starts from an equivalent pair.
    ClusterDeltaTest()
        : oldCluster(work.cluster(Identifier(L"A"), Identifier(L"C"), {L"K1", L"K2"})),
          newCluster(ref.cluster(Identifier(L"B"), Identifier(L"C"), {L"K1", L"K2"}))
    {
        // The working schema comes first, the reference schema second.
        options.addSchemaMapping(Identifier(L"A"), Identifier(L"B"));
        setOptions([](CompareOptions& o) {
            o.setClusterColumns(true);
            o.setClusterColumnName(true);
            o.setCommonNumericPrecision(true);
            o.setIndexClusterIndexes(true);
            o.setIndexName(true);
        });
    }

    // Starts from a fresh CompareOptions and replaces the whole set, so an option the caller does
    // not name falls back to its default, even if the constructor had turned it on. The schema
    // mapping stays.
    void setOptions(const std::function<void(CompareOptions&)>& set)
    {
        CompareOptions compareOptions;
        set(compareOptions);
        options.setCompareOptions(compareOptions);
    }

    static void makeHash(schema::Cluster& cluster, const wchar_t* expression)
    {
        cluster.setClusterType(schema::Cluster::kHashCluster);
        cluster.setHashExpression(expression);
        cluster.setHashKeys(dbi::Number(100));
    }

    // The delta is a temporary that lives until the end of this statement; describe() returns a
    // string of its own that does not refer to it.
    std::string compare() const { return describe(ClusterDelta::compare(&oldCluster, &newCluster, options).get()); }

    // The builders must stand before the two references: members are initialized in declaration
    // order, and the references are bound to clusters that the builders make.
    ModelBuilder work;
    ModelBuilder ref;
    schema::Cluster& oldCluster;
    schema::Cluster& newCluster;
    DeltaOptions options;
};

TEST_F(ClusterDeltaTest, ownersPairedByTheMappingGiveNoDelta)
{
    EXPECT_EQ(compare(), "equivalent");
    // Without the mapping A and B count as different owners. The single-table, hash and
    // parallelism flags are null for this pair and so are absent from the text.
    options.clearSchemaMappings();
    EXPECT_EQ(compare(), "owner=1,name=0,keySize=0,type=0,cache=0,index=0");
}

TEST_F(ClusterDeltaTest, hashExpressionsCompareInTheirNormalForm)
{
    makeHash(oldCluster, L"MOD(K1, 100)");
    // Differs from the first expression in letter case, blanks, a comment and the final newline,
    // none of which may count as a difference.
    makeHash(newCluster, L"  mod( k1 , /* spread */ 100 )\n");
    EXPECT_EQ(compare(), "equivalent");
    // Another column inside the function is a real difference. The key count (100 against 200) and
    // the single-table setting have flags of their own, and two hash clusters give index state -1,
    // not 0.
    newCluster.setHashExpression(L"MOD(K2, 100)");
    newCluster.setHashKeys(dbi::Number(200));
    newCluster.setSingleTable(true);
    EXPECT_EQ(compare(), "owner=0,name=0,keySize=0,type=0,singleTable=1,hashFunction=1,hashKeys=1,cache=0,index=-1");
}

TEST_F(ClusterDeltaTest, indexAgainstHashComparesNeitherHashPropertiesNorTheIndex)
{
    // Only the working side has an index, yet the expected state is -1 and not 2, because the
    // other side is a hash cluster. The key size is still compared, while the hash flags stay
    // null.
    work.clusterIndex(oldCluster, Identifier(L"CI"));
    makeHash(newCluster, L"K1");
    newCluster.setKeySize(512);
    EXPECT_EQ(compare(), "owner=0,name=0,keySize=1,type=1,cache=0,index=-1");
}

TEST_F(ClusterDeltaTest, clusterIndexStates)
{
    EXPECT_EQ(compare(), "equivalent");
    // An index in the reference alone gives state 1; once the working cluster has an equal one,
    // the pair is equivalent again.
    auto& newIndex = ref.clusterIndex(newCluster, Identifier(L"CI"));
    EXPECT_EQ(compare(), "owner=0,name=0,keySize=0,type=0,cache=0,index=1");
    auto& oldIndex = work.clusterIndex(oldCluster, Identifier(L"CI"));
    EXPECT_EQ(compare(), "equivalent");
    oldIndex.setValid(true);
    newIndex.setValid(true);
    // Leaves the index in the working cluster alone, which gives state 2.
    newCluster.setIndex(nullptr);
    EXPECT_EQ(compare(), "owner=0,name=0,keySize=0,type=0,cache=0,index=2");
}

TEST_F(ClusterDeltaTest, keyColumnsIgnoreTheColumnRenames)
{
    auto renames = std::make_unique<delta::SchemaObjectRenames>();
    renames->addColumnRename(QualifiedName(Identifier(L"B"), Identifier(L"C")), Identifier(L"K2"), Identifier(L"KX"));
    options.setRenames(std::move(renames));
    auto& renamed = ref.cluster(Identifier(L"B"), Identifier(L"C2"), {L"K1", L"KX"});
    renamed.setClusterType(schema::Cluster::kIndexCluster);
    // The fixture's compare() is tied to newCluster, so this pair is passed directly. name=1 comes
    // from C against C2; in the brackets K1 gives "-" and K2 against KX gives "n".
    const auto result = ClusterDelta::compare(&oldCluster, &renamed, options);
    EXPECT_EQ(describe(result.get()), "owner=0,name=1,keySize=0,type=0,cache=0,index=0 [-n]");
}

TEST_F(ClusterDeltaTest, oneMoreKeyColumnIsADelta)
{
    // K3 exists in the reference alone and gets no entry: the two entries are K1 and K2, both
    // equal. The unequal column count shows only in the result not being null.
    newCluster.addColumn(numberColumn(L"K3", 10));
    EXPECT_EQ(compare(), "owner=0,name=0,keySize=0,type=0,cache=0,index=0 [--]");
    setOptions([](CompareOptions&) {});
    EXPECT_EQ(compare(), "equivalent");
}

TEST_F(ClusterDeltaTest, physicalPropertiesAndCache)
{
    newCluster.setCache(true);
    newCluster.setParallel(schema::ParallelSpec(2, 1));
    EXPECT_EQ(compare(), "owner=0,name=0,keySize=0,type=0,cache=1,index=0");
    // This also drops the fixture's setIndexClusterIndexes, so the index state turns from 0 to -1
    // although no index changed. The cache difference needs no option here, the parallel one does.
    setOptions([](CompareOptions& o) { o.setPhysicalParallelism(true); });
    EXPECT_EQ(compare(), "owner=0,name=0,keySize=0,type=0,parallelism=1,cache=1,index=-1");
}

// One element per cluster index state, each with a data type and a name difference in its key.
TEST(ClusterDelta, elementsWithColumnDeltasForEveryIndexState)
{
    ModelBuilder work;
    ModelBuilder ref;
    DeltaOptions options;
    options.addSchemaMapping(Identifier(L"A"), Identifier(L"B"));
    CompareOptions compareOptions;
    compareOptions.setClusterColumns(true);
    compareOptions.setClusterColumnName(true);
    compareOptions.setCommonNumericPrecision(true);
    compareOptions.setIndexClusterIndexes(true);
    compareOptions.setIndexName(true);
    options.setCompareOptions(compareOptions);

    std::wostringstream out;
    // Indexed by state + 1, so -1 picks C_HASH and 3 picks C_CHANGED.
    const wchar_t* const names[] = {L"C_HASH", L"C_EQUAL", L"C_EXTRA", L"C_ABSENT", L"C_CHANGED"};
    for (int state = -1; state <= 3; ++state) {
        const Identifier name(names[state + 1]);
        auto& oldCluster = work.cluster(Identifier(L"A"), name, {});
        oldCluster.addColumn(numberColumn(L"K1", 10));
        oldCluster.addColumn(numberColumn(L"K2", 10));
        auto& newCluster = ref.cluster(Identifier(L"B"), name, {});
        // K1 differs in precision (10 against 12) and the second column in name, so even state 0,
        // whose indexes are equal, yields a delta to write.
        newCluster.addColumn(numberColumn(L"K1", 12));
        newCluster.addColumn(numberColumn(L"KX", 10));
        if (state == -1) {
            oldCluster.setClusterType(schema::Cluster::kHashCluster);
            newCluster.setClusterType(schema::Cluster::kHashCluster);
            newCluster.setCache(true);
        }
        // State 0 has CI on both sides, 1 in the reference alone, 2 in the working cluster alone,
        // and 3 sets CI against CI2, a difference that setIndexName lets count.
        if (state == 0 || state == 2 || state == 3)
            work.clusterIndex(oldCluster, Identifier(L"CI"));
        if (state == 0 || state == 1)
            ref.clusterIndex(newCluster, Identifier(L"CI"));
        if (state == 3)
            ref.clusterIndex(newCluster, Identifier(L"CI2"));
        const auto result = ClusterDelta::compare(&oldCluster, &newCluster, options);
        ASSERT_TRUE(result);
        EXPECT_EQ(static_cast<int>(result->getClusterIndexState()), state);
        EXPECT_EQ(result->getClusterIndexDelta() != nullptr, state == 3);
        // Appends to one stream, so the loop order is the element order in the golden file.
        result->writeXml(out, 1, 2, &options, false);
    }
    delta::testing::expectGolden(out, "tables/cluster-index-states.xml");
}

} // namespace
} // namespace cluster_delta_test
