// A stored text holding a control character other than tab, line feed and carriage return, or a line that a
// lone carriage return starts, per kind of text: the object is left out of the whole-schema DDL script and of the
// synchronisation script with a warning, no control character reaches either, and a plain sequence beside it is
// written. Texts of tabs and CR LF line ends are written as they stand.
#include "dbi/GregorianCalendar.h"
#include "ddl/DdlContentMask.h"
#include "ddl/DdlOptions.h"
#include "ddl/DdlScripter.h"
#include "delta/DatabaseDelta.h"
#include "foundation/transcode/LenientUtf8.h"
#include "schema/NumericDataType.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/Trigger.h"
#include "schema/UDT.h"
#include "schema/UDTDecl.h"
#include "schema/View.h"
#include "sync/DbBrenix.h"
#include "testsupport/DeltaFixture.h"
#include "testsupport/SqlPlusScriptChecker.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace orvo::delta::test {
namespace stored_text_control_test {
namespace {

using sql::Identifier;
using testsupport::DeltaFixture;

const Identifier kScott(L"SCOTT");

struct TextCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores only.
    const char* name;
    /// Adds to the reference model an object named ODD whose stored text holds `text`.
    std::function<void(DeltaFixture&, const std::wstring& text)> add;
};

std::vector<TextCase> textCases()
{
    // Each case puts the text where its kind of object stores free text, mostly inside quotes or a
    // comment. The name ODD is what namesOddLeftOut() later looks for, so a new case has to use it
    // too.
    return {
        {"TypeSource",
         [](DeltaFixture& f, const std::wstring& text) {
             schema::UDT* type = f.referenceDatabase().createUDT(kScott, Identifier(L"ODD"));
             type->setDecl(new schema::UDTDecl());
             type->getDecl()->setSource(L"type odd as object (\"a" + text + L"\" number);", false);
         }},
        {"ViewQuery",
         [](DeltaFixture& f, const std::wstring& text) {
             f.reference().view(kScott, Identifier(L"ODD"), L"select '" + text + L"' x from dual", {L"X"});
         }},
        {"ColumnDefault",
         [](DeltaFixture& f, const std::wstring& text) {
             schema::Table& table = f.reference().table(kScott, Identifier(L"ODD"), {L"ID"});
             // A string literal as the default of a number column does no harm here: the scripts
             // are only read as text and never run.
             f.reference()
                 .column(table, Identifier(L"V"),
                         new schema::NumericDataType(schema::datatype::kNumber, 10, 0, bdt::NInteger()), true)
                 .setDataDefault(L"'" + text + L"'");
         }},
        {"CheckCondition",
         [](DeltaFixture& f, const std::wstring& text) {
             schema::Table& table = f.reference().table(kScott, Identifier(L"ODD"), {L"ID"});
             // The constraint's name contains ODD as well, so a warning that names either the
             // table or the constraint is found.
             f.reference().check(table, Identifier(L"ODD_CK"), L"ID <> '" + text + L"'");
         }},
        {"TableComment",
         [](DeltaFixture& f, const std::wstring& text) {
             f.reference().table(kScott, Identifier(L"ODD"), {L"ID"}).setComment(L"note " + text);
         }},
        {"TriggerBody",
         [](DeltaFixture& f, const std::wstring& text) {
             // The table is called T2 so that ODD stands for the trigger alone; a warning about
             // ODD can then only mean the trigger.
             schema::Table& table = f.reference().table(kScott, Identifier(L"T2"), {L"ID"});
             f.reference().tableTrigger(table, Identifier(L"ODD")).setBody(L"BEGIN\n  NULL; -- " + text + L"\nEND;");
         }},
    };
}

struct Control {
    const char* name;
    std::wstring text;
};

const std::vector<Control>& refusedTexts()
{
    // Escape and StartOfHeading lie below 0x20, Delete is 0x7F and NextLine lies in the range up
    // to 0x9F. The lone carriage return is a permitted character by itself; it is refused because
    // it starts a line, here one beginning with "#". The list is static, so the returned reference
    // stays valid.
    static const std::vector<Control> controls = {
        {"Escape", L"\x1B[2J"},
        {"StartOfHeading", L"\x01"},
        {"Delete", L"\x7F"},
        {"NextLine", L"\x85"},
        {"LoneCarriageReturn", L"\r#host touch pwned"},
    };
    return controls;
}

/// The reference holds SCOTT.T as the working side does, a new plain sequence PLAIN_SEQ and the case's object.
void build(DeltaFixture& fixture, const TextCase& c, const std::wstring& text)
{
    fixture.workingDatabase().setUserName(L"SCOTT");
    fixture.referenceDatabase().setUserName(L"SCOTT");
    fixture.bothTables(kScott, Identifier(L"T"), {L"ID"});
    // Exists on the reference side only, so the synchronisation script has to create it. Without
    // such a second difference, a script that dropped everything could not be told from one that
    // left out just the odd object.
    fixture.referenceDatabase().createSequence(kScott, Identifier(L"PLAIN_SEQ"));
    c.add(fixture, text);
}

std::wstring ddlScript(const schema::Database& database, std::wostream& log)
{
    // The TableComment and CheckCondition cases need the comment and check bits: without them
    // their texts would not be written at all, and neither test could tell anything about them.
    constexpr schema::DdlContentMask kMask =
        0x007FEFFF | schema::DdlContentEnableChecks | schema::DdlContentComments | schema::DdlContentSwitchSchema;
    schema::DdlScripter scripter(schema::DdlOptions(0, 2), kMask, L"", nullptr);
    scripter.setTarget(L"ORACLE", L"10.2.0.4.0");
    scripter.setVersionInfo({L"Studio", L"studio", L"tests", L"1"});
    // A fixed time keeps the script the same from run to run.
    scripter.setClock([] { return dbi::GregorianCalendar::getInstance().parseTimestamp(L"2026-12-15T08:00:00Z"); });
    // The scripter is given a pointer, so the log has to outlive it; it does, as the caller owns
    // the log and the scripter ends with this function.
    scripter.setLogStream(&log);
    std::wostringstream out;
    // Both output parameters get the same stream, so the returned text holds everything the
    // scripter writes.
    scripter.writeScript(out, out, database, nullptr);
    return out.str();
}

std::wstring syncScript(DeltaFixture& fixture, std::wostream& log)
{
    const DatabaseDelta* delta = fixture.compare();
    // No delta gives an empty script. That cannot pass unnoticed, because both tests then search
    // the script for text that it has to contain.
    if (delta == nullptr)
        return {};
    std::wostringstream out;
    DbBrenix analysis(log, 2, *delta, fixture.deltaOptions(), nullptr, schema::DdlOptions(1, 1), SyncAnalysisOptions());
    analysis.writeSyncScript(out, SyncScriptOptions());
    return out.str();
}

/// A character that no script may hold: any control character but tab, line feed and carriage return.
bool holdsRefusedControl(const std::wstring& script)
{
    for (const wchar_t ch : script) {
        // 0x1B is caught by the first range and 0x85 by the second, while tab (0x09) passes. A
        // lone carriage return passes as well; holdsCommandLine() deals with the line it starts.
        if ((ch < 0x20 && ch != L'\t' && ch != L'\n' && ch != L'\r') || (ch >= 0x7F && ch <= 0x9F))
            return true;
    }
    return false;
}

// Tells whether a line starts with "#" after optional blanks. Carriage return and line feed each
// end a line here, unlike with std::getline, so a "#" behind a lone carriage return is found. In
// "x\r #h" the first line ends at 1, the next starts at 2 and its first non-blank, at 3, is the
// "#".
bool holdsCommandLine(const std::wstring& script)
{
    std::size_t start = 0;
    while (start < script.size()) {
        std::size_t end = script.find_first_of(L"\r\n", start);
        if (end == std::wstring::npos)
            end = script.size();
        const std::size_t first = script.find_first_not_of(L" \t", start);
        // The search for a non-blank does not stop at the line's end. For an empty or blank line
        // it yields end, a later position or npos, and the comparison rules out all three. CR LF
        // merely adds an empty line.
        if (first < end && script[first] == L'#')
            return true;
        start = end + 1;
    }
    return false;
}

// Both words have to stand on the same line, so that a warning about another object together with
// a mention of ODD elsewhere does not count.
bool namesOddLeftOut(const std::wstring& text)
{
    std::wistringstream in(text);
    for (std::wstring line; std::getline(in, line);) {
        if (line.find(L"ODD") != std::wstring::npos && line.find(L"left out") != std::wstring::npos)
            return true;
    }
    return false;
}

std::string utf8(const std::wstring& text)
{
    return transcode::toUtf8Lenient(text);
}

void expectClean(const std::wstring& script, bool whole)
{
    // The frame and whole-script rules are switched on together, for the synchronisation script
    // only; the DDL script is checked without them.
    testsupport::SqlPlusCheckOptions rules;
    rules.frameRules = whole;
    rules.wholeScript = whole;
    const testsupport::SqlPlusCheckResult result = testsupport::checkSqlPlusScript(script, rules);
    EXPECT_TRUE(result.problems.empty()) << testsupport::describeProblems(result) << utf8(script);
    EXPECT_FALSE(holdsRefusedControl(script)) << utf8(script);
    EXPECT_FALSE(holdsCommandLine(script)) << utf8(script);
    // Keeps an empty or cut-off script from passing, since the checks above would find nothing
    // wrong with one.
    EXPECT_NE(script.find(L"PLAIN_SEQ"), std::wstring::npos) << utf8(script);
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TextCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const TextCase& c, std::ostream* out)
{
    *out << c.name;
}

class StoredTextControl : public ::testing::TestWithParam<TextCase> {};

TEST_P(StoredTextControl, leavesTheObjectOutOfBothScripts)
{
    for (const Control& control : refusedTexts()) {
        SCOPED_TRACE(control.name);
        // A new fixture for each control text, so that the object added for one does not stay in
        // the models of the next.
        DeltaFixture fixture;
        build(fixture, GetParam(), control.text);
        std::wostringstream ddlLog;
        std::wstring ddl;
        // A throw ends the whole test here, leaving the remaining control texts untried, whereas
        // the EXPECT checks let the loop go on.
        ASSERT_NO_THROW(ddl = ddlScript(fixture.referenceDatabase(), ddlLog));
        expectClean(ddl, false);
        EXPECT_TRUE(namesOddLeftOut(ddl)) << utf8(ddl);
        EXPECT_TRUE(namesOddLeftOut(ddlLog.str())) << utf8(ddlLog.str());
        std::wostringstream syncLog;
        std::wstring sync;
        ASSERT_NO_THROW(sync = syncScript(fixture, syncLog));
        expectClean(sync, true);
        // For this script the warning is looked for in the script text alone; syncLog only
        // receives the output.
        EXPECT_TRUE(namesOddLeftOut(sync)) << utf8(sync);
    }
}

TEST_P(StoredTextControl, writesTabsAndLineEndsAsTheyStand)
{
    DeltaFixture fixture;
    // The carriage return is followed by a line feed, so it starts no line of its own. Finding the
    // whole sequence again in a script shows that the tab was not expanded and the CR LF not
    // shortened to a line feed.
    build(fixture, GetParam(), L"a\tb\r\nc");
    std::wostringstream log;
    const std::wstring ddl = ddlScript(fixture.referenceDatabase(), log);
    EXPECT_FALSE(namesOddLeftOut(ddl)) << utf8(ddl);
    EXPECT_NE(ddl.find(L"a\tb\r\nc"), std::wstring::npos) << utf8(ddl);
    const std::wstring sync = syncScript(fixture, log);
    EXPECT_FALSE(namesOddLeftOut(sync)) << utf8(sync);
    EXPECT_NE(sync.find(L"a\tb\r\nc"), std::wstring::npos) << utf8(sync);
}

// Each of the six kinds of text runs through both tests, which makes twelve. The generator names
// them by kind instead of by index.
INSTANTIATE_TEST_SUITE_P(Texts, StoredTextControl, ::testing::ValuesIn(textCases()),
                         [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace stored_text_control_test
} // namespace orvo::delta::test
