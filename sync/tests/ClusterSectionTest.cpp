// The cluster sections of the synchronisation script: created and re-built clusters in name order with their
// indexes, and modified clusters with their altered or new cluster index.
#include "RenameAndClusterCases.h"

#include "schema/BlockAttributes.h"
#include "schema/Cluster.h"
#include "schema/Index.h"
#include "schema/SegmentAttributes.h"

#include <gtest/gtest.h>

namespace cluster_section_test {
namespace {

using namespace orvo;
using namespace orvo::sync::testing;
using sql::Identifier;
using testsupport::DeltaFixture;
using testsupport::ModelBuilder;

const char kGoldens[] = "cluster_sections.txt";
const Identifier kS(L"S");

schema::Cluster& cluster(ModelBuilder& model, const Identifier& owner, const wchar_t* name, const wchar_t* index,
                         const wchar_t* keyColumn = L"K")
{
    schema::Cluster& made = model.cluster(owner, Identifier(name), {keyColumn});
    if (index != nullptr)
        model.clusterIndex(made, Identifier(index));
    return made;
}

/// The same cluster on both sides; the reference one gets the change.
schema::Cluster& bothClusters(DeltaFixture& f, const wchar_t* name, const wchar_t* workingIndex,
                              const wchar_t* referenceIndex)
{
    cluster(f.working(), kS, name, workingIndex);
    return cluster(f.reference(), kS, name, referenceIndex);
}

/// The index's INITRANS, which alters in place.
void setIniTrans(schema::Index& index, int value)
{
    schema::BlockAttributes block;
    block.setIniTrans(value);
    schema::SegmentAttributes attributes;
    attributes.setBlockAttributes(block);
    index.getSegmentAttributes() = attributes;
}

/// A.CY and S.CA (with index) and S.CZ (without) created; S.CM re-built, as its key column changes.
void createdAndRebuilt(DeltaFixture& f)
{
    f.working().schema(kS);
    f.reference().schema(kS);
    f.reference().schema(Identifier(L"A"));
    cluster(f.reference(), Identifier(L"A"), L"CY", L"CY_IX");
    cluster(f.reference(), kS, L"CA", L"CA_IX");
    cluster(f.reference(), kS, L"CZ", nullptr);
    cluster(f.working(), kS, L"CM", L"CM_IX");
    cluster(f.reference(), kS, L"CM", L"CM_IX", L"K2");
}

class ClusterSectionTest : public ::testing::TestWithParam<SectionCase> {};

TEST_P(ClusterSectionTest, writesTheGoldenBody)
{
    expectSectionBody(kGoldens, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Clusters, ClusterSectionTest,
    ::testing::Values(SectionCase{"createdAndRebuilt", createdAndRebuilt},
                      SectionCase{"createdAndRebuiltWithoutPartitioning", createdAndRebuilt,
                                  [](delta::SyncAnalysisOptions& options, testsupport::RecordingDdlGenerator&) {
                                      options.includePartitioning = false;
                                  }},
                      // C: only its index alters; D: only the cluster alters; E: gains an index.
                      SectionCase{"modified",
                                  [](DeltaFixture& f) {
                                      f.working().schema(kS);
                                      f.reference().schema(kS);
                                      setIniTrans(*bothClusters(f, L"C", L"C_IX", L"C_IX").getIndex(), 4);
                                      bothClusters(f, L"D", nullptr, nullptr).setCache(true);
                                      bothClusters(f, L"E", nullptr, L"E_IX");
                                  }},
                      SectionCase{"generatedClusterIndex",
                                  [](DeltaFixture& f) {
                                      f.working().schema(kS);
                                      f.reference().schema(kS);
                                      cluster(f.working(), kS, L"C", L"SYS_IL01").getIndex()->setGenerated(true);
                                      schema::Index& index = *cluster(f.reference(), kS, L"C", L"SYS_IL02").getIndex();
                                      index.setGenerated(true);
                                      setIniTrans(index, 4);
                                  },
                                  nullptr, true}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace cluster_section_test
