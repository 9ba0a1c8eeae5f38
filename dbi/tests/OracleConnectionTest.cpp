// The Oracle connection against the emulator: logon, limits, session set-up, transactions.
#include "EmulatorFixture.h"
#include "TzGuard.h"

#include "dbi/ResultSet.h"
#include "dbi/SQLException.h"
#include "dbi/Statement.h"
#include "dbi/auto_statement.h"
#include "dbi/oracle/Oracle7Connection.h"

#include <gmock/gmock.h>

#include <cstdlib>

namespace dbi::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class OracleConnection : public EmulatorTest {};

// Every logon failure, whatever its cause, keeps the password out of the message.
void expectLogonFailure(Oracle7Driver& driver, const std::wstring& database, const std::wstring& user,
                        const std::wstring& password, int code, const std::wstring& messagePart)
{
    // Covers refusals by the server, which carry an Oracle error code, and the driver's own length
    // checks, whose code is 0. In both cases the exception must not claim an SQL text, as no
    // statement was involved.
    try {
        driver.connect(database, user, password);
        ADD_FAILURE() << "connected as " << std::string(user.begin(), user.end());
    } catch (const SQLException& error) {
        EXPECT_EQ(error.getErrorCode(), code);
        EXPECT_THAT(error.getMessage(), HasSubstr(messagePart));
        // The empty text is part of every string, so the check would fail for an empty password.
        if (!password.empty()) {
            EXPECT_THAT(error.getMessage(), Not(HasSubstr(password)));
        }
        EXPECT_TRUE(error.getSQL().empty());
    }
}

TEST_F(OracleConnection, logsOnAndDescribesItself)
{
    Connection* connection = connect(L"test", L"scott", L"tiger");
    EXPECT_EQ(connection->getDescription(), L"scott@test");
    EXPECT_EQ(connection->getDatabase(), L"test");
    EXPECT_EQ(connection->getUserName(), L"scott");
    EXPECT_EQ(connection->getPassword(), L"tiger");
    EXPECT_EQ(connection->getFetchRows(), 25);
    EXPECT_EQ(connection->getMaxLongSize(), 32000);
    EXPECT_FALSE(connection->isDetached());
    EXPECT_EQ(connection->getServerTZD(), 0);
    // The server reports the name in capitals, while getUserName() above keeps it as it was given.
    EXPECT_EQ(queryText(connection, L"SELECT user FROM dual"), L"SCOTT");
    // An AL32UTF8 database seen through NLS_LANG's UTF8 (the default choice) is class 0.
    EXPECT_EQ(static_cast<Oracle7Connection*>(connection)->getCharsetClass(), 0);
}

TEST_F(OracleConnection, learnsASingleByteDatabaseCharset)
{
    Connection* connection = connect(L"test_we8");
    // Class 1 marks the single-byte character set, against 0 for the UTF-8 database.
    EXPECT_EQ(static_cast<Oracle7Connection*>(connection)->getCharsetClass(), 1);
}

TEST_F(OracleConnection, translatesEasyConnectTexts)
{
    // The blanks around the text are dropped for the translation, yet the description shows the
    // text as typed.
    Connection* connection = connect(L" //localhost:1522/test ");
    EXPECT_EQ(static_cast<Oracle7Connection*>(connection)->getConnectString(),
              L"(DESCRIPTION=(ADDRESS_LIST=(ADDRESS=(PROTOCOL=TCP)(HOST=localhost)(PORT=1522)))"
              L"(CONNECT_DATA=(SERVICE_NAME=test)))");
    EXPECT_EQ(connection->getDescription(), L"scott@ //localhost:1522/test ");
}

TEST_F(OracleConnection, failedLogonsRaiseWithoutThePassword)
{
    expectLogonFailure(*driver_, L"test", L"scott", L"wrong-secret", 1017, L"ORA-01017");
    expectLogonFailure(*driver_, L"nosuchdb", L"scott", L"tiger-secret", 12154, L"ORA-12154");
    // The user name alone passes the limit of 2048 bytes, and 513 letters are one more than a
    // password may have.
    expectLogonFailure(*driver_, L"test", std::wstring(2100, L'u'), L"long-user-secret", 0,
                       L"DBI: Connect string is too long");
    expectLogonFailure(*driver_, L"test", L"scott", std::wstring(513, L'p'), 0, L"DBI: Password is too long");
}

