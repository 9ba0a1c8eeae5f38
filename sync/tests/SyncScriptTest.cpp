// The synchronisation script's entry: the header, the settings, the section order of a delta without
// differences and the options and warnings of the analysis log; every script goes through the SQL*Plus checker.
#include "DecisionCases.h"
#include "ScriptBody.h"

#include "dbi/GregorianCalendar.h"
#include "ddl/DdlOptions.h"
#include "ddl/DdlScripter.h"
#include "delta/DatabaseDelta.h"
#include "foundation/transcode/LenientUtf8.h"
#include "foundation/transcode/utf16_ofstream.h"
#include "schema/Database.h"
#include "schema/NumericDataType.h"
#include "sync/DbBrenix.h"
#include "testsupport/CaseTable.h"
#include "testsupport/DeltaFixture.h"
#include "testsupport/SqlPlusScriptChecker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace sync_script_test {
namespace {

using namespace orvo;
using delta::DbBrenix;
using testsupport::SqlPlusCheckOptions;
using testsupport::SqlPlusUnitKind;

// Builds small pairs of schema models in memory, lets DbBrenix write scripts, descriptions, option
// lists and logs for them, and compares the text with golden entries or literal fragments. A model
// pair becomes a delta, the delta becomes an analysis, and the analysis writes one script into a
// stream; EmptyDelta and scriptOnNineTwo take these steps in that order. Times and product strings
// are fixed, so the texts stay the same from run to run. Captured names with comment ends, tabs,
// line feeds and ampersands show that such characters remain data. The last group of tests turns
// to the checker itself and feeds it scripts with known faults.
const char kGoldens[] = "sync_scripts.txt";

// Reads the golden file again at each call and returns the text stored under the name. A missing
// name is recorded as a failure without stopping the test, so the caller still gets an empty
// string to compare and the message tells which entry is absent.
std::string expected(const std::string& name)
{
    const auto cases = testsupport::readCaseTable(kGoldens);
    const auto found = cases.find(name);
    if (found == cases.end()) {
        ADD_FAILURE() << "no golden text for " << name;
        return {};
    }
    return found->second;
}

// The texts passed here spell out the offset +00:00, so none of them leaves its time zone open.
dbi::Timestamp at(const wchar_t* text)
{
    return dbi::GregorianCalendar::getInstance().parseTimestamp(text);
}

// The product strings of the header are constants, so that golden texts holding them do not change
// with the build that runs the tests.
schema::DdlScriptVersion version()
{
    schema::DdlScriptVersion strings{L"Orvo", L"orvo", L"Schema tools", L"1.2.3.4"};
    strings.legalCopyright = L"2026 The Orvo developers";
    return strings;
}

// Turns on the checker's rules for the frame of a script, such as the first WHENEVER exiting and
// the last one continuing. A lone comment box has no such frame and is checked with default
// options instead.
SqlPlusCheckOptions wholeScript()
{
    SqlPlusCheckOptions options;
    options.frameRules = true;
    options.wholeScript = true;
    return options;
}

// Passes when the checker reports no problem. The expectation is not fatal, so a test that has
// already found a wrong text still gets the list of problems beside it.
void expectClean(const std::wstring& script, const SqlPlusCheckOptions& options = wholeScript())
{
    const auto result = testsupport::checkSqlPlusScript(script, options);
    EXPECT_TRUE(result.problems.empty()) << testsupport::describeProblems(result);
}

/// Two models without a difference, described as a capture without archive file or database name.
struct EmptyDelta {
    // The working side gets a service name and the reference a server version, so the two
    // descriptions have different rows filled. The delta is made last, once both databases carry
    // their descriptions, from pointers into the fixture.
    EmptyDelta()
    {
        schema::Database& working = fixture.workingDatabase();
        working.setUserName(L"SCOTT");
        working.setServiceName(L"ORCL");
        working.setArchiveTimestamp(at(L"2026-12-14T10:30:00+00:00"));
        schema::Database& reference = fixture.referenceDatabase();
        reference.setServerVersion(L"9.2.0.8");
        reference.setUserName(L"SCOTT");
        reference.setArchiveTimestamp(at(L"2026-12-13T09:15:00+00:00"));
        delta = std::make_unique<delta::DatabaseDelta>(&working, &reference, &fixture.deltaOptions());
    }

