/*
 * Compares pairs of synonyms and checks which differences are reported under which option. The
 * gating test runs each table row twice, with its option off and then on, and reads one
 * three-valued flag from the delta each time. The two tests after it look at schema mappings,
 * first where they make a pair equivalent and then where a mapped target owner is written next to
 * a real difference.
 */
#include "delta/SynonymDelta.h"

#include "delta/CompareOptions.h"
#include "delta/DeltaOptions.h"
#include "delta/tests/GoldenFile.h"
#include "schema/Synonym.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

namespace synonym_delta_test {
namespace {

using namespace orvo;
using delta::CompareOptions;
using delta::DeltaOptions;
using delta::SynonymDelta;
using sql::Identifier;
using sql::QualifiedName;

// The synonym is always named SYN and always points to an object T, so a fresh pair can differ
// only in its owner and in the owner of its target.
std::unique_ptr<schema::Synonym> makeSynonym(const wchar_t* owner, const wchar_t* targetOwner)
{
    auto synonym = schema::Synonym::create();
    synonym->setQualifiedName(QualifiedName(Identifier(owner), Identifier(L"SYN")));
    synonym->setObjectName(QualifiedName(Identifier(targetOwner), Identifier(L"T")));
    return synonym;
}

// Null has to be tested first: it means that the property was not compared, which must stay
// distinct from compared and equal, shown as 0.
int flagCode(const bdt::Boolean& flag)
{
    return flag.isNull() ? -1 : (flag.isTrue() ? 1 : 0);
}

// A row pairs one option setter with one flag getter, both as member pointers, so a single test
// body serves all options.
struct GatingCase {
    const char* name;
    void (CompareOptions::*option)(bool);
    // Gets the options as well as both objects, so a row can add a schema mapping besides changing
    // a synonym.
    std::function<void(schema::Synonym& oldObj, schema::Synonym& newObj, DeltaOptions& options)> change;
    // The noexcept is part of the pointer type since C++17, so a getter without it could not be
    // stored here.
    bdt::Boolean (SynonymDelta::*flag)() const noexcept;
    // The flag with the option off and on: -1 null, 0 false, 1 true.
    int offCode;
    // Equal codes in both fields mean that the flag does not depend on the option.
    int onCode;
};

void PrintTo(const GatingCase& param, std::ostream* out)
{
    *out << param.name;
}

class SynonymGatingTest : public ::testing::TestWithParam<GatingCase> {};

TEST_P(SynonymGatingTest, flagFollowsItsOption)
{
    const GatingCase& param = GetParam();
    for (bool on : {false, true}) {
        // New objects are built in each pass, because change modifies them and the off pass must
        // not affect the on pass.
        auto oldSyn = makeSynonym(L"A", L"X");
        // The owners differ throughout, so that every case yields a delta to read.
        auto newSyn = makeSynonym(L"Z", L"X");
        CompareOptions compareOptions;
        (compareOptions.*param.option)(on);
        DeltaOptions options;
        options.setCompareOptions(compareOptions);
        // Has to run before compare, which must see both the changed synonym and any mapping the
        // row adds.
        param.change(*oldSyn, *newSyn, options);
        auto result = SynonymDelta::compare(oldSyn.get(), newSyn.get(), options);
        // A failure here ends the test function, so the on pass is skipped if the off pass yields
        // no delta.
        ASSERT_TRUE(result);
        EXPECT_EQ(flagCode((static_cast<SynonymDelta&>(*result).*param.flag)()), on ? param.onCode : param.offCode)
            << (on ? "on" : "off");
    }
}

// Rows for the target and the link expect null while their option is off. The last two rows show
// that owner and name are compared regardless: A against Z gives 1 in both passes, and the shared
// name SYN gives 0.
const GatingCase kGatingCases[] = {
    {"targetOwner", &CompareOptions::setSynonymTargetOwner,
     [](auto&, auto& n, auto&) { n.setObjectName(QualifiedName(Identifier(L"Y"), Identifier(L"T"))); },
     &SynonymDelta::getTargetOwnerDiffers, -1, 1},
    {"targetOwnerThroughMapping", &CompareOptions::setSynonymTargetOwner,
     [](auto&, auto& n, auto& o) {
         // The target owners are X and Y as in the row above, but X is mapped to Y. With the
         // option on the flag is 0 instead of 1, so the owners were compared and found to
         // correspond.
         n.setObjectName(QualifiedName(Identifier(L"Y"), Identifier(L"T")));
         o.addSchemaMapping(Identifier(L"X"), Identifier(L"Y"));
     },
     &SynonymDelta::getTargetOwnerDiffers, -1, 0},
    {"targetName", &CompareOptions::setSynonymTargetName,
     [](auto&, auto& n, auto&) { n.setObjectName(QualifiedName(Identifier(L"X"), Identifier(L"U"))); },
     &SynonymDelta::getTargetNameDiffers, -1, 1},
    {"databaseLink", &CompareOptions::setSynonymDatabaseLinkName,
     [](auto&, auto& n, auto&) { n.setDatabaseLink(Identifier(L"REMOTE")); }, &SynonymDelta::getDatabaseLinkDiffers, -1,
     1},
    {"databaseLinkBothEmpty", &CompareOptions::setSynonymDatabaseLinkName, [](auto&, auto&, auto&) {},
     &SynonymDelta::getDatabaseLinkDiffers, -1, 0},
    {"ownerAlwaysCompared", &CompareOptions::setSynonymTargetName, [](auto&, auto&, auto&) {},
     &SynonymDelta::getOwnerDiffers, 1, 1},
    {"nameAlwaysCompared", &CompareOptions::setSynonymTargetName, [](auto&, auto&, auto&) {},
     &SynonymDelta::getNameDiffers, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Flags, SynonymGatingTest, ::testing::ValuesIn(kGatingCases),
                         [](const ::testing::TestParamInfo<GatingCase>& info) { return std::string(info.param.name); });

TEST(SynonymDelta, mappedOwnerAndTargetAreEquivalent)
{
    auto oldSyn = makeSynonym(L"A", L"A");
    auto newSyn = makeSynonym(L"B", L"B");
    CompareOptions compareOptions;
    compareOptions.setSynonymTargetOwner(true);
    DeltaOptions options;
    options.setCompareOptions(compareOptions);
    // One mapping covers both places where A faces B, the synonym's own owner and the owner of its
    // target. Nothing else differs, so no delta is expected.
    options.addSchemaMapping(Identifier(L"A"), Identifier(L"B"));
    EXPECT_FALSE(SynonymDelta::compare(oldSyn.get(), newSyn.get(), options));
}

TEST(SynonymDelta, targetOwnerRowShowsTheNewSideMapped)
{
    auto oldSyn = makeSynonym(L"PUBLIC", L"A");
    auto newSyn = makeSynonym(L"PUBLIC", L"B");
    // The link exists only on the new side and is the one real difference. Without it the mapped
    // target owner would leave the pair equivalent, and there would be no delta to write.
    newSyn->setDatabaseLink(Identifier(L"REMOTE"));
    CompareOptions compareOptions;
    compareOptions.setSynonymTargetOwner(true);
    compareOptions.setSynonymTargetName(true);
    compareOptions.setSynonymDatabaseLinkName(true);
    DeltaOptions options;
    options.setCompareOptions(compareOptions);
    options.addSchemaMapping(Identifier(L"A"), Identifier(L"B"));
    auto result = SynonymDelta::compare(oldSyn.get(), newSyn.get(), options);
    ASSERT_TRUE(result);
    // Code 0 and not -1: the target owner was compared, and A corresponds to B through the
    // mapping.
    EXPECT_EQ(flagCode(static_cast<const SynonymDelta&>(*result).getTargetOwnerDiffers()), 0);
    std::wostringstream out;
    static_cast<const SynonymDelta&>(*result).writeXml(out, 1, 2, &options, true);
    delta::testing::expectGolden(out, "objects/synonym-mapped-target.xml");
}

} // namespace
} // namespace synonym_delta_test
