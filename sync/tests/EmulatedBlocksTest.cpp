// The PL/SQL blocks the script writes, run on the emulated Oracle: the constraint routines find, drop, enable and
// disable a system-named NOT NULL or check constraint by what the dictionary holds, and the row loop of a rebuilt
// table copies every row with its select list's conversions.
#include "TestFiles.h"

#include "dbi/Connection.h"
#include "dbi/ResultSet.h"
#include "dbi/SQLException.h"
#include "dbi/Statement.h"
#include "dbi/auto_statement.h"
#include "dbi/oracle/Oci7Library.h"
#include "dbi/oracle/Oracle7Driver.h"
#include "ddl/DdlGenerator.h"
#include "ddl/DdlOptions.h"
#include "foundation/transcode/LenientUtf8.h"
#include "oraemu/dictionary/DictionaryBuilder.h"
#include "oraemu/dictionary/ServerProfile.h"
#include "schema/CharacterDataType.h"
#include "schema/DateTimeDataType.h"
#include "schema/NestedColumnNameList.h"
#include "schema/NumericDataType.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "sync/Migrate.h"
#include "sync/PlsqlBlocks.h"
#include "testsupport/DictionaryFixture.h"
#include "testsupport/ModelBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace emulated_blocks_test {
namespace {

using namespace orvo;
using sql::Identifier;
namespace dt = schema::datatype;

using Rows = std::vector<std::vector<std::wstring>>;

const Identifier kScott(L"SCOTT");
const Identifier kOrders(L"ORDERS");

/// A 10.2 database with the user SCOTT, written once.
const std::filesystem::path& builtDatabase()
{
    // Declared before the file, so the folder exists when the lambda below asks for its path. Both
    // are static locals, so the finished database stays on disk until the process ends and every
    // SetUp can copy it.
    static const odx::test::ScratchFolder folder;
    static const std::filesystem::path file = [] {
        const std::filesystem::path path = folder.path() / "blocks.db";
        oraemu::DictionaryBuilder builder(path, oraemu::ServerProfile::forServerType(13));
        builder.addTablespace({"USERS", true, oraemu::DictionaryBuilder::Allocation::System});
        builder.addUser({"SCOTT", "tiger", "USERS", {}, {"CREATE SESSION"}, {}});
        // The file has to be complete before its path is handed out, because SetUp copies it right
        // away.
        builder.commit();
        return path;
    }();
    return file;
}

/// The block of a written text: from its DECLARE to the line before its "/".
std::wstring blockOf(const std::wstring& written)
{
    // Three spellings of the keyword are tried, upper case first. An upper-case DECLARE anywhere
    // in the text wins over an earlier one in another spelling.
    std::size_t start = written.find(L"DECLARE");
    if (start == std::wstring::npos)
        start = written.find(L"Declare");
    if (start == std::wstring::npos)
        start = written.find(L"declare");
    // The search begins at the block, so a "/" line before it cannot match. When no keyword was
    // found, start is npos and this search fails too; the test below covers both cases.
    const std::size_t end = written.find(L"\n/\n", start);
    if (start == std::wstring::npos || end == std::wstring::npos)
        return {};
    // The end is the position of the line feed before the "/", and the + 1 keeps that line feed.
    // From "DECLARE\nx;\n/\n" start is 0 and end is 10, so the 11 characters "DECLARE\nx;\n" are
    // returned. The "/" is a mark for script tools and no part of PL/SQL.
    return written.substr(start, end - start + 1);
}

// Gives each test its own copy of the database and one open session as SCOTT. Tables, constraints
// and rows made by one test are therefore not seen by the next, and the tests can run in any
// order.
class EmulatedBlocksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The copy's file name without its extension is the name that connect is given below, so
        // the two have to change together.
        std::filesystem::copy_file(builtDatabase(), home_.path() / "blocks.db");
        testsupport::DictionaryFixture::useEmulator(ORAEMU_LIBRARY_PATH, home_.path());
        driver_ = std::make_unique<dbi::Oracle7Driver>();
        connection_ = driver_->connect(L"blocks", L"SCOTT", L"tiger");
        // With auto-commit off, only the COMMITs of the tests, those inside the blocks and the
        // implicit ones of DDL make rows permanent. The count of kept rows after a ROLLBACK in the
        // row loop tests depends on this.
        connection_->setAutoCommit(false);
    }

    void TearDown() override
    {
        // The connection came from the driver, so it is closed while the driver still exists.
        connection_->close();
        driver_.reset();
        // This path is a global of the dbi layer; left set, it would reach whatever runs next in
        // the same process.
        dbi::ociLibraryPath.clear();
    }

    /// Runs a statement or block; the error's first line, empty when it ran.
    std::wstring run(const std::wstring& text)
    {
        try {
            dbi::auto_statement statement(connection_->createStatement());
            statement->execute(text);
        } catch (const dbi::SQLException& error) {
            // The message is returned whole. After an error inside a block it can go on with
            // further lines such as ORA-06512, which some tests search for, so a test that wants
            // the first line cuts it out itself.
            return error.getMessage();
        }
        return {};
    }

    // An expectation rather than an assertion: a failed statement is reported with its text and
    // the test goes on, so later failures may only be consequences of the first one.
    void mustRun(const std::wstring& text) { EXPECT_EQ(run(text), L"") << transcode::toUtf8Lenient(text); }

    Rows query(const std::wstring& sql)
    {
        Rows rows;
        try {
            dbi::auto_statement statement(connection_->createStatement());
            dbi::ResultSet* result = statement->executeQuery(sql);
            while (result->next()) {
                std::vector<std::wstring> row;
                // Columns count from 1. A null becomes the text "<null>", so that the expected
                // rows can tell it from other values.
                for (int column = 1; column <= result->getColumnCount(); ++column)
                    row.push_back(result->isNull(column) ? L"<null>" : result->getString(column));
                rows.push_back(std::move(row));
            }
        } catch (const dbi::SQLException& error) {
            // A failed query marks the test as failed and still returns the rows fetched up to
            // then.
            ADD_FAILURE() << transcode::toUtf8Lenient(sql) << ": " << transcode::toUtf8Lenient(error.getMessage());
        }
        return rows;
    }

    /// The system-named check constraints of ORDERS with their state, by search condition.
    Rows orderConstraints()
    {
        // Oracle files NOT NULL constraints under type 'C' together with checks, so one query
        // shows both. The sort puts the conditions that begin with a double quote before "amount >
        // 0", and the expected rows are listed in that order.
        return query(L"SELECT search_condition, status, validated FROM user_constraints "
                     L"WHERE table_name = 'ORDERS' AND constraint_type = 'C' AND generated = 'GENERATED NAME' "
                     L"ORDER BY search_condition");
    }

    /// ORDERS with system-named NOT NULL constraints on ID and STATUS and a system-named check on AMOUNT. The
    /// check and the NOT NULL of STATUS are added afterwards, so that the rows follow their states.
    void createOrders()
    {
        mustRun(L"CREATE TABLE orders (id NUMBER(6) NOT NULL, amount NUMBER(8,2), status VARCHAR2(1))");
        mustRun(L"ALTER TABLE orders ADD CHECK (amount > 0)");
        mustRun(L"ALTER TABLE orders MODIFY status NOT NULL");
        // This row satisfies both constraints, with amount 10 and status 'A', so validating them
        // later can fail only because of rows that a test adds.
        mustRun(L"INSERT INTO orders VALUES (1, 10, 'A')");
        mustRun(L"COMMIT");
    }

    // Declared first and therefore destroyed last, after the driver member whose database lies in
    // this folder.
    odx::test::ScratchFolder home_;
    std::unique_ptr<dbi::Oracle7Driver> driver_;
    // A plain pointer: the fixture closes the connection in TearDown but does not delete it.
    dbi::Connection* connection_ = nullptr;
};

