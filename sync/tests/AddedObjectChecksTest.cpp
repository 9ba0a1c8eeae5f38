// The checks that stop a script when a rebuilt table or a dropped key gained objects since the capture: one block
// each whatever names the model holds, every name a literal, the lists of known objects within a server's bound.
#include "sync/AddedObjectChecks.h"

#include "foundation/transcode/LenientUtf8.h"
#include "schema/Index.h"
#include "schema/PrimaryKey.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "testsupport/ModelBuilder.h"
#include "testsupport/SqlPlusScriptChecker.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

namespace added_object_checks_test {
namespace {

using namespace orvo;
using sql::Identifier;

struct NameCase {
    const char* name;
    std::wstring text;
};

/// Names that a database may hold and SQL*Plus reads as text where the script writes them.
const NameCase kNames[] = {
    {"plain", L"ORDERS"},  {"endsInHyphen", L"ORDERS-"}, {"ampersand", L"A&B"},
    {"quotes", L"O'R\"D"}, {"commentEnd", L"A*/B"},      {"slash", L"/"},
    {"blockEnd", L"END;"},
};

/// The literal that quoteLiteral writes for the text.
std::wstring literalOf(const std::wstring& text)
{
    std::wstring literal = L"'";
    for (const wchar_t ch : text)
        literal += ch == L'\'' ? std::wstring(L"''") : std::wstring(1, ch);
    return literal + L"'";
}

/// The number of PL/SQL blocks of a text that passes the checker's frame rules.
std::size_t checkedBlocks(const std::wstring& text)
{
    testsupport::SqlPlusCheckOptions rules;
    rules.frameRules = true;
    const auto checked = testsupport::checkSqlPlusScript(L"SET define OFF\n" + text, rules);
    EXPECT_TRUE(checked.problems.empty()) << testsupport::describeProblems(checked) << transcode::toUtf8Lenient(text);
    std::size_t blocks = 0;
    for (const auto& unit : checked.units) {
        EXPECT_TRUE(unit.kind == testsupport::SqlPlusUnitKind::PlSql ||
                    unit.kind == testsupport::SqlPlusUnitKind::Comment ||
                    unit.kind == testsupport::SqlPlusUnitKind::Set);
        blocks += unit.kind == testsupport::SqlPlusUnitKind::PlSql ? 1 : 0;
    }
    return blocks;
}

std::size_t occurrences(const std::wstring& text, const std::wstring& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class AddedObjectCheckTest : public ::testing::TestWithParam<NameCase> {};

// The name stands for the table, its key, a foreign key to it, an index, a trigger, a grantee and a column.
TEST_P(AddedObjectCheckTest, isOneBlockThatHoldsEveryNameAsALiteral)
{
    const Identifier name(GetParam().text);
    testsupport::ModelBuilder model;
    schema::Table& table = model.table(Identifier(L"APP"), name, {L"ID", GetParam().text});
    schema::PrimaryKey& key = model.primaryKey(table, name, {L"ID"});
    schema::Table& child = model.table(Identifier(L"OTHER"), Identifier(L"CHILD"), {L"ID", L"PARENT_ID"});
    model.foreignKey(child, name, {L"PARENT_ID"}, &key);
    model.index(table, name, {L"ID"});
    model.tableTrigger(table, name);
    testsupport::ModelBuilder::grant(table.getGrants(), Identifier(L"APP"), name, L"SELECT");

    std::wostringstream out;
    delta::writeAddedObjectCheck(out, table);
    const std::wstring text = out.str();
    EXPECT_EQ(checkedBlocks(text), 1u);
    EXPECT_EQ(occurrences(text, L"raise_application_error(-20002"), 5u);
    for (const std::wstring& literal :
         {literalOf(GetParam().text), literalOf(L"OTHER\"" + GetParam().text), literalOf(L"APP\"" + GetParam().text),
          literalOf(L"APP\"" + GetParam().text + L"\"SELECT")})
        EXPECT_NE(text.find(literal), std::wstring::npos) << transcode::toUtf8Lenient(literal);

    std::wostringstream keyCheck;
    delta::writeAddedForeignKeyCheck(keyCheck, key);
    EXPECT_EQ(checkedBlocks(keyCheck.str()), 1u);
    EXPECT_NE(keyCheck.str().find(L"NOT IN ( " + literalOf(L"OTHER\"" + GetParam().text) + L" )"), std::wstring::npos)
        << transcode::toUtf8Lenient(keyCheck.str());
}

INSTANTIATE_TEST_SUITE_P(Names, AddedObjectCheckTest, ::testing::ValuesIn(kNames),
                         [](const auto& info) { return std::string(info.param.name); });

/// Names as the check shows them: as they stand in its comment, each "'" doubled in its messages and literals.
const NameCase kShownNames[] = {
    {"quoted", L"O'R\"D"},
    {"long", std::wstring(200, L'N')},
    {"longQuoted", std::wstring(130, L'N') + L"'" + std::wstring(10, L'M')},
};

class AddedObjectCheckShownNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(AddedObjectCheckShownNameTest, showsTheTableAsItStandsAndQuotedInItsMessages)
{
    const std::wstring& text = GetParam().text;
    std::wstring inLiteral = literalOf(text);
    inLiteral = inLiteral.substr(1, inLiteral.size() - 2);
    testsupport::ModelBuilder model;
    schema::Table& table = model.table(Identifier(text), Identifier(text), {L"ID"});
    schema::PrimaryKey& key = model.primaryKey(table, Identifier(text), {L"ID"});

    std::wostringstream out;
    delta::writeAddedObjectCheck(out, table);
    const std::wstring shown = L"\"" + text + L"\".\"" + text + L"\"";
    const std::wstring quoted = L"\"" + inLiteral + L"\".\"" + inLiteral + L"\"";
    EXPECT_EQ(occurrences(out.str(), L"-- Stopping before any drop when " + shown + L" has objects"), 1u);
    EXPECT_EQ(occurrences(out.str(), L"on " + quoted + L" is not in the captured model"), 2u);
    EXPECT_EQ(occurrences(out.str(), L"on " + quoted + L" to \"'||r.grantee"), 2u);
    EXPECT_EQ(occurrences(out.str(), L"table_name = " + literalOf(text)), 5u);

    std::wostringstream keyCheck;
    delta::writeAddedForeignKeyCheck(keyCheck, key);
    EXPECT_EQ(occurrences(keyCheck.str(), L"refers to " + shown + L" of " + shown + L".\n"), 1u);
    EXPECT_EQ(occurrences(keyCheck.str(), L"the key " + quoted + L" of " + quoted + L" and is not"), 1u);
    EXPECT_EQ(
        occurrences(keyCheck.str(), L"r_owner = " + literalOf(text) + L" AND r_constraint_name = " + literalOf(text)),
        1u);
}

INSTANTIATE_TEST_SUITE_P(Names, AddedObjectCheckShownNameTest, ::testing::ValuesIn(kShownNames),
                         [](const auto& info) { return std::string(info.param.name); });

// A server takes at most 1000 expressions in a list: the known indexes are split over lists of 500.
TEST(AddedObjectCheck, splitsALongListOfKnownObjects)
{
    testsupport::ModelBuilder model;
    schema::Table& table = model.table(Identifier(L"APP"), Identifier(L"T"), {L"ID"});
    for (int index_idx = 0; index_idx < 1001; ++index_idx)
        model.index(table, Identifier(L"IX_" + std::to_wstring(index_idx)), {L"ID"});
    std::wostringstream out;
    delta::writeAddedObjectCheck(out, table);
    const std::wstring text = out.str();
    EXPECT_EQ(checkedBlocks(text), 1u);
    EXPECT_EQ(occurrences(text, L"AND owner || '\"' || index_name NOT IN ( "), 3u);
    EXPECT_EQ(occurrences(text, L"'APP\"IX_"), 1001u);
    EXPECT_NE(text.find(L"'APP\"IX_999' )\n                AND owner"), std::wstring::npos);
}

TEST(AddedObjectCheck, refusesANameThatHoldsAControlCharacterAndWritesNothing)
{
    testsupport::ModelBuilder model;
    schema::Table& table = model.table(Identifier(L"APP"), Identifier(L"T"), {L"ID"});
    model.index(table, Identifier(L"IX\nhost id"), {L"ID"});
    schema::Table& hostile = model.table(Identifier(L"APP"), Identifier(L"T\r@evil"), {L"ID"});
    schema::PrimaryKey& key = model.primaryKey(hostile, Identifier(L"PK"), {L"ID"});
    std::wostringstream out;
    EXPECT_THROW(delta::writeAddedObjectCheck(out, table), std::invalid_argument);
    EXPECT_THROW(delta::writeAddedObjectCheck(out, hostile), std::invalid_argument);
    EXPECT_THROW(delta::writeAddedForeignKeyCheck(out, key), std::invalid_argument);
    EXPECT_EQ(out.str(), L"");
}

} // namespace
} // namespace added_object_checks_test
