// Program units and their source text captured from emulated databases.
#include "CaptureTestSupport.h"

#include "oraemu/dictionary/DictionaryBuilder.h"
#include "oraemu/dictionary/ServerProfile.h"
#include "schema/Database.h"
#include "schema/PackageBody.h"
#include "schema/PackageDecl.h"
#include "schema/Schema.h"
#include "schema/StoredFunction.h"
#include "schema/StoredPackage.h"
#include "schema/StoredProcedure.h"
#include "schema/UDT.h"
#include "schema/UDTBody.h"
#include "schema/UDTDecl.h"
#include "testsupport/FixtureDatabases.h"
#include "testsupport/RecordingProgress.h"
#include "testsupport/RecordingQuestions.h"

#include <gtest/gtest.h>

namespace {

using orvo::capture::test::CancelAt;

using namespace orvo;
using schema::CatalogMode;
using schema::DbCapture;
using Builder = oraemu::DictionaryBuilder;
using Kind = Builder::UnitKind;

// Fills the database behind both parameterized suites with eight program units of seventeen source
// lines in HR. The log checks and the cancel text "1 of 8 objects" repeat these totals, so a unit
// or line added here has to be matched there.
void buildUnits(const std::filesystem::path& file, const oraemu::ServerProfile& profile)
{
    Builder builder(file, profile);
    builder.addTablespace({"SYSTEM", true, Builder::Allocation::System});
    builder.addRole("CONNECT", {"CREATE SESSION"});
    // Servers below 10 get the table privilege in place of the dictionary one. The suites here
    // pass 13, so DICT holds SELECT ANY DICTIONARY when they run.
    const char* access = profile.serverType() < 10 ? "SELECT ANY TABLE" : "SELECT ANY DICTIONARY";
    // Each password is the user name in lower case. The mode test computes it from the name, so a
    // user with another kind of password could not log in there.
    builder.addUser({"DICT", "dict", "SYSTEM", "SYSTEM", {access, "ALTER SESSION"}, {"CONNECT"}});
    // HR gets no system privilege of its own beyond the CONNECT role. That makes it the login for
    // the case that has to end in the user views.
    builder.addUser({"HR", "hr", "SYSTEM", "SYSTEM", {}, {"CONNECT"}});
    // The second line lacks its line feed on purpose, to show that the captured text is completed.
    builder.addProgramUnit("HR", "RAISE_PAY", Kind::Procedure, {"PROCEDURE raise_pay IS\n", "BEGIN NULL; END;"});
    // The trailing false makes this the one unit that isValid() must report as invalid; the other
    // seven leave the argument out and are expected valid.
    builder.addProgramUnit("HR", "PAY_OF", Kind::Function,
                           {"FUNCTION pay_of RETURN NUMBER IS\n", "BEGIN RETURN 1; END;\n"}, false);
    // The body's rows come before the specification's.
    builder.addProgramUnit("HR", "PAYROLL", Kind::PackageBody, {"PACKAGE BODY payroll IS\n", "END;\n"});
    // Body and specification share one name, so both must end up in a single StoredPackage
    // whichever row is read first.
    builder.addProgramUnit("HR", "PAYROLL", Kind::Package, {"PACKAGE payroll IS\n", "END;\n"});
    builder.addProgramUnit("HR", "SECRET", Kind::Package, {"PACKAGE secret IS\n", "END;\n"});
    // The word "wrapped" at the end of the header line is what isWrapped() must pick up. The lines
    // after it are only compared as text and must come back unchanged.
    builder.addProgramUnit("HR", "SECRET", Kind::PackageBody, {"PACKAGE BODY secret wrapped\n", "a000000\n", "1f\n"});
    builder.addProgramUnit("HR", "POINT_T", Kind::Type,
                           {"TYPE point_t AS OBJECT (x NUMBER,\n", "MEMBER FUNCTION len RETURN NUMBER)\n"});
    builder.addProgramUnit("HR", "POINT_T", Kind::TypeBody, {"TYPE BODY point_t AS\n", "END;\n"});
    builder.commit();
}

// Gives null both for a missing package and for a package without a specification, so callers
// assert on the result before using it. They also keep the model alive for as long as they hold
// the pointer.
const schema::ProgramUnit* packageDecl(const schema::Database& model, const wchar_t* name)
{
    const schema::StoredPackage* package = model.findPackage(sql::Identifier(L"HR"), sql::Identifier(name));
    return package != nullptr ? package->getDecl() : nullptr;
}

// Works like packageDecl for the other half of the package, so a test can tell a lost body from a
// lost specification.
const schema::ProgramUnit* packageBody(const schema::Database& model, const wchar_t* name)
{
    const schema::StoredPackage* package = model.findPackage(sql::Identifier(L"HR"), sql::Identifier(name));
    return package != nullptr ? package->getBody() : nullptr;
}

// One login and the catalog mode it must lead to. The name becomes part of the test's name, where
// GoogleTest accepts only letters, digits and underscores and wants no duplicates.
struct ModeCase {
    std::string name;
    const char* user;
    // What the run asks for, not what it gets: HR asks for base tables too and still ends in
    // UserViews.
    bool sysTables;
    CatalogMode mode;
};

class ProgramUnitModes : public ::testing::TestWithParam<ModeCase> {};

// Captures the same eight units through three catalog modes and expects identical results, so a
// query that drops or mixes up units in one mode shows up as a difference from the shared table of
// facts.
TEST_P(ProgramUnitModes, captureEveryUnitWithItsSourceInEachBindMode)
{
    const ModeCase& c = GetParam();
    capture::test::harness();
    ora::OraSession session;
    std::string password = c.user;
    // Lowers ASCII letters only, which is enough for the fixture's names: 'D' is 68, and 68 - 65 +
    // 97 gives 100, 'd'. The sum is an int, hence the cast back to char.
    for (char& ch : password)
        ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    const std::string user = c.user;
    // The wide strings are built by widening char by char, which is right only while names and
    // passwords stay ASCII.
    auto connection = testsupport::connectFixture(capture::test::harness().driver(), "units", &buildUnits, 13,
                                                  std::wstring(user.begin(), user.end()),
                                                  std::wstring(password.begin(), password.end()), 13);
    // The local handle gives the connection up here, so from now on only the session has it.
    session.setConnection(connection.release());
    capture::test::CaptureWithLog run(&session);
    // No answers are prepared because a clean capture must not ask anything; the last check of the
    // test relies on this recorder.
    testsupport::RecordingQuestions questions;
    run.capture.setQuestionCallback(&testsupport::RecordingQuestions::callback, &questions);
    run.capture.setSchemas({sql::Identifier(L"HR")});
    run.capture.setUseBaseTables(c.sysTables);
    // The end of the test searches the run's log for the row counts of two queries, so query
    // logging is switched on before the capture starts.
    run.capture.setLogQueryTimings(true);
    testsupport::RecordingProgress progress;
    run.capture.setProgressCallback(&testsupport::RecordingProgress::callback, &progress);
    // Zero means the run went to its end; a cancelled run returns 1. Everything below reads the
    // model, so a failure stops the test here and prints the log.
    ASSERT_EQ(run.capture.captureSchemas(), 0) << capture::test::narrow(run.log.str());
    // Without this check two cases could fall into the same mode and pass without ever running the
    // third set of queries.
    ASSERT_EQ(run.capture.getCatalogMode(), c.mode);
    auto model = run.capture.releaseDatabase();
    const schema::Schema* hr = model->getSchema(sql::Identifier(L"HR"));
    ASSERT_NE(hr, nullptr);

    // One expected unit. The name only labels failures, since all units go through the same loop.
    struct UnitFact {
        const char* name;
        const schema::ProgramUnit* unit;
        bool valid;
        bool wrapped;
        const wchar_t* source;
    };
    // Both iterators are compared with end() before the table below reads their second member,
    // which would be undefined for a missing unit.
    const auto procedure = hr->getProcedures().find(sql::Identifier(L"RAISE_PAY"));
    const auto function = hr->getFunctions().find(sql::Identifier(L"PAY_OF"));
    ASSERT_NE(procedure, hr->getProcedures().end());
    ASSERT_NE(function, hr->getFunctions().end());
    const schema::UDT* udt = model->findUDT(sql::Identifier(L"HR"), sql::Identifier(L"POINT_T"));
    ASSERT_NE(udt, nullptr);
    const UnitFact facts[] = {
        // The last line had no line feed: one is added.
        {"procedure", procedure->second, true, false, L"PROCEDURE raise_pay IS\nBEGIN NULL; END;\n"},
        {"function", function->second, false, false, L"FUNCTION pay_of RETURN NUMBER IS\nBEGIN RETURN 1; END;\n"},
        {"specAfterBody", packageDecl(*model, L"PAYROLL"), true, false, L"PACKAGE payroll IS\nEND;\n"},
        {"bodyBeforeSpec", packageBody(*model, L"PAYROLL"), true, false, L"PACKAGE BODY payroll IS\nEND;\n"},
        {"wrappedBody", packageBody(*model, L"SECRET"), true, true, L"PACKAGE BODY secret wrapped\na000000\n1f\n"},
        {"typeSpec", udt->getDecl(), true, false,
         L"TYPE point_t AS OBJECT (x NUMBER,\nMEMBER FUNCTION len RETURN NUMBER)\n"},
        {"typeBody", udt->getBody(), true, false, L"TYPE BODY point_t AS\nEND;\n"},
    };
    for (const UnitFact& fact : facts) {
        // The package helpers may have returned null, and the checks after this one dereference
        // the pointer, so this has to be an ASSERT.
        ASSERT_NE(fact.unit, nullptr) << fact.name;
        EXPECT_EQ(fact.unit->isValid(), fact.valid) << fact.name;
        EXPECT_TRUE(fact.unit->hasSource()) << fact.name;
        EXPECT_EQ(fact.unit->isWrapped(), fact.wrapped) << fact.name;
        EXPECT_EQ(fact.unit->getSource(), fact.source) << fact.name;
    }
    // The "[ " in front of the number is part of the search, so a count of 18 rows would not pass
    // for 8.
    const std::wstring log = run.log.str();
    EXPECT_NE(log.find(L"Program Units [ 8 rows"), std::wstring::npos) << capture::test::narrow(log);
    // Every source line of the eight units: three lines for the wrapped body, two for each other unit.
    EXPECT_NE(log.find(L"Program unit source [ 17 rows"), std::wstring::npos) << capture::test::narrow(log);
    EXPECT_TRUE(questions.asked.empty());
}

// The same login DICT appears with and without base tables, so only the flag separates SysTables
// from DbaViews. HR shows that the flag alone is not enough.
INSTANTIATE_TEST_SUITE_P(Modes, ProgramUnitModes,
                         ::testing::Values(ModeCase{"objectNumbers", "DICT", true, CatalogMode::SysTables},
                                           ModeCase{"typeOwnerAndName", "DICT", false, CatalogMode::DbaViews},
                                           ModeCase{"typeAndName", "HR", true, CatalogMode::UserViews}),
                         [](const ::testing::TestParamInfo<ModeCase>& info) { return info.param.name; });

/// Answers false to one progress text, so that the run stops in the step that reports it.
struct CancelCase {
    std::string name;
    // Has to equal a text the run really reports. If it never appears, nothing cancels the run and
    // the expected result 1 fails.
    const wchar_t* progressText;
    bool sourceOfFirstUnit; ///< the first unit's source was read before the stop
};

class ProgramUnitCancel : public ::testing::TestWithParam<CancelCase> {};

// Stops the capture at a chosen progress text and checks that the partial model is still handed
// over, holding what was read up to that point.
TEST_P(ProgramUnitCancel, endsTheRunWithOneAndKeepsTheUnitsRead)
{
    capture::test::harness();
    ora::OraSession session;
    auto connection =
        testsupport::connectFixture(capture::test::harness().driver(), "units", &buildUnits, 13, L"DICT", L"dict", 13);
    session.setConnection(connection.release());
    capture::test::CaptureWithLog run(&session);
    run.capture.setSchemas({sql::Identifier(L"HR")});
    run.capture.setUseBaseTables(true);
    // The callback receives the address of this local, so it must stay in scope until
    // captureSchemas() has returned.
    CancelAt cancel{GetParam().progressText};
    run.capture.setProgressCallback(&CancelAt::callback, &cancel);
    EXPECT_EQ(run.capture.captureSchemas(), 1);
    auto model = run.capture.releaseDatabase();
    ASSERT_NE(model, nullptr);
    const schema::Schema* hr = model->getSchema(sql::Identifier(L"HR"));
    ASSERT_NE(hr, nullptr);
    // Stopping at the program unit step leaves the HR schema in the model but no procedure in it,
    // so there is no source to count.
    if (!GetParam().sourceOfFirstUnit) {
        EXPECT_TRUE(hr->getProcedures().empty());
        return;
    }
    // Counts over the standalone units only. A full run would give 2, for RAISE_PAY and PAY_OF;
    // exactly 1 shows that the stop came after the first source and before the second.
    std::size_t withSource = 0;
    for (const auto& entry : hr->getProcedures())
        withSource += entry.second->hasSource() ? 1 : 0;
    for (const auto& entry : hr->getFunctions())
        withSource += entry.second->hasSource() ? 1 : 0;
    EXPECT_EQ(withSource, 1U);
}

// The second text carries the total of eight units from buildUnits and changes with it.
INSTANTIATE_TEST_SUITE_P(Steps, ProgramUnitCancel,
                         ::testing::Values(CancelCase{"programUnits", L"Program Units...", false},
                                           CancelCase{"sourceText", L"Source text (1 of 8 objects)", true}),
                         [](const ::testing::TestParamInfo<CancelCase>& info) { return info.param.name; });

/// Two specification rows for one package, and two procedures with an undecodable line each.
void buildOddUnits(const std::filesystem::path& file, const oraemu::ServerProfile& profile)
{
    Builder builder(file, profile);
    builder.addTablespace({"SYSTEM", true, Builder::Allocation::System});
    builder.addRole("CONNECT", {"CREATE SESSION"});
    builder.addUser({"DICT", "dict", "SYSTEM", "SYSTEM", {"SELECT ANY DICTIONARY", "ALTER SESSION"}, {"CONNECT"}});
    builder.addUser({"HR", "hr", "SYSTEM", "SYSTEM", {}, {"CONNECT"}});
    builder.addProgramUnit("HR", "DUP", Kind::Package, {"PACKAGE dup IS -- first\n", "END;\n"});
    // Adds only an object row under the name already taken and returns its number, which the
    // source row below needs as its key.
    const int second = builder.addObject("HR", "DUP", 9, true);
    // The second specification has a single line and no END, so its text differs from the first
    // one and from any mixture of the two.
    builder.insertRow("SOURCE$", {{"OBJ#", Builder::Value(std::int64_t{second})},
                                  {"LINE", Builder::Value(std::int64_t{1})},
                                  {"SOURCE", Builder::Value(std::string("PACKAGE dup IS -- second\n"))}});
    // Two broken units are needed: the first raises the question, the second shows that the answer
    // is remembered.
    for (const char* name : {"BROKEN_A", "BROKEN_B"}) {
        const int number = builder.addProgramUnit("HR", name, Kind::Procedure, {"PROCEDURE broken IS\n"});
        // Bytes 0xFF and 0xFE occur in no UTF-8 text. The blank before END also ends the hex
        // escape; without it the letter E would be read as another hex digit.
        builder.insertRow("SOURCE$", {{"OBJ#", Builder::Value(std::int64_t{number})},
                                      {"LINE", Builder::Value(std::int64_t{2})},
                                      {"SOURCE", Builder::Value(Builder::RawText{"BEGIN \xff\xfe END;\n"})}});
    }
    builder.commit();
}

// Checks two oddities in one run: a later specification replaces the earlier one completely, and
// undecodable lines cost only themselves, not the unit or the run.
TEST(ProgramUnitSource, replacedSpecificationAndCorruptLinesAreHandled)
{
    capture::test::harness();
    ora::OraSession session;
    auto connection = testsupport::connectFixture(capture::test::harness().driver(), "oddunits", &buildOddUnits, 13,
                                                  L"DICT", L"dict", 13);
    session.setConnection(connection.release());
    capture::test::CaptureWithLog run(&session);
    testsupport::RecordingQuestions questions;
    questions.answers = {2}; // continue for all
    run.capture.setQuestionCallback(&testsupport::RecordingQuestions::callback, &questions);
    run.capture.setSchemas({sql::Identifier(L"HR")});
    ASSERT_EQ(run.capture.captureSchemas(), 0) << capture::test::narrow(run.log.str());
    auto model = run.capture.releaseDatabase();

    const schema::ProgramUnit* dup = packageDecl(*model, L"DUP");
    ASSERT_NE(dup, nullptr);
    EXPECT_EQ(dup->getSource(), L"PACKAGE dup IS -- second\n");

    // Ignore-all from the first question keeps the second broken unit from asking.
    ASSERT_EQ(questions.asked.size(), 1U);
    const std::string question = capture::test::narrow(questions.asked[0].text);
    EXPECT_NE(question.find("Retrieve program unit source"), std::string::npos) << question;
    EXPECT_NE(question.find("PROCEDURE [ TEXT ( LINE = 2 ) ]"), std::string::npos) << question;
    const schema::Schema* hr = model->getSchema(sql::Identifier(L"HR"));
    ASSERT_NE(hr, nullptr);
    for (const wchar_t* name : {L"BROKEN_A", L"BROKEN_B"}) {
        const auto found = hr->getProcedures().find(sql::Identifier(name));
        ASSERT_NE(found, hr->getProcedures().end());
        // The readable first line survives and the marker takes the place of the bad one, with a
        // line feed of its own.
        EXPECT_EQ(found->second->getSource(), L"PROCEDURE broken IS\n<<< corrupt line >>>\n");
    }
}

// Creates procedures P1 to P150 with one line each, enough for the progress reports to be thinned
// out. With eight units the first one is already reported; here the first report comes at the
// tenth.
void buildManyUnits(const std::filesystem::path& file, const oraemu::ServerProfile& profile)
{
    Builder builder(file, profile);
    builder.addTablespace({"SYSTEM", true, Builder::Allocation::System});
    builder.addRole("CONNECT", {"CREATE SESSION"});
    builder.addUser({"DICT", "dict", "SYSTEM", "SYSTEM", {"SELECT ANY DICTIONARY", "ALTER SESSION"}, {"CONNECT"}});
    builder.addUser({"HR", "hr", "SYSTEM", "SYSTEM", {}, {"CONNECT"}});
    for (int i = 1; i <= 150; ++i)
        builder.addProgramUnit("HR", "P" + std::to_string(i), Kind::Procedure, {"PROCEDURE p IS BEGIN NULL; END;\n"});
    builder.commit();
}

TEST(ProgramUnitSource, reportsProgressEveryTenthOfOneHundredFiftyUnits)
{
    capture::test::harness();
    ora::OraSession session;
    auto connection = testsupport::connectFixture(capture::test::harness().driver(), "manyunits", &buildManyUnits, 13,
                                                  L"DICT", L"dict", 13);
    session.setConnection(connection.release());
    capture::test::CaptureWithLog run(&session);
    testsupport::RecordingProgress progress;
    run.capture.setProgressCallback(&testsupport::RecordingProgress::callback, &progress);
    run.capture.setSchemas({sql::Identifier(L"HR")});
    ASSERT_EQ(run.capture.captureSchemas(), 0) << capture::test::narrow(run.log.str());
    std::vector<std::wstring> texts;
    // Other steps report progress too. rfind with position 0 can match only at the start, so it
    // works as a prefix test.
    for (const auto& call : progress.calls)
        if (call.text.rfind(L"Source text (", 0) == 0)
            texts.push_back(call.text);
    std::vector<std::wstring> expected;
    // Builds fifteen texts, from 10 to 150. Comparing whole vectors also catches a wrong order, a
    // repeated report or a missing last one.
    for (int i = 10; i <= 150; i += 10)
        expected.push_back(L"Source text (" + std::to_wstring(i) + L" of 150 objects)");
    EXPECT_EQ(texts, expected);
}

} // namespace