schema::NestedColumnNameList amountColumn()
{
    schema::NestedColumnNameList columns;
    columns.appendColumn(L"AMOUNT");
    return columns;
}

// The blocks of the servers with EXECUTE IMMEDIATE (9), with dbms_sql (8) and with the older NOT NULL text (5).
class ConstraintRoutines : public EmulatedBlocksTest, public ::testing::WithParamInterface<int> {};

// ID carries a system-named NOT NULL as well, so the block has to pick the constraint by its
// column. Dropping the first match in the table could take the wrong one.
TEST_P(ConstraintRoutines, dropTheSystemNamedNotNullOfOneColumn)
{
    createOrders();
    std::wostringstream out;
    delta::writeDropNotNullBlock(out, GetParam(), kScott, kOrders, Identifier(L"STATUS"));
    mustRun(blockOf(out.str()));
    EXPECT_EQ(orderConstraints(),
              (Rows{{L"\"ID\" IS NOT NULL", L"ENABLED", L"VALIDATED"}, {L"amount > 0", L"ENABLED", L"VALIDATED"}}));
    // The null status is accepted only if the constraint is really gone, while amount 5 keeps the
    // remaining check satisfied.
    EXPECT_EQ(run(L"INSERT INTO orders VALUES (2, 5, NULL)"), L"");
    // A second run finds nothing and changes nothing.
    mustRun(blockOf(out.str()));
    EXPECT_EQ(orderConstraints().size(), 2u);
}

