// The PL/SQL blocks that rename a system-named key constraint or enable a key using a system-named index.
#include "GoldenCases.h"

#include "ddl/DdlGenerator.h"
#include "ddl/DdlKeyBlocks.h"
#include "ddl/DdlOptions.h"
#include "schema/ColumnNameList.h"
#include "schema/Index.h"
#include "schema/PrimaryKey.h"
#include "schema/Table.h"
#include "schema/UniqueKey.h"
#include "testsupport/ModelBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace orvo::schema {
namespace key_blocks_test {
namespace {

using sql::Identifier;
using sql::QualifiedName;

// Compares the text of the rename and enable blocks with golden cases, and checks that a name
// holding a line break is refused with nothing written. The fixture builds keys over one and two
// columns, names with quotes and system-named indexes in one model, and SetUp then ties keys to
// indexes by qualified name. The golden cases pass those keys to the block writers with a
// generator they are handed. The refusal test makes its own generator and adds broken objects to
// its own copy of the model.
const Identifier kScott(L"SCOTT");

class KeyBlocks : public testing::Test {
protected:
    // Has to stay the first member: members are initialized in declaration order, and the
    // initializers below call into the model.
    testsupport::ModelBuilder model;
    Table& emp = model.table(kScott, Identifier(L"EMP"), {L"EMPNO", L"ENAME", L"JOB"});
    PrimaryKey& empKey = model.primaryKey(emp, Identifier(L"EMP_PK"), {L"EMPNO"});
    // systemIndex can run before the fixture is fully constructed because it uses only the model,
    // which is already built, and its arguments.
    Index& empKeyIndex = systemIndex(emp, L"SYS_C0011", {L"EMPNO"});
    // SetUp gives this key no supporting index, so it serves the rename block only.
    UniqueKey& nameKey = model.uniqueKey(emp, Identifier(L"EMP_ENAME_UK"), {L"ENAME"});
    UniqueKey& jobKey = model.uniqueKey(emp, Identifier(L"EMP_ENAME_JOB_UK"), {L"ENAME", L"JOB"});
    Index& jobKeyIndex = systemIndex(emp, L"SYS_C0012", {L"ENAME", L"JOB"});

    // Names with quotes: single quotes are doubled in the literals, double quotes in the names that the
    // block's dynamic SQL quotes.
    Table& odd = model.table(kScott, Identifier(L"O'NEIL"), {L"IT'S", L"NO"});
    // With the rules above, O'NEIL becomes 'O''NEIL' as a literal and UK"ODD becomes "UK""ODD" as
    // a quoted name.
    UniqueKey& oddKey = model.uniqueKey(odd, Identifier(L"UK\"ODD"), {L"IT'S", L"NO"});
    Index& oddKeyIndex = systemIndex(odd, L"SYS_C0013", {L"IT'S", L"NO"});

    UniqueKey& withoutIndex = model.uniqueKey(emp, Identifier(L"EMP_JOB_UK"), {L"JOB"});

    // The generated flag is set by hand, since the index is created under an explicit name like
    // any other.
    Index& systemIndex(Table& table, const wchar_t* name, const testsupport::Columns& columns)
    {
        Index& index = model.index(table, Identifier(name), columns, Index::kNormal, true);
        index.setGenerated(true);
        return index;
    }

