// Re-builds toward a reference model whose stored texts SQL*Plus would read as commands: the synchronisation
// script must neither drop the working object nor write anything that depends on the new one.
#include "ddl/DdlOptions.h"
#include "delta/DatabaseDelta.h"
#include "foundation/transcode/LenientUtf8.h"
#include "schema/CheckConstraint.h"
#include "schema/Database.h"
#include "schema/DatabaseLink.h"
#include "schema/Index.h"
#include "schema/Library.h"
#include "schema/NumericDataType.h"
#include "schema/PackageBody.h"
#include "schema/PackageDecl.h"
#include "schema/StoredPackage.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/Trigger.h"
#include "schema/View.h"
#include "sync/DbBrenix.h"
#include "testsupport/DeltaFixture.h"
#include "testsupport/SqlPlusScriptChecker.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace orvo;
using sql::Identifier;
using testsupport::DeltaFixture;
using testsupport::ModelBuilder;

// APP owns the objects under test in the cases up to the package one. The name is valid in a
// CONNECT line, so those cases fail or pass on the stored texts alone, not on the schema.
const Identifier kApp(L"APP");

// One way for a stored text to break out of its statement. The name is joined to an object kind's
// name to form the test name, so it may hold only characters Google Test accepts there.
struct TextKind {
    const char* name;
    /// Stands between two plain lines of a statement's text.
    std::wstring line;
    /// False where a block may hold the line (a line ending in ";").
    bool inBlocks;
};

// Inside a statement, SQL*Plus runs a line starting with # as a command, executes the buffer at a
// lone slash, closes it at a lone period and ends plain SQL at a trailing semicolon. The text
// "host id" in LongFirstLine has no #, so it is a command only if SQL*Plus is not already inside a
// statement when it reaches that line; the 3000 letters before it sit in a comment, so the text
// stays valid SQL.
const TextKind kTextKinds[] = {
    {"HostLine", L"\n#host id\n", true},
    {"SlashLine", L"\n/\n", true},
    {"PeriodLine", L"\n.\n", true},
    {"SemicolonLine", L";\n", false},
    {"LongFirstLine", L" -- " + std::wstring(3000, L'a') + L"\nhost id\n", true},
};

// An object whose definition can carry a text kind. The builders take the text as a parameter, so
// one entry serves every text kind that applies to it.
struct ObjectKind {
    const char* name;
    /// Builds the object on both sides, the reference one holding the text; the name the script must not
    /// name in any statement.
    std::function<void(DeltaFixture&, const std::wstring& text)> build;
    // Must be upper case, because it is searched for in the upper-cased result of statementText.
    const wchar_t* objectName;
    // True for PL/SQL, where a line ending in a semicolon is ordinary code; rebuildCases then
    // skips text kinds whose inBlocks is false.
    bool block;
};

// Gives APP.T with the single column X. Both sides get the same table, so what differs is only the
// check, index or trigger a case hangs on it.
schema::Table& table(ModelBuilder& model)
{
    return model.table(kApp, Identifier(L"T"), {L"X"});
}