TEST_P(ConstraintRoutines, dropTheSystemNamedCheckBySearchCondition)
{
    createOrders();
    std::wostringstream out;
    // The condition is the same text that createOrders gave to ADD CHECK. The two NOT NULL
    // constraints are also of type 'C' and have to survive.
    delta::writeDropCheckBlock(out, GetParam(), kScott, kOrders, amountColumn(), L"amount > 0");
    mustRun(blockOf(out.str()));
    EXPECT_EQ(orderConstraints(), (Rows{{L"\"ID\" IS NOT NULL", L"ENABLED", L"VALIDATED"},
                                        {L"\"STATUS\" IS NOT NULL", L"ENABLED", L"VALIDATED"}}));
}

// Walks both constraints through the states that the writers take as a number. As the expected
// rows show, 0 disables, 1 enables without validating the rows present, and 2 enables and
// validates them.
TEST_P(ConstraintRoutines, disableAndEnableTheNotNullAndTheCheck)
{
    createOrders();
    const auto enableNotNull = [&](int state) {
        std::wostringstream out;
        delta::writeEnableNotNull(out, GetParam(), kScott, kOrders, Identifier(L"STATUS"), state);
        return run(blockOf(out.str()));
    };
    // The state is the third argument here but the last one of writeEnableNotNull, so the two
    // calls cannot be copied from each other.
    const auto enableCheck = [&](int state) {
        std::wostringstream out;
        delta::writeEnableCheck(out, GetParam(), state, kScott, kOrders, amountColumn(), L"amount > 0");
        return run(blockOf(out.str()));
    };
    EXPECT_EQ(enableNotNull(0), L"");
    EXPECT_EQ(enableCheck(0), L"");
    EXPECT_EQ(orderConstraints(), (Rows{{L"\"ID\" IS NOT NULL", L"ENABLED", L"VALIDATED"},
                                        {L"\"STATUS\" IS NOT NULL", L"DISABLED", L"NOT VALIDATED"},
                                        {L"amount > 0", L"DISABLED", L"NOT VALIDATED"}}));
    // Possible only while the NOT NULL is disabled. The row breaks that constraint alone: its
    // amount of 1 still satisfies the check.
    mustRun(L"INSERT INTO orders VALUES (2, 1, NULL)");
    // Enabling with validation meets the rows that break the constraint, inside the block.
    const std::wstring refused = enableNotNull(2);
    // Only the 25 characters up to the blank after "enable" are compared, because the rest of the
    // message is not fixed by this test.
    EXPECT_EQ(refused.substr(0, 25), L"ORA-02296: cannot enable ") << transcode::toUtf8Lenient(refused);
    // ORA-06512 is the stack line that PL/SQL adds, so its presence shows that the error arose
    // while the block was running. The line number is left open.
    EXPECT_NE(refused.find(L"ORA-06512: at line "), std::wstring::npos) << transcode::toUtf8Lenient(refused);
    // Succeeds although row 2 still has a null status, since enabling without validation does not
    // check the rows already there. That is why the state below reads NOT VALIDATED.
    EXPECT_EQ(enableNotNull(1), L"");
    EXPECT_EQ(enableCheck(1), L"");
    EXPECT_EQ(orderConstraints(), (Rows{{L"\"ID\" IS NOT NULL", L"ENABLED", L"VALIDATED"},
                                        {L"\"STATUS\" IS NOT NULL", L"ENABLED", L"NOT VALIDATED"},
                                        {L"amount > 0", L"ENABLED", L"NOT VALIDATED"}}));
    // The offending row has to go before state 2 is asked for again, otherwise the same ORA-02296
    // would come back.
    mustRun(L"DELETE FROM orders WHERE id = 2");
    EXPECT_EQ(enableNotNull(2), L"");
    EXPECT_EQ(enableCheck(2), L"");
    EXPECT_EQ(orderConstraints(), (Rows{{L"\"ID\" IS NOT NULL", L"ENABLED", L"VALIDATED"},
                                        {L"\"STATUS\" IS NOT NULL", L"ENABLED", L"VALIDATED"},
                                        {L"amount > 0", L"ENABLED", L"VALIDATED"}}));
}

