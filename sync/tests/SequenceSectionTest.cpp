// The sequence sections through the Oracle 9.2 generator: renames to temporary names, re-builds from a known
// start value or by the PL/SQL block, and alterations; every body goes through the SQL*Plus checker.
#include "OracleScript.h"
#include "ScriptBody.h"

#include "dbi/Number.h"
#include "delta/DatabaseDelta.h"
#include "delta/SequenceDelta.h"
#include "foundation/transcode/LenientUtf8.h"
#include "schema/Database.h"
#include "schema/Sequence.h"
#include "testsupport/CaseTable.h"
#include "testsupport/DeltaFixture.h"
#include "testsupport/ModelBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace sequence_section_test {
namespace {

using namespace orvo;
using delta::SequenceDelta;
using sql::Identifier;
using sql::QualifiedName;
using testsupport::DeltaFixture;

const char kGoldens[] = "sequence_sections.txt";
// Most cases keep both sequences under this owner; the next two serve the cases in which the
// owners differ.
const Identifier kApp(L"APP");
const Identifier kOld(L"OLD_APP");
const Identifier kRef(L"REF_APP");

/// One side's sequence; an empty bound is null. Ascending by 1 from 1 to 1000 with the last number 100
/// unless changed.
struct SequenceSpec {
    const wchar_t* name = L"SEQ";
    std::optional<int> minimum = 1;
    std::optional<int> maximum = 1000;
    int increment = 1;
    int cache = 20;
    std::optional<int> lastNumber = 100;
    std::optional<int> startWith;
    /// Grantees of SELECT, granted by the owner.
    std::vector<const wchar_t*> selectGrantees;

    // Like the other modifiers it returns a changed copy and leaves this value alone, so one base
    // such as "up" can serve both sides of a pair and several cases.
    SequenceSpec called(const wchar_t* text) const
    {
        return with([&](SequenceSpec& s) { s.name = text; });
    }
    SequenceSpec bounds(std::optional<int> low, std::optional<int> high) const
    {
        return with([&](SequenceSpec& s) {
            s.minimum = low;
            s.maximum = high;
        });
    }
    SequenceSpec cached(int size) const
    {
        return with([&](SequenceSpec& s) { s.cache = size; });
    }
    // Sets the bounds, the increment and the last number together, as a negative step needs a
    // range that fits it. It overwrites earlier bounds, so a call to bounds has to come after it,
    // as in the nullBoundsInTheBlock case.
    SequenceSpec descending() const
    {
        return with([](SequenceSpec& s) {
            s.minimum = -1000;
            s.maximum = -1;
            s.increment = -1;
            s.lastNumber = -100;
        });
    }
    SequenceSpec startingWith(int value) const
    {
        return with([&](SequenceSpec& s) { s.startWith = value; });
    }
    SequenceSpec grantedTo(std::vector<const wchar_t*> grantees) const
    {
        return with([&](SequenceSpec& s) { s.selectGrantees = grantees; });
    }

private:
    // Copies first and applies the change to the copy; all the modifiers go through here, so none
    // can alter its source.
    template <class Change> SequenceSpec with(Change change) const
    {
        SequenceSpec copy = *this;
        change(copy);
        return copy;
    }
};

// An empty optional becomes a default Number, which is how a null bound, last number or start
// value reaches the model.
dbi::Number number(const std::optional<int>& value)
{
    return value ? dbi::Number(static_cast<std::int32_t>(*value)) : dbi::Number();
}

// Creates the sequence in the given database under the owner and sets each property from the spec,
// including those left null. The owner is also the grantor of each SELECT grant.
schema::Sequence& makeSequence(schema::Database& database, const Identifier& owner, const SequenceSpec& spec)
{
    schema::Sequence& sequence = *database.createSequence(owner, Identifier(spec.name));
    sequence.setMinValue(number(spec.minimum));
    sequence.setMaxValue(number(spec.maximum));
    sequence.setIncrement(dbi::Number(static_cast<std::int32_t>(spec.increment)));
    sequence.setCacheSize(spec.cache);
    sequence.setLastNumber(number(spec.lastNumber));
    sequence.setStartWith(number(spec.startWith));
    for (const wchar_t* grantee : spec.selectGrantees)
        testsupport::ModelBuilder::grant(sequence.getGrants(), owner, Identifier(grantee), L"SELECT");
    return sequence;
}

/// A working and a reference sequence of one pair, and the reset the differences view asked for.
struct SequencePair {
    SequencePair(SequenceSpec workingSpec, SequenceSpec referenceSpec, int mode = SequenceDelta::NoReset,
                 std::optional<int> value = std::nullopt)
        : working(std::move(workingSpec)), reference(std::move(referenceSpec)), resetMode(mode), resetValue(value)
    {
    }

