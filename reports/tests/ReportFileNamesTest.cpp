// File names of the schema report: escaping identifiers and building names in the output folder.
#include "reports/ReportFileNames.h"

#include "foundation/sql/Identifier.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using orvo::escapeNameForFile;
using orvo::makeReportFileName;

struct EscapeCase {
    const char* name;
    std::wstring identifier;
    std::wstring expected;
};

class EscapeNameForFile : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeNameForFile, writesEachCodeUnitByTheTable)
{
    EXPECT_EQ(escapeNameForFile(orvo::sql::Identifier(GetParam().identifier)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EscapeNameForFile,
    ::testing::Values(EscapeCase{"LowerCaseLetters", L"Emp", L"E~m~p"}, EscapeCase{"AllLowerCase", L"az", L"~a~z"},
                      EscapeCase{"Solidus", L"Emp/1", L"E~m~p&#47;1"}, EscapeCase{"FullStopKept", L"A.B", L"A.B"},
                      EscapeCase{"LatinCapitalEWithAcute", L"\u00C9", L"&#201;"},
                      EscapeCase{"SupplementaryGivesBothSurrogates", L"\U0001F600", L"&#55357;&#56832;"},
                      EscapeCase{"QuotationMark", L"\"", L"&quote;"}, EscapeCase{"Ampersand", L"&", L"&amp;"},
                      EscapeCase{"Asterisk", L"*", L"&#42;"}, EscapeCase{"Colon", L":", L"&#58;"},
                      EscapeCase{"LessThan", L"<", L"&lt;"}, EscapeCase{"GreaterThan", L">", L"&gt;"},
                      EscapeCase{"QuestionMark", L"?", L"&#63;"}, EscapeCase{"ReverseSolidus", L"\\", L"&#92;"},
                      EscapeCase{"VerticalLine", L"|", L"&#124;"}, EscapeCase{"Tilde", L"~", L"&#126;"},
                      EscapeCase{"ControlCharacters", std::wstring(L"\x01\t\x1F", 3), L"&#1;&#9;&#31;"},
                      EscapeCase{"NulCharacter", std::wstring(1, L'\0'), L"&#0;"},
                      EscapeCase{"PrintableAsciiKept", L" !#$%'()+,-;=@[]^_`{}AZ09", L" !#$%'()+,-;=@[]^_`{}AZ09"},
                      EscapeCase{"DeleteKept", L"\x7F", L"\x7F"},
                      EscapeCase{"FirstUnitAboveAscii", L"\u0080", L"&#128;"},
                      EscapeCase{"LastBmpUnit", L"\uFFFF", L"&#65535;"}, EscapeCase{"Empty", L"", L""}),
    [](const ::testing::TestParamInfo<EscapeCase>& info) { return std::string(info.param.name); });

TEST(MakeReportFileName, joinsFolderBaseAndExtension)
{
    EXPECT_EQ(makeReportFileName(L"/out", L"contents"), L"/out/contents.xml");
    EXPECT_EQ(makeReportFileName(L"/out/", L"tab-summary.HR", L".htm"), L"/out/tab-summary.HR.htm");
    EXPECT_EQ(makeReportFileName(L"", L"contents", L".htm"), L"contents.htm");
    EXPECT_EQ(makeReportFileName(L"/out", L"x", L""), L"/out/x");
}

} // namespace
