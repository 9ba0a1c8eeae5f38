// The checks that stop a script when a rebuilt table or a dropped key gained objects since the capture: one block
// each whatever names the model holds, every name a literal, the lists of known objects within a server's bound.
#include "sync/AddedObjectChecks.h"

#include "foundation/transcode/LenientUtf8.h"
#include "schema/Cluster.h"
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

// `name` becomes the suffix of the generated test's name, so it is made of letters only; `text` is
// the identifier put into the model and may hold quotes and punctuation.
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
    // Doubles each single quote and leaves double quotes alone: O'R"D becomes 'O''R"D'.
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
    // SQL*Plus reads "&" as the start of a substitution variable while define is on, so the line
    // put in front lets a name such as A&B stand as text. The loop below accepts a Set unit for
    // the same reason.
    const auto checked = testsupport::checkSqlPlusScript(L"SET define OFF\n" + text, rules);
    EXPECT_TRUE(checked.problems.empty()) << testsupport::describeProblems(checked) << transcode::toUtf8Lenient(text);
    std::size_t blocks = 0;
    for (const auto& unit : checked.units) {
        // A name that ended its literal or block early could leave a unit of another kind, which
        // fails here, or one more block, which fails in the caller's comparison of the count.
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
    // Resumes one character after each hit, so overlapping matches count as well: "aa" occurs
    // twice in "aaa".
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
    // The foreign key belongs to OTHER.CHILD and refers to `key`, so the literals expected for it
    // start with OTHER and not with APP.
    model.foreignKey(child, name, {L"PARENT_ID"}, &key);
    model.index(table, name, {L"ID"});
    model.tableTrigger(table, name);
    testsupport::ModelBuilder::grant(table.getGrants(), Identifier(L"APP"), name, L"SELECT");

    std::wostringstream out;
    delta::writeAddedObjectCheck(out, table);
    const std::wstring text = out.str();
    EXPECT_EQ(checkedBlocks(text), 1u);
    // One raise for each kind of added object. The check for dropped columns further down expects
    // four, as it leaves out triggers and table grants.
    EXPECT_EQ(occurrences(text, L"raise_application_error(-20002"), 6u);
    // Known objects are compared as one string, the parts joined by a double quote. For ORDERS the
    // literals are 'OTHER"ORDERS' for the foreign key, 'APP"ORDERS' for the index and the trigger,
    // and 'APP"ORDERS"SELECT' for the grant. The closing quote is part of each, so the shorter
    // literal cannot be found inside the longer one.
    for (const std::wstring& literal :
         {L"constraint_name NOT IN ( " + literalOf(GetParam().text) + L" )", literalOf(L"OTHER\"" + GetParam().text),
          literalOf(L"APP\"" + GetParam().text), literalOf(L"APP\"" + GetParam().text + L"\"SELECT")})
        EXPECT_NE(text.find(literal), std::wstring::npos) << transcode::toUtf8Lenient(literal);

    std::wostringstream keyCheck;
    delta::writeAddedForeignKeyCheck(keyCheck, key);
    EXPECT_EQ(checkedBlocks(keyCheck.str()), 1u);
    // The list closes right after the literal, so the one foreign key of the model must be its
    // only entry.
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

// The expected texts hold the whole name, 200 characters in the longest case, so a check that
// shortened a name would fail.
class AddedObjectCheckShownNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(AddedObjectCheckShownNameTest, showsTheTableAsItStandsAndQuotedInItsMessages)
{
    const std::wstring& text = GetParam().text;
    std::wstring inLiteral = literalOf(text);
    // Takes off the outer quotes only: 'O''R"D' leaves O''R"D, the form the name has inside a
    // longer message literal.
    inLiteral = inLiteral.substr(1, inLiteral.size() - 2);
    testsupport::ModelBuilder model;
    // Owner, table and key share one name, so `shown` and `quoted` each serve for the table and
    // for the key in the expectations below.
    schema::Table& table = model.table(Identifier(text), Identifier(text), {L"ID"});
    schema::PrimaryKey& key = model.primaryKey(table, Identifier(text), {L"ID"});

    std::wostringstream out;
    delta::writeAddedObjectCheck(out, table);
    const std::wstring shown = L"\"" + text + L"\".\"" + text + L"\"";
    const std::wstring quoted = L"\"" + inLiteral + L"\".\"" + inLiteral + L"\"";
    EXPECT_EQ(occurrences(out.str(), L"-- Stopping before any drop when " + shown + L" has objects"), 1u);
    EXPECT_EQ(occurrences(out.str(), L"on " + quoted + L" is not in the captured model"), 3u);
    // The expected text leaves the literal at this point: the grantee comes from the row variable
    // `r` when the block runs, while the table's name is fixed in the script.
    EXPECT_EQ(occurrences(out.str(), L"on " + quoted + L" to \"'||r.grantee"), 2u);
    EXPECT_EQ(occurrences(out.str(), L"table_name = " + literalOf(text)), 6u);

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
    // 1001 indexes make lists of 500, 500 and 1. The lists are joined with AND, because an index
    // is new only when none of them holds it; joined with OR, every known index would pass as new.
    EXPECT_EQ(occurrences(text, L"AND owner || '\"' || index_name NOT IN ( "), 3u);
    EXPECT_EQ(occurrences(text, L"'APP\"IX_"), 1001u);
    // IX_0 to IX_499 fill the first list, so IX_999 must close the second and a further condition
    // must follow it.
    EXPECT_NE(text.find(L"'APP\"IX_999' )\n                AND owner"), std::wstring::npos);
}

// A column's drop takes what stands on its columns only: each query but the triggers' and the table grants', the
// columns as a list split as the known objects are.
TEST(AddedObjectCheck, restrictsADroppedColumnsCheckToTheColumns)
{
    testsupport::ModelBuilder model;
    std::vector<std::wstring> names = {L"ID"};
    for (int column_idx = 0; column_idx < 1001; ++column_idx)
        names.push_back(L"C_" + std::to_wstring(column_idx));
    schema::Table& table = model.table(Identifier(L"APP"), Identifier(L"T"), names);
    std::vector<const schema::TableColumn*> dropped;
    // Id 1 is the column ID, which stays. Starting at 2 drops the 1001 columns C_0 to C_1000, and
    // the last expectation makes sure that ID is not named.
    for (unsigned id = 2; id <= table.getColumnCount(); ++id)
        dropped.push_back(table.getColumn(id));
    std::wostringstream out;
    delta::writeDroppedColumnCheck(out, table, dropped);
    const std::wstring text = out.str();
    EXPECT_EQ(checkedBlocks(text), 1u);
    EXPECT_EQ(occurrences(text, L"raise_application_error(-20002"), 4u);
    EXPECT_EQ(occurrences(text, L"all_triggers"), 0u);
    EXPECT_EQ(occurrences(text, L"all_tab_privs"), 0u);
    // These lists are joined with OR, the reverse of the NOT IN lists, since a column is affected
    // when any of them holds it. AND binds more tightly than OR in SQL, so without the parentheses
    // the later lists would apply without the conditions before them.
    EXPECT_EQ(occurrences(text, L"AND ( column_name IN ( 'C_0',\n"), 4u);
    EXPECT_EQ(occurrences(text, L"'C_499' )\n"), 4u);
    // Each literal under the first: in the column grants' query, the list starts 39 characters in.
    EXPECT_EQ(
        occurrences(text, L"                AND ( column_name IN ( 'C_0',\n" + std::wstring(39, L' ') + L"'C_1',\n"),
        1u);
    EXPECT_EQ(occurrences(text, L"   OR column_name IN ( 'C_500',\n"), 4u);
    EXPECT_EQ(occurrences(text, L"'C_999' )\n"), 4u);
    // The third list holds the one column left after two lists of 500, and the second parenthesis
    // closes the group opened before the first list.
    EXPECT_EQ(occurrences(text, L"   OR column_name IN ( 'C_1000' ) )"), 4u);
    EXPECT_EQ(occurrences(text, L"'ID'"), 0u);
}

// An administrator reads the DBA views, whose grant views name the table's owner OWNER.
TEST(AddedObjectCheck, readsOnlyTheDbaViewsAsAnAdministrator)
{
    testsupport::ModelBuilder model;
    schema::Table& table = model.table(Identifier(L"APP"), Identifier(L"T"), {L"ID", L"NOTE"});
    schema::PrimaryKey& key = model.primaryKey(table, Identifier(L"T_PK"), {L"ID"});
    schema::Cluster& cluster = model.cluster(Identifier(L"APP"), Identifier(L"C"), {L"K"});
    model.clusteredTable(cluster, Identifier(L"APP"), Identifier(L"IN_C"), {L"K"});
    std::wostringstream out;
    // The four checks append to one stream, so the counts below are totals over all of them and
    // four blocks are expected.
    delta::writeAddedObjectCheck(out, table, delta::CheckViews::Dba);
    delta::writeAddedForeignKeyCheck(out, key, delta::CheckViews::Dba);
    delta::writeDroppedColumnCheck(out, table, {table.getColumn(2)}, delta::CheckViews::Dba);
    delta::writeClusterTableCheck(out, cluster, delta::CheckViews::Dba);
    const std::wstring text = out.str();
    EXPECT_EQ(checkedBlocks(text), 4u);
    // Searches the whole text, comments and messages included, so one leftover view name with this
    // prefix fails the test.
    EXPECT_EQ(occurrences(text, L"all_"), 0u);
    EXPECT_EQ(occurrences(text, L"table_schema"), 0u);
    // The table grants are read by the table's check alone, the column grants by that check and by
    // the one for dropped columns, hence one and two.
    EXPECT_EQ(occurrences(text, L"FROM dba_tab_privs\n              WHERE owner = 'APP'"), 1u);
    EXPECT_EQ(occurrences(text, L"FROM dba_col_privs\n              WHERE owner = 'APP'"), 2u);
    EXPECT_EQ(occurrences(text, L"FROM dba_tables\n              WHERE owner = 'APP' AND cluster_name = 'C'\n"
                                L"                AND table_name NOT IN ( 'IN_C' ) )"),
              1u);
}

// Each check gets a name with a control character in a different place: an index, a table, a
// column and a clustered table. A line feed, for one, would end a "--" comment early and leave the
// rest of the name to be read as script text.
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
    // The hex escape stops at "[", which is no hex digit, so the name holds the single character
    // 0x1B followed by "[2J".
    schema::Table& plain = model.table(Identifier(L"APP"), Identifier(L"P"), {L"ID", L"C\x1b[2J"});
    EXPECT_THROW(delta::writeDroppedColumnCheck(out, plain, {plain.getColumn(2)}), std::invalid_argument);
    schema::Cluster& cluster = model.cluster(Identifier(L"APP"), Identifier(L"C"), {L"K"});
    model.clusteredTable(cluster, Identifier(L"APP"), Identifier(L"IN\tC"), {L"K"});
    EXPECT_THROW(delta::writeClusterTableCheck(out, cluster), std::invalid_argument);
    // All the calls share `out`, so an empty result shows that each one examined its names before
    // its first insert and left no partial block behind.
    EXPECT_EQ(out.str(), L"");
}

} // namespace
} // namespace added_object_checks_test