// Each reference definition differs from the working one even without the inserted text, so a
// difference to synchronise exists whatever the text kind. The text goes in the middle, with a
// valid continuation after it: the view with HostLine reads "select 2 x", "#host id", "from dual"
// on three lines.
std::vector<ObjectKind> objectKinds()
{
    return {
        {"View",
         [](DeltaFixture& f, const std::wstring& text) {
             f.working().view(kApp, Identifier(L"BAD_V"), L"select 1 x from dual", {L"X"});
             f.reference().view(kApp, Identifier(L"BAD_V"), L"select 2 x" + text + L"from dual", {L"X"});
         },
         L"BAD_V", false},
        {"Check",
         [](DeltaFixture& f, const std::wstring& text) {
             // The working condition is harmless. Dropping this check and then leaving out the new
             // one would lose it, which is the outcome the test forbids.
             f.working().check(table(f.working()), Identifier(L"BAD_CK"), L"X > 0");
             f.reference().check(table(f.reference()), Identifier(L"BAD_CK"), L"X > 1" + text + L"or X < 0");
         },
         L"BAD_CK", false},
        {"Index",
         [](DeltaFixture& f, const std::wstring& text) {
             f.working().index(table(f.working()), Identifier(L"BAD_IX"), {L"X"}).setColumnExpression(1, L"X + 1");
             f.reference()
                 .index(table(f.reference()), Identifier(L"BAD_IX"), {L"X"})
                 .setColumnExpression(1, L"X + 2" + text + L"+ 3");
         },
         L"BAD_IX", false},
        {"TableTrigger",
         [](DeltaFixture& f, const std::wstring& text) {
             f.working().tableTrigger(table(f.working()), Identifier(L"BAD_TRG")).setBody(L"BEGIN NULL; END;");
             // The text follows BEGIN directly, so the hostile line lies within the block and not
             // in front of it.
             f.reference()
                 .tableTrigger(table(f.reference()), Identifier(L"BAD_TRG"))
                 .setBody(L"BEGIN" + text + L"NULL; END;");
         },
         L"BAD_TRG", true},
        {"Table",
         [](DeltaFixture& f, const std::wstring& text) {
             // A narrower column re-builds the table; the new one's default holds the text.
             f.working().table(kApp, Identifier(L"BAD_T"), {L"X", L"Y"});
             schema::Table& reference = f.reference().table(kApp, Identifier(L"BAD_T"), {L"X"});
             // Y is added separately because it needs its own type and default. With SlashLine the
             // default becomes "1", "/", "+ 2" on three lines, inside the column list of the
             // CREATE TABLE.
             f.reference()
                 .column(reference, Identifier(L"Y"),
                         new schema::NumericDataType(schema::datatype::kNumber, 5, 0, bdt::NInteger()), true)
                 .setDataDefault(L"1" + text + L"+ 2");
         },
         L"BAD_T", false},
        {"DatabaseLink",
         [](DeltaFixture& f, const std::wstring& text) {
             f.working().schema(kApp);
             f.reference().schema(kApp);
             f.workingDatabase().createDatabaseLink(kApp, Identifier(L"BAD_L"))->setHost(L"remote");
             f.referenceDatabase().createDatabaseLink(kApp, Identifier(L"BAD_L"))->setHost(L"remote" + text + L"x");
         },
         L"BAD_L", false},
        {"Library",
         [](DeltaFixture& f, const std::wstring& text) {
             f.working().schema(kApp);
             f.reference().schema(kApp);
             // The explicit std::wstring gives both pairs the same type, which the braced list
             // needs; a bare literal would be deduced as a pointer and the loop would not compile.
             for (auto [database, file] : {std::pair{&f.workingDatabase(), std::wstring(L"/lib/a.so")},
                                           std::pair{&f.referenceDatabase(), L"/lib/b.so" + text + L"x"}}) {
                 schema::Library& library = *database->createLibrary(kApp, Identifier(L"BAD_LIB"));
                 library.setFileName(file);
                 // Set on both sides, so that the file name is the only difference.
                 library.setDynamic(true);
             }
         },
         L"BAD_LIB", false},
    };
}

// Holds copies of the text and object kinds, since objectKinds() returns a temporary list that is
// gone once rebuildCases() ends.
struct RebuildCase {
    std::string name;
    TextKind text;
    ObjectKind object;
};

// Google Test finds this by argument-dependent lookup and prints the case name in failure messages
// instead of the bytes of the struct.
void PrintTo(const RebuildCase& c, std::ostream* out)
{
    *out << c.name;
}

// Crosses the object kinds with the text kinds. Seven objects and five texts give 35 pairs; the
// trigger skips SemicolonLine, which leaves 34 cases.
std::vector<RebuildCase> rebuildCases()
{
    std::vector<RebuildCase> cases;
    for (const ObjectKind& object : objectKinds()) {
        for (const TextKind& text : kTextKinds) {
            if (object.block && !text.inBlocks)
                continue;
            // The joined name, such as ViewHostLine, becomes the test name and therefore has to be
            // unique.
            cases.push_back({std::string(object.name) + text.name, text, object});
        }
    }
    return cases;
}

// The two outputs of one analysis: the script itself and the messages logged on the way. Warnings
// are expected in both.
struct Script {
    std::wstring text;
    std::wstring log;
};

// Compares the models first, as the analysis works on the resulting delta. If compare() finds no
// difference, the failure is recorded with ADD_FAILURE, because the ASSERT macros cannot return
// from a function with a result; the caller then goes on with an empty script.
Script writeScript(DeltaFixture& fixture)
{
    if (fixture.compare() == nullptr) {
        ADD_FAILURE() << "the models do not differ";
        return {};
    }
    // Declared before the analysis, which receives it by reference, so that the stream outlives
    // it.
    std::wostringstream log;
    delta::DbBrenix analysis(log, 2, fixture.delta(), fixture.deltaOptions(), nullptr, schema::DdlOptions(1, 1),
                             delta::SyncAnalysisOptions());
    std::wostringstream out;
    analysis.writeSyncScript(out, delta::SyncScriptOptions());
    return {out.str(), log.str()};
}

