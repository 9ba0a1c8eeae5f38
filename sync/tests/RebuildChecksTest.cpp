// What a rebuild writes around its copy, with names a database may hold: the PROMPT line that says where the
// rows wait reads as one line of text to SQL*Plus, and the guard before the copy and the check before the drop
// each as one block.
#include "sync/RebuildChecks.h"

#include "ddl/DdlGenerator.h"
#include "ddl/DdlOptions.h"
#include "foundation/transcode/LenientUtf8.h"
#include "schema/ColumnNameList.h"
#include "schema/SimpleDataType.h"
#include "schema/TableColumn.h"
#include "testsupport/SqlPlusScriptChecker.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace rebuild_checks_test {
namespace {

using namespace orvo;
using sql::Identifier;

// The name becomes the suffix of the test's name, so it must be unique within its list and hold
// only letters, digits and underscores. The awkward characters belong in table, which reaches
// Identifier unchanged.
struct NameCase {
    const char* name;
    std::wstring table;
};

// Control characters belong in this list and not in kWritableNames: the prompt must still come out
// as one line for them, whereas the block writers answer them with std::invalid_argument.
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
    // The text ends in two line feeds, so the first one must sit at size - 2. In a text of 50
    // characters that is position 48; a line feed let through from a table name would be found
    // earlier.
    EXPECT_EQ(text.find(L'\n'), text.size() - 2) << transcode::toUtf8Lenient(text);
    EXPECT_EQ(text.substr(text.size() - 3), L".\n\n");
    // rfind with position 0 returns 0 only when the text starts with the given string, so this
    // checks the wording and the order of the two tables. The names are expected in the form
    // shownTableName gives them, not in their raw form.
    EXPECT_EQ(text.rfind(L"PROMPT The rows of " + delta::shownTableName(Identifier(L"APP"), table) + L" are held in " +
                             delta::shownTableName(Identifier(L"OLD"), copy),
                         0),
              0u);
    // Only the two closing line feeds are left out; a carriage return or a tab anywhere before
    // them fails as well.
    for (const wchar_t ch : text.substr(0, text.size() - 2))
        EXPECT_GE(ch, L' ');
    // The script writes it with substitution off.
    const auto checked = testsupport::checkSqlPlusScript(L"SET define OFF\n" + text);
    EXPECT_TRUE(checked.problems.empty()) << testsupport::describeProblems(checked);
    // One unit is the SET line and the other the PROMPT, which the checker counts as a comment. A
    // name that broke the line would leave text such as "host touch pwned" as a command of its
    // own. The assertion also protects the access to units[1].
    ASSERT_EQ(checked.units.size(), 2u);
    EXPECT_EQ(checked.units[1].kind, testsupport::SqlPlusUnitKind::Comment);
}

INSTANTIATE_TEST_SUITE_P(Names, RebuildPromptTest, ::testing::ValuesIn(kNames),
                         [](const auto& info) { return std::string(info.param.name); });

/// Names that a database may hold and SQL*Plus reads as text where the script writes them.
const NameCase kWritableNames[] = {
    {"plain", L"ORDERS"},  {"endsInHyphen", L"ORDERS-"}, {"ampersand", L"A&B"},
    {"quotes", L"O'R\"D"}, {"commentEnd", L"A*/B"},      {"slash", L"/"},
    {"blockEnd", L"END;"},
};

schema::ColumnNameList columnsNamed(const std::vector<std::wstring>& names)
{
    schema::ColumnNameList columns;
    for (const std::wstring& name : names)
        columns.appendColumn(Identifier(name));
    return columns;
}

/// The number of PL/SQL blocks of a text that must pass the checker's frame rules.
std::size_t checkedBlocks(const std::wstring& text)
{
    testsupport::SqlPlusCheckOptions rules;
    rules.frameRules = true;
    // Without SET define OFF, SQL*Plus would take the ampersand in A&B for the start of a
    // substitution variable.
    const auto checked = testsupport::checkSqlPlusScript(L"SET define OFF\n" + text, rules);
    // EXPECT and not ASSERT, because Google Test allows fatal assertions only in functions that
    // return void. The count is therefore returned even after a failure.
    EXPECT_TRUE(checked.problems.empty()) << testsupport::describeProblems(checked) << transcode::toUtf8Lenient(text);
    std::size_t blocks = 0;
    for (const auto& unit : checked.units) {
        // A block cut short by a name would leave a remainder of some other kind, which is why the
        // kinds are checked and not only the blocks counted.
        EXPECT_TRUE(unit.kind == testsupport::SqlPlusUnitKind::PlSql ||
                    unit.kind == testsupport::SqlPlusUnitKind::Comment ||
                    unit.kind == testsupport::SqlPlusUnitKind::Set);
        blocks += unit.kind == testsupport::SqlPlusUnitKind::PlSql ? 1 : 0;
    }
    return blocks;
}

