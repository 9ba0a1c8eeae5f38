// The Oracle statement against the emulator: prepare, execute, queries and parameter binding.
#include "EmulatorFixture.h"
#include "TzGuard.h"

#include "dbi/Date.h"
#include "dbi/GregorianCalendar.h"
#include "dbi/Number.h"
#include "dbi/ResultSet.h"
#include "dbi/SQLDataConversionError.h"
#include "dbi/SQLParseException.h"
#include "dbi/Statement.h"
#include "dbi/Timestamp.h"
#include "dbi/auto_statement.h"

#include <gmock/gmock.h>

#include <functional>
#include <source_location>
#include <string>

namespace dbi::test {
namespace {

using ::testing::HasSubstr;

// Drives a statement through the emulated client library and checks what comes back. A test
// creates a statement from a connection, sets parameters by name or index, executes, and then
// reads either the parameters through the statement's own getters or the rows through the
// ResultSet. Errors raised by the layer itself go through expectError(), while errors with a
// server code or extra fields are caught in the test. The tests share connection_, opened anew by
// SetUp(); two of them open a further connection because they first change the environment it
// depends on.
class OracleStatement : public EmulatorTest {
protected:
    void SetUp() override
    {
        EmulatorTest::SetUp();
        connection_ = connect();
    }

