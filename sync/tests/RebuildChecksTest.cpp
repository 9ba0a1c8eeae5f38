// What a rebuild writes around its copy, with names a database may hold: the PROMPT line that says where the
// rows wait reads as one line of text to SQL*Plus.
#include "sync/RebuildChecks.h"

#include "foundation/transcode/LenientUtf8.h"
#include "testsupport/SqlPlusScriptChecker.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace rebuild_checks_test {
namespace {

using namespace orvo;
using sql::Identifier;

struct NameCase {
    const char* name;
    std::wstring table;
};

const NameCase kNames[] = {
    {"plain", L"ORDERS"},
    {"endsInHyphen", L"ORDERS-"},
    {"ampersand", L"A&B"},
    {"quotes", L"O'R\"D"},
    {"commentEnd", L"A*/B"},
    {"lineFeed", L"T\nhost touch pwned"},
    {"carriageReturn", L"T\r@evil"},
};

class RebuildPromptTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(RebuildPromptTest, isOneLineOfTextThatNamesBothTables)
{
    const Identifier table(GetParam().table);
    const Identifier copy(GetParam().table + L"$1");
    std::wostringstream out;
    delta::writeRowsHeldPrompt(out, Identifier(L"APP"), table, Identifier(L"OLD"), copy);
    const std::wstring text = out.str();
    EXPECT_EQ(text.find(L'\n'), text.size() - 2) << transcode::toUtf8Lenient(text);
    EXPECT_EQ(text.substr(text.size() - 3), L".\n\n");
    EXPECT_EQ(text.rfind(L"PROMPT The rows of " + delta::shownTableName(Identifier(L"APP"), table) + L" are held in " +
                             delta::shownTableName(Identifier(L"OLD"), copy),
                         0),
              0u);
    for (const wchar_t ch : text.substr(0, text.size() - 2))
        EXPECT_GE(ch, L' ');
    // The script writes it with substitution off.
    const auto checked = testsupport::checkSqlPlusScript(L"SET define OFF\n" + text);
    EXPECT_TRUE(checked.problems.empty()) << testsupport::describeProblems(checked);
    ASSERT_EQ(checked.units.size(), 2u);
    EXPECT_EQ(checked.units[1].kind, testsupport::SqlPlusUnitKind::Comment);
}

INSTANTIATE_TEST_SUITE_P(Names, RebuildPromptTest, ::testing::ValuesIn(kNames),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace rebuild_checks_test