    void SetUp() override
    {
        // A key refers to its index by owner and name, not by pointer. Taking the name from the
        // index itself keeps the two equal.
        empKey.setSupportingIndex(QualifiedName(kScott, empKeyIndex.getName()));
        jobKey.setSupportingIndex(QualifiedName(kScott, jobKeyIndex.getName()));
        oddKey.setSupportingIndex(QualifiedName(kScott, oddKeyIndex.getName()));
        // The fixture makes no index of this name, so the reference leads nowhere; the last golden
        // case records what is written then.
        withoutIndex.setSupportingIndex(QualifiedName(kScott, Identifier(L"NO_SUCH_INDEX")));
    }
};

TEST_F(KeyBlocks, matchGoldenCases)
{
    const std::vector<golden::DdlCase> cases = {
        {"rename-primary-key", L"ORACLE", L"9.2.0", 1, 2,
         [&](DdlGenerator& g, std::wostream& out) { writeRenameKeyConstraintBlock(out, g, empKey); }},
        {"rename-unique-key-one-column", L"ORACLE", L"9.2.0", 1, 2,
         [&](DdlGenerator& g, std::wostream& out) { writeRenameKeyConstraintBlock(out, g, nameKey); }},
        {"rename-unique-key-quoted-names", L"ORACLE", L"9.2.0", 1, 2,
         [&](DdlGenerator& g, std::wostream& out) { writeRenameKeyConstraintBlock(out, g, oddKey); }},
        {"enable-primary-key", L"ORACLE", L"9.2.0", 1, 2,
         [&](DdlGenerator& g, std::wostream& out) { writeEnableKeyUsingIndexBlock(out, g, empKey); }},
        {"enable-unique-key-two-columns", L"ORACLE", L"9.2.0", 1, 2,
         [&](DdlGenerator& g, std::wostream& out) { writeEnableKeyUsingIndexBlock(out, g, jobKey); }},
        {"enable-unique-key-quoted-names", L"ORACLE", L"9.2.0", 1, 2,
         [&](DdlGenerator& g, std::wostream& out) { writeEnableKeyUsingIndexBlock(out, g, oddKey); }},
        {"enable-unique-key-double-quote-in-column", L"ORACLE", L"9.2.0", 1, 2,
         [&](DdlGenerator&, std::wostream& out) {
             // Calls the lower-level writer directly with two column lists, so neither a key, an
             // index nor the generator takes part.
             ColumnNameList keyColumns;
             keyColumns.appendColumn(Identifier(L"A\"B"));
             ColumnNameList indexColumns;
             indexColumns.appendColumn(Identifier(L"A\"B"));
             writeEnableUsingSystemIndexBlock(out, Identifier(L"T"), 4, keyColumns, indexColumns);
         }},
        {"enable-without-supporting-index", L"ORACLE", L"9.2.0", 1, 2,
         [&](DdlGenerator& g, std::wostream& out) { writeEnableKeyUsingIndexBlock(out, g, withoutIndex); }},
    };
    golden::expectCaseTable("key_blocks.txt", cases);
}

// A line break inside a literal could end the block early in SQL*Plus: such a name is refused.
TEST_F(KeyBlocks, nameWithControlCharacterIsRefused)
{
    std::unique_ptr<DdlGenerator> g(DdlGenerator::create(DdlOptions(1, 2), L"ORACLE", L"9.2.0", nullptr));
    // Both calls below share this stream, so the check at the end covers both.
    std::wostringstream out;
    // The name puts a slash alone on a line, which SQL*Plus takes as the end of a block.
    const std::unique_ptr<UniqueKey> key =
        std::make_unique<UniqueKey>(&emp, Identifier(L"EMP\n/\nUK"), false, 0, true, false, false);
    // ENAME is a real column of EMP, which leaves the constraint name as the reason for the
    // refusal.
    key->addColumn(L"ENAME");
    EXPECT_THROW(writeRenameKeyConstraintBlock(out, *g, *key), std::invalid_argument);
    // Here the key's name is plain and the table's name holds a line break without a slash: the
    // line break is enough.
    Table& broken = model.table(kScott, Identifier(L"BAD\nTABLE"), {L"ENAME"});
    UniqueKey& brokenKey = model.uniqueKey(broken, Identifier(L"BAD_UK"), {L"ENAME"});
    Index& brokenIndex = systemIndex(broken, L"SYS_C0014", {L"ENAME"});
    // The index exists and is linked, so a missing index cannot be what raises the exception.
    brokenKey.setSupportingIndex(QualifiedName(kScott, brokenIndex.getName()));
    EXPECT_THROW(writeEnableKeyUsingIndexBlock(out, *g, brokenKey), std::invalid_argument);
    // The refusal has to come before the first character is written, or half a block would stay in
    // the script.
    EXPECT_EQ(out.str(), L"");
}

} // namespace
} // namespace key_blocks_test
} // namespace orvo::schema