    // Not released here: the driver owns the connection and deletes it.
    Connection* connection_ = nullptr;
};

// Runs the call and checks the layer's own error: its exact message, code 0 and the SQL text.
void expectError(const std::function<void()>& call, const std::wstring& message, const std::wstring& sql,
                 std::source_location where = std::source_location::current())
{
    // The default argument is evaluated at the call site, so a failure inside this helper also
    // names the line of the test that called it.
    SCOPED_TRACE(testing::Message() << "called from line " << where.line());
    try {
        call();
        ADD_FAILURE() << "no exception";
    } catch (const SQLException& error) {
        // Code 0 separates the layer's own errors from those with an ORA number. The SQL text is
        // compared too, because it shows which text the statement held, or was given, when it
        // raised.
        EXPECT_EQ(error.getMessage(), message);
        EXPECT_EQ(error.getErrorCode(), 0);
        EXPECT_EQ(error.getSQL(), sql);
    }
}

// Builds expected dates with the same calendar the tests read with. Callers compare getDay(), so
// only the day counts and not a time of day.
Date makeDate(int year, int month, int day)
{
    Date date;
    GregorianCalendar::getInstance().makeDate(date, year, month, day);
    return date;
}

TEST_F(OracleStatement, refusesMisuseWithItsMessages)
{
    auto_statement statement(connection_->createStatement());
    EXPECT_EQ(statement->getSQL(), L"");
    expectError([&] { statement->execute(); }, L"DBI: Cannot BIND or EXECUTE a statement that has not been prepared",
                L"");
    expectError([&] { statement->executeQuery(); },
                L"DBI: Cannot BIND or EXECUTE a statement that has not been prepared", L"");
    // The cast gives nullptr a definite pointer type, so that the call reaches the overload that
    // checks for a null text.
    expectError([&] { statement->prepare(static_cast<const wchar_t*>(nullptr), false); },
                L"DBI: NULL pointer passed to Statement::prepare()", L"");

    const std::wstring query = L"SELECT id FROM numbers WHERE id = :id";
    statement->prepare(query, true);
    statement->setNumber(L"id", 1);
    ResultSet* rows = statement->executeQuery();
    expectError([&] { statement->execute(); }, L"DBI: Cannot call Statement::execute() on a query", query);
    // The refused execute() leaves the open result set usable: the row with id 1 can still be
    // fetched.
    ASSERT_TRUE(rows->next());
    // Parameter names are case-sensitive, so "ID" does not find the parameter bound as "id". An
    // index is looked up by its decimal text, which is why the next message names "2".
    expectError([&] { statement->getNumber(L"ID"); },
                L"DBI: Method Statement::getXXX() failed. Parameter \"ID\" does not exist.", query);
    expectError([&] { statement->isNull(2u); },
                L"DBI: Method Statement::getXXX() failed. Parameter \"2\" does not exist.", query);

    // An empty text discards the parameters and the result set before it raises.
    expectError([&] { statement->prepare(L"", true); }, L"DBI: Cannot prepare an empty SQL statement", L"");
    // The refused empty text is not stored. Its own error carries the empty text, but later errors
    // still report the previous query, although that query's parameters and prepared state are
    // gone.
    expectError([&] { statement->isNull(L"id"); },
                L"DBI: Method Statement::getXXX() failed. Parameter \"id\" does not exist.", query);
    expectError([&] { statement->execute(); }, L"DBI: Cannot BIND or EXECUTE a statement that has not been prepared",
                query);

    // A text execution after a query prepares again.
    statement->executeQuery(L"SELECT 1 FROM dual");
    // Unlike the execute() without a text above, this call brings its own, so the query run just
    // before does not make it fail.
    EXPECT_NO_THROW(statement->execute(L"ALTER SESSION SET nls_calendar = 'GREGORIAN'"));
}

TEST_F(OracleStatement, reportsParseErrorsWithTheirOffset)
{
    auto_statement statement(connection_->createStatement());
    const std::wstring sql = L"SELECT x FROM nothere";
    try {
        // With false the text is parsed at once, so the error must come from prepare() itself and
        // not from an execution.
        statement->prepare(sql, false);
        ADD_FAILURE() << "parsed";
    } catch (const SQLParseException& error) {
        EXPECT_EQ(error.getErrorCode(), 942);
        EXPECT_THAT(error.getMessage(), HasSubstr(L"ORA-00942"));
        EXPECT_GT(error.getOffset(), 0);
        EXPECT_EQ(error.getSQL(), sql);
    }
    // The failed text stays readable through getSQL(), yet the statement counts as unprepared, so
    // execute() is refused before it reaches the server.
    EXPECT_EQ(statement->getSQL(), sql);
    expectError([&] { statement->execute(); }, L"DBI: Cannot BIND or EXECUTE a statement that has not been prepared",
                sql);

    // Deferred: the same error comes with the first execution.
    statement->prepare(L"DELETE FROM nothere", true);
    EXPECT_THROW(statement->execute(), SQLParseException);

    // An error the server does not locate is a plain SQLException.
    EmulatorHooks::get().injectError("FROM numbers", 1031, 1, 0);
    // The narrower type is caught first, so that a parse exception fails the test instead of
    // ending in the SQLException handler below.
    try {
        statement->execute(L"DELETE FROM numbers");
        ADD_FAILURE() << "executed";
    } catch (const SQLParseException&) {
        ADD_FAILURE() << "parse exception without an offset";
    } catch (const SQLException& error) {
        EXPECT_EQ(error.getErrorCode(), 1031);
    }
}

TEST_F(OracleStatement, runsAQueryAgainWithNewParameterValues)
{
    auto_statement statement(connection_->createStatement(L"SELECT n FROM numbers WHERE id = :id"));
    statement->setNumber(L"id", 1);
    ResultSet* rows = statement->executeQuery();
    ASSERT_TRUE(rows->next());
    EXPECT_EQ(rows->getLong(1), 12345);
    statement->setNumber(L"id", 3);
    // The same ResultSet object comes back, placed before its first row again, so a pointer kept
    // by the caller stays valid across executions of one text.
    EXPECT_EQ(statement->executeQuery(), rows);
    ASSERT_TRUE(rows->next());
    EXPECT_EQ(rows->getLong(1), -1);
    EXPECT_FALSE(rows->next());
    // Cleared parameters are NULL: no row matches.
    statement->clearParameters();
    // Clearing keeps the parameter and removes its value. Had the parameter been dropped, as
    // prepare() does, isNull() would raise "does not exist".
    EXPECT_TRUE(statement->isNull(L"id"));
    statement->executeQuery();
    EXPECT_FALSE(rows->next());

    // Positional parameters are named by the decimal text of the index.
    statement->prepare(L"SELECT n FROM numbers WHERE id = :1", true);
    // Index 1 becomes the name "1", which matches the placeholder :1. That is why the value can be
    // read back below with L"1".
    statement->setNumber(1u, 2u);
    // The pointer is taken again because the earlier result set belonged to the replaced text.
    rows = statement->executeQuery();
    ASSERT_TRUE(rows->next());
    EXPECT_EQ(rows->getLong(1), 1);
    EXPECT_EQ(statement->getULong(L"1"), 2u);
}

TEST_F(OracleStatement, bindsEveryKindThroughATable)
{
    // The test commits rows, so it opens a connection of its own after the ScratchHome instead of
    // using connection_, which SetUp() opened before it.
    ScratchHome home("test");
    Connection* connection = connect();
    auto_statement insert(
        connection->createStatement(L"INSERT INTO binds (id, c, n, i, d, r) VALUES (:id, :c, :n, :i, :d, :r)"));
    // Covers UTF-8 lengths of one to four bytes: plain letters take one, the umlaut and sharp s
    // two, the euro sign three and the emoji four.
    const std::wstring text = L"gr\u00FC\u00DFe \u20AC \U0001F600";
    // The explicit length keeps the embedded zero byte; without it the string would end after
    // three bytes.
    const std::string raw("\x01\x02\xFF\x00\x7F", 5);
    insert->setNumber(L"id", short(1));
    insert->setString(L"c", text, 0);
    insert->setNumber(L"n", Number(L"-12345.678", L'.'));
    insert->setBoolean(L"i", true);
    insert->setDate(L"d", makeDate(2010, 6, 15));
    insert->setData(L"r", raw, 0);
    insert->execute();
    EXPECT_EQ(insert->getRowCount(), 1);
    // The same statement again with other values and NULLs, without binding again.
    insert->setNumber(L"id", static_cast<unsigned short>(2));
    // The second argument is the SqlType and agrees with the kind each parameter was created with:
    // 0 for the text c, 3 for the date d and 4 for the raw r.
    insert->setNull(L"c", 0, 0);
    insert->setNumber(L"n", 0.25);
    insert->setBoolean(L"i", false);
    insert->setNull(L"d", 3, 0);
    insert->setNull(L"r", 4, 0);
    insert->execute();
    insert->setNumber(L"id", 3u);
    // Oracle stores an empty string as NULL, and a default Number is null, so row 3 is expected to
    // have NULL in both columns. The parameters not set again, i, d and r, keep their values from
    // row 2.
    insert->setString(L"c", L"", 0);
    insert->setNumber(L"n", Number());
    insert->execute();

    // A LONG value of more than 4000 characters goes through a long character parameter.
    const std::wstring longText(5000, L'\u00E9');
    auto_statement insertLong(connection->createStatement(L"INSERT INTO binds (id, l) VALUES (:id, :l)"));
    insertLong->setNumber(L"id", 4);
    insertLong->setString(L"l", longText, 0);
    insertLong->execute();
    connection->commit();

    auto_statement select(connection->createStatement(L"SELECT c, n, i, d, r, l FROM binds WHERE id = :id"));
    select->setNumber(L"id", 1);
    ResultSet* rows = select->executeQuery();
    ASSERT_TRUE(rows->next());
    EXPECT_EQ(rows->getString(L"C"), text);
    EXPECT_EQ(rows->getString(L"N"), L"-12345.678");
    EXPECT_EQ(rows->getInt(L"I"), 1);
    EXPECT_EQ(rows->getDate(L"D").getDay(), makeDate(2010, 6, 15).getDay());
    const unsigned char* bytes = nullptr;
    unsigned length = 0;
    // The length has to be used with the pointer, since the data contains a zero byte and is no C
    // string.
    ASSERT_TRUE(rows->getData(L"R", bytes, length));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), length), raw);

    select->setNumber(L"id", 2);
    // The returned pointer is ignored because a repeated execution hands back the result set
    // already held in rows.
    select->executeQuery();
    ASSERT_TRUE(rows->next());
    EXPECT_TRUE(rows->isNull(L"C"));
    EXPECT_EQ(rows->getDouble(L"N"), 0.25);
    EXPECT_EQ(rows->getInt(L"I"), 0);
    EXPECT_TRUE(rows->isNull(L"D"));
    EXPECT_TRUE(rows->isNull(L"R"));

    select->setNumber(L"id", 3);
    select->executeQuery();
    ASSERT_TRUE(rows->next());
    EXPECT_TRUE(rows->isNull(L"C"));
    EXPECT_TRUE(rows->isNull(L"N"));

    select->setNumber(L"id", 4);
    select->executeQuery();
    ASSERT_TRUE(rows->next());
    EXPECT_EQ(rows->getString(L"L"), longText);
}