std::unique_ptr<schema::DdlGenerator> oracle()
{
    return std::unique_ptr<schema::DdlGenerator>(schema::DdlGenerator::create(
        schema::DdlOptions(schema::DdlOptions::kIdentifierUpper, schema::DdlOptions::kKeywordUpper), L"ORACLE",
        L"10.2.0.4", nullptr));
}

class UnconvertedColumnGuardTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(UnconvertedColumnGuardTest, isOneBlockThatNamesTheColumnInItsMessage)
{
    const Identifier table(GetParam().table);
    const Identifier copy(GetParam().table + L"$1");
    // The same awkward name serves as table, copy and column, so one case covers each place where
    // the guard may write it. For A&B the copy is A&B$1.
    const schema::TableColumn column(nullptr, Identifier(GetParam().table),
                                     new schema::SimpleDataType(schema::datatype::kBlob), true);
    const auto generator = oracle();
    std::wostringstream out;
    delta::writeUnconvertedColumnGuard(out, *generator, Identifier(L"APP"), table, Identifier(L"OLD"), copy, {&column});
    // The names "/" and "END;" matter here: on a line of their own they could end the block early,
    // and the count or the checker's problems would show it.
    EXPECT_EQ(checkedBlocks(out.str()), 1u);
    EXPECT_NE(out.str().find(L"raise_application_error(-20001"), std::wstring::npos);
}

INSTANTIATE_TEST_SUITE_P(Names, UnconvertedColumnGuardTest, ::testing::ValuesIn(kWritableNames),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UnconvertedColumnGuard, writesNothingWithoutColumnsAndRefusesAControlCharacter)
{
    const auto generator = oracle();
    std::wostringstream out;
    // Without columns the call neither throws nor writes, although this table name holds a line
    // feed.
    delta::writeUnconvertedColumnGuard(out, *generator, Identifier(L"APP"), Identifier(L"T\n"), Identifier(L"APP"),
                                       Identifier(L"T$1"), {});
    const schema::TableColumn column(nullptr, Identifier(L"B\nhost id"),
                                     new schema::SimpleDataType(schema::datatype::kBlob), true);
    EXPECT_THROW(delta::writeUnconvertedColumnGuard(out, *generator, Identifier(L"APP"), Identifier(L"T"),
                                                    Identifier(L"APP"), Identifier(L"T$1"), {&column}),
                 std::invalid_argument);
    // Still empty after the exception, so the refusal comes before the first character is written
    // and leaves no half block in the script.
    EXPECT_EQ(out.str(), L"");
}

class UncopiedColumnCheckTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(UncopiedColumnCheckTest, isOneBlockThatNamesTheColumnsAsLiterals)
{
    const Identifier table(GetParam().table);
    const Identifier copy(GetParam().table + L"$1");
    std::wostringstream out;
    // The name under test stands between two plain ones, so it has a neighbour on both sides in
    // the list.
    delta::writeUncopiedColumnCheck(out, Identifier(L"APP"), table, Identifier(L"OLD"), copy,
                                    columnsNamed({L"ID", GetParam().table, L"NOTE"}));
    const std::wstring text = out.str();
    EXPECT_EQ(checkedBlocks(text), 1u);
    // Builds the expected SQL literal by doubling each apostrophe: O'R"D becomes 'O''R"D'. The
    // double quote stays single, and the closing apostrophe is added in the search below.
    std::wstring literal = L"'";
    for (const wchar_t ch : GetParam().table)
        literal += ch == L'\'' ? std::wstring(L"''") : std::wstring(1, ch);
    EXPECT_NE(text.find(literal + L"'"), std::wstring::npos) << transcode::toUtf8Lenient(text);
}

INSTANTIATE_TEST_SUITE_P(Names, UncopiedColumnCheckTest, ::testing::ValuesIn(kWritableNames),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UncopiedColumnCheck, refusesANameThatHoldsAControlCharacter)
{
    std::wostringstream out;
    EXPECT_THROW(delta::writeUncopiedColumnCheck(out, Identifier(L"APP"), Identifier(L"T"), Identifier(L"APP"),
                                                 Identifier(L"T$1"), columnsNamed({L"ID", L"A\nhost id"})),
                 std::invalid_argument);
    // Here the columns are harmless and the carriage return sits in the copy's name, so table
    // names are held to the same rule as column names.
    EXPECT_THROW(delta::writeUncopiedColumnCheck(out, Identifier(L"APP"), Identifier(L"T"), Identifier(L"APP"),
                                                 Identifier(L"T\r$1"), columnsNamed({L"ID"})),
                 std::invalid_argument);
    EXPECT_EQ(out.str(), L"");
}

} // namespace
} // namespace rebuild_checks_test