TEST_F(OracleConnection, limitsTheLogonTextInUtf8Bytes)
{
    // user "@test": 2048 bytes pass the check (the server then refuses the user), 2049 do not.
    const std::wstring accented(1021, L'\u00E9');
    // An accented letter takes two bytes: 1021 * 2 + 1 for the "a" + 5 for "@test" makes 2048. The
    // extra "b" below makes 2049.
    expectLogonFailure(*driver_, L"test", accented + L"a", L"x", 1017, L"ORA-01017");
    expectLogonFailure(*driver_, L"test", accented + L"ab", L"x", 0, L"DBI: Connect string is too long");
    // With no database there is no "@" to count, so the user name may fill all 2048 bytes.
    expectLogonFailure(*driver_, L"", std::wstring(2048, L'u'), L"x", 1017, L"ORA-01017");
    expectLogonFailure(*driver_, L"", std::wstring(2049, L'u'), L"x", 0, L"DBI: Connect string is too long");
    // A three-byte character counts three: 170 of them and two ASCII letters are 512 bytes.
    expectLogonFailure(*driver_, L"test", L"scott", std::wstring(170, L'\u20AC') + L"ab", 1017, L"ORA-01017");
    // 170 * 3 + 3 = 513 bytes, one too many, although the password has just 173 characters.
    expectLogonFailure(*driver_, L"test", L"scott", std::wstring(170, L'\u20AC') + L"abc", 0,
                       L"DBI: Password is too long");
}

TEST_F(OracleConnection, setsTheSessionTimeZoneToTheStandardOffset)
{
    // Daylight saving all year: the runtime's local time is -02:00, its standard offset -03:00.
    TzGuard zone("AAA+03BBB,J1/0,J365/25");
    // The zone has to be in force before connecting, since the session is set up during the logon.
    Connection* connection = connect();
    // The displacement is in seconds, -10800 here. The TZ text counts westwards, so its +03 means
    // -03:00.
    EXPECT_EQ(connection->getSessionTZD(), -3 * 3600);
    EXPECT_EQ(queryText(connection, L"SELECT sessiontimezone FROM dual"), L"-03:00");
}

TEST_F(OracleConnection, setUpWithoutServerZoneStillAltersTheSession)
{
    TzGuard zone("AAA+03BBB,J1/0,J365/25");
    // This makes the query for the server's zone fail during the logon, so it must be in place
    // before connect().
    EmulatorHooks::get().injectError("tz_offset\\(dbtimezone\\)", 904, 0, 60);
    // The session still gets the ALTER SESSION, without a time zone (the emulator keeps local time),
    // and the server displacement keeps the local standard offset.
    Connection* connection = connect();
    EXPECT_EQ(connection->getServerTZD(), -3 * 3600);
    EXPECT_EQ(queryText(connection, L"SELECT sessiontimezone FROM dual"), L"-02:00");
    // The decimal point shows that the rest of the session settings took effect.
    EXPECT_EQ(queryText(connection, L"SELECT to_char(1.5) FROM dual"), L"1.5");
    EXPECT_EQ(static_cast<Oracle7Connection*>(connection)->getCharsetClass(), 0);
}

TEST_F(OracleConnection, commitsRollsBackAndAutoCommits)
{
    ScratchHome home("test");
    Connection* writer = connect();
    Connection* reader = connect();
    // The second connection sees committed rows only, so its count tells whether the writer's work
    // has been committed. Ids from 100 on keep the existing rows out of the count.
    const auto count = [&] { return queryText(reader, L"SELECT count(*) FROM numbers WHERE id >= 100"); };
    {
        // The block ends the statement's life before writer->close(), which deletes the statements
        // of the connection.
        auto_statement statement(writer->createStatement());
        statement->execute(L"INSERT INTO numbers VALUES (100, 1)");
        EXPECT_EQ(statement->getRowCount(), 1);
        writer->rollback();
        EXPECT_EQ(count(), L"0");
        // The first insert was undone, so after the commit the count is 1 and not 2.
        statement->execute(L"INSERT INTO numbers VALUES (101, 1)");
        writer->commit();
        EXPECT_EQ(count(), L"1");
        writer->setAutoCommit(true);
        statement->execute(L"INSERT INTO numbers VALUES (102, 1)");
        // No commit() comes before this count: the automatic one has made the row visible.
        EXPECT_EQ(count(), L"2");
        writer->setAutoCommit(false);
    }
    // Both connections are closed while the scratch home still exists.
    writer->close();
    reader->close();
}

TEST_F(OracleConnection, closeHandsTheConnectionBackAndDeletesItsStatements)
{
    Connection* connection = connect();
    // The returned pointers can be dropped because the connection owns its statements.
    connection->createStatement(L"SELECT 1 FROM dual");
    connection->createStatement();
    // One cursor has been closed already before close() is called. The two statements then account
    // for the rise to 3.
    EXPECT_EQ(EmulatorHooks::get().callCount("oclose"), 1);
    connection->close();
    EXPECT_EQ(EmulatorHooks::get().callCount("oclose"), 3);
    EXPECT_EQ(EmulatorHooks::get().callCount("ologof"), 1);
    // Statement creation raises for a wrong deferred text only when it runs.
    Connection* other = connect();
    // Creating a statement for a missing table succeeds; the error appears when the query is
    // executed.
    auto_statement bad(other->createStatement(L"SELECT x FROM nothere"));
    EXPECT_THROW(bad->executeQuery(), SQLException);
    // Nothing is running at this point, and the break request still reports 0.
    EXPECT_EQ(other->breakExecution(), 0);
}

} // namespace
} // namespace dbi::test