TEST_F(OracleStatement, sizesCharacterParametersInUtf8Bytes)
{
    auto_statement statement(connection_->createStatement(L"SELECT :a, :b, :c FROM dual"));
    // 80 characters at most 4 bytes each: 320 ASCII characters fit, 321 do not.
    statement->setString(L"a", L"hello", 0);
    EXPECT_NO_THROW(statement->setString(L"a", std::wstring(320, L'x'), 0));
    const std::wstring sql = L"SELECT :a, :b, :c FROM dual";
    expectError([&] { statement->setString(L"a", std::wstring(321, L'x'), 0); },
                L"DBI: Length of string passed to Statement::setString() exceeds the allocated buffer size (320)", sql);
    // The refused text has not touched the parameter: the last accepted value is still there.
    EXPECT_EQ(statement->getString(L"a"), std::wstring(320, L'x'));
    // Four-byte characters: 80 of them fill the buffer.
    const std::wstring faces(80, L'\U0001F600');
    EXPECT_NO_THROW(statement->setString(L"a", faces, 0));
    EXPECT_EQ(statement->getString(L"a"), faces);

    // 4000 characters are still an ordinary parameter; 4001 make a long one, which cannot be read back.
    statement->setString(L"b", L"x", 4000);
    EXPECT_EQ(statement->getString(L"b"), L"x");
    statement->setString(L"c", L"x", 4001);
    expectError([&] { statement->getString(L"c"); },
                L"DBI: Method Statement::getString() is not supported for parameters >=64K [parameter c]", sql);
    // The limit is checked before anything is bound. The statement has no placeholder :d, so a
    // bind would have raised a server error with a code other than 0.
    expectError([&] { statement->setString(L"d", L"x", 1073741825); },
                L"DBI: Maximum specified in setString() exceeds absolute limit of 1073741824", sql);
}

