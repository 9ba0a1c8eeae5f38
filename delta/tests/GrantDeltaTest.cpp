/*
 * Checks how ObjGrantsDelta pairs the grants of two tables and sorts them into absent, extra,
 * equal and changed ones. GrantsFixture supplies one table per side and, on request, a mapping
 * between schemas A and B. The parameterized test fills both tables, compares them and flattens
 * the delta into one line of text through the describe overloads, so that a case can state its
 * whole outcome as a string. Two further tests look at the key used for pairing and at the XML
 * that is written.
 */
#include "delta/ObjGrantsDelta.h"

#include "delta/DeltaOptions.h"
#include "delta/PrivDelta.h"
#include "foundation/transcode/LenientUtf8.h"
#include "schema/ObjGrants.h"
#include "schema/Priv.h"
#include "schema/Table.h"
#include "testsupport/ModelBuilder.h"
#include "testsupport/TestData.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace grant_delta_test {
namespace {

using namespace orvo;
using delta::DeltaOptions;
using delta::ObjGrantsDelta;
using sql::Identifier;
using testsupport::ModelBuilder;

struct Grant {
    // An empty grantor stands for a grant without one; it appears in the expected texts as the
    // table's owner, A.
    const wchar_t* grantor;
    const wchar_t* grantee;
    const wchar_t* privilege;
    bool grantOption;
};

struct GrantsCase {
    const char* name;
    std::vector<Grant> oldGrants;
    // Granted on B.T when the case maps B to A, else on A.T.
    std::vector<Grant> newGrants;
    // Passed on to compare: when false, two grants that differ in their grant option alone count
    // as equal.
    bool grantOption;
    bool mapped;
    // The lists as "absent|extra|equal|changed", each grant as grantor/grantee/privilege/option;
    // "none" without a delta.
    std::string expected;
};

void PrintTo(const GrantsCase& param, std::ostream* out)
{
    *out << param.name;
}

// The names are read through the mapping, so a grant on the reference side is described in the
// working side's schema names. A null mapping gives them as stored.
std::string describe(const schema::Priv& grant, const IdentMap* mapping)
{
    return transcode::toUtf8Lenient(std::wstring(grant.getGrantor(mapping).c_str()) + L"/" +
                                    grant.getGrantee(mapping).c_str() + L"/" + grant.getPrivTypeName() +
                                    (grant.hasGrantOption() ? L"/1" : L"/0"));
}

// An empty list gives an empty text, which keeps the bars of the combined description in place.
std::string describe(const std::vector<const schema::Priv*>& grants, const IdentMap* mapping)
{
    std::string text;
    for (const schema::Priv* grant : grants)
        text += (text.empty() ? "" : ",") + describe(*grant, mapping);
    return text;
}

std::string describe(const ObjGrantsDelta* delta, const IdentMap* mapping)
{
    if (!delta)
        return "none";
    std::string changed;
    for (const auto& grantDelta : delta->getGrantDeltas()) {
        // The two grants of a changed pair share their key, so the grant option is what sets them
        // apart. EXPECT is used because an ASSERT macro cannot stand in a function that returns a
        // value.
        EXPECT_TRUE(grantDelta->getGrantOptionDiffers());
        changed += (changed.empty() ? "" : ",") + describe(*grantDelta->getOldGrant(), nullptr) + ">" +
                   describe(*grantDelta->getNewGrant(), mapping);
    }
    // Absent and equal grants are described without the mapping because they come from the old
    // side, extra grants with it because they come from the new side. In the mapped case the equal
    // grant reads A/A/SELECT/0, as the old table has it, and not B/B.
    return describe(delta->getAbsentGrants(), nullptr) + "|" + describe(delta->getExtraGrants(), mapping) + "|" +
           describe(delta->getEquivalentGrants(), nullptr) + "|" + changed;
}

// Two tables, one per side, with the case's grants.
struct GrantsFixture {
    // The references are bound to tables made by the two models, so the models must be declared
    // before them: members are initialized in the order of declaration, whatever the order written
    // here.
    explicit GrantsFixture(bool mapped)
        : oldTable(oldModel.table(Identifier(L"A"), Identifier(L"T"), {L"C"})),
          newTable(newModel.table(Identifier(mapped ? L"B" : L"A"), Identifier(L"T"), {L"C"}))
    {
        if (mapped)
            options.addSchemaMapping(Identifier(L"A"), Identifier(L"B"));
    }

