/*
 * Checks how DatabaseDelta keeps the outcome of a comparison and how it sums it up. No comparison
 * is run: the tests put pairs, one-sided objects and deltas straight into its lists through
 * DatabaseDeltaLists, then ask for equivalence or for totals. Totals arrive through callbacks with
 * a void pointer as context, and the record functions here append each call as a tuple to the
 * vector behind that pointer. Models ties together the two model databases, the options and the
 * delta built over them.
 */
#include "delta/DatabaseDelta.h"

#include "delta/CompareOptions.h"
#include "delta/DeltaOptions.h"
#include "delta/SequenceDelta.h"
#include "schema/Sequence.h"
#include "schema/Table.h"
#include "testsupport/ModelBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace orvo::delta {

// Fills the lists as the comparison driver does.
struct DatabaseDeltaLists {
    // Returning a reference lets a test change the delta's own list; a copy would leave the delta
    // empty.
    static DeltaKindLists<schema::Table>& tables(DatabaseDelta& delta) { return delta.tables_; }
    static DeltaKindLists<schema::Directory>& directories(DatabaseDelta& delta) { return delta.directories_; }
    static DeltaKindLists<schema::Trigger>& triggers(DatabaseDelta& delta) { return delta.triggers_; }
    static DeltaKindLists<schema::StoredProgram>& functions(DatabaseDelta& delta) { return delta.functions_; }
    static DeltaKindLists<schema::Sequence>& sequences(DatabaseDelta& delta) { return delta.sequences_; }
};

} // namespace orvo::delta

namespace {

using namespace orvo;
using delta::CompareOptions;
using delta::DatabaseDelta;
using delta::DatabaseDeltaLists;
using delta::DeltaOptions;
using sql::Identifier;
using testsupport::ModelBuilder;

// Shared by all tests in this source file and raised by any CountingDelta that dies, so a test
// that reads it must set it to zero first.
int destroyed = 0;

// Stands in as a delta with no content of its own. It adds only the count in its destructor, which
// also makes it usable in lists of any object kind.
class CountingDelta : public delta::Delta {
public:
    ~CountingDelta() override { ++destroyed; }
};

// Nothing is compared except what the case turns on.
CompareOptions nothingCompared()
{
    CompareOptions options;
    options.setDirectoryInclude(false);
    options.setLibraryInclude(false);
    options.setDbLinkPublic(false);
    options.setDbLinkPrivate(false);
    options.setSynonymPublic(false);
    options.setSynonymPrivate(false);
    options.setSequenceInclude(false);
    options.setUdtInclude(false);
    options.setClusterInclude(false);
    options.setTableInclude(false);
    options.setViewInclude(false);
    options.setMatViewInclude(false);
    options.setProcedureInclude(false);
    options.setPackageInclude(false);
    // Both trigger switches have to be off, since either of them alone is enough to bring up the
    // trigger record, as TriggerTotalsTest shows.
    options.setTriggerDatabaseTriggers(false);
    options.setTriggerSchemaTriggers(false);
    return options;
}

using KindTotals = std::tuple<int, unsigned, unsigned, unsigned, unsigned, unsigned, unsigned>;

void recordKind(void* context, int type, std::uint32_t working, std::uint32_t reference, std::uint32_t equivalent,
                std::uint32_t notEqual, std::uint32_t extra, std::uint32_t absent)
{
    // The cast is valid only if the caller passed the address of a vector of exactly this tuple
    // type; the void pointer carries no check.
    static_cast<std::vector<KindTotals>*>(context)->emplace_back(type, working, reference, equivalent, notEqual, extra,
                                                                 absent);
}

using SchemaTotals = std::tuple<std::wstring, std::wstring, unsigned, unsigned, unsigned, unsigned, unsigned, unsigned>;

void recordSchema(void* context, const Identifier& name, const Identifier& second, std::uint32_t working,
                  std::uint32_t reference, std::uint32_t equivalent, std::uint32_t notEqual, std::uint32_t extra,
                  std::uint32_t absent)
{
    // The names are copied into wide strings here, so the records stay usable after the callback's
    // identifiers are gone.
    static_cast<std::vector<SchemaTotals>*>(context)->emplace_back(name.c_str(), second.c_str(), working, reference,
                                                                   equivalent, notEqual, extra, absent);
}

// The member order matters. The delta's initialiser takes the addresses of both databases and of
// the options, so those three must be declared before it; they are then also destroyed after it.
struct Models {
    /// The delta keeps a copy of the options as they are when it is made.
    explicit Models(const CompareOptions* compared = nullptr) : options(optionsOf(compared)) {}

