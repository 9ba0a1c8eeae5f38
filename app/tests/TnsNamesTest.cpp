// Service names read from TNSNAMES files, with the diagnostics they log.
#include "app/TnsNames.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Writes each case's text to a temporary tnsnames.ora, lets orvo::readTnsNamesEntries read it, and
// compares the returned count, the names in file order and the whole log. A separate test covers
// the empty path, where -1 stands apart from the 0 of a file without entries.
struct Case {
    const char* name;
    std::string file;
    std::vector<std::wstring> names;
    std::wstring log;
};

class TnsNamesRead : public testing::TestWithParam<Case> {};

TEST_P(TnsNamesRead, givesTheNamesAndLogsThem)
{
    const Case& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::wstring path = (dir.path() + QStringLiteral("/tnsnames.ora")).toStdWString();
    // Binary mode keeps the line ends as given, and the temporary stream is closed before the file
    // is read.
    std::ofstream(std::filesystem::path(path), std::ios::binary) << c.file;
    std::wostringstream log;
    std::vector<std::wstring> names;
    EXPECT_EQ(orvo::readTnsNamesEntries(&log, path, names), static_cast<int>(c.names.size()));
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(log.str(), c.log);
}

// In the first case the indented line and the one starting with # give no entry, which leaves 2
// names. An empty file and one with only comments both give 0 but log different first lines.
const Case kCases[] = {
    {"nameLinesOnly",
     "DEMO =\r\n  (DESCRIPTION = (ADDRESS = (HOST = h)))\r\n# X.OLD = "
     "(DESCRIPTION=)\r\nX.WORLD=(DESCRIPTION=(A=1))\r\n\n",
     {L"DEMO", L"X.WORLD"},
     L"Reading entries.\n. network service name = \"DEMO\"\n. network service name = \"X.WORLD\"\n[ 2 entries found "
     L"]\n"},
    {"digitsHyphensUnderscoresDots",
     "db-1_a.b.c =(x)\n",
     {L"db-1_a.b.c"},
     L"Reading entries.\n. network service name = \"db-1_a.b.c\"\n[ 1 entries found ]\n"},
    {"emptyFile", "", {}, L"File is empty!\n[ no entries found ]\n"},
    {"onlyComments", "# nothing\n  (x)\n", {}, L"Reading entries.\n[ no entries found ]\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, TnsNamesRead, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(TnsNames, emptyPathAnswersMinusOneAndLogsNothing)
{
    std::wostringstream log;
    std::vector<std::wstring> names;
    EXPECT_EQ(orvo::readTnsNamesEntries(&log, L"", names), -1);
    EXPECT_TRUE(log.str().empty());
    EXPECT_TRUE(names.empty());
}

} // namespace
