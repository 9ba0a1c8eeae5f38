// The Oracle result set against the emulator: array fetches, the row state machine and column lookup.
#include "ResultSetFixture.h"

#include "dbi/SQLParseException.h"

#include <gmock/gmock.h>

#include <string>

namespace dbi::test {
namespace {

// Checks how a result set fetches, moves between rows, describes its columns and reports errors.
// Tests call query(), which executes a text on a new statement, and then step with next() while
// call counters show how often the client library was used. This query serves most of them: it
// yields sixty rows with ids 1 to 60 in three columns, so row numbers and ids agree. A further
// query() replaces the fixture's statement, after which the earlier result set must not be used.
const std::wstring kT60 = L"SELECT id, name, created FROM t60 ORDER BY id";

TEST_F(ResultSetTest, fetchesSixtyRowsInBatchesOfTwentyFive)
{
    ResultSet* rows = query(kT60);
    // Resetting after query() leaves out the calls made for parsing and describing. The three
    // odefin calls counted below therefore come with the first next(), not with the execution.
    resetCalls();
    EXPECT_TRUE(rows->isBeforeFirst());
    EXPECT_EQ(rows->getFetchRows(), 25);
    for (int row = 1; row <= 60; ++row) {
        ASSERT_TRUE(rows->next()) << row;
        EXPECT_EQ(rows->getRowNumber(), row);
        EXPECT_EQ(rows->getInt(1), row);
        EXPECT_EQ(rows->getString(L"NAME"), L"row " + std::to_wstring(row));
    }
    // Standing on the last row is not yet past the end: the state changes with the next() that
    // returns false, and further calls keep returning false.
    EXPECT_FALSE(rows->isAfterLast());
    EXPECT_FALSE(rows->next());
    EXPECT_TRUE(rows->isAfterLast());
    EXPECT_FALSE(rows->next());
    // The first 25 rows come with the executing oexfet, the other 35 with two ofen calls of 25 and
    // 10. The short batch already reports the end, so the final next() needs no fetch.
    EXPECT_EQ(calls("oexfet"), 1);
    EXPECT_EQ(calls("ofen"), 2);
    EXPECT_EQ(calls("odefin"), 3);
    EXPECT_EQ(calls("ocan"), 1) << "the fetch that reports the end is closed";
}

TEST_F(ResultSetTest, emptyResultEndsAtTheFirstNext)
{
    ResultSet* rows = query(L"SELECT id FROM empty_table");
    EXPECT_FALSE(rows->next());
    EXPECT_TRUE(rows->isAfterLast());
    EXPECT_EQ(rows->getRowNumber(), 0);
    // Without a current row a valid column reads as NULL instead of raising an error.
    EXPECT_TRUE(rows->isNull(1));
}

TEST_F(ResultSetTest, closeRunsTheQueryAgainFromTheFirstRow)
{
    ResultSet* rows = query(kT60);
    resetCalls();
    // Stopping at row 30 leaves the second batch, rows 26 to 50, partly read, so close() has
    // buffered rows to discard.
    for (int row = 1; row <= 30; ++row)
        ASSERT_TRUE(rows->next());
    rows->close();
    EXPECT_TRUE(rows->isBeforeFirst());
    EXPECT_EQ(rows->getRowNumber(), 0);
    EXPECT_TRUE(rows->isNull(1));
    ASSERT_TRUE(rows->next());
    EXPECT_EQ(rows->getInt(1), 1);

    // executeQuery() of the statement closes the fetch and hands back the same result set.
    ASSERT_TRUE(rows->next());
    EXPECT_EQ((*statement_)->executeQuery(), rows);
    ASSERT_TRUE(rows->next());
    EXPECT_EQ(rows->getInt(1), 1);
    // Starts at 1 because the first row has already been taken above.
    int count = 1;
    while (rows->next())
        ++count;
    EXPECT_EQ(count, 60);
    EXPECT_EQ(calls("odefin"), 3) << "buffers are defined once";
}

TEST_F(ResultSetTest, fetchRowsAndMaxLongSizeChangeOnlyBeforeTheFirstRow)
{
    ResultSet* rows = query(kT60);
    rows->setFetchRows(7);
    rows->setMaxLongSize(100);
    resetCalls();
    ASSERT_TRUE(rows->next());
    // Once a row has been fetched both setters are ignored without an error, and the old values
    // remain.
    rows->setFetchRows(50);
    rows->setMaxLongSize(200);
    EXPECT_EQ(rows->getFetchRows(), 7);
    EXPECT_EQ(rows->getMaxLongSize(), 100);
    while (rows->next()) {
    }
    EXPECT_EQ(rows->getRowNumber(), 60);
    // 60 rows in sevens: oexfet brings 7, seven ofen calls bring 49 and the eighth brings the last
    // 4.
    EXPECT_EQ(calls("ofen"), 8);

    rows->close();
    // close() does not make the size adjustable again, so this 0 is ignored. On the fresh result
    // set below the same 0 is accepted and raised to 1.
    rows->setFetchRows(0);
    EXPECT_EQ(rows->getFetchRows(), 7);
    ResultSet* other = query(kT60);
    other->setFetchRows(0);
    EXPECT_EQ(other->getFetchRows(), 1) << "an array fetch holds at least one row";
}

TEST_F(ResultSetTest, describesTheSelectList)
{
    ResultSet* rows = query(kT60);
    ASSERT_EQ(rows->getColumnCount(), 3);
    EXPECT_EQ(rows->getColumnName(1), L"ID");
    EXPECT_EQ(rows->getColumnName(3), L"CREATED");
    EXPECT_EQ(rows->findColumn(L"NAME"), 2);
    EXPECT_EQ(rows->findColumn(std::wstring(L"CREATED")), 3);
    // Lookup is case-sensitive, and findColumn() answers 0 for an unknown or null name, whereas
    // the getters raise an error.
    EXPECT_EQ(rows->findColumn(L"name"), 0);
    EXPECT_EQ(rows->findColumn(static_cast<const wchar_t*>(nullptr)), 0);

    EXPECT_EQ(rows->getColumnType(1), 2);
    EXPECT_EQ(rows->getColumnOracleType(L"NAME"), 1);
    EXPECT_EQ(rows->getColumnTypeName(std::wstring(L"CREATED")), L"DATE");
    EXPECT_EQ(rows->getColumnOracleTypeName(2), L"VARCHAR2");
    EXPECT_EQ(rows->getPrecision(L"ID"), 10);
    EXPECT_EQ(rows->getScale(1), 0);
    EXPECT_EQ(rows->getPrecision(2), 0);
    EXPECT_EQ(rows->getColumnSize(L"NAME"), 30);
    EXPECT_EQ(rows->getColumnExtraInt(1), 0);
    EXPECT_EQ(rows->getColumnExtraText(L"NAME"), L"not implemented");
    EXPECT_TRUE(rows->getColumnExtraFlag(std::wstring(L"ID")));
    EXPECT_EQ(rows->getStatement(), statement_->get());
}

TEST_F(ResultSetTest, gettersByPositionAndByNameAgree)
{
    ResultSet* rows = query(kT60);
    ASSERT_TRUE(rows->next());
    ASSERT_TRUE(rows->next());
    EXPECT_EQ(rows->getString(2), L"row 2");
    EXPECT_EQ(rows->getString(L"NAME"), L"row 2");
    EXPECT_EQ(rows->getString(std::wstring(L"NAME")), L"row 2");
    EXPECT_EQ(rows->getLong(L"ID"), 2);
    EXPECT_EQ(rows->getULong(std::wstring(L"ID")), 2u);
    EXPECT_EQ(rows->getNumber(1).toString(L'.'), L"2");
    const unsigned char* data = nullptr;
    unsigned length = 0;
    ASSERT_TRUE(rows->getData(L"CREATED", data, length));
    EXPECT_EQ(std::vector<unsigned char>(data, data + length), (std::vector<unsigned char>{120, 110, 1, 1, 1, 1, 1}));
    int type = 0;
    // Starts at a value other than the expected 0, so the check below proves that getBuffer()
    // wrote it.
    short indicator = -1;
    EXPECT_NE(rows->getBuffer(3, length, type, indicator), nullptr);
    EXPECT_EQ(type, 12);
    EXPECT_EQ(indicator, 0);
}

TEST_F(ResultSetTest, badIndexAndBadNameRaiseTheirMessages)
{
    ResultSet* rows = query(kT60);
    ASSERT_TRUE(rows->next());
    struct Case {
        std::function<void()> call;
        std::wstring message;
    };
    const std::wstring range = L") passed to ResultSet method (must be in 1..3)";
    // The index is printed as an unsigned 32-bit number, which turns -1 into 4294967295. A null
    // name is reported as an empty one.
    const Case cases[] = {
        {[&] { rows->getString(0); }, L"DBI: Invalid column index (#0" + range},
        {[&] { rows->getString(4); }, L"DBI: Invalid column index (#4" + range},
        {[&] { rows->getInt(-1); }, L"DBI: Invalid column index (#4294967295" + range},
        {[&] { rows->getColumnName(0); }, L"DBI: Invalid column index (#0" + range},
        {[&] { rows->getColumnExtraFlag(9); }, L"DBI: Invalid column index (#9" + range},
        {[&] { rows->getn(4, nullptr, 0); }, L"DBI: Invalid column index (#4" + range},
        {[&] { rows->getString(L"name"); }, L"DBI: Invalid column name \"name\" passed to ResultSet method"},
        {[&] { rows->getColumnExtraText(std::wstring(L"OWNER")); },
         L"DBI: Invalid column name \"OWNER\" passed to ResultSet method"},
        {[&] { rows->isNull(static_cast<const wchar_t*>(nullptr)); },
         L"DBI: Invalid column name \"\" passed to ResultSet method"},
    };
    for (const Case& entry : cases) {
        const auto error = raised<SQLException>(entry.call);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->getMessage(), entry.message);
        EXPECT_EQ(error->getErrorCode(), 0);
        EXPECT_EQ(error->getSQL(), kT60);
    }
}

TEST_F(ResultSetTest, refusesStatementsThatAreNoQueries)
{
    // No row has id 0, so the table would stay unchanged even if the update were executed.
    const std::wstring update = L"UPDATE t60 SET name = name WHERE id = 0";
    auto error = raised<SQLException>([&] { query(update); });
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->getMessage(), L"DBI: Statement is not a query\n[ in ResultSet::ResultSet() ]");
    EXPECT_EQ(error->getSQL(), update);

