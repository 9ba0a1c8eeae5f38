/*
 * Tests what the synchronisation analysis decides when the physical organisation of one table,
 * S.T, differs between the working and the reference model. Each case pairs a function that builds
 * both tables with a question put to the finished analysis, whose answer comes back as text. The
 * answers are compared with the cases of segment_decisions.txt, found by case name. A last test
 * goes the other way and looks for cases of that file which the list here lacks, so the list and
 * the file have to be changed together.
 */
#include "DecisionCases.h"

#include "delta/TableDelta.h"
#include "delta/TableOrgHeapDelta.h"
#include "schema/BlockAttributes.h"
#include "schema/Database.h"
#include "schema/NumericDataType.h"
#include "schema/SegmentAttributes.h"
#include "schema/Storage.h"
#include "schema/Table.h"
#include "schema/TableOrgExternal.h"
#include "schema/TableOrgHeap.h"
#include "schema/TableOrgTemp.h"

#include <gtest/gtest.h>

namespace segment_decision_test {
namespace {

using namespace orvo;
using namespace orvo::sync::testing;
using delta::DbBrenix;
using sql::Identifier;
using testsupport::DeltaFixture;
using testsupport::RecordingDdlGenerator;

const Identifier kS(L"S");
const Identifier kT(L"T");

// The cases name only the fields they change and leave the others at these defaults, so two plain
// Heap values give equal organisations. Designated initialisers must follow the order of
// declaration, which matters when a field is added or moved.
struct Heap {
    int pctFree = 10;
    int minExtents = 1;
    int pctIncrease = 0;
    int bufferPool = 0;
    bool logging = true;
};

// Builds a new organisation on each call. Attributes and storage are filled from the inside out
// and then handed over, so the last setters have to come after the inner ones.
schema::TableOrgHeap* heapOrganisation(const Heap& h)
{
    auto* organisation = new schema::TableOrgHeap();
    schema::SegmentAttributes attributes;
    schema::BlockAttributes block;
    block.setPctFree(h.pctFree);
    attributes.setBlockAttributes(block);
    schema::Storage storage;
    storage.setMinExtents(h.minExtents);
    storage.setPctIncrease(h.pctIncrease);
    storage.setBufferPool(h.bufferPool);
    attributes.setStorage(storage);
    organisation->setSegmentAttributes(attributes);
    organisation->setLogging(h.logging);
    return organisation;
}

// S.T on both sides with the organisation each maker gives.
std::function<void(DeltaFixture&)> tables(std::function<schema::TableOrg*()> working,
                                          std::function<schema::TableOrg*()> reference, bool changeColumn = false)
{
    // Captures by value, because the function is stored in a case and runs long after the
    // arguments of tables have gone. The makers are called only then, once for each side.
    return [=](DeltaFixture& f) {
        auto [w, r] = f.bothTables(kS, kT, {L"ID"});
        w->setOrganization(working());
        r->setOrganization(reference());
        // The extra reference column makes the tables differ even when their organisations are
        // equal. Without it such a pair would leave no table delta to ask about.
        if (changeColumn) {
            f.reference().column(*r, Identifier(L"EXTRA"),
                                 new schema::NumericDataType(schema::datatype::kNumber, 10, 0, {}), true);
        }
    };
}

// Answers with the verdict on a re-build, a space, and the mask of the changes found. The caller's
// mask is passed on to the analysis unchanged.
std::function<std::string(const DbBrenix&, const DeltaFixture&)> heapRebuild(unsigned rebuildMask)
{
    return [=](const DbBrenix& analysis, const DeltaFixture& f) {
        // Neither the cast nor the segment delta is checked for null, so this question suits only
        // cases with heap organisations on both sides that differ in their segment attributes.
        const auto* heap = dynamic_cast<const delta::TableOrgHeapDelta*>(f.tableDelta(kS, kT).getOrganizationDelta());
        const delta::SegmentAttributesDelta& segment = *heap->getSegmentAttributesDelta();
        return verdict(analysis.segmentAttributesRequireRebuild(segment, rebuildMask)) + " " +
               mask(analysis.getSegmentAttributeChanges(segment));
    };
}

// Asks about the table as a whole and needs no organisation delta, so it also serves the external,
// temporary and unchanged organisations.
std::function<std::string(const DbBrenix&, const DeltaFixture&)> tableAlterations()
{
    return [](const DbBrenix& analysis, const DeltaFixture& f) {
        return mask(analysis.getTableAlterations(f.tableDelta(kS, kT)));
    };
}

schema::TableOrg* external(const wchar_t* parameters, int rejectLimit)
{
    auto* organisation = new schema::TableOrgExternal();
    organisation->setAccessParameters(parameters);
    organisation->setRejectLimit(dbi::Number(rejectLimit));
    return organisation;
}

schema::TableOrg* temporary(bool cached)
{
    auto* organisation = new schema::TableOrgTemp();
    organisation->setCached(cached);
    return organisation;
}

// Switches off the three kinds of comparison together. Its case changes a value in the block
// attributes and two in the storage, and so shows what is left of them.
auto optionsOff = [](delta::SyncAnalysisOptions& o, RecordingDdlGenerator&) {
    o.includeBlockAttributes = false;
    o.includeSegmentStorage = false;
    o.includePlacement = false;
};

const std::vector<DecisionCase>& segmentCases()
{
    // Kept in a static because two callers use the list by reference: the parameterised suite and
    // the check for unlisted golden cases.
    static const std::vector<DecisionCase> cases = {
        {"minExtentsBeforePctIncrease", kOracle92,
         tables([] { return heapOrganisation({}); },
                [] { return heapOrganisation({.minExtents = 2, .pctIncrease = 50}); }),
         nullptr, heapRebuild(0x27f0)},
        {"bufferPoolAloneIsNoRebuild", kOracle92,
         tables([] { return heapOrganisation({}); }, [] { return heapOrganisation({.bufferPool = 1}); }), nullptr,
         heapRebuild(0x27f0)},
        {"allOptionsOff", kOracle92,
         tables([] { return heapOrganisation({}); },
                [] { return heapOrganisation({.pctFree = 20, .minExtents = 2, .bufferPool = 1}); }),
         optionsOff, heapRebuild(0x27ff)},
        {"heapPctFreeAndLogging", kOracle92,
         tables([] { return heapOrganisation({}); },
                [] { return heapOrganisation({.pctFree = 20, .logging = false}); }),
         nullptr, tableAlterations()},
        {"externalAccessParametersAndRejectLimit", kOracle92,
         tables([] { return external(L"FIELDS TERMINATED BY ','", 0); },
                [] { return external(L"FIELDS TERMINATED BY ';'", 10); }),
         nullptr, tableAlterations()},
        {"temporaryCache", kOracle92, tables([] { return temporary(false); }, [] { return temporary(true); }), nullptr,
         tableAlterations()},
        {"noOrganisationDelta", kOracle92,
         tables([] { return heapOrganisation({}); }, [] { return heapOrganisation({}); }, true), nullptr,
         tableAlterations()},
    };
    return cases;
}

class SegmentDecisionTest : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(SegmentDecisionTest, logsTheReasonAndResult)
{
    expectCase("segment_decisions.txt", GetParam());
}

// The case name becomes part of the test's name, so it must be unique and contain only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Segments, SegmentDecisionTest, ::testing::ValuesIn(segmentCases()),
                         [](const ::testing::TestParamInfo<DecisionCase>& info) { return info.param.name; });

TEST(SegmentDecisionTableTest, everyGoldenCaseIsRun)
{
    expectEveryGoldenCaseListed("segment_decisions.txt", segmentCases());
}

} // namespace
} // namespace segment_decision_test