    // Static because it runs in the constructor's initialiser list, before the options member
    // exists. A null argument gives DeltaOptions with its defaults.
    static DeltaOptions optionsOf(const CompareOptions* compared)
    {
        DeltaOptions made;
        if (compared != nullptr)
            made.setCompareOptions(*compared);
        return made;
    }

    ModelBuilder working;
    ModelBuilder reference;
    DeltaOptions options;
    DatabaseDelta delta{&working.database(), &reference.database(), &options};

    // Creates the table on the working side, which the tests use for absent entries and for the
    // first half of a pair.
    const schema::Table* oldTable(const wchar_t* owner, const wchar_t* name)
    {
        return &working.table(Identifier(owner), Identifier(name), {L"C"});
    }
    // The same on the reference side, used for extra entries and the second half of a pair.
    const schema::Table* newTable(const wchar_t* owner, const wchar_t* name)
    {
        return &reference.table(Identifier(owner), Identifier(name), {L"C"});
    }
};

TEST(DatabaseDelta, equivalentListsAloneLeaveItEquivalent)
{
    Models models;
    EXPECT_EQ(models.delta.getWorkingDatabase(), &models.working.database());
    EXPECT_EQ(models.delta.getReferenceDatabase(), &models.reference.database());
    ASSERT_NE(models.delta.getOptions(), nullptr);
    EXPECT_NE(models.delta.getOptions(), &models.options);
    auto& tables = DatabaseDeltaLists::tables(models.delta);
    tables.equivalent.emplace_back(models.oldTable(L"A", L"T"), models.newTable(L"A", L"T"));
    EXPECT_TRUE(models.delta.isEquivalent());
    // A null entry will do, because the test needs the list to be non-empty and not a real
    // trigger. One absent object ends the equivalence that the equal pair left intact.
    DatabaseDeltaLists::triggers(models.delta).absent.push_back(nullptr);
    EXPECT_FALSE(models.delta.isEquivalent());
}

// The delta comes with null for both objects, so the entry itself is what makes the result
// unequal.
TEST(DatabaseDelta, aDeltaMakesItNotEquivalent)
{
    Models models;
    DatabaseDeltaLists::functions(models.delta).addDelta(std::make_unique<CountingDelta>(), nullptr, nullptr);
    EXPECT_FALSE(models.delta.isEquivalent());
    EXPECT_EQ(models.delta.getFunctionDeltas().size(), 1u);
}

TEST(DatabaseDelta, sequenceResetRequestIsSetThroughTheList)
{
    Models models;
    auto oldSeq = schema::Sequence::create();
    auto newSeq = schema::Sequence::create();
    // Ownership of the SequenceDelta moves into the list, while the two sequences stay owned by
    // this test.
    DatabaseDeltaLists::sequences(models.delta)
        .addDelta(std::make_unique<delta::SequenceDelta>(oldSeq.get(), newSeq.get()), oldSeq.get(), newSeq.get());
    // The differences view reaches the delta through the read-only list.
    auto& sequence = static_cast<delta::SequenceDelta&>(*models.delta.getSequenceDeltas().front());
    sequence.setResetRequest(delta::SequenceDelta::ResetToLastNumber, dbi::Number());
    EXPECT_EQ(sequence.getResetMode(), delta::SequenceDelta::ResetToLastNumber);
    // Both sequences are freshly created and unchanged, so the reset request is what makes this
    // delta count as a difference.
    EXPECT_FALSE(sequence.isEquivalent());
}

TEST(DatabaseDelta, destructionDeletesEachDeltaOnce)
{
    // Other tests in this process may already have raised the counter.
    destroyed = 0;
    {
        // The inner block ends the life of the models, and with them the delta, before the final
        // count is read.
        Models models;
        DatabaseDeltaLists::tables(models.delta).addDelta(std::make_unique<CountingDelta>(), nullptr, nullptr);
        DatabaseDeltaLists::tables(models.delta).addDelta(std::make_unique<CountingDelta>(), nullptr, nullptr);
        DatabaseDeltaLists::triggers(models.delta).addDelta(std::make_unique<CountingDelta>(), nullptr, nullptr);
        // Still zero after three insertions: handing the deltas over and growing the lists must
        // not destroy any of them.
        EXPECT_EQ(destroyed, 0);
    }
    // Two deltas from the table list and one from the trigger list; a double delete or a leak
    // would give another number.
    EXPECT_EQ(destroyed, 3);
}

// Kind 8 holds one extra, one absent, one equivalent and one differing table. Working counts
// equivalent, differing and absent, 1 + 1 + 1 = 3; reference counts equivalent, differing and
// extra, also 3. Kind 14, the views, is compared but empty and still gets a record of zeros. The
// directory entry gives no record, since its option is off.
TEST(DatabaseDelta, kindTotalsOnlyForComparedKinds)
{
    CompareOptions options = nothingCompared();
    options.setTableInclude(true);
    options.setViewInclude(true);
    Models models(&options);
    auto& tables = DatabaseDeltaLists::tables(models.delta);
    tables.extra.push_back(models.newTable(L"A", L"X"));
    tables.absent.push_back(models.oldTable(L"A", L"Y"));
    tables.equivalent.emplace_back(models.oldTable(L"A", L"T"), models.newTable(L"A", L"T"));
    tables.addDelta(std::make_unique<CountingDelta>(), models.oldTable(L"A", L"U"), models.newTable(L"A", L"U"));
    DatabaseDeltaLists::directories(models.delta).extra.push_back(nullptr);
    std::vector<KindTotals> totals;
    models.delta.reportKindTotals(&recordKind, &totals);
    EXPECT_EQ(totals, (std::vector<KindTotals>{{8, 3, 3, 1, 1, 1, 1}, {14, 0, 0, 0, 0, 0, 0}}));
}

struct TriggerCase {
    const char* name;
    bool databaseTriggers;
    bool schemaTriggers;
};

class TriggerTotalsTest : public ::testing::TestWithParam<TriggerCase> {};

// The lists are empty, yet one record of kind 19 is expected whichever of the two options is on.
TEST_P(TriggerTotalsTest, triggersReportedUnderEitherOption)
{
    CompareOptions options = nothingCompared();
    options.setTriggerDatabaseTriggers(GetParam().databaseTriggers);
    options.setTriggerSchemaTriggers(GetParam().schemaTriggers);
    Models models(&options);
    std::vector<KindTotals> totals;
    models.delta.reportKindTotals(&recordKind, &totals);
    EXPECT_EQ(totals, (std::vector<KindTotals>{{19, 0, 0, 0, 0, 0, 0}}));
}

INSTANTIATE_TEST_SUITE_P(DatabaseDelta, TriggerTotalsTest,
                         ::testing::Values(TriggerCase{"databaseTriggers", true, false},
                                           TriggerCase{"schemaTriggers", false, true}),
                         [](const ::testing::TestParamInfo<TriggerCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(DatabaseDelta, schemaTotalsOfAMappedPairFormOneRecord)
{
    Models models;
    DatabaseDeltaLists::tables(models.delta)
        .equivalent.emplace_back(models.oldTable(L"A", L"T"), models.newTable(L"B", L"T"));
    // The key is the reference schema and the value the working one, the reverse of the argument
    // order of addSchemaMapping.
    const IdentMap mapping{{Identifier(L"B"), Identifier(L"A")}};
    std::vector<SchemaTotals> totals;
    models.delta.reportSchemaTotals(&recordSchema, &totals, 8, &mapping);
    // A and B share a record, which counts the pair once on each side and once as equivalent.
    // Without the mapping, B would be counted in a record of its own.
    EXPECT_EQ(totals, (std::vector<SchemaTotals>{{L"A", L"B", 1, 1, 1, 0, 0, 0}}));
}

TEST(DatabaseDelta, schemaTotalsCountOneSidedObjectsInSchemaOrder)
{
    Models models;
    auto& tables = DatabaseDeltaLists::tables(models.delta);
    // D goes in before C, but the records are expected by schema name, so C comes first.
    tables.absent.push_back(models.oldTable(L"D", L"T"));
    tables.extra.push_back(models.newTable(L"C", L"T"));
    // An unmapped pair of different owners counts the reference side in its own schema.
    tables.addDelta(std::make_unique<CountingDelta>(), models.oldTable(L"E", L"T"), models.newTable(L"F", L"T"));
    std::vector<SchemaTotals> totals;
    models.delta.reportSchemaTotals(&recordSchema, &totals, 8, nullptr);
    // The E record holds the working table and the difference, and names F as its second schema.
    // The reference table adds only its 1 in the reference column of F, so the difference is not
    // counted twice.
    EXPECT_EQ(totals, (std::vector<SchemaTotals>{{L"C", L"C", 0, 1, 0, 0, 1, 0},
                                                 {L"D", L"D", 1, 0, 0, 0, 0, 1},
                                                 {L"E", L"F", 1, 0, 0, 1, 0, 0},
                                                 {L"F", L"F", 0, 1, 0, 0, 0, 0}}));
}

// The only entry is a table, a kind reported under 8. Asking for 7 must leave the vector
// untouched, without even a record of zeros.
TEST(DatabaseDelta, schemaTotalsOfAnUnknownTypeGiveNoCallback)
{
    Models models;
    DatabaseDeltaLists::tables(models.delta).absent.push_back(models.oldTable(L"D", L"T"));
    std::vector<SchemaTotals> totals;
    models.delta.reportSchemaTotals(&recordSchema, &totals, 7, nullptr);
    EXPECT_TRUE(totals.empty());
}

} // namespace