    // Grants are added in the order given, which matters when two of them share a key.
    static void add(schema::Table& table, const std::vector<Grant>& grants)
    {
        for (const Grant& grant : grants)
            ModelBuilder::grant(table.getGrants(), Identifier(grant.grantor), Identifier(grant.grantee),
                                grant.privilege, grant.grantOption);
    }

    ModelBuilder oldModel;
    ModelBuilder newModel;
    schema::Table& oldTable;
    schema::Table& newTable;
    DeltaOptions options;
};

class ObjGrantsDeltaTest : public ::testing::TestWithParam<GrantsCase> {};

TEST_P(ObjGrantsDeltaTest, matchesGrantsByKey)
{
    const GrantsCase& param = GetParam();
    GrantsFixture fixture(param.mapped);
    GrantsFixture::add(fixture.oldTable, param.oldGrants);
    GrantsFixture::add(fixture.newTable, param.newGrants);
    const auto delta = ObjGrantsDelta::compare(&fixture.oldTable.getGrants(), &fixture.newTable.getGrants(),
                                               fixture.options, param.grantOption);
    EXPECT_EQ(describe(delta.get(), fixture.options.getSchemaMappings()), param.expected);
    if (delta) {
        // The delta hands back the very sets that were compared, not copies, so the tables have to
        // outlive it.
        EXPECT_EQ(delta->getOldGrants(), &fixture.oldTable.getGrants());
        EXPECT_EQ(delta->getNewGrants(), &fixture.newTable.getGrants());
    }
}

// In "laterGrantOfOneKeyReplaces" the grantors "" and A both mean the owner, so the two old grants
// share a key; the second, with the option, wins and the pair reads 1 against 0. In
// "twoGrantorsGiveTwoRows" the grantor G is part of the key, so H's grant of the same privilege is
// extra. In "listsInKeyOrder" the old grants go in as Z then M but are listed as M then Z.
INSTANTIATE_TEST_SUITE_P(
    Grants, ObjGrantsDeltaTest,
    ::testing::Values(GrantsCase{"emptySetsGiveNoDelta", {}, {}, true, false, "none"},
                      GrantsCase{"noGrantorMatchesTheOwnerAsGrantor",
                                 {{L"", L"E", L"SELECT", false}},
                                 {{L"A", L"E", L"SELECT", false}},
                                 true,
                                 false,
                                 "none"},
                      GrantsCase{"twoGrantorsGiveTwoRows",
                                 {{L"G", L"E", L"SELECT", false}},
                                 {{L"G", L"E", L"SELECT", false}, {L"H", L"E", L"SELECT", false}},
                                 true,
                                 false,
                                 "|H/E/SELECT/0|G/E/SELECT/0|"},
                      GrantsCase{"grantOptionCounts",
                                 {{L"", L"E", L"SELECT", false}},
                                 {{L"", L"E", L"SELECT", true}},
                                 true,
                                 false,
                                 "|||A/E/SELECT/0>A/E/SELECT/1"},
                      GrantsCase{"grantOptionIgnored",
                                 {{L"", L"E", L"SELECT", false}},
                                 {{L"", L"E", L"SELECT", true}},
                                 false,
                                 false,
                                 "none"},
                      GrantsCase{"mappedGranteeMatches",
                                 {{L"", L"A", L"SELECT", false}, {L"", L"E", L"UPDATE", false}},
                                 {{L"", L"B", L"SELECT", false}},
                                 true,
                                 true,
                                 "A/E/UPDATE/0||A/A/SELECT/0|"},
                      GrantsCase{"laterGrantOfOneKeyReplaces",
                                 {{L"", L"E", L"SELECT", false}, {L"A", L"E", L"SELECT", true}},
                                 {{L"", L"E", L"SELECT", false}},
                                 true,
                                 false,
                                 "|||A/E/SELECT/1>A/E/SELECT/0"},
                      GrantsCase{
                          "listsInKeyOrder",
                          {{L"", L"Z", L"SELECT", false}, {L"", L"M", L"SELECT", false}, {L"", L"E", L"INSERT", false}},
                          {{L"", L"Y", L"SELECT", false}, {L"", L"E", L"INSERT", false}, {L"", L"B", L"SELECT", false}},
                          true,
                          false,
                          "A/M/SELECT/0,A/Z/SELECT/0|A/B/SELECT/0,A/Y/SELECT/0|A/E/INSERT/0|"}),
    [](const ::testing::TestParamInfo<GrantsCase>& info) { return std::string(info.param.name); });

// A key is grantor, grantee and privilege joined by double quotes. G is not the owner and stays,
// while A owns the table and is dropped, which leaves the key starting with a quote. That is why a
// missing grantor and the owner as grantor match.
TEST(ObjGrantsDelta, grantKeyLeavesOutAnOwnerGrantor)
{
    GrantsFixture fixture(false);
    GrantsFixture::add(fixture.oldTable, {{L"G", L"E", L"SELECT", false}, {L"A", L"F", L"SELECT", false}});
    std::vector<std::wstring> keys;
    for (const schema::Priv& grant : fixture.oldTable.getGrants())
        keys.push_back(ObjGrantsDelta::makeGrantKey(grant, nullptr));
    EXPECT_EQ(keys, (std::vector<std::wstring>{L"G\"E\"SELECT", L"\"F\"SELECT"}));
}

TEST(ObjGrantsDelta, grantsElementGroupsAbsentExtraNotEqualEqual)
{
    GrantsFixture fixture(true);
    // Under the mapping, Z and A have no partner on the new side, D and E are equal, and C differs
    // in its grant option. Neither side is entered in key order, so the written order cannot come
    // from the order of entry.
    GrantsFixture::add(fixture.oldTable, {{L"", L"Z", L"SELECT", true},
                                          {L"", L"D", L"DELETE", false},
                                          {L"", L"C", L"SELECT", false},
                                          {L"", L"E", L"INSERT", true},
                                          {L"", L"A", L"ALTER", false}});
    // Y is extra, and so is the UPDATE granted by B to B, which reads as A to A after mapping.
    GrantsFixture::add(fixture.newTable, {{L"", L"E", L"INSERT", true},
                                          {L"", L"Y", L"SELECT", false},
                                          {L"", L"C", L"SELECT", true},
                                          {L"B", L"B", L"UPDATE", true},
                                          {L"", L"D", L"DELETE", false}});
    const auto delta =
        ObjGrantsDelta::compare(&fixture.oldTable.getGrants(), &fixture.newTable.getGrants(), fixture.options, true);
    ASSERT_NE(delta, nullptr);
    std::wostringstream out;
    delta->writeXml(out, 1, 2, &fixture.options, true, true);
    // The same sets without regard to the grant option: C, changed in the first delta, now counts
    // as equal.
    const auto ignoring =
        ObjGrantsDelta::compare(&fixture.oldTable.getGrants(), &fixture.newTable.getGrants(), fixture.options, false);
    ASSERT_NE(ignoring, nullptr);
    ignoring->writeXml(out, 1, 2, &fixture.options, true, false);
    // This delta is constructed directly and not through compare, so no pairing has been run for
    // it. All three elements go into one stream and are checked against one golden file in this
    // order.
    delta::ObjGrantsDelta(&fixture.oldTable.getGrants(), &fixture.newTable.getGrants())
        .writeXml(out, 1, 2, &fixture.options, true, true);
    EXPECT_EQ(transcode::toUtf8Lenient(out.str()), testsupport::readTestFile("grants/grants.xml"));
}

} // namespace
} // namespace grant_delta_test