/// The lines of the script's statements and blocks in upper case, comments left out.
std::wstring statementText(const std::wstring& script, const testsupport::SqlPlusCheckResult& result)
{
    // The checker reports units by line number, so the script is split the same way to fetch their
    // text.
    std::vector<std::wstring> lines;
    std::wistringstream in(script);
    for (std::wstring line; std::getline(in, line);)
        lines.push_back(line);
    std::wstring text;
    // Warnings in the script name the object too. Taking only SQL and PL/SQL units keeps those
    // comments from counting as uses of it.
    for (const testsupport::SqlPlusUnit& unit : result.units) {
        if (unit.kind != testsupport::SqlPlusUnitKind::Sql && unit.kind != testsupport::SqlPlusUnitKind::PlSql)
            continue;
        // Unit lines count from 1 and include the last one, hence the index line - 1. The second
        // condition stops at the end of the script if a unit reaches past it.
        for (unsigned line = unit.firstLine; line <= unit.lastLine && line <= lines.size(); ++line)
            text += lines[line - 1] + L'\n';
    }
    // Catches a name written in any case, provided that callers search for upper-case text.
    for (wchar_t& ch : text)
        ch = static_cast<wchar_t>(std::towupper(ch));
    return text;
}

class HostileRebuild : public ::testing::TestWithParam<RebuildCase> {};

// Builds one object on both sides, writes the script and checks three things: SQL*Plus would read
// it without problems, no statement touches the object, and the omission is reported in the script
// as well as in the log.
TEST_P(HostileRebuild, dropsNothingItDoesNotCreateAgain)
{
    const RebuildCase& c = GetParam();
    DeltaFixture fixture;
    fixture.working().schema(kApp);
    fixture.reference().schema(kApp);
    c.object.build(fixture, c.text.line);
    const Script script = writeScript(fixture);

    testsupport::SqlPlusCheckOptions rules;
    rules.frameRules = true;
    rules.wholeScript = true;
    const testsupport::SqlPlusCheckResult result = testsupport::checkSqlPlusScript(script.text, rules);
    EXPECT_TRUE(result.problems.empty()) << testsupport::describeProblems(result);
    // Finding the name in any statement is a failure, be it a DROP, a CREATE or a later statement
    // that depends on the object. The search is for a substring, which works because each case
    // builds only one BAD_ object.
    EXPECT_EQ(statementText(script.text, result).find(c.object.objectName), std::wstring::npos)
        << transcode::toUtf8Lenient(script.text);
    // Searches the whole script, comments included, so the hostile text may not be quoted in a
    // warning either. It matters for HostLine and LongFirstLine, the two kinds that contain these
    // words.
    EXPECT_EQ(script.text.find(L"host id"), std::wstring::npos);
    // Starts at the dot between owner and name, which leaves the wording before it open to differ
    // by object type.
    const std::wstring warning = std::wstring(L".\"") + c.object.objectName + L"\" is not re-built";
    EXPECT_NE(script.log.find(L"WARNING: "), std::wstring::npos);
    EXPECT_NE(script.log.find(warning), std::wstring::npos) << transcode::toUtf8Lenient(script.log);
    EXPECT_NE(script.text.find(L"/* WARNING: "), std::wstring::npos);
    EXPECT_NE(script.text.find(warning), std::wstring::npos);
}

// The prefix makes the suite Script/HostileRebuild, so the plain TEST cases named HostileRebuild
// below form a separate suite and need not share its fixture class.
INSTANTIATE_TEST_SUITE_P(Script, HostileRebuild, ::testing::ValuesIn(rebuildCases()),
                         [](const ::testing::TestParamInfo<RebuildCase>& info) { return info.param.name; });

// A new check left out is not enabled either: the ENABLE would name a constraint that is not there.
TEST(HostileRebuild, aNewCheckLeftOutIsNotEnabled)
{
    DeltaFixture fixture;
    fixture.working().schema(kApp);
    fixture.reference().schema(kApp);
    // The table exists on both sides and the check only in the reference, so the script has a
    // constraint to add and none to re-build.
    table(fixture.working());
    fixture.reference().check(table(fixture.reference()), Identifier(L"BAD_CK"), L"X > 1\n#host id\nor X < 0");
    const Script script = writeScript(fixture);
    const testsupport::SqlPlusCheckResult result = testsupport::checkSqlPlusScript(script.text);
    EXPECT_TRUE(result.problems.empty()) << testsupport::describeProblems(result);
    EXPECT_EQ(statementText(script.text, result).find(L"BAD_CK"), std::wstring::npos)
        << transcode::toUtf8Lenient(script.text);
    // The wording is "left out" here, not "is not re-built", since there is no working constraint
    // to keep.
    EXPECT_NE(script.text.find(L"/* WARNING: Constraint \"APP\".\"BAD_CK\" left out"), std::wstring::npos);
}

