// Every anonymous PL/SQL block of the suite's script goldens read by the emulator's PL/SQL parser: the blocks the
// synchronisation script and the archives write are all in the language the emulated Oracle runs.
#include "RecordedTokens.h"

#include "foundation/transcode/LenientUtf8.h"
#include "oraemu/OraError.h"
#include "oraemu/plsql/PlsqlParser.h"
#include "testsupport/CaseTable.h"
#include "testsupport/SqlPlusScriptChecker.h"
#include "testsupport/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace plsql_block_sweep_test {
namespace {

using namespace orvo;

// With a start position of 0, rfind can match only at the beginning, so the rest of the text is
// not searched.
bool startsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

/// The lines of a unit without its "/" line.
std::string blockText(const std::vector<std::wstring>& lines, const testsupport::SqlPlusUnit& unit)
{
    std::wstring text;
    // Unit lines count from 1 and lastLine is included, hence the index number - 1. The size bound
    // ends the loop should a unit reach past the text.
    for (unsigned number = unit.firstLine; number <= unit.lastLine && number <= lines.size(); ++number) {
        const std::wstring& line = lines[number - 1];
        // Only the last line is tested, so a slash that opens an earlier line stays in the block.
        // Leading blanks are skipped, so an indented slash counts too.
        if (number == unit.lastLine && line.find_first_not_of(L" \t\r") != std::wstring::npos &&
            line.substr(line.find_first_not_of(L" \t\r"), 1) == L"/")
            break;
        text += line + L"\n";
    }
    return transcode::toUtf8Lenient(text);
}

std::vector<std::wstring> splitLines(const std::wstring& text)
{
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    // The <= keeps the empty line after a final line feed: "a\n" gives "a" and "", and an empty
    // text gives one empty line. No line may be dropped, since blockText finds lines by number.
    while (start <= text.size()) {
        std::size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos)
            end = text.size();
        std::wstring line = text.substr(start, end - start);
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

/// Parses every anonymous block of a script; returns how many there were.
int parseBlocks(const std::string& where, const std::wstring& script)
{
    const std::vector<std::wstring> lines = splitLines(script);
    int blocks = 0;
    for (const testsupport::SqlPlusUnit& unit : testsupport::checkSqlPlusScript(script).units) {
        // Units starting with CREATE define stored objects and are not anonymous blocks. The
        // emptiness test must come before the access to the first word.
        if (unit.kind != testsupport::SqlPlusUnitKind::PlSql || unit.firstWords.empty() ||
            unit.firstWords[0] == L"CREATE")
            continue;
        const std::string block = blockText(lines, unit);
        try {
            oraemu::plsql::PlsqlParser::parse(block);
        } catch (const oraemu::OraError& error) {
            // Records a failure without leaving the loop, so later blocks are still parsed and
            // this one is still counted.
            ADD_FAILURE() << where << " line " << unit.firstLine << ": " << error.message() << "\n" << block;
        }
        ++blocks;
    }
    return blocks;
}

TEST(PlsqlBlockSweepTest, everyBlockOfTheArchiveScriptGoldensParses)
{
    // Counts scripts, not blocks: an archive script without PL/SQL is accepted, but a folder
    // without any .sql file fails.
    int scripts = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(testsupport::testDataPath("archive"))) {
        if (!entry.is_regular_file() || entry.path().extension() != ".sql")
            continue;
        const std::string file = entry.path().lexically_relative(testsupport::testDataPath("")).string();
        parseBlocks(file, transcode::fromUtf8Lenient(testsupport::readTestFile(file)));
        ++scripts;
    }
    EXPECT_NE(scripts, 0);
}

TEST(PlsqlBlockSweepTest, everyBlockOfTheScriptGoldensParses)
{
    const std::filesystem::path folder = testsupport::testDataPath("");
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".txt")
            files.push_back(entry.path().filename().string());
    }
    // Directory iteration has no specified order; sorting makes failures appear in the same order
    // everywhere.
    std::sort(files.begin(), files.end());
    int blocks = 0;
    for (const std::string& file : files) {
        for (const auto& [name, text] : testsupport::parseCaseTable(testsupport::readTestFile(file))) {
            if (!startsWith(name, "script.") && !startsWith(name, "body."))
                continue;
            // The lines are removed before parsing, so a reported line number counts within the
            // shortened script.
            const std::wstring script = orvo::sync::testing::withoutTokenLines(transcode::fromUtf8Lenient(text));
            blocks += parseBlocks(file + ": " + name, script);
        }
    }
    EXPECT_NE(blocks, 0) << "no PL/SQL block under " << folder;
}

} // namespace
} // namespace plsql_block_sweep_test