    SequenceSpec working;
    SequenceSpec reference;
    // NoReset means that no request is made on the delta at all.
    int resetMode;
    // Given only with ResetToValue in these cases; with the other modes it stays empty and is
    // passed on as null.
    std::optional<int> resetValue;
};

struct SequenceCase {
    // The defaults describe the common case: an offline database, the same owner on both sides and
    // no mapping. A case therefore states only what departs from that.
    SequenceCase(std::string caseName, std::vector<SequencePair> casePairs, bool isLive = false,
                 Identifier working = kApp, Identifier reference = kApp,
                 std::optional<Identifier> mapped = std::nullopt)
        : name(std::move(caseName)), pairs(std::move(casePairs)), live(isLive), workingOwner(std::move(working)),
          referenceOwner(std::move(reference)), mappedTo(std::move(mapped))
    {
    }

    std::string name;
    std::vector<SequencePair> pairs;
    // Passed to the analysis as workingDbIsLive. A false value is the offline situation.
    bool live;
    /// A different owner pairs the two sequences by a rename.
    Identifier workingOwner;
    Identifier referenceOwner;
    /// The working owner the reference owner maps to.
    std::optional<Identifier> mappedTo;
};

void PrintTo(const SequenceCase& c, std::ostream* out)
{
    *out << c.name;
}

// Builds both models from the case, has them compared, puts the reset requests on the resulting
// deltas and returns the whole script. The test cuts the body out of it afterwards.
std::wstring sequenceScript(const SequenceCase& c)
{
    DeltaFixture fixture;
    orvo::sync::testing::compareGrants(fixture);
    fixture.working().schema(c.workingOwner);
    fixture.reference().schema(c.referenceOwner);
    if (c.mappedTo)
        fixture.mapSchema(*c.mappedTo, c.referenceOwner);
    for (const SequencePair& pair : c.pairs) {
        makeSequence(fixture.workingDatabase(), c.workingOwner, pair.working);
        makeSequence(fixture.referenceDatabase(), c.referenceOwner, pair.reference);
        // Sequences whose owner or name differs are paired explicitly; otherwise they match by
        // their common name. The names are pointers to characters, so one is turned into a string
        // to compare the text and not the addresses.
        if (c.workingOwner != c.referenceOwner || std::wstring(pair.working.name) != pair.reference.name)
            fixture.renameSequence(QualifiedName(c.workingOwner, Identifier(pair.working.name)),
                                   QualifiedName(c.referenceOwner, Identifier(pair.reference.name)));
    }
    delta::SyncAnalysisOptions options;
    options.workingDbIsLive = c.live;
    // The reset requests belong to the deltas, which exist only after the comparison, so they are
    // set in this callback and not while the models are built.
    return orvo::sync::testing::oracleSyncScript(fixture, options, [&](const delta::DatabaseDelta& result) {
        const auto& deltas = result.getSequenceDeltas();
        // A pair without a difference would have no delta, and its part of the case would go
        // untested without notice. Throwing makes a badly written case fail.
        if (deltas.size() != c.pairs.size())
            throw std::logic_error("every pair must differ");
        for (const auto& each : deltas) {
            auto& sequenceDelta = dynamic_cast<SequenceDelta&>(*each);
            for (const SequencePair& pair : c.pairs) {
                // A delta is matched to its pair by the working sequence's name alone, so the
                // names within one case must be unique wherever a reset is asked for. That is why
                // such pairs are called UP and DOWN.
                if (sequenceDelta.getOld()->getName() == Identifier(pair.working.name) &&
                    pair.resetMode != SequenceDelta::NoReset)
                    sequenceDelta.setResetRequest(pair.resetMode, number(pair.resetValue));
            }
        }
    });
}

class SequenceSectionTest : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(SequenceSectionTest, bodyMatchesItsGoldenAndPassesTheChecker)
{
    // Only the body is compared, so a change to the settings block or the closing box does not
    // touch these goldens.
    const std::wstring body = orvo::sync::testing::scriptBody(sequenceScript(GetParam()));
    const auto golden = testsupport::readCaseTable(kGoldens);
    const auto found = golden.find("body." + GetParam().name);
    ASSERT_NE(found, golden.end()) << "no golden text for " << GetParam().name;
    EXPECT_EQ(transcode::toUtf8Lenient(body), found->second);