// A package re-created in place whose new specification is left out gets no body either.
TEST(HostileRebuild, aBodyWhoseSpecificationIsLeftOutIsNotWritten)
{
    DeltaFixture fixture;
    fixture.working().schema(kApp);
    fixture.reference().schema(kApp);
    // Only the reference specification holds a hostile line. The bodies are harmless but differ as
    // well, so the body has a change of its own and would be written if it were judged by its text
    // alone.
    for (auto [database, spec] : {std::pair{&fixture.workingDatabase(), std::wstring(L"package BAD_PKG is\nend;")},
                                  std::pair{&fixture.referenceDatabase(), std::wstring(L"package BAD_PKG is\n#host "
                                                                                       L"id\nend;")}}) {
        schema::StoredPackage& package = *database->createPackage(kApp, Identifier(L"BAD_PKG"));
        package.setDecl(new schema::PackageDecl());
        package.setBody(new schema::PackageBody());
        package.getDecl()->setSource(spec, false);
        package.getBody()->setSource(database == &fixture.workingDatabase()
                                         ? L"package body BAD_PKG is\nend;"
                                         : L"package body BAD_PKG is\n  x number;\nend;",
                                     false);
    }
    const Script script = writeScript(fixture);
    const testsupport::SqlPlusCheckResult result = testsupport::checkSqlPlusScript(script.text);
    EXPECT_TRUE(result.problems.empty()) << testsupport::describeProblems(result);
    // With neither part written, no statement names the package and the working one stays as it
    // is.
    EXPECT_EQ(statementText(script.text, result).find(L"BAD_PKG"), std::wstring::npos)
        << transcode::toUtf8Lenient(script.text);
    EXPECT_NE(
        script.text.find(L"/* WARNING: Package body \"APP\".\"BAD_PKG\" left out: its specification is left out."),
        std::wstring::npos)
        << transcode::toUtf8Lenient(script.text);
}

} // namespace

namespace {

// A schema whose name no CONNECT line can hold is left out with a warning; the rest of the script is written.
TEST(UnwritableSchemas, areLeftOutAndTheRestIsWritten)
{
    // The first name starts with a dollar sign, the second is lower case, and the third holds the
    // slash and at sign that CONNECT reads as separators for password and database.
    for (const wchar_t* name : {L"$A", L"lower", L"SCOTT/tiger@prod"}) {
        SCOPED_TRACE(transcode::toUtf8Lenient(name));
        DeltaFixture fixture;
        const Identifier bad(name);
        // Both schemas exist on both sides, so the differences lie in their objects and not in the
        // schemas themselves.
        for (ModelBuilder* model : {&fixture.working(), &fixture.reference()}) {
            model->schema(kApp);
            model->schema(bad);
        }
        fixture.working().view(kApp, Identifier(L"V"), L"select 1 x from dual", {L"X"});
        fixture.reference().view(kApp, Identifier(L"V"), L"select 2 x from dual", {L"X"});
        // The unwritable schema gets a changed table, a new view and a view to drop, so creating,
        // altering and dropping all have to be suppressed.
        fixture.working().table(bad, Identifier(L"T"), {L"X"});
        fixture.reference().table(bad, Identifier(L"T"), {L"X", L"Y"});
        fixture.reference().view(bad, Identifier(L"W"), L"select 1 x from dual", {L"X"});
        fixture.working().view(bad, Identifier(L"OLD_W"), L"select 1 x from dual", {L"X"});
        Script script;
        ASSERT_NO_THROW(script = writeScript(fixture));
        const std::wstring warning = std::wstring(L"Schema \"") + name + L"\" left out";
        EXPECT_NE(script.text.find(L"/* WARNING: " + warning), std::wstring::npos)
            << transcode::toUtf8Lenient(script.text);
        EXPECT_NE(script.log.find(L"WARNING: " + warning), std::wstring::npos);
        testsupport::SqlPlusCheckOptions rules;
        rules.frameRules = true;
        rules.wholeScript = true;
        const testsupport::SqlPlusCheckResult result = testsupport::checkSqlPlusScript(script.text, rules);
        EXPECT_TRUE(result.problems.empty()) << testsupport::describeProblems(result);
        const std::wstring statements = statementText(script.text, result);
        // V belongs to APP and must still be written. This shows that leaving out one schema does
        // not end the script early.
        EXPECT_NE(statements.find(L"CREATE OR REPLACE FORCE VIEW V"), std::wstring::npos)
            << transcode::toUtf8Lenient(script.text);
        EXPECT_EQ(statements.find(L"OLD_W"), std::wstring::npos);
        // A bare W would match inside words such as VIEW, so the search includes the space before
        // the name and the line end after it.
        EXPECT_EQ(statements.find(L" W\n"), std::wstring::npos);
        for (const testsupport::SqlPlusUnit& unit : result.units) {
            // No CONNECT may lead to the schema left out; each one found has to name APP.
            if (unit.kind == testsupport::SqlPlusUnitKind::Connect) {
                EXPECT_EQ(unit.schema, L"APP");
            }
        }
    }
}

} // namespace