    // The second id stands at position 3, and that is the position the message names. Lookup by
    // name needs unique names.
    const std::wstring twice = L"SELECT id, name, id FROM t60";
    error = raised<SQLException>([&] { query(twice); });
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->getMessage(),
              L"DBI: Duplicate column name in query at position #3. [ in ResultSet::describeColumns() ]");
    EXPECT_EQ(error->getSQL(), twice);

    error = raised<SQLException>([&] { query(L"SELECT cl FROM lobs"); });
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->getMessage(), L"DBI: Oracle datatype not supported (type=CLOB, code=112, position=1, name=CL)");
}

TEST_F(ResultSetTest, reportsErrorsOfTheClientLibrary)
{
    const auto parse = raised<SQLParseException>([&] { query(L"SELECT x FROM nothere"); });
    ASSERT_NE(parse, nullptr);
    EXPECT_EQ(parse->getErrorCode(), 942);
    EXPECT_GT(parse->getOffset(), 0);

    // A fetch that fails after 30 rows leaves the result set on row 25, the last one it returned.
    ASSERT_EQ(EmulatorHooks::get().injectError("FROM t60", 1013, 2, 30), 0);
    ResultSet* rows = query(kT60);
    for (int row = 1; row <= 25; ++row)
        ASSERT_TRUE(rows->next());
    const auto fetch = raised<SQLException>([&] { rows->next(); });
    ASSERT_NE(fetch, nullptr);
    EXPECT_EQ(fetch->getErrorCode(), 1013);
    EXPECT_EQ(fetch->getSQL(), kT60);
    EXPECT_EQ(rows->getRowNumber(), 25);
    // The values of row 25 can still be read after the failed fetch.
    EXPECT_EQ(rows->getInt(1), 25);
}

} // namespace
} // namespace dbi::test