TEST_F(OracleStatement, checksRawParameters)
{
    const std::wstring sql = L"SELECT :r FROM dual";
    auto_statement statement(connection_->createStatement(sql));
    // A raw buffer is counted in plain bytes, without the factor of four for characters: 80 bytes
    // fit and 81 do not.
    statement->setData(L"r", std::string(80, 'x'), 0);
    expectError([&] { statement->setData(L"r", std::string(81, 'x'), 0); },
                L"DBI: Length of data passed to Statement::setRaw() exceeds maximum allocated buffer size (80)", sql);
    // After the refusal the getter returns an empty value, not the 80 bytes bound before. A
    // character parameter behaves differently and keeps its last accepted text.
    EXPECT_EQ(statement->getData(L"r"), "");
    expectError([&] { statement->setData(L"s", "x", 4001); },
                L"DBI: Maximum specified in setData() exceeds absolute limit of 4000", sql);
    expectError([&] { statement->getString(L"r"); },
                L"DBI: Data type incompatibility raised in method Statement::getString() for parameter r", sql);
}

TEST_F(OracleStatement, keepsAParameterOfTheKindItWasCreatedWith)
{
    const std::wstring sql = L"SELECT :n, :b FROM dual";
    auto_statement statement(connection_->createStatement(sql));
    // The first set call decides the kind of a parameter. Later setters and getters must agree
    // with it, and a mismatch raises an error instead of converting.
    statement->setNumber(L"n", 1);
    expectError([&] { statement->setString(L"n", L"x", 0); },
                L"DBI: Data type incompatibility raised in method Statement::setString() for parameter n", sql);
    expectError([&] { statement->getDate(L"n"); },
                L"DBI: Data type incompatibility raised in method Statement::getDate() for parameter n", sql);
    statement->setBoolean(L"b", true);
    EXPECT_TRUE(statement->getBoolean(L"b"));
    // A boolean is a kind of its own: it is not readable as a number, even though such a parameter
    // can fill a numeric column.
    expectError([&] { statement->getInt(L"b"); },
                L"DBI: Data type incompatibility raised in method Statement::getInt() for parameter b", sql);
    expectError([&] { statement->setNull(L"x", 7, 0); }, L"DBI: Unknown SqlType (7) in bind to x", sql);
    // The unknown type was refused before a parameter x was recorded, so the name remains unknown.
    expectError([&] { statement->isNull(L"x"); },
                L"DBI: Method Statement::getXXX() failed. Parameter \"x\" does not exist.", sql);
}

