/*
 * Checks what DbLinkDelta::compare reports for two database links, and that the XML written for
 * them holds no password text. The tests start from links with the same properties, made by
 * makeLink, and then change the new one or its owner. A table pairs each compare option with a
 * property change and the flag that should follow, using member function pointers so that one test
 * body serves all rows.
 */
#include "delta/DbLinkDelta.h"

#include "delta/CompareOptions.h"
#include "delta/DeltaOptions.h"
#include "delta/tests/GoldenFile.h"
#include "schema/DatabaseLink.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

namespace {

using namespace orvo;
using delta::CompareOptions;
using delta::DbLinkDelta;
using delta::DeltaOptions;
using sql::Identifier;
using sql::QualifiedName;

// Two calls with the same owner give links that compare as equal, so any reported difference comes
// from what a test changes afterwards.
std::unique_ptr<schema::DatabaseLink> makeLink(const wchar_t* owner)
{
    auto link = schema::DatabaseLink::create();
    link->setQualifiedName(QualifiedName(Identifier(owner), Identifier(L"REMOTE")));
    link->setHost(L"prod.example");
    link->setUserName(Identifier(L"SCOTT"));
    link->setPassword(L"tiger-old");
    link->setAuthUserName(Identifier(L"AUTH"));
    link->setAuthPassword(L"auth-old");
    return link;
}

// -1 null, 0 false, 1 true.
int flagCode(const bdt::Boolean& flag)
{
    // Null is asked for first, to keep "not compared" (-1) apart from "compared and equal" (0).
    return flag.isNull() ? -1 : (flag.isTrue() ? 1 : 0);
}

// The two codes use the scale of flagCode: offCode is the flag expected with the option off,
// onCode with it on.
struct GatingCase {
    const char* name;
    void (CompareOptions::*option)(bool);
    std::function<void(schema::DatabaseLink&)> change;
    bdt::Boolean (DbLinkDelta::*flag)() const noexcept;
    int offCode;
    int onCode;
};

// Never prints the links: they hold passwords.
void PrintTo(const GatingCase& param, std::ostream* out)
{
    *out << param.name;
}

class DbLinkGatingTest : public ::testing::TestWithParam<GatingCase> {};

TEST_P(DbLinkGatingTest, flagIsNullWithItsOptionOffAndComparedWithItOn)
{
    const GatingCase& param = GetParam();
    // Both links are built anew in each pass, so the change is applied once to a fresh link.
    for (bool on : {false, true}) {
        auto oldLink = makeLink(L"A");
        auto newLink = makeLink(L"A");
        param.change(*newLink);
        CompareOptions compareOptions;
        (compareOptions.*param.option)(on);
        DeltaOptions options;
        options.setCompareOptions(compareOptions);
        auto result = DbLinkDelta::compare(oldLink.get(), newLink.get(), options);
        const int expected = on ? param.onCode : param.offCode;
        // compare returns a delta only if some flag is true. For an expected -1 there is thus no
        // object to read the flag from, and the missing result is what gets checked.
        if (expected == 1) {
            ASSERT_TRUE(result) << (on ? "on" : "off");
            // The parentheses around the member pointer expression are required, since a call
            // binds tighter than the .* operator. The text after it names the failing pass.
            EXPECT_EQ(flagCode((static_cast<DbLinkDelta&>(*result).*param.flag)()), 1) << (on ? "on" : "off");
        } else {
            EXPECT_FALSE(result) << (on ? "on" : "off");
        }
    }
}

// Letter case counts: "prod.example" against "PROD.example" differs, and so does SCOTT against
// scott. The last row expects 1 in both passes, because the owner is compared even while the name
// option it toggles is off.
const GatingCase kGatingCases[] = {
    {"hostDifferingInCase", &CompareOptions::setDbLinkHost, [](auto& l) { l.setHost(L"PROD.example"); },
     &DbLinkDelta::getHostDiffers, -1, 1},
    {"password", &CompareOptions::setDbLinkPassword, [](auto& l) { l.setPassword(L"tiger-new"); },
     &DbLinkDelta::getPasswordDiffers, -1, 1},
    {"authPassword", &CompareOptions::setDbLinkAuthPassword, [](auto& l) { l.setAuthPassword(L"auth-new"); },
     &DbLinkDelta::getAuthPasswordDiffers, -1, 1},
    {"userName", &CompareOptions::setDbLinkUsername, [](auto& l) { l.setUserName(Identifier(L"scott")); },
     &DbLinkDelta::getUserNameDiffers, -1, 1},
    {"authUserName", &CompareOptions::setDbLinkAuthUsername, [](auto& l) { l.setAuthUserName(Identifier(L"X")); },
     &DbLinkDelta::getAuthUserNameDiffers, -1, 1},
    {"shared", &CompareOptions::setDbLinkShared, [](auto& l) { l.setShared(true); }, &DbLinkDelta::getSharedDiffers, -1,
     1},
    {"name", &CompareOptions::setDbLinkName,
     [](auto& l) { l.setQualifiedName(QualifiedName(Identifier(L"A"), Identifier(L"OTHER"))); },
     &DbLinkDelta::getNameDiffers, -1, 1},
    {"ownerAlwaysCompared", &CompareOptions::setDbLinkName,
     [](auto& l) { l.setQualifiedName(QualifiedName(Identifier(L"B"), Identifier(L"REMOTE"))); },
     &DbLinkDelta::getOwnerDiffers, 1, 1},
};

INSTANTIATE_TEST_SUITE_P(Flags, DbLinkGatingTest, ::testing::ValuesIn(kGatingCases),
                         [](const ::testing::TestParamInfo<GatingCase>& info) { return std::string(info.param.name); });

// Shows the three states in one delta. The host was changed and gives 1; the user name is compared
// but equal and gives 0, as does the owner, which needs no option. Name and password were not
// asked for and stay null.
TEST(DbLinkDelta, flagsReadNullFalseOrTrueAsCompared)
{
    auto oldLink = makeLink(L"A");
    auto newLink = makeLink(L"A");
    newLink->setHost(L"other");
    CompareOptions compareOptions;
    compareOptions.setDbLinkHost(true);
    compareOptions.setDbLinkUsername(true);
    DeltaOptions options;
    options.setCompareOptions(compareOptions);
    auto result = DbLinkDelta::compare(oldLink.get(), newLink.get(), options);
    ASSERT_TRUE(result);
    const auto& delta = static_cast<const DbLinkDelta&>(*result);
    EXPECT_EQ(flagCode(delta.getOwnerDiffers()), 0);
    EXPECT_EQ(flagCode(delta.getNameDiffers()), -1);
    EXPECT_EQ(flagCode(delta.getUserNameDiffers()), 0);
    EXPECT_EQ(flagCode(delta.getPasswordDiffers()), -1);
    EXPECT_EQ(flagCode(delta.getHostDiffers()), 1);
    // The delta hands back the very links it was given, so they must outlive it.
    EXPECT_EQ(delta.getOld(), oldLink.get());
    EXPECT_EQ(delta.getNew(), newLink.get());
}

// The mapping makes the new owner B count as A, and with no other change compare returns null.
TEST(DbLinkDelta, ownerMappedOntoTheWorkingSchemaIsEqual)
{
    auto oldLink = makeLink(L"A");
    auto newLink = makeLink(L"B");
    DeltaOptions options;
    options.addSchemaMapping(Identifier(L"A"), Identifier(L"B"));
    EXPECT_FALSE(DbLinkDelta::compare(oldLink.get(), newLink.get(), options));
}

TEST(DbLinkDelta, differingPasswordsAreWrittenWithoutTheirTexts)
{
    auto oldLink = makeLink(L"A");
    auto newLink = makeLink(L"A");
    newLink->setPassword(L"tiger-new");
    newLink->setAuthPassword(L"auth-new");
    CompareOptions compareOptions;
    compareOptions.setDbLinkHost(true);
    compareOptions.setDbLinkPassword(true);
    compareOptions.setDbLinkAuthPassword(true);
    DeltaOptions options;
    options.setCompareOptions(compareOptions);
    auto result = DbLinkDelta::compare(oldLink.get(), newLink.get(), options);
    ASSERT_TRUE(result);
    std::wostringstream out;
    static_cast<const DbLinkDelta&>(*result).writeXml(out, 1, 2, &options, true);
    // The piece "tiger" covers both the old and the new user password, as each starts with it.
    for (const wchar_t* secret : {L"tiger", L"auth-old", L"auth-new"})
        EXPECT_EQ(out.str().find(secret), std::wstring::npos);
    delta::testing::expectGolden(out, "objects/dblink-passwords.xml", false);
}

// The passwords differ, but no comparison has run on this delta, so its flags are unset and the
// properties element comes out empty. The expected text still says not-equal and keeps a blank
// after the state attribute.
TEST(DbLinkDelta, emptyPropertiesKeepTheBlankBeforeTheBracket)
{
    auto oldLink = makeLink(L"A");
    auto newLink = makeLink(L"A");
    newLink->setPassword(L"tiger-new");
    DeltaOptions options;
    // Built by hand: a delta without a true flag is never returned by compare.
    DbLinkDelta delta(oldLink.get(), newLink.get());
    std::wostringstream out;
    delta.writeXml(out, 0, 0, &options, true);
    EXPECT_TRUE(out.str() == L"<database-link owner=\"A\" name=\"REMOTE\" state=\"not-equal\" >\n<properties />\n"
                             L"</database-link>\n");
}

} // namespace
