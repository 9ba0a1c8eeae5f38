// The two analysis summaries over filled lists: the counts per kind and the affected objects.
#include "delta/ClusterDelta.h"
#include "delta/DatabaseDelta.h"
#include "delta/SequenceDelta.h"
#include "delta/TableDelta.h"
#include "foundation/transcode/LenientUtf8.h"
#include "schema/Cluster.h"
#include "schema/Database.h"
#include "schema/Sequence.h"
#include "schema/Table.h"
#include "sync/DbBrenix.h"
#include "testsupport/CaseTable.h"
#include "testsupport/DeltaFixture.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <sstream>

namespace summary_test {
namespace {

using namespace orvo;
using delta::DbBrenix;
using sql::Identifier;
using testsupport::DeltaFixture;
using testsupport::ModelBuilder;

// The working objects belong to W and the reference objects to R. The differing owners make the
// schema mapping matter, both when comparing and when writing the summaries.
const Identifier kW(L"W");
const Identifier kR(L"R");

std::string expected(const std::string& name)
{
    const auto cases = testsupport::readCaseTable("summaries.txt");
    const auto found = cases.find(name);
    if (found == cases.end()) {
        // A non-fatal failure, because the fatal ASSERT macros cannot be used in a function that
        // returns a value. The empty text returned then lets the caller's comparison report the
        // actual output.
        ADD_FAILURE() << "no golden text for " << name;
        return {};
    }
    return found->second;
}

std::string summaries(const delta::SyncAnalysisLists& lists, const IdentMap* mapping)
{
    // Both summaries go to one stream, so one expected text covers their order and whatever
    // formatting state the first leaves for the second.
    std::wostringstream out;
    DbBrenix::writeAnalysisSummary(out, lists);
    DbBrenix::writeAffectedObjects(out, lists, mapping);
    return transcode::toUtf8Lenient(out.str());
}

TEST(SummaryTest, emptyListsGiveTheHeadersAndClosingLinesOnly)
{
    EXPECT_EQ(summaries(delta::SyncAnalysisLists(), nullptr), expected("empty"));
}

TEST(SummaryTest, rowsStayRightAlignedOnAStreamLeftInLeftAdjustment)
{
    // Only the sizes of the lists are read, so the entries need no objects.
    delta::SyncAnalysisLists lists;
    lists.dropDbLinks.assign(1, nullptr);
    lists.modifyDbLinks.assign(2, nullptr);
    std::wostringstream out;
    // The mask clears right and internal adjustment first, so that left is the only flag set.
    out.setf(std::ios_base::left, std::ios_base::adjustfield);
    // A visible fill character: padding that took the stream's own fill would show up as stars,
    // whereas blanks would hide it.
    out.fill(L'*');
    DbBrenix::writeAnalysisSummary(out, lists);
    // The row writers are also called directly, on the same stream, since they have to set their
    // own alignment and not rely on the summary before them.
    DbBrenix::writeAffectedObjectRow(out, L"TABLE", DbBrenix::AffectedAction::kDrop, kW, Identifier(L"T"));
    DbBrenix::writeAnalysisSummaryRow(out, L"Tables", 0, 1, 0, 0);
    EXPECT_EQ(transcode::toUtf8Lenient(out.str()), expected("dbLinkRowAfterLeftAdjustment"));
}

void sequence(ModelBuilder& model, const Identifier& owner, const wchar_t* name, bool changed)
{
    model.schema(owner);
    // The cycle flag is the one property set differently, so a pair built with false on one side
    // and true on the other differs in that alone. The cache flag does the same for clusters and
    // the comment for tables.
    model.database().createSequence(owner, Identifier(name))->setCycle(changed);
}

void cluster(ModelBuilder& model, const Identifier& owner, const wchar_t* name, bool changed)
{
    model.schema(owner);
    model.cluster(owner, Identifier(name), {L"K"}).setCache(changed);
}

void table(ModelBuilder& model, const Identifier& owner, const wchar_t* name, bool changed)
{
    model.schema(owner);
    model.table(owner, Identifier(name), {L"ID"}).setComment(changed ? L"changed" : L"");
}

// Per kind: one object only in the working model (dropped), one only in the reference model (created),
// and changed ones filed as rebuilt ("_RB"), as dropped and created ("_TMP") or as altered.
void buildKinds(DeltaFixture& fixture)
{
    ModelBuilder& working = fixture.working();
    ModelBuilder& reference = fixture.reference();
    sequence(working, kW, L"SQ_DROP", false);
    sequence(reference, kR, L"SQ_NEW", false);
    // The two sides share the name but not the owner or the changed property, so each name becomes
    // one sequence delta.
    for (const wchar_t* name : {L"SQ_MOD", L"SQ_RB"}) {
        sequence(working, kW, name, false);
        sequence(reference, kR, name, true);
    }
    cluster(working, kW, L"CL_DROP", false);
    cluster(reference, kR, L"CL_NEW", false);
    for (const wchar_t* name : {L"CL_MOD", L"CL_RB"}) {
        cluster(working, kW, name, false);
        cluster(reference, kR, name, true);
    }
    table(working, kW, L"T_DROP", false);
    table(reference, kR, L"T_NEW", false);
    for (const wchar_t* name : {L"T_MOD", L"T_RB", L"T_TMP"}) {
        table(working, kW, name, false);
        table(reference, kR, name, true);
    }
    // Has to come before compare(): it pairs the objects of W with those of R, so that W.T_MOD and
    // R.T_MOD are taken as one changed table.
    fixture.mapSchema(kW, kR);
}

bool named(const schema::SchemaObject& object, const wchar_t* suffix)
{
    const std::wstring name = object.getName().toString();
    // The length is checked first, because the subtraction is unsigned and would wrap for a name
    // shorter than the suffix. For T_RB and _RB the comparison starts at 4 - 3 = 1.
    return name.size() >= std::wcslen(suffix) &&
           name.compare(name.size() - std::wcslen(suffix), name.npos, suffix) == 0;
}

// Files the delta as the analysis would, tables ending in "_TMP" as a drop and a create.
delta::SyncAnalysisLists fill(const delta::DatabaseDelta& result)
{
    delta::SyncAnalysisLists lists;
    // Absent objects exist only in the working model and are dropped; extra ones exist only in the
    // reference model and are created.
    lists.dropSequences = result.getAbsentSequences();
    lists.createSequences = result.getExtraSequences();
    for (const auto& entry : result.getSequenceDeltas()) {
        // The list gets a plain pointer to an entry that the delta keeps, so the delta has to
        // outlive the lists. SQ_RB goes to the rebuilt sequences and SQ_MOD to the modified ones;
        // both lists hold the delta itself.
        const auto* d = dynamic_cast<const delta::SequenceDelta*>(entry.get());
        (named(*d->getOld(), L"_RB") ? lists.rebuildSequences : lists.modifySequences).push_back(d);
    }
    lists.dropClusters = result.getAbsentClusters();
    lists.createClusters = result.getExtraClusters();
    for (const auto& entry : result.getClusterDeltas()) {
        const auto* d = dynamic_cast<const delta::ClusterDelta*>(entry.get());
        if (named(*d->getOld(), L"_RB")) {
            // Unlike for sequences, a rebuild is filed as a pair of old and new object; only a
            // modification keeps the delta. Tables follow the same pattern.
            lists.rebuildClusters.emplace_back(d->getOld(), d->getNew());
        } else {
            lists.modifyClusters.push_back(d);
        }
    }
    lists.dropTables = result.getAbsentTables();
    lists.createTables = result.getExtraTables();
    for (const auto& entry : result.getTableDeltas()) {
        const auto* d = dynamic_cast<const delta::TableDelta*>(entry.get());
        // T_TMP joins T_DROP and T_NEW, so both lists end with two tables, while T_RB is the only
        // entry in the rebuild list. The counter goes up once per such pair, here to 1, and is
        // what marks it as a recreated table and not an unrelated drop and create.
        if (named(*d->getOld(), L"_TMP")) {
            lists.dropTables.push_back(d->getOld());
            lists.createTables.push_back(d->getNew());
            ++lists.recreatedTableCount;
        } else if (named(*d->getOld(), L"_RB")) {
            lists.rebuildTables.emplace_back(d->getOld(), d->getNew());
        } else {
            lists.modifyTables.push_back(d);
        }
    }
    return lists;
}

TEST(SummaryTest, countsARecreatedTableAsARebuildAndListsItUnderCreateAndDrop)
{
    DeltaFixture fixture;
    buildKinds(fixture);
    const delta::DatabaseDelta* result = fixture.compare();
    // Stops the test before the pointer is dereferenced below.
    ASSERT_NE(result, nullptr);
    const delta::SyncAnalysisLists lists = fill(*result);
    // The summaries get the same mapping that the comparison used. The fixture is still alive
    // here, which the pointers in the lists depend on.
    EXPECT_EQ(summaries(lists, fixture.deltaOptions().getSchemaMappings()), expected("mappedKinds"));
}

} // namespace
} // namespace summary_test