    // The checker runs even when the golden comparison has failed, as both are EXPECTs. An empty
    // text means that no problem was found.
    EXPECT_EQ(orvo::sync::testing::frameProblems(body), "");
}

std::vector<SequenceCase> sequenceCases()
{
    const int byValue = SequenceDelta::ResetToValue;
    const int byLastNumber = SequenceDelta::ResetToLastNumber;
    // A cache change makes a pair differ; offline, a lowered MINVALUE of an ascending sequence forces a
    // re-build.
    const SequenceSpec up = SequenceSpec().called(L"UP");
    // The mirror image of "up": it runs from -1 down to -1000, so the same tests are made with the
    // range and the step reversed.
    const SequenceSpec down = SequenceSpec().called(L"DOWN").descending();
    // The minimum goes from the default 1 to 0 and everything else stays the same, so this one
    // change is what the offline case tests.
    const SequenceSpec lowered = SequenceSpec().bounds(0, 1000);
    // The reset values are chosen against the bounds. For UP, 5000 lies outside 1 to 1000 and 500
    // inside; for DOWN, 5 lies outside -1000 to -1 and -500 inside. With a null maximum the same
    // 5000 has no upper bound to exceed. In liveWithoutReset the two specs are equal, and only the
    // owners, OLD_APP and APP, make the pair differ.
    return {
        {"resetToStartWith", {{{}, SequenceSpec().startingWith(50).cached(50), SequenceDelta::ResetToStartWith}}},
        {"resetToValueOutOfRange", {{up, up.cached(50), byValue, 5000}, {down, down.cached(50), byValue, 5}}},
        {"resetToValueInRange", {{up, up.cached(50), byValue, 500}, {down, down.cached(50), byValue, -500}}},
        {"offlineWithoutReset", {{{}, lowered}}},
        {"offlineResetToLastNumber", {{{}, SequenceSpec().cached(50), byLastNumber}}},
        {"liveWithoutReset", {{{}, {}}}, true, kOld, kApp},
        {"otherOwnerThroughTheMapping", {{{}, lowered.grantedTo({L"CLERK"})}}, false, kOld, kRef, kApp},
        {"ascendingWithoutMinValue", {{{}, SequenceSpec().bounds(std::nullopt, 1000)}}},
        {"nullBoundsInTheBlock",
         {{up, up.bounds(1, std::nullopt).cached(50), byLastNumber},
          {down, down.bounds(std::nullopt, std::nullopt).cached(50), byLastNumber}}},
        {"nullMaxValueInTheRangeTest", {{{}, SequenceSpec().bounds(1, std::nullopt).cached(50), byValue, 5000}}},
        {"alteredClausesAndGrants",
         {{SequenceSpec().called(L"RECACHED"), SequenceSpec().called(L"RECACHED").cached(50)},
          {SequenceSpec().called(L"REGRANTED").grantedTo({L"CLERK"}),
           SequenceSpec().called(L"REGRANTED").grantedTo({L"AUDITOR"})}},
         true},
    };
}

// The case name is used twice: as part of the test's name, and after "body." as the key of its
// golden text.
INSTANTIATE_TEST_SUITE_P(Cases, SequenceSectionTest, ::testing::ValuesIn(sequenceCases()),
                         [](const auto& info) { return info.param.name; });

// The parameterised test finds a case without a golden text; this one finds a golden text without
// a case, such as one left behind by a renamed case. Each name in the table has to be "body." and
// a listed case name, so any other entry in that file fails here.
TEST(SequenceSectionTest, everyGoldenCaseIsRun)
{
    const std::vector<SequenceCase> cases = sequenceCases();
    for (const auto& [name, text] : testsupport::readCaseTable(kGoldens)) {
        bool listed = false;
        for (const SequenceCase& c : cases)
            listed = listed || "body." + c.name == name;
        EXPECT_TRUE(listed) << "golden case not run: " << name;
    }
}

} // namespace
} // namespace sequence_section_test