TEST_F(OracleStatement, convertsNumberParametersWithRangeChecks)
{
    const std::wstring sql = L"SELECT :n FROM dual";
    auto_statement statement(connection_->createStatement(sql));
    statement->setNumber(L"n", short(-1));
    EXPECT_EQ(statement->getShort(L"n"), -1);
    EXPECT_EQ(statement->getLong(L"n"), -1);
    statement->setNumber(L"n", static_cast<unsigned short>(65535));
    EXPECT_EQ(statement->getUShort(L"n"), 65535);
    EXPECT_EQ(statement->getInt(L"n"), 65535);

    // Conversion errors are a type of their own that also carries the parameter's name and
    // position. The position is 0 here, where the parameter is addressed by name.
    const auto expectRange = [&](const std::function<void()>& call, const std::wstring& message) {
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (const SQLDataConversionError& error) {
            EXPECT_EQ(error.getMessage(), message);
            EXPECT_EQ(error.getName(), L"n");
            EXPECT_EQ(error.getPosition(), 0);
            EXPECT_EQ(error.getSQL(), sql);
        }
    };
    statement->setNumber(L"n", 40000);
    expectRange([&] { statement->getShort(L"n"); },
                L"DBI: Numeric range error on conversion to short integer. Must be between -32768 and 32767.");
    // 70000 fits an unsigned long but exceeds 65535, so the message is the one for the short type.
    statement->setNumber(L"n", 70000);
    expectRange([&] { statement->getUShort(L"n"); },
                L"DBI: Numeric range error on conversion to unsigned short integer. Must be between 0 and 65535.");
    // A negative value already fails the conversion to unsigned long, which comes before the check
    // for the short range. Hence getUShort() reports the wider range here.
    statement->setNumber(L"n", -1);
    expectRange([&] { statement->getUShort(L"n"); },
                L"DBI: Numeric range error on conversion to unsigned long integer. Must be between 0 and "
                L"4294967295.");
    // The largest 32-bit unsigned value, 2^32 - 1, is accepted by getULong() but lies above the
    // signed limit of 2147483647.
    statement->setNumber(L"n", 4294967295u);
    EXPECT_EQ(statement->getULong(L"n"), 4294967295u);
    expectRange([&] { statement->getLong(L"n"); },
                L"DBI: Numeric range error on conversion to long integer. Must be between -2147483648 and "
                L"2147483647.");
    // 2^32 is one more than an unsigned int can hold, so it is passed as a double.
    statement->setNumber(L"n", 4294967296.0);
    expectRange([&] { statement->getUInt(L"n"); },
                L"DBI: Numeric range error on conversion to unsigned long integer. Must be between 0 and "
                L"4294967295.");
    // The integer getter turns NULL into 0. A caller who must tell the two apart needs getNumber()
    // or isNull().
    statement->setNull(L"n", 1, 0);
    EXPECT_EQ(statement->getInt(L"n"), 0);
    EXPECT_TRUE(statement->getNumber(L"n").isNull());
}

TEST_F(OracleStatement, dateParametersUseTheSessionDisplacement)
{
    // POSIX zone strings count west of Greenwich as positive, so "XXX-02" means two hours ahead of
    // UTC, or 7200 seconds. The zone is set before connecting because the displacement belongs to
    // the session; connection_ was opened too early for it.
    TzGuard zone("XXX-02");
    Connection* connection = connect();
    ASSERT_EQ(connection->getSessionTZD(), 7200);
    auto_statement statement(connection->createStatement(L"SELECT :d FROM dual"));
    GregorianCalendar& calendar = GregorianCalendar::getInstance();
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    unsigned nanoseconds = 0;

    statement->setDate(L"d", makeDate(2010, 6, 15));
    const Timestamp midnight = statement->getTimestamp(L"d");
    EXPECT_EQ(midnight.getTZD(), 7200);
    calendar.breakDown(midnight, year, month, day, hour, minute, second, nanoseconds);
    EXPECT_EQ(std::vector<int>({year, month, day, hour, minute, second}), std::vector<int>({2010, 6, 15, 0, 0, 0}));

    // 23:30:15.5 UTC is 01:30:15 of the next day at +02:00; the fraction is dropped.
    const Timestamp utc = calendar.makeTimestamp(0, 0, 2010, 6, 15, 23, 30, 15, 500000000);
    statement->setDate(L"d", utc);
    EXPECT_EQ(statement->getDate(L"d").getDay(), makeDate(2010, 6, 16).getDay());
    calendar.breakDown(statement->getTimestamp(L"d"), year, month, day, hour, minute, second, nanoseconds);
    EXPECT_EQ(std::vector<int>({year, month, day, hour, minute, second}), std::vector<int>({2010, 6, 16, 1, 30, 15}));
    EXPECT_EQ(nanoseconds, 0u);

    // Years before 1 keep Oracle's truncating century form.
    statement->setDate(L"d", makeDate(-4712, 1, 1));
    EXPECT_EQ(statement->getDate(L"d").getDay(), makeDate(-4712, 1, 1).getDay());

    statement->setDate(L"d", Date());
    EXPECT_TRUE(statement->isNull(L"d"));
    EXPECT_TRUE(statement->getTimestamp(L"d").isNull());
}

TEST_F(OracleStatement, aBindTheServerRefusesRaisesItsError)
{
    auto_statement statement(connection_->createStatement(L"SELECT :a FROM dual"));
    try {
        // The statement has no placeholder of this name, so the bind itself fails. The error has a
        // server code, which rules out expectError() with its check for 0.
        statement->setNumber(L"nosuch", 1);
        ADD_FAILURE() << "bound";
    } catch (const SQLException& error) {
        EXPECT_NE(error.getErrorCode(), 0);
        EXPECT_EQ(error.getSQL(), L"SELECT :a FROM dual");
    }
    // The failed parameter does not exist.
    EXPECT_THROW(statement->isNull(L"nosuch"), SQLException);
}

} // namespace
} // namespace dbi::test