INSTANTIATE_TEST_SUITE_P(ServerTypes, ConstraintRoutines, ::testing::Values(9, 8, 5),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // The name may hold only letters, digits and underscores, which the
                             // plain number satisfies.
                             return "serverType" + std::to_string(info.param);
                         });

// ---- The row loop of a rebuilt table.

struct Column {
    const wchar_t* name;
    schema::DataType* type;
    bool nullable = true;
    // makeTable passes this text on for every column, also when it is empty.
    const wchar_t* defaultText = L"";
};

// Builds SCOTT.EMP in the given model and returns a reference to it, so the model has to outlive
// the use of the table. The name is fixed, which is why two versions of the table need two models.
schema::Table& makeTable(testsupport::ModelBuilder& model, const std::vector<Column>& columns)
{
    schema::Table& table = model.table(kScott, Identifier(L"EMP"), {});
    for (const Column& column : columns) {
        schema::TableColumn& added = model.column(table, Identifier(column.name), column.type, column.nullable);
        added.setDataDefault(column.defaultText);
    }
    return table;
}

/// The loop that copies EMP$1 (the old EMP) into the new EMP: a number kept, a CHAR shortened, a number made
/// text, a date renamed, a new NOT NULL date, a new nullable number and a CHAR with a default.
std::wstring rowLoop()
{
    // Both versions are called SCOTT.EMP here. The name EMP$1 appears only in the call of
    // writeRowLoop, as the place to read from.
    testsupport::ModelBuilder working;
    testsupport::ModelBuilder reference;
    const bdt::NInteger none;
    const auto number = [&](int precision, int scale) {
        return new schema::NumericDataType(dt::kNumber, bdt::NInteger(precision), bdt::NInteger(scale), none);
    };
    const auto text = [](int code, int size) {
        return new schema::CharacterDataType(code, bdt::NInteger(size), false);
    };
    const schema::Table& oldTable = makeTable(working, {{L"EMPNO", number(4, 0), false},
                                                        {L"ENAME", text(dt::kChar, 10)},
                                                        {L"SAL", number(7, 2)},
                                                        {L"HIRED_ON", new schema::DateTimeDataType()}});
    const schema::Table& newTable = makeTable(reference, {{L"EMPNO", number(4, 0), false},
                                                          {L"ENAME", text(dt::kChar, 5)},
                                                          {L"SAL", text(dt::kVarchar2, 20)},
                                                          {L"STARTED", new schema::DateTimeDataType()},
                                                          {L"CREATED", new schema::DateTimeDataType(), false},
                                                          {L"BONUS", number(7, 2)},
                                                          {L"STATUS", text(dt::kChar, 1), false, L"'A'"}});
    // The key is the new column name and the value the old one. Without this entry STARTED would
    // have no old column of its own name to be filled from.
    IdentMap renames;
    renames[Identifier(L"STARTED")] = Identifier(L"HIRED_ON");
    std::unique_ptr<schema::DdlGenerator> generator(schema::DdlGenerator::create(
        schema::DdlOptions(schema::DdlOptions::kIdentifierUpper, schema::DdlOptions::kKeywordUpper), L"ORACLE",
        L"9.2.0.8", nullptr));
    generator->setCurrentSchema(kScott);
    const auto migrate = delta::Migrate::create(generator.get(), L"9.2.0.8");
    std::wostringstream out;
    // The new side comes before the old one in both halves of the call: first the two table
    // models, then the owner and name to write to, then the owner and name to read from.
    migrate->writeRowLoop(out, newTable, oldTable, kScott, Identifier(L"EMP"), kScott, Identifier(L"EMP$1"), &renames);
    return blockOf(out.str());
}

