/*
 * Checks what the synchronisation analysis decides for an index that differs between a working and
 * a reference model. One group of cases builds both models through small composable makers, asks
 * determineIndexAction for a verdict and compares the outcome with the golden file
 * index_decisions.txt. The other group varies one physical property at a time and compares the
 * result of getIndexAlterations with a bit mask written in the case. Both look the index delta up
 * by its working-side names, so the working index is called IX_V throughout. A new decision case
 * needs an entry in the golden file as well as in indexCases().
 */
#include "DecisionCases.h"

#include "ddl/DdlGenerator.h"
#include "delta/TableDelta.h"
#include "schema/BlockAttributes.h"
#include "schema/Database.h"
#include "schema/Index.h"
#include "schema/SegmentAttributes.h"
#include "schema/Storage.h"
#include "schema/Table.h"
#include "schema/TableOrgExternal.h"
#include "schema/TableOrgHeap.h"
#include "schema/TableOrgTemp.h"

#include <gtest/gtest.h>

namespace index_decision_test {
namespace {

using namespace orvo;
using namespace orvo::sync::testing;
using delta::DbBrenix;
using sql::Identifier;
using testsupport::DeltaFixture;
using testsupport::RecordingDdlGenerator;
using Setup = std::function<void(delta::SyncAnalysisOptions&, RecordingDdlGenerator&)>;
using IndexMaker = std::function<void(testsupport::ModelBuilder&, schema::Table&)>;

const Identifier kS(L"S");
const Identifier kT(L"T");

schema::Index& addIndex(testsupport::ModelBuilder& model, schema::Table& table, const wchar_t* name,
                        const testsupport::Columns& columns, int type = schema::Index::kNormal)
{
    return model.index(table, Identifier(name), columns, type);
}

// S.T (ID, V) with one index per side.
std::function<void(DeltaFixture&)> indexes(IndexMaker working, IndexMaker reference)
{
    // Captures by value, because the returned function runs long after the two makers passed in
    // have gone out of scope.
    return [=](DeltaFixture& f) {
        auto [w, r] = f.bothTables(kS, kT, {L"ID", L"V"});
        working(f.working(), *w);
        reference(f.reference(), *r);
    };
}

// Returns a maker for one side. The optional change runs once the index exists, so a case can
// adjust a property that the builder takes no argument for; null means no adjustment.
IndexMaker plainIndex(const wchar_t* name, testsupport::Columns columns = {L"V"}, int type = schema::Index::kNormal,
                      std::function<void(schema::Index&)> change = nullptr)
{
    return [=](testsupport::ModelBuilder& model, schema::Table& table) {
        schema::Index& index = addIndex(model, table, name, columns, type);
        if (change) {
            change(index);
        }
    };
}

// The generated flag is set explicitly here, in addition to giving the index a system-style name.
IndexMaker generatedIndex(const wchar_t* name)
{
    return plainIndex(name, {L"V"}, schema::Index::kNormal, [](schema::Index& index) { index.setGenerated(true); });
}

// IX_V becomes a generated name; both reference and working S.U also hold an index IX_V.
std::function<void(DeltaFixture&)> clashingIndex(const wchar_t* workingOwner, const wchar_t* referenceOwner)
{
    // Oracle allows an owner only one index of a given name. In the reference IX_V belongs to U,
    // so the index on T cannot simply keep that name as it does in userToGeneratedNameKept.
    return [=](DeltaFixture& f) {
        const Identifier wOwner(workingOwner);
        const Identifier rOwner(referenceOwner);
        f.working().schema(wOwner);
        f.reference().schema(rOwner);
        auto& w = f.working().table(wOwner, kT, {L"ID", L"V"});
        auto& r = f.reference().table(rOwner, kT, {L"ID", L"V"});
        addIndex(f.working(), w, L"IX_V", {L"V"});
        addIndex(f.reference(), r, L"SYS_C0002", {L"V"}).setGenerated(true);
        addIndex(f.working(), f.working().table(wOwner, Identifier(L"U"), {L"ID"}), L"IX_V", {L"ID"});
        addIndex(f.reference(), f.reference().table(rOwner, Identifier(L"U"), {L"ID"}), L"IX_V", {L"ID"});
        // With different owners, such as W and R, the mapping pairs the two schemas so that their
        // tables are compared with each other. With S on both sides none is needed.
        if (wOwner != rOwner) {
            f.mapSchema(wOwner, rOwner);
        }
    };
}

// An index of the given owner on S.T.
IndexMaker ownedIndex(const wchar_t* owner)
{
    // Creates the index on the database directly and attaches it to the table, because addIndex
    // has no parameter for an owner. The index may thus belong to O1 or O2 while its table stays
    // in S.
    return [=](testsupport::ModelBuilder& model, schema::Table& table) {
        model.schema(Identifier(owner));
        schema::Index* index = model.database().createIndex(Identifier(owner), Identifier(L"IX_V"));
        index->setIndexType(schema::Index::kNormal);
        index->addColumn(0, L"V", false, sql::QualifiedName());
        table.addIndex(index);
    };
}

// The owner is that of the working table, not of the index: ownerChanged keeps the default S
// although its indexes belong to O1 and O2, and the mapped clash passes W.
std::function<std::string(const DbBrenix&, const DeltaFixture&)> decide(const wchar_t* owner = L"S")
{
    return [=](const DbBrenix& analysis, const DeltaFixture& f) {
        return verdict(analysis.determineIndexAction(f.indexDelta(Identifier(owner), kT, Identifier(L"IX_V"))));
    };
}

// Compresses one leading column, the whole key of the single-column index IX_V.
auto compressed = [](schema::Index& index) { index.setPrefixLength(1); };

const std::vector<DecisionCase>& indexCases()
{
    // Static, so the list is built once and the returned reference stays valid for both its users:
    // the parameterised suite and the check against the golden file.
    static const std::vector<DecisionCase> cases = {
        {"userToGeneratedNameKept", kOracle92, indexes(plainIndex(L"IX_V"), generatedIndex(L"SYS_C0002")), nullptr,
         decide()},
        {"userToGeneratedForced", kOracle92, indexes(plainIndex(L"IX_V"), generatedIndex(L"SYS_C0002")),
         [](delta::SyncAnalysisOptions& o, RecordingDdlGenerator&) { o.forceIndexRenames = true; }, decide()},
        {"userToGeneratedClash", kOracle92, clashingIndex(L"S", L"S"), nullptr, decide()},
        {"userToGeneratedClashUnderMapping", kOracle92, clashingIndex(L"W", L"R"), nullptr, decide(L"W")},
        {"ownerChanged", kOracle92, indexes(ownedIndex(L"O1"), ownedIndex(L"O2")), nullptr, decide()},
        {"normalToBitmap", kOracle92, indexes(plainIndex(L"IX_V"), plainIndex(L"IX_V", {L"V"}, schema::Index::kBitmap)),
         nullptr, decide()},
        {"toFunctionBased", kOracle92,
         indexes(plainIndex(L"IX_V"), plainIndex(L"IX_V", {L"SYS_NC00003$"}, schema::Index::kNormal,
                                                 [](schema::Index& i) { i.setColumnExpression(1, L"UPPER(V)"); })),
         nullptr, decide()},
        {"columnsChanged", kOracle92, indexes(plainIndex(L"IX_V"), plainIndex(L"IX_V", {L"ID"})), nullptr, decide()},
        {"iotTopCompression", kOracle92,
         indexes(plainIndex(L"IX_V", {L"V"}, schema::Index::kIotTop),
                 plainIndex(L"IX_V", {L"V"}, schema::Index::kIotTop, compressed)),
         nullptr, decide()},
        {"normalCompression", kOracle92,
         indexes(plainIndex(L"IX_V"), plainIndex(L"IX_V", {L"V"}, schema::Index::kNormal, compressed)), nullptr,
         [](const DbBrenix& analysis, const DeltaFixture& f) {
             // Adds the alteration mask after the verdict, so the golden entry for this case pins
             // down both which action is chosen and what is to be altered.
             const auto& delta = f.indexDelta(kS, kT, Identifier(L"IX_V"));
             return verdict(analysis.determineIndexAction(delta)) + " " + mask(analysis.getIndexAlterations(delta));
         }},
    };
    return cases;
}

class IndexDecisionTest : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(IndexDecisionTest, logsTheReasonAndVerdict)
{
    expectCase("index_decisions.txt", GetParam());
}

INSTANTIATE_TEST_SUITE_P(Indexes, IndexDecisionTest, ::testing::ValuesIn(indexCases()),
                         [](const ::testing::TestParamInfo<DecisionCase>& info) { return info.param.name; });

TEST(IndexDecisionTableTest, everyGoldenCaseIsRun)
{
    // Guards the opposite direction: a golden entry whose case was removed or renamed here would
    // otherwise go unnoticed.
    expectEveryGoldenCaseListed("index_decisions.txt", indexCases());
}

// Segment attributes with one block attribute, storage value or tablespace set.
struct Physical {
    // These defaults apply to both sides. A case names only the value it changes, such as
    // {.maxTrans = 100}, and the rest stays equal.
    int pctFree = 10;
    int iniTrans = 2;
    int maxTrans = 255;
    int minExtents = 1;
    int pctIncrease = 0;
    int bufferPool = 0;
    const wchar_t* tablespace = L"USERS";
};

// Sets each value explicitly on both sides, so that a difference can come only from the case and
// not from the defaults of the model classes.
schema::SegmentAttributes segment(const Physical& p)
{
    schema::SegmentAttributes attributes;
    schema::BlockAttributes block;
    block.setPctFree(p.pctFree);
    block.setIniTrans(p.iniTrans);
    block.setMaxTrans(p.maxTrans);
    attributes.setBlockAttributes(block);
    schema::Storage storage;
    storage.setMinExtents(p.minExtents);
    storage.setPctIncrease(p.pctIncrease);
    storage.setBufferPool(p.bufferPool);
    attributes.setStorage(storage);
    attributes.setTablespace(Identifier(p.tablespace));
    return attributes;
}

// Filled by position in the list below, so the order of the fields matters. The flag at the end
// has a default, which lets most cases leave it out.
struct MaskCase {
    std::string name;
    int indexType;
    Physical working;
    Physical reference;
    // Applied to the reference index only; null when the Physical values or workingUnusable
    // already describe the case.
    std::function<void(schema::Index&)> change;
    // Passed on as includeBlockAttributes. When it is false, a difference in iniTrans must give an
    // empty mask.
    bool blockAttributes;
    unsigned expected;
    /// The working index unusable, as a dropped partition leaves a global index.
    bool workingUnusable = false;
};

void PrintTo(const MaskCase& c, std::ostream* out)
{
    *out << c.name;
}

class IndexAlterationTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(IndexAlterationTest, givesTheMask)
{
    const MaskCase& c = GetParam();
    DeltaFixture fixture;
    // The tables have to exist on both sides first, because build() looks them up with findTable
    // and dereferences the result.
    fixture.bothTables(kS, kT, {L"ID", L"V"});
    auto build = [&](testsupport::ModelBuilder& model, const Physical& physical, bool isReference) {
        schema::Index& index = addIndex(model, *model.database().findTable(kS, kT), L"IX_V", {L"V"}, c.indexType);
        index.getSegmentAttributes() = segment(physical);
        // Made equal on both sides before the change runs, so monitoring differs only where a case
        // switches it on.
        index.setMonitoring(false);
        if (!isReference && c.workingUnusable)
            index.setValid(false);
        if (isReference && c.change) {
            c.change(index);
        }
    };
    build(fixture.working(), c.working, false);
    build(fixture.reference(), c.reference, true);
    const auto analysis = analyse(fixture, kOracle92, [&](delta::SyncAnalysisOptions& o, RecordingDdlGenerator&) {
        o.includeBlockAttributes = c.blockAttributes;
    });
    EXPECT_EQ(analysis->object->getIndexAlterations(fixture.indexDelta(kS, kT, Identifier(L"IX_V"))), c.expected);
}

// The masks add up by bits. A changed iniTrans gives 0x4 on a normal index but 0x10004 on an
// index-organised table's top index, which is 0x4 plus 0x10000. That higher bit also appears for a
// new tablespace (0x12000), for reversal (0x30000) and alone for an unusable working index. An
// index unusable only in the reference gives 0, as does a difference in monitoring.
INSTANTIATE_TEST_SUITE_P(
    Masks, IndexAlterationTest,
    ::testing::Values(
        MaskCase{"maxTransAlone", schema::Index::kNormal, {}, {.maxTrans = 100}, nullptr, true, 0x8},
        MaskCase{"iniTransOnNormalIndex", schema::Index::kNormal, {}, {.iniTrans = 4}, nullptr, true, 0x4},
        MaskCase{"iniTransOnIotTop", schema::Index::kIotTop, {}, {.iniTrans = 4}, nullptr, true, 0x10004},
        MaskCase{"iniTransOptionOffNormal", schema::Index::kNormal, {}, {.iniTrans = 4}, nullptr, false, 0},
        MaskCase{"iniTransOptionOffIotTop", schema::Index::kIotTop, {}, {.iniTrans = 4}, nullptr, false, 0},
        MaskCase{"tablespace", schema::Index::kNormal, {}, {.tablespace = L"INDX"}, nullptr, true, 0x12000},
        MaskCase{
            "reversed", schema::Index::kNormal, {}, {}, [](schema::Index& i) { i.setReversed(true); }, true, 0x30000},
        MaskCase{
            "logging", schema::Index::kNormal, {}, {}, [](schema::Index& i) { i.setLogging(false); }, true, 0x100000},
        MaskCase{"unusableInTheWorkingDatabase", schema::Index::kNormal, {}, {}, nullptr, true, 0x10000, true},
        MaskCase{"unusableInTheReferenceOnly",
                 schema::Index::kNormal,
                 {},
                 {},
                 [](schema::Index& i) { i.setValid(false); },
                 true,
                 0},
        MaskCase{"nothingInTheMask",
                 schema::Index::kNormal,
                 {},
                 {},
                 [](schema::Index& i) { i.setMonitoring(true); },
                 true,
                 0}),
    [](const ::testing::TestParamInfo<MaskCase>& info) { return info.param.name; });

} // namespace
} // namespace index_decision_test
