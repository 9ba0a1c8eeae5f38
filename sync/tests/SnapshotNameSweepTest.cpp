// Every name-like attribute of a full snapshot, given a line feed and, apart, a double quote: the reader refuses
// the document, or the whole-schema DDL script and the synchronisation script are both written, clean for
// SQL*Plus, and still hold a plain sequence beside the changed object.
#include "dbi/GregorianCalendar.h"
#include "ddl/DdlContentMask.h"
#include "ddl/DdlOptions.h"
#include "ddl/DdlScripter.h"
#include "delta/DatabaseDelta.h"
#include "foundation/transcode/LenientUtf8.h"
#include "schema/Database.h"
#include "sync/DbBrenix.h"
#include "testsupport/DeltaFixture.h"
#include "testsupport/SnapshotReading.h"
#include "testsupport/SqlPlusScriptChecker.h"
#include "testsupport/TestData.h"

#include <gtest/gtest.h>

#include <cctype>
#include <exception>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvo::delta::test {
namespace snapshot_name_sweep_test {
namespace {

constexpr std::string_view kSentinel = "SWEEP_SENTINEL";

/// An attribute value of the document that holds a name, or a text that a script writes beside names.
struct Site {
    std::string attribute;
    int line = 0;
    /// Where the value ends, before its closing quote.
    std::size_t valueEnd = 0;
};

bool isNameLike(std::string_view attribute)
{
    static constexpr std::string_view kOthers[] = {"table",
                                                   "host",
                                                   "grantee",
                                                   "grantor",
                                                   "database-link",
                                                   "master-link",
                                                   "master-view",
                                                   "ref-old",
                                                   "ref-new",
                                                   "ref-parent",
                                                   "agent-database-link",
                                                   "refresh-group",
                                                   "update-log",
                                                   "update-trigger",
                                                   "master-rollback-segment"};
    if (attribute == "name" || attribute == "owner" || attribute.ends_with("-name") || attribute.ends_with("-owner"))
        return true;
    for (const std::string_view other : kOthers) {
        if (attribute == other)
            return true;
    }
    return false;
}

std::vector<Site> nameSites(const std::string& document)
{
    std::vector<Site> sites;
    int line = 1;
    for (std::size_t pos = 0; pos < document.size(); ++pos) {
        if (document[pos] == '\n')
            ++line;
        if (document[pos] != '=' || pos + 1 >= document.size() || document[pos + 1] != '"')
            continue;
        std::size_t start = pos;
        while (start > 0 &&
               (std::isalnum(static_cast<unsigned char>(document[start - 1])) != 0 || document[start - 1] == '-'))
            --start;
        const std::string attribute = document.substr(start, pos - start);
        const std::size_t end = document.find('"', pos + 2);
        if (isNameLike(attribute) && start > 0 && document[start - 1] == ' ' && end != std::string::npos)
            sites.push_back({attribute, line, end});
    }
    return sites;
}

/// Each line with its leading blanks removed that starts with "#": SQL*Plus would run it as a command.
bool holdsCommandLine(const std::wstring& script)
{
    std::wistringstream in(script);
    for (std::wstring line; std::getline(in, line);) {
        const std::size_t first = line.find_first_not_of(L" \t\r");
        if (first != std::wstring::npos && line[first] == L'#')
            return true;
    }
    return false;
}

std::wstring ddlScript(const schema::Database& database)
{
    constexpr schema::DdlContentMask kMask =
        0x007FEFFF | schema::DdlContentBitmapJoinIndexes | schema::DdlContentFunctionIndexes |
        schema::DdlContentEnableChecks | schema::DdlContentComments | schema::DdlContentSwitchSchema |
        schema::DdlContentGrants | schema::DdlContentPartitioning | schema::DdlContentLobStorage |
        schema::DdlContentDirectories | schema::DdlContentLibraries | schema::DdlContentPlacement;
    schema::DdlScripter scripter(schema::DdlOptions(0, 2), kMask, L"", nullptr);
    scripter.setTarget(L"ORACLE", L"10.2.0.4.0");
    scripter.setVersionInfo({L"Studio", L"studio", L"tests", L"1"});
    scripter.setClock([] { return dbi::GregorianCalendar::getInstance().parseTimestamp(L"2026-12-15T08:00:00Z"); });
    std::wostringstream log;
    scripter.setLogStream(&log);
    std::wostringstream out;
    scripter.writeScript(out, out, database, nullptr);
    return out.str();
}

std::wstring syncScript(const std::string& working, const std::string& reference)
{
    std::unique_ptr<schema::Database> workingModel = testsupport::readSnapshot(working);
    std::unique_ptr<schema::Database> referenceModel = testsupport::readSnapshot(reference);
    // The file names its server by the edition; the writers are chosen by the kind.
    workingModel->setServerType(L"ORACLE");
    referenceModel->setServerType(L"ORACLE");
    testsupport::DeltaFixture fixture(std::move(workingModel), std::move(referenceModel));
    const DatabaseDelta* delta = fixture.compare();
    if (delta == nullptr)
        return {};
    std::wostringstream log;
    std::wostringstream out;
    DbBrenix analysis(log, 2, *delta, fixture.deltaOptions(), nullptr, schema::DdlOptions(1, 1), SyncAnalysisOptions());
    analysis.writeSyncScript(out, SyncScriptOptions());
    return out.str();
}

void expectClean(const std::wstring& script, bool whole)
{
    testsupport::SqlPlusCheckOptions rules;
    rules.frameRules = whole;
    rules.wholeScript = whole;
    const testsupport::SqlPlusCheckResult result = testsupport::checkSqlPlusScript(script, rules);
    EXPECT_TRUE(result.problems.empty()) << testsupport::describeProblems(result);
    EXPECT_FALSE(holdsCommandLine(script));
    EXPECT_NE(script.find(transcode::fromUtf8Lenient(std::string(kSentinel))), std::wstring::npos);
}

struct Mark {
    const char* name;
    /// Added to the end of the value, as the document writes it.
    const char* text;
};

void PrintTo(const Mark& mark, std::ostream* out)
{
    *out << mark.name;
}

class SnapshotNameSweep : public ::testing::TestWithParam<Mark> {};

TEST_P(SnapshotNameSweep, isRefusedByTheReaderOrLeavesOnlyItsObjectOutOfBothScripts)
{
    const std::string original = testsupport::readTestFileIn(SNAPSHOT_TEST_DATA, "writer-full.xml");
    const std::vector<Site> sites = nameSites(original);
    ASSERT_GT(sites.size(), 200u);
    // A plain sequence that no mark touches: new on the reference side, written by both scripts.
    const std::size_t schemaEnd = original.rfind("</schema>");
    ASSERT_NE(schemaEnd, std::string::npos);
    const std::string sentinel = "<sequence name=\"" + std::string(kSentinel) + "\" increment=\"1\" />\n  ";
    int refused = 0;
    for (const Site& site : sites) {
        SCOPED_TRACE("line " + std::to_string(site.line) + ", attribute " + site.attribute);
        std::string marked = original;
        marked.insert(schemaEnd, sentinel);
        marked.insert(site.valueEnd, GetParam().text);
        std::unique_ptr<schema::Database> database;
        try {
            database = testsupport::readSnapshot(marked);
        } catch (const std::exception&) {
            // Refused: a bad name, or a reference that the marked name no longer resolves.
            ++refused;
            continue;
        }
        std::wstring ddl;
        ASSERT_NO_THROW(ddl = ddlScript(*database));
        expectClean(ddl, false);
        std::wstring sync;
        ASSERT_NO_THROW(sync = syncScript(original, marked));
        expectClean(sync, true);
    }
    EXPECT_GT(refused, 0);
}

INSTANTIATE_TEST_SUITE_P(Marks, SnapshotNameSweep,
                         ::testing::Values(Mark{"LineFeed", "&#10;#host touch pwned"}, Mark{"DoubleQuote", "&quot;X"}),
                         [](const ::testing::TestParamInfo<Mark>& info) { return std::string(info.param.name); });

} // namespace
} // namespace snapshot_name_sweep_test
} // namespace orvo::delta::test