class RowLoop : public EmulatedBlocksTest {
protected:
    void createTables()
    {
        // These two statements repeat by hand the columns modelled in rowLoop, the old table here
        // and the new one below. A change on one side has to be made on the other too.
        mustRun(L"CREATE TABLE emp$1 (empno NUMBER(4) NOT NULL, ename CHAR(10), sal NUMBER(7,2), hired_on DATE)");
        mustRun(L"CREATE TABLE emp (empno NUMBER(4) NOT NULL, ename CHAR(5), sal VARCHAR2(20), started DATE, "
                L"created DATE NOT NULL, bonus NUMBER(7,2), status CHAR(1) DEFAULT 'A' NOT NULL)");
        // More rows than one commit interval, so that the loop commits on its way.
        for (int row = 1; row <= 250; ++row) {
            // The row number is also the whole part of the salary, so row 1 holds 1.5 and row 250
            // holds 250.5, which ties each copied salary to its row.
            mustRun(L"INSERT INTO emp$1 VALUES (" + std::to_wstring(row) + L", 'Ann', " + std::to_wstring(row) +
                    L".5, TO_DATE('2001-02-03', 'YYYY-MM-DD'))");
        }
        mustRun(L"COMMIT");
    }
};

TEST_F(RowLoop, copiesEveryRowWithTheConversionsOfItsSelectList)
{
    createTables();
    const std::wstring loop = rowLoop();
    // Stops here when no block was found in the written text, rather than running an empty
    // statement.
    ASSERT_FALSE(loop.empty());
    mustRun(loop);
    mustRun(L"COMMIT");
    // count(created) leaves out nulls, so 250 means that every row got a date although the old
    // table has no such column. Equal minimum and maximum show that every status is the default
    // 'A'.
    EXPECT_EQ(query(L"SELECT count(*), count(created), min(status), max(status) FROM emp"),
              (Rows{{L"250", L"250", L"A", L"A"}}));
    // 'Ann' is stored in CHAR(10) with seven blanks, which would not fit CHAR(5); the loop has to
    // cut them before the column pads the value to "Ann  " again. BONUS has no old column and
    // stays null.
    EXPECT_EQ(query(L"SELECT empno, ename, sal, to_char(started, 'YYYY-MM-DD'), bonus FROM emp "
                    L"WHERE empno IN (1, 250) ORDER BY empno"),
              (Rows{{L"1", L"Ann  ", L"1.5", L"2001-02-03", L"<null>"},
                    {L"250", L"Ann  ", L"250.5", L"2001-02-03", L"<null>"}}));
}

TEST_F(RowLoop, aValueThatDoesNotFitRaisesTheServersErrorInsideTheBlock)
{
    createTables();
    // Ten letters fill the CHAR(10) completely, so there are no trailing blanks to cut and the
    // value cannot fit 5. Row 120 lies in the second commit interval of 100 rows.
    mustRun(L"UPDATE emp$1 SET ename = 'Bartholome' WHERE empno = 120");
    mustRun(L"COMMIT");
    const std::wstring loop = rowLoop();
    const std::wstring error = run(loop);
    // Only the first line is compared; without a line feed, find gives npos and the whole message
    // is taken.
    EXPECT_EQ(error.substr(0, error.find(L'\n')),
              L"ORA-12899: value too large for column \"SCOTT\".\"EMP\".\"ENAME\" (actual: 10, maximum: 5)");
    EXPECT_NE(error.find(L"\nORA-06512: at line "), std::wstring::npos) << transcode::toUtf8Lenient(error);
    // The rows of the intervals committed before the failing row stay; the rest of the block is undone.
    mustRun(L"ROLLBACK");
    // The first 100 rows were committed as one interval. Rows 101 to 119 were inserted but not
    // committed when row 120 failed, so they are gone.
    EXPECT_EQ(query(L"SELECT count(*) FROM emp"), (Rows{{L"100"}}));
}

} // namespace
} // namespace emulated_blocks_test
