// Cluster escalation cases: two models, the policy, which changed tables and clusters are rebuilt, and the
// trace and final lists of the escalation.
#include "DecisionCases.h"

#include "ddl/DdlGenerator.h"
#include "delta/ClusterDelta.h"
#include "delta/DatabaseDelta.h"
#include "delta/TableDelta.h"
#include "foundation/transcode/LenientUtf8.h"
#include "schema/Cluster.h"
#include "schema/Table.h"
#include "schema/TableOrgClustered.h"
#include "sync/QualifiedNames.h"
#include "testsupport/CaseTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace escalation_test {
namespace {

using namespace orvo;
using namespace orvo::sync::testing;
using delta::ClusterEscalationPolicy;
using sql::Identifier;
using testsupport::DeltaFixture;
using testsupport::ModelBuilder;

// The owner in the working model. The reference model uses the same owner unless a case is mapped,
// and then the one below.
const Identifier kS(L"S");
const Identifier kR(L"R");

// How a table of a cluster stands in the reference model.
enum class Fate { kEqual, kAbsent, kChanged };

// Describes one cluster for both models at once. The working model gets every table listed; the
// fates and the changed flag take effect only when the reference model is built.
struct ClusterSpec {
    const wchar_t* name;
    /// One entry per table "<cluster>_T1" ...
    std::vector<Fate> tables;
    bool changed = false;
    // Takes precedence over the index flag: a hash cluster is built without an index whatever that
    // flag says.
    bool hash = false;
    bool indexed = true;
};

struct EscalationCase {
    // Serves as the test's name and as the key into escalation.txt, so it must be unique and made
    // of letters and digits.
    std::string name;
    ClusterEscalationPolicy policy;
    std::vector<ClusterSpec> clusters;
    /// Changed tables and clusters that the case files as rebuilt; other changed ones are altered.
    std::set<std::wstring> rebuilt;
    /// The reference schema is R, mapped to the working S.
    bool mapped = false;
    /// Adds objects to a model (the reference model when `reference`).
    std::function<void(ModelBuilder&, const Identifier& owner, bool reference)> more = nullptr;
};

// GoogleTest finds this by argument lookup and prints the case by its name in failure messages
// instead of dumping its bytes.
void PrintTo(const EscalationCase& c, std::ostream* out)
{
    *out << c.name;
}

void buildCluster(ModelBuilder& model, const Identifier& owner, const ClusterSpec& spec, bool reference)
{
    model.schema(owner);
    schema::Cluster& cluster = model.cluster(owner, Identifier(spec.name), {L"K"});
    if (spec.hash) {
        cluster.setClusterType(schema::Cluster::kHashCluster);
    } else if (spec.indexed) {
        model.clusterIndex(cluster, Identifier(std::wstring(spec.name) + L"_IX"));
    }
    // The cache setting is the one difference put into a changed cluster, and only on the
    // reference side, so that the comparison yields a delta for it.
    if (reference && spec.changed) {
        cluster.setCache(true);
    }
    for (std::size_t table_idx = 0; table_idx < spec.tables.size(); ++table_idx) {
        const Fate fate = spec.tables[table_idx];
        if (reference && fate == Fate::kAbsent) {
            continue;
        }
        // The number comes from the position in the list, so a table left out keeps its number
        // free. With kAbsent, kEqual, kChanged for cluster C the reference holds C_T2 and C_T3,
        // and C_T1 exists only in the working model.
        const Identifier name(std::wstring(spec.name) + L"_T" + std::to_wstring(table_idx + 1));
        schema::Table& table = model.clusteredTable(cluster, owner, name, {L"K", L"V"});
        // A different comment is enough to make the table count as changed. Whether it is then
        // altered or rebuilt is decided by the case, not by the kind of change.
        if (reference && fate == Fate::kChanged) {
            table.setComment(L"changed");
        }
    }
}

// Files the delta as the kind sections would, with the case's choice of rebuilds.
delta::SyncAnalysisLists fill(const delta::DatabaseDelta& result, const std::set<std::wstring>& rebuilt)
{
    // What is absent from the reference goes to the drop lists and what is extra there to the
    // create lists. The modify lists hold plain pointers into the delta, so it has to outlive the
    // lists.
    delta::SyncAnalysisLists lists;
    lists.dropTables = result.getAbsentTables();
    lists.createTables = result.getExtraTables();
    lists.dropClusters = result.getAbsentClusters();
    lists.createClusters = result.getExtraClusters();
    for (const auto& entry : result.getTableDeltas()) {
        const auto& tableDelta = dynamic_cast<const delta::TableDelta&>(*entry);
        // Matched by the working name without its owner. A name that has no delta, such as that of
        // an equal table, never gets here and has no effect.
        if (rebuilt.count(tableDelta.getOld()->getName().toString()) != 0) {
            lists.rebuildTables.emplace_back(tableDelta.getOld(), tableDelta.getNew());
        } else {
            lists.modifyTables.push_back(&tableDelta);
        }
    }
    for (const auto& entry : result.getClusterDeltas()) {
        const auto& clusterDelta = dynamic_cast<const delta::ClusterDelta&>(*entry);
        if (rebuilt.count(clusterDelta.getOld()->getName().toString()) != 0) {
            lists.rebuildClusters.emplace_back(clusterDelta.getOld(), clusterDelta.getNew());
        } else {
            lists.modifyClusters.push_back(&clusterDelta);
        }
    }
    return lists;
}

// The label is written even for an empty list, so every list keeps its line in the golden text.
// The callback writes one entry, and a blank precedes each.
template <class List, class Name> void writeList(std::wostream& out, const wchar_t* label, const List& list, Name name)
{
    out << L"-> " << label << L":";
    for (const auto& entry : list) {
        out << L' ';
        name(out, entry);
    }
    out << L'\n';
}

// The cluster and table lists after the escalation; pairs as working/reference.
std::wstring listsText(const delta::SyncAnalysisLists& lists)
{
    std::wostringstream out;
    auto pair = [](std::wostream& o, const auto& p) {
        delta::writeQualifiedName(o, *p.first) << L'/';
        delta::writeQualifiedName(o, *p.second);
    };
    auto changed = [](std::wostream& o, const auto* d) { delta::writeQualifiedName(o, *d->getOld()); };
    // The order and labels of these four lines are part of the golden texts. The drop and create
    // lists are not written.
    writeList(out, L"rebuildClusters", lists.rebuildClusters, pair);
    writeList(out, L"modifyClusters", lists.modifyClusters, changed);
    writeList(out, L"rebuildTables", lists.rebuildTables, pair);
    writeList(out, L"modifyTables", lists.modifyTables, changed);
    return out.str();
}

// Builds both models, takes their delta, files it as the case says, runs the escalation and
// returns its trace followed by the lists it left behind.
std::string runEscalation(const EscalationCase& c)
{
    DeltaFixture fixture;
    const Identifier& referenceOwner = c.mapped ? kR : kS;
    for (const ClusterSpec& spec : c.clusters) {
        buildCluster(fixture.working(), kS, spec, false);
        buildCluster(fixture.reference(), referenceOwner, spec, true);
    }
    // An empty std::function would throw when called, so cases without extra objects are passed
    // over.
    if (c.more) {
        c.more(fixture.working(), kS, false);
        c.more(fixture.reference(), referenceOwner, true);
    }
    if (c.mapped) {
        // Has to be set before the analysis and the delta are taken, since otherwise the objects
        // of S and R would not be compared with each other.
        fixture.mapSchema(kS, kR);
    }
    // The callback sets the case's policy and switches on the capability to drop a cluster
    // together with its tables, so no case depends on the generator's own answer.
    const auto analysis = analyse(fixture, kOracle92, [&](auto& options, auto& generator) {
        options.clusterEscalationPolicy = c.policy;
        generator.setCapability(&schema::DdlGenerator::canDropClusterIncludingTables, true);
    });
    delta::SyncAnalysisLists lists = fill(fixture.delta(), c.rebuilt);
    // Changes the lists in place and writes its trace to the log, so the text below has to be put
    // together after this call.
    analysis->object->escalateClusters(lists, analysis->log);
    return transcode::toUtf8Lenient(analysis->log.str() + listsText(lists));
}

const std::vector<EscalationCase>& escalationCases()
{
    using enum Fate;
    using P = ClusterEscalationPolicy;
    // After the tables of a cluster come its flags changed, hash and indexed. The threshold cases
    // lie close to their limits: two of four and one of three tables dropped under kMajority, then
    // three of three and two of three touched under kAll. A dropped table counts along with
    // rebuilt ones in the first kAll case, where T2 is absent and T1 and T3 are rebuilt. The
    // outcome is in the golden text.
    static const std::vector<EscalationCase> cases = {
        // The cluster itself is rebuilt: its equal and altered tables follow it although nothing is chosen.
        {"neverStillEscalatesTablesOfARebuiltCluster",
         P::kNever,
         {{L"C", {kChanged, kEqual, kChanged}, true}},
         {L"C", L"C_T1"}},
        {"anyEscalatesAnUnchangedClusterAndItsTables", P::kAny, {{L"C", {kAbsent, kEqual, kChanged}}}, {}},
        {"majorityTwoOfFour", P::kMajority, {{L"C", {kAbsent, kEqual, kAbsent, kEqual}}}, {}},
        {"majorityOneOfThree", P::kMajority, {{L"C", {kEqual, kAbsent, kEqual}}}, {}},
        {"allThreeOfThree", P::kAll, {{L"C", {kChanged, kAbsent, kChanged}}}, {L"C_T1", L"C_T3"}},
        {"allTwoOfThree", P::kAll, {{L"C", {kChanged, kEqual, kChanged}}}, {L"C_T1", L"C_T3"}},
        // A modified cluster becomes the pair of its two sides; the other modified cluster keeps its place.
        {"anyEscalatesAModifiedCluster",
         P::kAny,
         {{L"A", {kEqual}, true}, {L"B", {kChanged, kChanged}, true}, {L"C", {kEqual}, true}},
         {L"B_T1"},
         true},
        {"alreadyRebuiltClusterIsNotChosenAgain", P::kAny, {{L"C", {kChanged, kEqual}, true}}, {L"C", L"C_T1"}},
        {"hashClusterNeedsNoIndex", P::kAny, {{L"C", {kChanged, kEqual}, false, true, false}}, {L"C_T1"}},
        {"indexClusterWithoutIndexWarnsPerRebuiltTable",
         P::kAny,
         {{L"C", {kChanged, kEqual, kAbsent}, false, false, false}},
         {L"C_T1"},
         true},
        // A snapshot may name a cluster it does not hold: such tables are passed over.
        {"clusteredTablesWithoutClusterArePassedOver",
         P::kAny,
         {},
         {L"L_RB"},
         false,
         [](ModelBuilder& model, const Identifier& owner, bool reference) {
             // With no cluster in the case, buildCluster never runs, so the schema has to be added
             // here.
             model.schema(owner);
             for (const std::wstring name : {L"L_EQ", L"L_MOD", L"L_RB"}) {
                 schema::Table& table = model.table(owner, Identifier(name), {L"K"});
                 table.setOrganization(new schema::TableOrgClustered());
                 // Gives one table of each kind: L_EQ is equal, L_MOD is changed and altered, and
                 // L_RB is changed and named in the case as rebuilt.
                 if (reference && name != L"L_EQ") {
                     table.setComment(L"changed");
                 }
             }
         }},
    };
    return cases;
}

class EscalationTest : public ::testing::TestWithParam<EscalationCase> {};

TEST_P(EscalationTest, tracesAndMovesToRebuild)
{
    const auto expected = testsupport::readCaseTable("escalation.txt");
    const auto found = expected.find(GetParam().name);
    // An assertion, because the next line reads through the iterator and must not do so at the end
    // of the map.
    ASSERT_NE(found, expected.end()) << "no golden text for " << GetParam().name;
    EXPECT_EQ(runEscalation(GetParam()), found->second);
}

INSTANTIATE_TEST_SUITE_P(Escalation, EscalationTest, ::testing::ValuesIn(escalationCases()),
                         [](const ::testing::TestParamInfo<EscalationCase>& info) { return info.param.name; });

// The counterpart of the test above: that one fails for a case without a golden text, this one for
// a golden text without a case. A renamed or removed case therefore cannot leave its old text
// behind unnoticed.
TEST(EscalationTableTest, everyGoldenCaseIsRun)
{
    for (const auto& [name, text] : testsupport::readCaseTable("escalation.txt")) {
        bool listed = false;
        for (const EscalationCase& c : escalationCases()) {
            listed = listed || c.name == name;
        }
        EXPECT_TRUE(listed) << "golden case not run: " << name;
    }
}

} // namespace
} // namespace escalation_test
