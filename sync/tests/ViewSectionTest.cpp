// The view sections and the additional objects of the synchronisation script: views altered in place, the
// links, libraries, synonyms, sequences and tables only the reference has, and the created views.
#include "ScriptBodyCases.h"

#include "schema/Database.h"
#include "schema/DatabaseLink.h"
#include "schema/Library.h"
#include "schema/NumericDataType.h"
#include "schema/Sequence.h"
#include "schema/Synonym.h"
#include "schema/Table.h"
#include "schema/View.h"
#include "schema/ViewColumn.h"
#include "testsupport/DeltaFixture.h"
#include "testsupport/ModelBuilder.h"
#include "testsupport/SqlPlusScriptChecker.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>

namespace view_section_test {
namespace {

using namespace orvo;
using namespace orvo::sync::testing;
using sql::Identifier;
using testsupport::DeltaFixture;
using testsupport::ModelBuilder;

const char kGoldens[] = "view_sections.txt";
const Identifier kS(L"S");

schema::View& view(ModelBuilder& model, const wchar_t* name = L"V")
{
    return model.view(kS, Identifier(name), L"SELECT 1 A, 2 B, 3 C FROM DUAL", {L"A", L"B", L"C"});
}

schema::ViewColumn& column(schema::View& v, const wchar_t* name)
{
    return *const_cast<schema::ViewColumn*>(v.getColumn(Identifier(name)));
}

/// S.V on both sides; the change is made to one of them.
void bothViews(DeltaFixture& f, const std::function<void(schema::View& working, schema::View& reference)>& change)
{
    f.working().schema(kS);
    f.reference().schema(kS);
    change(view(f.working()), view(f.reference()));
}

schema::DatabaseLink& link(schema::Database& database, const Identifier& owner, const wchar_t* name,
                           const wchar_t* user = L"HR", const wchar_t* host = L"remote")
{
    schema::DatabaseLink& made = *database.createDatabaseLink(owner, Identifier(name));
    made.setHost(host);
    if (user != nullptr) {
        made.setUserName(Identifier(user));
        made.setPassword(L"secret");
    }
    return made;
}

schema::Library& library(schema::Database& database, const wchar_t* name, const wchar_t* file, bool dynamic = true)
{
    schema::Library& made = *database.createLibrary(kS, Identifier(name));
    made.setFileName(file);
    made.setDynamic(dynamic);
    return made;
}

schema::Synonym& synonym(schema::Database& database, const Identifier& owner, const wchar_t* name,
                         const wchar_t* target)
{
    schema::Synonym& made = *database.createSynonym(owner, Identifier(name));
    made.setObjectName(sql::QualifiedName(kS, Identifier(target)));
    return made;
}

void createdLinks(DeltaFixture& f)
{
    f.working().schema(kS);
    f.reference().schema(kS);
    link(f.referenceDatabase(), kS, L"L_PWD");
    link(f.referenceDatabase(), kS, L"L_PLAIN", nullptr);
}

std::function<void(delta::SyncScriptOptions&)> withLinkPasswords()
{
    return [](delta::SyncScriptOptions& options) { options.dbLinkPasswords = true; };
}

class ViewSectionTest : public ::testing::TestWithParam<BodyCase> {};

TEST_P(ViewSectionTest, writesTheGoldenBody)
{
    expectBody(kGoldens, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Views, ViewSectionTest,
    ::testing::Values(BodyCase{"columnTypeOnly",
                               [](DeltaFixture& f) {
                                   bothViews(f, [](schema::View&, schema::View& reference) {
                                       column(reference, L"B")
                                           .setDataType(new schema::NumericDataType(schema::datatype::kNumber, 12, 0,
                                                                                    bdt::NInteger()));
                                   });
                               }},
                      BodyCase{"workingOnlyComment",
                               [](DeltaFixture& f) {
                                   bothViews(f,
                                             [](schema::View& working, schema::View&) { working.setComment(L"old"); });
                               }},
                      BodyCase{"columnComments",
                               [](DeltaFixture& f) {
                                   bothViews(f, [](schema::View& working, schema::View& reference) {
                                       column(reference, L"C").setComment(L"third");
                                       column(reference, L"A").setComment(L"first");
                                       column(working, L"B").setComment(L"gone");
                                   });
                               }},
                      BodyCase{"columnGrants",
                               [](DeltaFixture& f) {
                                   f.compareOptions().setViewGrants(true, false);
                                   bothViews(f, [](schema::View& working, schema::View& reference) {
                                       ModelBuilder::grant(working.getGrants(), kS, Identifier(L"U1"), L"SELECT");
                                       ModelBuilder::grant(reference.getGrants(), kS, Identifier(L"U1"), L"SELECT");
                                       ModelBuilder::grant(column(reference, L"B").getGrants(), kS, Identifier(L"U2"),
                                                           L"UPDATE");
                                   });
                               }},
                      BodyCase{"linkPlaceholders", createdLinks},
                      BodyCase{"linkPasswords", createdLinks, {}, withLinkPasswords()},
                      BodyCase{"linkPlaceholdersInText", createdLinks, {}, {}, kOracle92, true},
                      BodyCase{"linkPasswordsInText", createdLinks, {}, withLinkPasswords(), kOracle92, true},
                      // PUBLIC.A before SCOTT.B: owners in code unit order.
                      BodyCase{"publicBeforeScott",
                               [](DeltaFixture& f) {
                                   f.working().schema(kS);
                                   f.reference().schema(kS);
                                   f.reference().schema(Identifier(L"SCOTT"));
                                   f.reference().schema(sql::PUBLIC());
                                   synonym(f.referenceDatabase(), Identifier(L"SCOTT"), L"B", L"T");
                                   synonym(f.referenceDatabase(), sql::PUBLIC(), L"A", L"T");
                               }},
                      // Each object differs in a property that only a re-build changes.
                      BodyCase{"rebuildsOnly",
                               [](DeltaFixture& f) {
                                   f.working().schema(kS);
                                   f.reference().schema(kS);
                                   link(f.workingDatabase(), kS, L"L", L"HR", L"old_host");
                                   link(f.referenceDatabase(), kS, L"L", L"HR", L"new_host");
                                   library(f.workingDatabase(), L"LIB", L"/old/lib.so");
                                   library(f.referenceDatabase(), L"LIB", L"/new/lib.so");
                                   synonym(f.workingDatabase(), kS, L"SYN", L"T1");
                                   synonym(f.referenceDatabase(), kS, L"SYN", L"T2");
                               }},
                      // The container table of a created materialized view is the only created table.
                      BodyCase{"matViewContainerOnly",
                               [](DeltaFixture& f) {
                                   f.working().schema(kS);
                                   f.reference().schema(kS);
                                   f.reference().matView(kS, Identifier(L"MV"), L"SELECT 1 A FROM DUAL", {L"A"});
                                   // A link runs under CONTINUE, so the tables' EXIT FAILURE is written.
                                   link(f.referenceDatabase(), kS, L"L", nullptr);
                               }},
                      // The reference schema R is the working S: every object is created connected to S.
                      BodyCase{"mappedOwner",
                               [](DeltaFixture& f) {
                                   const Identifier r(L"R");
                                   f.working().schema(kS);
                                   f.reference().schema(r);
                                   f.mapSchema(kS, r);
                                   link(f.referenceDatabase(), r, L"L", nullptr);
                                   synonym(f.referenceDatabase(), r, L"SYN", L"T");
                                   f.referenceDatabase().createSequence(r, Identifier(L"SQ"));
                                   f.reference().table(r, Identifier(L"T"), {L"ID"});
                                   f.reference().view(r, Identifier(L"W"), L"SELECT 1 A FROM DUAL", {L"A"});
                               }},
                      // Created sequences and tables of two owners, out of order; a created and a re-built view.
                      BodyCase{"additionalObjects",
                               [](DeltaFixture& f) {
                                   const Identifier a(L"A");
                                   f.working().schema(kS);
                                   f.reference().schema(kS);
                                   f.reference().schema(a);
                                   f.referenceDatabase().createSequence(kS, Identifier(L"SQ"));
                                   f.referenceDatabase().createSequence(a, Identifier(L"SQ"));
                                   f.reference().table(kS, Identifier(L"T"), {L"ID"});
                                   f.reference().table(a, Identifier(L"T"), {L"ID"});
                                   library(f.referenceDatabase(), L"LIB", L"/lib.so");
                                   view(f.reference(), L"W");
                                   view(f.working(), L"V").setSubquery(L"SELECT 4 A, 5 B, 6 C FROM DUAL");
                                   view(f.reference(), L"V");
                               }}),
    [](const auto& info) { return info.param.name; });

TEST(ViewSectionTest, aLinkWhoseTextsHoldAnAmpersandIsRefusedWhenSubstitutionIsOn)
{
    DeltaFixture fixture;
    fixture.working().schema(kS);
    fixture.reference().schema(kS);
    link(fixture.referenceDatabase(), kS, L"L_AMP", L"HR", L"host&name");
    const auto analysis = analyse(fixture, kOracle92, {});
    delta::SyncScriptOptions options;
    std::wostringstream out;
    try {
        analysis->object->writeSyncScript(out, options);
        FAIL() << "the link was written";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("S.L_AMP"), std::string::npos) << error.what();
    }
    EXPECT_EQ(out.str().find(L"host&name"), std::wstring::npos);
}

struct LinkPasswordCase {
    const char* name;
    std::wstring password;
    /// Whether the generator writes the placeholder in place of the password.
    bool placeholder;
};

void PrintTo(const LinkPasswordCase& c, std::ostream* out)
{
    *out << c.name;
}

class LinkPasswordTest : public ::testing::TestWithParam<LinkPasswordCase> {};

// A password the generator cannot quote is written as the placeholder, a substitution variable, which only
// works between the SET define lines.
TEST_P(LinkPasswordTest, writesTheUnquotableOnesAsThePlaceholderWithSubstitutionOn)
{
    const LinkPasswordCase& c = GetParam();
    const BodyCase body{"linkPassword",
                        [&](DeltaFixture& f) {
                            f.working().schema(kS);
                            f.reference().schema(kS);
                            link(f.referenceDatabase(), kS, L"L_PWD").setPassword(c.password);
                        },
                        {},
                        withLinkPasswords(),
                        kOracle92,
                        true};
    const std::wstring text = writeBody(body);
    const std::size_t create = text.find(L"create database link L_PWD");
    ASSERT_NE(create, std::wstring::npos) << text;
    const std::wstring before = L"SET define ON\n";
    const bool substituted =
        create >= before.size() && text.compare(create - before.size(), before.size(), before) == 0;
    EXPECT_EQ(substituted, c.placeholder) << text;
    EXPECT_EQ(text.find(L"\"" + c.password + L"\"") != std::wstring::npos, !c.placeholder) << text;
}

INSTANTIATE_TEST_SUITE_P(Links, LinkPasswordTest,
                         ::testing::Values(LinkPasswordCase{"plain", L"secret", false},
                                           LinkPasswordCase{"noBreakSpace", L"se\u00A0cret", false},
                                           LinkPasswordCase{"doubleQuote", L"se\"cret", true},
                                           LinkPasswordCase{"lineFeed", L"se\ncret", true},
                                           LinkPasswordCase{"delete", L"se\u007Fcret", true},
                                           LinkPasswordCase{"nextLine", L"se\u0085cret", true},
                                           LinkPasswordCase{"lastC1Control", L"se\u009Fcret", true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LinkFormCase {
    const char* name;
    std::wstring script;
    /// 0: no problem.
    unsigned line;
};

void PrintTo(const LinkFormCase& c, std::ostream* out)
{
    *out << c.name;
}

class LinkSubstitutionCheckTest : public ::testing::TestWithParam<LinkFormCase> {};

TEST_P(LinkSubstitutionCheckTest, acceptsThePlaceholderOnlyBetweenTheTwoSetLines)
{
    const LinkFormCase& c = GetParam();
    testsupport::SqlPlusCheckOptions options;
    options.frameRules = true;
    const auto result = testsupport::checkSqlPlusScript(L"SET define OFF\n\n" + c.script, options);
    if (c.line == 0) {
        EXPECT_TRUE(result.problems.empty()) << testsupport::describeProblems(result);
    } else {
        ASSERT_FALSE(result.problems.empty());
        EXPECT_EQ(result.problems.front().line, c.line) << testsupport::describeProblems(result);
    }
}

const std::wstring kLink = L"Create public database link L\n  connect to HR identified by &Zfywy_Tmfy_Itzlgdpr;\n\n";

INSTANTIATE_TEST_SUITE_P(
    Checker, LinkSubstitutionCheckTest,
    ::testing::Values(LinkFormCase{"betweenTheSetLines", L"SET define ON\n" + kLink + L"SET define OFF\n\n", 0},
                      LinkFormCase{"withoutSetDefineOn", L"SET define ON\n\n" + kLink + L"SET define OFF\n", 6},
                      LinkFormCase{"withoutSetDefineOff", L"SET define ON\n" + kLink + L"PROMPT x\n", 7},
                      LinkFormCase{"atTheEndWithoutSetDefineOff", L"SET define ON\n" + kLink, 6},
                      LinkFormCase{"doubleAmpersand",
                                   L"SET define ON\nCreate database link L\n  connect to HR identified by "
                                   L"&&PWD;\n\nSET define OFF\n",
                                   5},
                      LinkFormCase{"ampersandInTheHost",
                                   L"SET define ON\nCreate database link L\n  connect to HR identified by "
                                   L"&Zfywy_Tmfy_Itzlgdpr\n  using 'h&x';\n\nSET define OFF\n",
                                   6},
                      LinkFormCase{"anotherStatement",
                                   L"SET define ON\nCreate view V as select '&X' x from dual;\n\nSET define OFF\n", 4}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace view_section_test
