// The rebuild of index partitions and subpartitions that the working database holds unusable.
#include "ScriptBodyCases.h"

#include "schema/Index.h"
#include "schema/IndexPartition.h"
#include "schema/IndexPartitioning.h"
#include "schema/IndexSubpartition.h"
#include "schema/Table.h"
#include "testsupport/DeltaFixture.h"
#include "testsupport/ModelBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace index_partition_rebuild_test {
namespace {

using namespace orvo;
using namespace orvo::sync::testing;
using sql::Identifier;
using testsupport::DeltaFixture;

// Builds the same partitioned index on both sides of a comparison, marks chosen parts unusable on
// the working side, and checks which rebuild statements the script body records. partitionedIndex
// shapes the two models, bodyOf passes it to writeBody as the setup of a case, and rebuilds cuts
// the resulting text down to the lines under test. Since one loop builds both indexes, they differ
// in nothing but those marks.
const Identifier kS(L"S");

/// Partitions P1 and P2 of S.IX on S.T, each with subpartitions S1 and S2 when composite; on the working side
/// the parts named are unusable.
void partitionedIndex(DeltaFixture& f, bool composite, const std::vector<std::wstring>& unusable)
{
    auto [working, reference] = f.bothTables(kS, Identifier(L"T"), {L"ID"});
    for (const bool side : {true, false}) {
        testsupport::ModelBuilder& model = side ? f.working() : f.reference();
        schema::Index& index = model.index(side ? *working : *reference, Identifier(L"IX"), {L"ID"});
        index.setPartitioned(true);
        auto* partitioning = new schema::IndexPartitioning();
        for (const wchar_t* name : {L"P1", L"P2"}) {
            const auto isUnusable = [&](const std::wstring& part) {
                // Testing `side` first keeps the reference index usable whatever the list holds.
                return side && std::find(unusable.begin(), unusable.end(), part) != unusable.end();
            };
            auto* partition = new schema::IndexPartition();
            partition->setName(Identifier(name));
            // A composite partition has no status of its own, so its name is not looked up: with
            // `composite` set, listing P1 marks nothing, while P1_S2 does.
            partition->setStatus(composite          ? schema::IndexPartition::kStatusNotApplicable
                                 : isUnusable(name) ? schema::IndexPartition::kStatusUnusable
                                                    : schema::IndexPartition::kStatusUsable);
            for (const wchar_t* sub : {L"S1", L"S2"}) {
                if (!composite)
                    break;
                auto* subpartition = new schema::IndexSubpartition();
                // S1 and S2 occur under both partitions, so the partition's name goes in front: P1
                // gives P1_S1 and P1_S2, the names the list has to use.
                const std::wstring subName = std::wstring(name) + L"_" + sub;
                subpartition->setName(Identifier(subName));
                subpartition->setUsable(!isUnusable(subName));
                partition->addIndexSubpartition(subpartition);
            }
            partitioning->addPartition(partition);
        }
        index.setPartitioning(partitioning);
    }
}

/// The recorded rebuild statements of the body.
std::vector<std::wstring> rebuilds(const std::wstring& body)
{
    std::vector<std::wstring> lines;
    std::wistringstream in(body);
    for (std::wstring line; std::getline(in, line);) {
        // The prefix fits both the partition and the subpartition statement, so a rebuild of the
        // wrong kind still reaches the comparison.
        if (line.starts_with(L"<writeRebuildIndex"))
            lines.push_back(line);
    }
    return lines;
}

std::wstring bodyOf(bool composite, const std::vector<std::wstring>& unusable)
{
    // The setup holds the parameters by reference, so it may run only while this call lasts.
    return writeBody(BodyCase{"rebuild", [&](DeltaFixture& f) {
                                  f.working().schema(kS);
                                  f.reference().schema(kS);
                                  partitionedIndex(f, composite, unusable);
                              }});
}

// With nothing else changed, each unusable part is rebuilt by the statement its kind takes.
TEST(IndexPartitionRebuild, rebuildsEachUnusablePartOnItsOwn)
{
    EXPECT_EQ(rebuilds(bodyOf(false, {L"P2"})), std::vector<std::wstring>{L"<writeRebuildIndexPartition S.IX P2>"});
    // Comparing whole vectors also checks the order and that the usable P1_S1 and P2_S2 bring no
    // statement.
    EXPECT_EQ(rebuilds(bodyOf(true, {L"P1_S2", L"P2_S1"})),
              (std::vector<std::wstring>{L"<writeRebuildIndexSubpartition S.IX P1_S2>",
                                         L"<writeRebuildIndexSubpartition S.IX P2_S1>"}));
}

} // namespace
} // namespace index_partition_rebuild_test
