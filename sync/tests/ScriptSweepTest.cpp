// Every script golden of the suite's data folder read by the SQL*Plus checker: in each case table, a case named
// "script.<...>" as a whole script and one named "body.<...>" as a piece of one; other cases are not scripts.
// The recording generator's token lines are blanked first.
#include "RecordedTokens.h"

#include "foundation/transcode/LenientUtf8.h"
#include "testsupport/CaseTable.h"
#include "testsupport/SqlPlusScriptChecker.h"
#include "testsupport/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace orvo;

bool startsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

TEST(ScriptSweepTest, everyScriptGoldenReadsAsACleanScript)
{
    const std::filesystem::path folder = testsupport::testDataPath("");
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".txt")
            files.push_back(entry.path().filename().string());
    }
    std::sort(files.begin(), files.end());
    int checked = 0;
    for (const std::string& file : files) {
        for (const auto& [name, text] : testsupport::parseCaseTable(testsupport::readTestFile(file))) {
            const bool whole = startsWith(name, "script.");
            if (!whole && !startsWith(name, "body."))
                continue;
            SCOPED_TRACE(file + ": " + name);
            testsupport::SqlPlusCheckOptions options;
            options.frameRules = true;
            options.wholeScript = whole;
            const auto result = testsupport::checkSqlPlusScript(
                orvo::sync::testing::withoutTokenLines(transcode::fromUtf8Lenient(text)), options);
            EXPECT_TRUE(result.problems.empty()) << testsupport::describeProblems(result);
            ++checked;
        }
    }
    EXPECT_NE(checked, 0) << "no script golden under " << folder;
}

// KEEP INDEX belongs to the enable/disable clause: Oracle's MODIFY constraint clause documents no such option.
TEST(ScriptSweepTest, noStatementOfAGoldenKeepsAnIndexAfterModify)
{
    const std::filesystem::path folder = testsupport::testDataPath("");
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".txt")
            continue;
        std::string text = testsupport::readTestFile(entry.path().filename().string());
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = std::min(text.find(';', start), text.size());
            const std::string statement = text.substr(start, end - start);
            const std::size_t modify = statement.find("MODIFY");
            EXPECT_TRUE(modify == std::string::npos || statement.find("KEEP INDEX", modify) == std::string::npos)
                << entry.path().filename().string() << ":" << statement;
            start = end + 1;
        }
    }
}

} // namespace