    // Each call makes a new analysis on the same log. Its clock is fixed, so any time taken from
    // it is the same in each run. The object is given the log by reference and must not outlive
    // this struct.
    std::unique_ptr<DbBrenix> analysis()
    {
        delta::SyncAnalysisOptions options;
        options.clock = [] { return at(L"2026-12-15T08:00:00+00:00"); };
        auto object = std::make_unique<DbBrenix>(log, 2, *delta, fixture.deltaOptions(), nullptr,
                                                 schema::DdlOptions(1, 1), options);
        // Drops what the constructor logged, so a test that reads the log sees just what writing
        // the script adds.
        log.str(std::wstring());
        return object;
    }

    // Declared before the delta on purpose: members are destroyed in reverse order, so the delta
    // goes before the databases it was built from.
    testsupport::DeltaFixture fixture;
    std::unique_ptr<delta::DatabaseDelta> delta;
    std::wostringstream log;
};

// Leaves the counter, the copy preference and the logging choice at their defaults; a test that
// needs another value changes the returned object.
delta::SyncScriptOptions scriptOptions(bool preserve)
{
    delta::SyncScriptOptions options;
    options.preserveData = preserve;
    options.version = version();
    return options;
}

// With validation, the stub goes into the same stream before the script, so both are compared and
// checked as one text.
std::wstring emptyScript(bool preserve, bool validation)
{
    EmptyDelta empty;
    std::wostringstream out;
    if (validation)
        DbBrenix::writeValidationSection(out);
    empty.analysis()->writeSyncScript(out, scriptOptions(preserve));
    return out.str();
}

struct ScriptCase {
    std::string name;
    bool preserve;
    bool validation;
};

// GoogleTest finds this overload through the namespace of its argument and prints the case name in
// failure messages, where it would otherwise dump the bytes of the struct.
void PrintTo(const ScriptCase& c, std::ostream* out)
{
    *out << c.name;
}

class EmptyDeltaScriptTest : public ::testing::TestWithParam<ScriptCase> {};

// The golden comparison pins each character, and the checker then judges the same text by the
// rules of SQL*Plus. The second step matters when a golden text is renewed, since a script with a
// wrong frame would match its own recording.
TEST_P(EmptyDeltaScriptTest, matchesItsGoldenAndReadsAsOneCleanScript)
{
    const std::wstring script = emptyScript(GetParam().preserve, GetParam().validation);
    EXPECT_EQ(transcode::toUtf8Lenient(script), expected(GetParam().name));
    expectClean(script);
}

// GoogleTest allows no dot in a test name, so the first seven characters, "script.", are cut off:
// "script.preserving" runs as "preserving".
INSTANTIATE_TEST_SUITE_P(Scripts, EmptyDeltaScriptTest,
                         ::testing::Values(ScriptCase{"script.preserving", true, false},
                                           ScriptCase{"script.exporting", false, false},
                                           ScriptCase{"script.validationAbove", true, true}),
                         [](const auto& info) { return info.param.name.substr(7); });

TEST(SyncScriptTest, theBodyOfTheEmptyDeltaScriptHoldsOnlyTheFixedSections)
{
    // With no difference and the data preserved, no statement stands between the WHENEVER lines:
    // the switch to EXIT FAILURE is followed at once by the switch back to CONTINUE.
    EXPECT_EQ(orvo::sync::testing::scriptBody(emptyScript(true, false)),
              L"WHENEVER SQLERROR CONTINUE\n\nWHENEVER SQLERROR EXIT FAILURE\n\nWHENEVER SQLERROR CONTINUE\n\n\n\n");
}

TEST(SyncScriptTest, unitsOfTheEmptyDeltaScriptComeInScriptOrder)
{
    // The exporting form is used here, so its heading comment has to appear between the first two
    // WHENEVER commands.
    const auto result = testsupport::checkSqlPlusScript(emptyScript(false, false), wholeScript());
    std::wstring kinds;
    for (const auto& unit : result.units) {
        // Each unit becomes one line of its kind and its first words, for example "set SET DEFINE
        // OFF". A kind without a branch of its own becomes "other", which the expected text does
        // not hold, so a stray statement fails the comparison.
        kinds += unit.kind == SqlPlusUnitKind::Comment    ? L"comment"
                 : unit.kind == SqlPlusUnitKind::Set      ? L"set"
                 : unit.kind == SqlPlusUnitKind::Whenever ? L"whenever"
                                                          : L"other";
        for (const auto& word : unit.firstWords)
            kinds += L' ' + word;
        kinds += L'\n';
    }
    // The box opens with a run of 75 dashes that ends in a star and a backslash. That is no
    // comment end, so the comment goes on past its first line.
    const std::wstring box = L"comment /* " + std::wstring(75, L'-') + L"*\\\n";
    // SET DEFINE OFF stands before the header box because the box can carry an "&". ESCAPE, DEFINE
    // and CONCAT are each set twice: in SQL*Plus, naming the character also switches the feature
    // on, so the second command settles the final state. The script closes with another comment
    // that has the same first line as the header box.
    EXPECT_EQ(kinds, L"set SET DEFINE OFF\n" + box +
                         L"set SET ESCAPE '\\'\nset SET ESCAPE OFF\nset SET DEFINE '&'\nset SET DEFINE OFF\n"
                         L"set SET CONCAT '.'\nset SET CONCAT ON\nset SET SQLBLANKLINES ON\nset SET LINESIZE 160\n"
                         L"whenever WHENEVER SQLERROR EXIT FAILURE\ncomment /* -- EXPORTING DATA\n"
                         L"whenever WHENEVER SQLERROR CONTINUE\nwhenever WHENEVER SQLERROR EXIT FAILURE\n"
                         L"whenever WHENEVER SQLERROR CONTINUE\n" +
                         box);
}

// The log of the script run is compared as a whole. The counter is handed over by address and
// starts at zero, so the last expectation shows that a delta without differences counts nothing.
TEST(SyncScriptTest, theAnalysisLogEndsWithTheHeadingsAndTheOptions)
{
    EmptyDelta empty;
    std::wostringstream out;
    int counter = 0;
    delta::SyncScriptOptions options = scriptOptions(true);
    options.nonPortableCounter = &counter;
    empty.analysis()->writeSyncScript(out, options);
    EXPECT_EQ(transcode::toUtf8Lenient(empty.log.str()), expected("log.empty"));
    EXPECT_EQ(counter, 0);
}

// An analysis object can write one script and refuses the next with a logic_error.
TEST(SyncScriptTest, aSecondScriptOfOneAnalysisThrows)
{
    EmptyDelta empty;
    const auto analysis = empty.analysis();
    std::wostringstream out;
    analysis->writeSyncScript(out, scriptOptions(true));
    // Kept because the second call gets the same stream: if the text is unchanged afterwards, the
    // exception came before anything was written.
    const std::wstring first = out.str();
    EXPECT_THROW(analysis->writeSyncScript(out, scriptOptions(true)), std::logic_error);
    EXPECT_EQ(out.str(), first);
}

TEST(SyncScriptTest, aScriptFileInUtf8HoldsTheGoldenTextWithCrLfLineEnds)
{
    // The process id keeps test programs that run at the same time from using one file in the
    // shared temporary directory.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("sync_script_" + std::to_string(::getpid()) + ".sql");
    {
        // The inner block ends the life of the stream and of the analysis before the file is read
        // back.
        EmptyDelta empty;
        const auto analysis = empty.analysis();
        transcode::utf16_ofstream file;
        // From here on a failed open, write or close throws at once, instead of leaving a short
        // file that would show up later as a puzzling difference.
        file.exceptions(std::ios_base::badbit | std::ios_base::failbit);
        // 65001 is the Windows code page number of UTF-8.
        file.open(path.wstring(), 65001, true);
        analysis->writeSyncScript(file, scriptOptions(true));
        file.close();
    }
    // Binary mode leaves the line ends as they are in the file, which is what the test compares.
    std::ifstream in(path, std::ios_base::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    // Removed before the comparison, so that a failing expectation leaves no file behind.
    std::filesystem::remove(path);
    std::string golden = expected("script.preserving");
    std::string crlf;
    // Golden texts hold bare line feeds, so each is widened for the comparison: "a\nb" is expected
    // in the file as "a\r\nb".
    for (char ch : golden)
        crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    EXPECT_EQ(bytes.str(), crlf);
}

struct DescriptionCase {
    std::string name;
    // Runs after the common server version and timestamp are set, so a case can add rows and also
    // replace these two values.
    std::function<void(schema::Database&)> describe;
};

void PrintTo(const DescriptionCase& c, std::ostream* out)
{
    *out << c.name;
}

class DatabaseDescriptionTest : public ::testing::TestWithParam<DescriptionCase> {};

TEST_P(DatabaseDescriptionTest, matchesItsGoldenInsideOneComment)
{
    testsupport::DeltaFixture fixture;
    schema::Database& database = fixture.referenceDatabase();
    database.setServerVersion(L"9.2.0.8");
    database.setArchiveTimestamp(at(L"2026-12-13T09:15:00+00:00"));
    GetParam().describe(database);
    std::wostringstream text;
    // An unusual fill character shows whether the writer gives the stream back as it found it: a
    // fill changed for padding and not restored would fail the next expectation.
    text.fill(L'#');
    DbBrenix::writeDatabaseDescription(text, database, L"Reference");
    EXPECT_EQ(text.fill(), L'#');
    EXPECT_EQ(transcode::toUtf8Lenient(text.str()), expected("description." + GetParam().name));
    std::wostringstream box;
    // The description comes without comment marks, so the test supplies them. The default options
    // are used because this text has no WHENEVER frame.
    box << L"/*\n" << text.str() << L"*/\n";
    expectClean(box.str(), SqlPlusCheckOptions{});
    EXPECT_EQ(testsupport::checkSqlPlusScript(box.str()).units.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Descriptions, DatabaseDescriptionTest,
                         ::testing::Values(DescriptionCase{"allSixRows",
                                                           [](schema::Database& database) {
                                                               database.setArchiveName(L"/home/scott/reference.xml");
                                                               database.setDatabaseName(L"PROD");
                                                               database.setUserName(L"SCOTT");
                                                               database.setServiceName(L"PROD.WORLD");
                                                           }},
                                           DescriptionCase{
                                               "sessionWithoutService",
                                               [](schema::Database& database) { database.setUserName(L"SCOTT"); }},
                                           DescriptionCase{"commentEndAndLineFeed",
                                                           [](schema::Database& database) {
                                                               // Each value here holds a comment end or a "/" alone
                                                               // on its line, which SQL*Plus outside a comment
                                                               // takes as the command to run its buffer. The server
                                                               // version set below replaces the one from the test.
                                                               database.setArchiveName(L"a*/b.xml");
                                                               database.setDatabaseName(L"DB\n/\nDROP USER X;");
                                                               database.setServerType(L"ORACLE*/");
                                                               database.setServerVersion(L"9.2*/\n/");
                                                               database.setUserName(L"U*/");
                                                               database.setServiceName(L"S\n/");
                                                           }}),
                         [](const auto& info) { return info.param.name; });

struct OptionsCase {
    std::string name;
    bool preserve;
    bool warn;
    bool fastCopy;
    delta::LoggingChoice logging;
};

void PrintTo(const OptionsCase& c, std::ostream* out)
{
    *out << c.name;
}

class SyncOptionsTest : public ::testing::TestWithParam<OptionsCase> {};

// Calls the option writer by itself; it needs neither models nor an analysis, just the filled
// options.
TEST_P(SyncOptionsTest, matchesItsGolden)
{
    int counter = 0;
    delta::SyncScriptOptions options;
    options.preserveData = GetParam().preserve;
    // The warn flag of the case reaches the writer as a pointer that is set or null; the counter's
    // value is not looked at here.
    options.nonPortableCounter = GetParam().warn ? &counter : nullptr;
    options.preferFastCopy = GetParam().fastCopy;
    options.loggingChoice = GetParam().logging;
    std::wostringstream out;
    DbBrenix::writeSyncOptions(out, options);
    EXPECT_EQ(transcode::toUtf8Lenient(out.str()), expected("options." + GetParam().name));
}

// Together the three rows give each flag both of its values and take three different logging
// choices, without running through all combinations.
INSTANTIATE_TEST_SUITE_P(Options, SyncOptionsTest,
                         ::testing::Values(OptionsCase{"example", true, true, false, delta::LoggingChoice::Always},
                                           OptionsCase{"tablesOnly", false, false, true,
                                                       delta::LoggingChoice::DataOnly},
                                           OptionsCase{"never", true, false, false, delta::LoggingChoice::Never}),
                         [](const auto& info) { return info.param.name; });

// The summaries inside the header box carry captured names: a "*/" is broken and a tab is shown as the warnings
// show it.
TEST(SyncScriptTest, aCapturedNameInTheHeaderSummariesCannotEndTheBox)
{
    testsupport::DeltaFixture fixture;
    auto [working, reference] = fixture.bothTables(sql::Identifier(L"S"), sql::Identifier(L"A*/B\tC*"), {L"ID"});
    // The additional column makes the pair differ, so that the table has a change for the
    // summaries to list.
    fixture.reference().column(*reference, sql::Identifier(L"V"),
                               new schema::NumericDataType(schema::datatype::kNumber, 10, 0, {}), true);
    const auto analysis = sync::testing::analyse(fixture, sync::testing::kOracle92, {});
    std::wostringstream header;
    analysis->object->writeSyncScriptHeader(header, version());
    const std::wstring text = header.str();
    // The whole header text is searched, which works because this method's output is expected to
    // hold no comment end of its own either.
    EXPECT_EQ(text.find(L"*/"), std::wstring::npos) << transcode::toUtf8Lenient(text);
    // The space goes between star and slash, and the tab becomes its code point in angle brackets.
    // The last star stays as it is, since a line feed and not a slash follows it.
    EXPECT_NE(text.find(L"A* /B<U+0009>C*\n"), std::wstring::npos) << transcode::toUtf8Lenient(text);
}

// The summaries go into the script a put area of some thousands of characters at a time: a name of "*/" pairs
// longer than an area has one of them across its end, at an odd or an even offset, and each is broken as anywhere
// else; the tab after them follows a run of blocks that need no change.
class SyncHeaderLongNameTest : public ::testing::TestWithParam<const wchar_t*> {};

TEST_P(SyncHeaderLongNameTest, breaksEveryCommentEndAcrossThePutAreas)
{
    std::wstring name = GetParam();
    // Adds 2500 pairs, or 5000 characters. A prefix of one character moves each pair by one place,
    // so a boundary that falls between two pairs in one case falls inside a pair in the other.
    for (int pair = 0; pair < 2500; ++pair)
        name += L"*/";
    name += L"\tEND";
    testsupport::DeltaFixture fixture;
    auto [working, reference] = fixture.bothTables(sql::Identifier(L"S"), sql::Identifier(name), {L"ID"});
    fixture.reference().column(*reference, sql::Identifier(L"V"),
                               new schema::NumericDataType(schema::datatype::kNumber, 10, 0, {}), true);
    const auto analysis = sync::testing::analyse(fixture, sync::testing::kOracle92, {});
    std::wostringstream header;
    analysis->object->writeSyncScriptHeader(header, version());
    const std::wstring text = header.str();
    EXPECT_EQ(text.find(L"*/"), std::wstring::npos);
    std::wstring shown = GetParam();
    // Each pair of two characters grows to three, so the 5000 characters become 7500. Searching
    // for the run as one piece fails if a single pair is lost, doubled or left unbroken.
    for (int pair = 0; pair < 2500; ++pair)
        shown += L"* /";
    shown += L"<U+0009>END";
    EXPECT_NE(text.find(shown), std::wstring::npos);
}

// The parameter is a bare string without a name field, so the test name is chosen by whether its
// first character is the terminator.
INSTANTIATE_TEST_SUITE_P(Offsets, SyncHeaderLongNameTest, ::testing::Values(L"", L"X"),
                         [](const auto& info) { return *info.param == L'\0' ? "evenOffset" : "oddOffset"; });

// The synchronisation script of the fixture's comparison for 9.2 servers, its analysis logged into `log`.
std::wstring scriptOnNineTwo(testsupport::DeltaFixture& fixture, std::wostringstream& log)
{
    fixture.workingDatabase().setServerVersion(L"9.2.0.8");
    fixture.referenceDatabase().setServerVersion(L"9.2.0.8");
    // The server versions are set before the comparison, so the delta is made from complete
    // models. Without a delta the result is an empty script, in which the callers' searches for
    // expected lines fail.
    const delta::DatabaseDelta* delta = fixture.compare();
    if (delta == nullptr)
        return {};
    delta::SyncAnalysisOptions options;
    options.clock = [] { return at(L"2026-12-15T08:00:00+00:00"); };
    // Unlike EmptyDelta, this keeps what the constructor logs, so a caller finds the warnings of
    // the analysis and of the script in one text.
    DbBrenix analysis(log, 2, *delta, fixture.deltaOptions(), nullptr, schema::DdlOptions(1, 1), options);
    std::wostringstream out;
    analysis.writeSyncScript(out, scriptOptions(true));
    return out.str();
}

// A table whose name holds a line feed is left out of the script; the box shows its name as the warning does,
// so that no line of the script begins with what follows the line feed.
TEST(SyncScriptTest, theHeaderBoxListsATableWithALineFeedInItsNameAsLeftOut)
{
    testsupport::DeltaFixture fixture;
    // The user on both sides is the schema that owns the tables of this test.
    fixture.workingDatabase().setUserName(L"S");
    fixture.referenceDatabase().setUserName(L"S");
    auto [working, reference] = fixture.bothTables(sql::Identifier(L"S"), sql::Identifier(L"M"), {L"ID"});
    fixture.reference().column(*reference, sql::Identifier(L"V"),
                               new schema::NumericDataType(schema::datatype::kNumber, 10, 0, {}), true);
    // SQL*Plus runs a line that begins with "#" as a command at once, even in the middle of a
    // statement. The text after the line feed would be such a line if the name were written as it
    // is.
    fixture.reference().table(sql::Identifier(L"S"), sql::Identifier(L"T\n#host touch pwned"), {L"ID"});
    fixture.reference().table(sql::Identifier(L"S"), sql::Identifier(L"GOOD"), {L"ID"});
    std::wostringstream log;
    const std::wstring text = scriptOnNineTwo(fixture, log);
    EXPECT_EQ(text.find(L"\n#host"), std::wstring::npos) << transcode::toUtf8Lenient(text);
    // The table stays visible to the reader of the script: its row says LEFT OUT where the row of
    // GOOD says CREATE, and the line feed is shown as <U+000A>, which keeps the row on one line.
    EXPECT_NE(text.find(L"   TABLE     LEFT OUT S . T<U+000A>#host touch pwned\n"), std::wstring::npos)
        << transcode::toUtf8Lenient(text);
    EXPECT_NE(text.find(L"   TABLE     CREATE   S . GOOD\n"), std::wstring::npos) << transcode::toUtf8Lenient(text);
    expectClean(text);
}

// A working table whose name holds a line feed, which the reference lacks, is left out of the drops with a
// warning; the rest of the script is written.
TEST(SyncScriptTest, aDroppedTableWithALineFeedInItsNameIsLeftOut)
{
    testsupport::DeltaFixture fixture;
    fixture.workingDatabase().setUserName(L"S");
    fixture.referenceDatabase().setUserName(L"S");
    auto [working, reference] = fixture.bothTables(sql::Identifier(L"S"), sql::Identifier(L"M"), {L"ID"});
    fixture.reference().column(*reference, sql::Identifier(L"V"),
                               new schema::NumericDataType(schema::datatype::kNumber, 10, 0, {}), true);
    fixture.working().table(sql::Identifier(L"S"), sql::Identifier(L"T\n#host touch pwned"), {L"ID"});
    // An ordinary table beside the one left out, to show that the other drops are still written.
    fixture.working().table(sql::Identifier(L"S"), sql::Identifier(L"OLD"), {L"ID"});
    std::wostringstream log;
    const std::wstring text = scriptOnNineTwo(fixture, log);
    EXPECT_EQ(text.find(L"\n#host"), std::wstring::npos) << transcode::toUtf8Lenient(text);
    // The expected drop names the table in lower case and without its schema S, which is also the
    // user of both models.
    EXPECT_NE(text.find(L"drop table old cascade constraints;\n"), std::wstring::npos)
        << transcode::toUtf8Lenient(text);
    // The script must not carry the name as it is, so the log is where the reader learns which
    // table was passed over.
    EXPECT_NE(log.str().find(L"T<U+000A>#host touch pwned"), std::wstring::npos) << transcode::toUtf8Lenient(log.str());
    expectClean(text);
}

// The header comes before the settings: an "&" in a captured name must not be substituted there.
TEST(SyncScriptTest, anAmpersandInTheHeaderIsNotSubstituted)
{
    EmptyDelta empty;
    // These names are set after the delta was built and still have to appear in the header, so the
    // description is taken from the database at a later step.
    empty.fixture.workingDatabase().setDatabaseName(L"R&D");
    empty.fixture.workingDatabase().setUserName(L"A&B");
    std::wostringstream out;
    empty.analysis()->writeSyncScript(out, scriptOptions(true));
    EXPECT_NE(out.str().find(L"Database Name: R&D\n"), std::wstring::npos) << transcode::toUtf8Lenient(out.str());
    expectClean(out.str());
}

// The section is a fixed text written by a static method, so no analysis is needed. The banner
// lines hold 40 stars each, and the two empty lines part the stub from the script below it.
TEST(SyncScriptTest, validationStubIsThreeBannersAndTwoEmptyLines)
{
    std::wostringstream out;
    DbBrenix::writeValidationSection(out);
    const std::wstring stars(40, L'*');
    EXPECT_EQ(out.str(),
              L"/* " + stars + L" */\n/* Validation is currently NOT implemented! */\n/* " + stars + L" */\n\n\n");
}

// The checker's frame rules, one fault per script, each reported at its line.
struct FaultCase {
    std::string name;
    std::wstring script;
    // Counted from 1, with empty lines included.
    unsigned line;
};

void PrintTo(const FaultCase& c, std::ostream* out)
{
    *out << c.name;
}

class FrameRuleTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FrameRuleTest, reportsTheFaultAtItsLine)
{
    const auto result = testsupport::checkSqlPlusScript(GetParam().script, wholeScript());
    // Fatal, because the next line reads the first element and would run past the end of an empty
    // list.
    ASSERT_EQ(result.problems.size(), 1u) << testsupport::describeProblems(result);
    EXPECT_EQ(result.problems[0].line, GetParam().line) << result.problems[0].message;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FrameRuleTest,
    ::testing::Values(
        FaultCase{"twoWheneverOfOneMode",
                  L"WHENEVER SQLERROR EXIT FAILURE\n\nDROP TABLE T;\nWHENEVER SQLERROR EXIT FAILURE\n\n"
                  L"WHENEVER SQLERROR CONTINUE\n",
                  4},
        FaultCase{"connectWithoutDefineOff",
                  L"WHENEVER SQLERROR EXIT FAILURE\n\nSET define ON\nCONNECT SCOTT/&&SCOTT_PWD.&&AT_DSN.\n\n"
                  L"WHENEVER SQLERROR CONTINUE\n",
                  5},
        FaultCase{"connectWithoutDefineOn",
                  L"WHENEVER SQLERROR EXIT FAILURE\n\nSET define OFF\nCONNECT SCOTT/&&SCOTT_PWD.&&AT_DSN.\n"
                  L"SET define OFF\n\nWHENEVER SQLERROR CONTINUE\n",
                  4},
        FaultCase{"firstWheneverContinues",
                  L"WHENEVER SQLERROR CONTINUE\n\nDROP TABLE T;\nWHENEVER SQLERROR EXIT FAILURE\n\n"
                  L"WHENEVER SQLERROR CONTINUE\n",
                  1},
        FaultCase{"lastWheneverExits", L"WHENEVER SQLERROR EXIT FAILURE\n\nDROP TABLE T;\n", 1},
        FaultCase{"blockWithoutSemicolon",
                  L"WHENEVER SQLERROR EXIT FAILURE\n\nBEGIN\n  NULL;\nEND\n/\n\nWHENEVER SQLERROR CONTINUE\n", 6},
        FaultCase{"typeBodyWithoutSemicolon",
                  L"WHENEVER SQLERROR EXIT FAILURE\n\nCREATE TYPE BODY T AS\n  MEMBER FUNCTION F RETURN NUMBER IS "
                  L"BEGIN RETURN 1; END;\nEND\n/\n\nWHENEVER SQLERROR CONTINUE\n",
                  6},
        FaultCase{
            "typeSpecificationEndWithoutEmptyLine",
            L"WHENEVER SQLERROR EXIT FAILURE\n\nCREATE TYPE T AS OBJECT (A NUMBER)\n/\nWHENEVER SQLERROR CONTINUE\n",
            5},
        FaultCase{"blockEndWithoutEmptyLine",
                  L"WHENEVER SQLERROR EXIT FAILURE\n\nBEGIN\n  NULL;\nEND;\n/\nWHENEVER SQLERROR CONTINUE\n", 7}),
    [](const auto& info) { return info.param.name; });

// SQL*Plus sends a type specification at its "/" as it stands: its last line needs no ";".
TEST(FrameRuleTest, typeSpecificationsWithoutASemicolonPass)
{
    // Covers an object type with a method, a collection type and a forward declaration, which ends
    // right after its name.
    expectClean(L"WHENEVER SQLERROR EXIT FAILURE\n\nCREATE TYPE ADDRESS_T AS OBJECT (STREET VARCHAR2(40),\n"
                L"  MEMBER FUNCTION LABEL RETURN VARCHAR2)\n/\n\nCREATE OR REPLACE TYPE NUMBERS_T AS TABLE OF NUMBER\n"
                L"/\n\nCREATE TYPE FORWARD_T\n/\n\nWHENEVER SQLERROR CONTINUE\n");
}

// Without its "/" a block or a type specification runs on to the end of the script.
TEST(FrameRuleTest, aUnitWithoutItsSlashIsNeverTerminated)
{
    for (const wchar_t* unit : {L"BEGIN\n  NULL;\nEND;\n", L"CREATE TYPE T AS OBJECT (A NUMBER)\n"}) {
        const auto result = testsupport::checkSqlPlusScript(L"WHENEVER SQLERROR EXIT FAILURE\n\n" + std::wstring(unit) +
                                                                L"\nWHENEVER SQLERROR CONTINUE\n",
                                                            wholeScript());
        // Searches the problems instead of counting them: the open unit also swallows the closing
        // WHENEVER, so further frame problems can come with it.
        const auto found = std::find_if(result.problems.begin(), result.problems.end(), [](const auto& problem) {
            return problem.line == 3 && problem.message.find("never terminated") != std::string::npos;
        });
        EXPECT_NE(found, result.problems.end()) << testsupport::describeProblems(result);
    }
}

TEST(FrameRuleTest, aCleanConnectBlockWithASubstitutedUserPasses)
{
    // SET define ON and OFF enclose the CONNECT directly, so substitution is on for this one
    // command. In SQL*Plus the dot after a variable ends its name, and the doubled "&&" keeps the
    // value so that it is asked for once.
    expectClean(L"WHENEVER SQLERROR EXIT FAILURE\n\nSET define ON\nCONNECT &&SCOTT_UID./&&SCOTT_PWD.&&AT_DSN.\n"
                L"SET define OFF\n\nWHENEVER SQLERROR CONTINUE\n");
}

} // namespace
} // namespace sync_script_test
