// Values as a column stores them and the errors a server gives when a value cannot be stored, through INSERT ...
// VALUES, INSERT ... SELECT and UPDATE, each in its smallest form on an empty 11.2 database.
#include "DictionaryQueries.h"
#include "OciLibrary.h"

#include "dbi/Connection.h"
#include "oraemu/dictionary/DictionaryBuilder.h"
#include "oraemu/dictionary/ServerProfile.h"
#include "testsupport/FixtureCache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace oraemu::test;
using oraemu::DictionaryBuilder;
using oraemu::ServerProfile;

namespace {

void writeDatabase(const std::filesystem::path& file)
{
    DictionaryBuilder builder(file, ServerProfile::forServerType(15));
    builder.addTablespace({"USERS", true, DictionaryBuilder::Allocation::System});
    builder.addUser({"HR", "hr", "USERS", {}, {"CREATE SESSION"}, {}});
    builder.commit();
}

struct StoreCase {
    const char* name;
    std::vector<const char*> setup; ///< each must succeed; the session's zone is +02:00, the database's +00:00
    const char* statement;
    int code; ///< 0, or the ORA code the statement fails with
    std::vector<Check> checks;
};

std::vector<StoreCase> cases()
{
    return {
        // CHAR is blank-padded to its length: bytes, or characters for CHAR(n CHAR).
        {"charPaddedOnInsertValues",
         {"CREATE TABLE t (c CHAR(5), d CHAR(3 CHAR), v VARCHAR2(5))"},
         "INSERT INTO t VALUES ('ab', 'x', 'ab')",
         0,
         {{"SELECT length(c), '[' || c || ']', length(d), '[' || d || ']', length(v) FROM t", "5,[ab   ],3,[x  ],2"}}},
        {"charPaddedOnInsertSelect",
         {"CREATE TABLE t (c CHAR(5))"},
         "INSERT INTO t (c) SELECT 'ab' FROM dual UNION ALL SELECT 'abcde' FROM dual",
         0,
         {{"SELECT '[' || c || ']' FROM t ORDER BY 1", "[ab   ];[abcde]"}}},
        {"charPaddedOnUpdate",
         {"CREATE TABLE t (n NUMBER, c CHAR(4))", "INSERT INTO t VALUES (1, 'abcd')"},
         "UPDATE t SET c = 'x', n = n + 1",
         0,
         {{"SELECT n, '[' || c || ']' FROM t", "2,[x   ]"}}},
        {"charCopiedToAClobKeepsItsBlanks",
         {"CREATE TABLE t (c CHAR(5))", "INSERT INTO t VALUES ('ab')", "CREATE TABLE u (l CLOB)"},
         "INSERT INTO u (l) SELECT c FROM t",
         0,
         {{"SELECT length(l) FROM u", "5"}}},
        {"charLongerThanItsColumn", {"CREATE TABLE t (c CHAR(2))"}, "INSERT INTO t VALUES ('abc')", 12899, {}},
        // A timestamp keeps the fractional digits of its column, rounded.
        {"timestampRoundedToItsPrecision",
         {"CREATE TABLE t (ts TIMESTAMP(3), z TIMESTAMP(0) WITH TIME ZONE)"},
         "INSERT INTO t VALUES (TIMESTAMP '2020-01-02 03:04:05.123456', TIMESTAMP '2020-01-02 03:04:05.5 +01:00')",
         0,
         {{"SELECT to_char(ts, 'YYYY-MM-DD HH24:MI:SS.FF9'), to_char(z, 'HH24:MI:SS.FF3 TZH:TZM') FROM t",
           "2020-01-02 03:04:05.123000000,03:04:06.000 +01:00"}}},
        {"timestampRoundingCarriesIntoTheNextYear",
         {"CREATE TABLE t (ts TIMESTAMP(2))", "INSERT INTO t VALUES (TIMESTAMP '2020-01-02 03:04:05')"},
         "UPDATE t SET ts = TIMESTAMP '2020-12-31 23:59:59.996'",
         0,
         {{"SELECT to_char(ts, 'YYYY-MM-DD HH24:MI:SS.FF2') FROM t", "2021-01-01 00:00:00.00"}}},
        {"timestampWithoutZoneTakesTheSessionZone",
         {"CREATE TABLE t (z TIMESTAMP WITH TIME ZONE, l TIMESTAMP WITH LOCAL TIME ZONE)"},
         "INSERT INTO t SELECT TIMESTAMP '2020-01-02 03:04:05', TIMESTAMP '2020-01-02 03:04:05 +00:00' FROM dual",
         0,
         {{"SELECT to_char(z, 'HH24:MI TZH:TZM'), to_char(l AT LOCAL, 'HH24:MI TZH:TZM'), "
           "to_char(CAST(l AS TIMESTAMP WITH TIME ZONE), 'HH24:MI TZH:TZM') FROM t",
           "03:04 +02:00,05:04 +02:00,05:04 +02:00"}}},
        // A text that is no number stops the statement that would store it in a NUMBER column.
        {"textThatIsNoNumberRefusedByInsertSelect",
         {"CREATE TABLE a (v VARCHAR2(10))", "INSERT INTO a VALUES ('AB-12')", "CREATE TABLE b (n NUMBER)"},
         "INSERT INTO b (n) SELECT v FROM a",
         1722,
         {{"SELECT count(*) FROM b", "0"}}},
        {"textThatIsNoNumberRefusedByInsertValues",
         {"CREATE TABLE b (n NUMBER, m NUMBER)"},
         "INSERT INTO b VALUES (' 12 ', 'AB-12')",
         1722,
         {{"INSERT INTO b VALUES (' 12 ', '-1.5e1')", ""}, {"SELECT n, m FROM b", "12,-15"}}},
        {"textThatIsNoNumberRefusedByUpdate",
         {"CREATE TABLE b (n NUMBER)", "INSERT INTO b VALUES (1)"},
         "UPDATE b SET n = 'x1'",
         1722,
         {{"SELECT n FROM b", "1"}}},
    };
}

class StoredValuesTest : public DictionaryFixtureTest, public ::testing::WithParamInterface<StoreCase> {
protected:
    void SetUp() override
    {
        DictionaryFixtureTest::SetUp();
        char pattern[] = "/tmp/oraemu-stored-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home_ = pattern;
        orvo::testsupport::fillFromCache("stored-values", home_,
                                         [](const std::filesystem::path& into) { writeDatabase(into / "stored.db"); });
        OciLibrary::get().setHome(home_.c_str());
    }
    void TearDown() override
    {
        DictionaryFixtureTest::TearDown();
        std::filesystem::remove_all(home_);
    }
    std::filesystem::path home_;
};

TEST_P(StoredValuesTest, storesAsTheServerDoes)
{
    const StoreCase& c = GetParam();
    ConnectionPtr session = connect("stored", L"HR", L"hr");
    ASSERT_EQ(exec(*session, L"ALTER SESSION SET time_zone = '+02:00'"), 0);
    for (const char* statement : c.setup) {
        ASSERT_EQ(exec(*session, widen(statement)), 0) << statement;
        ASSERT_EQ(exec(*session, L"COMMIT"), 0);
    }
    EXPECT_EQ(exec(*session, widen(c.statement)), c.code) << c.statement;
    for (const Check& check : c.checks) {
        const std::wstring query = widen(check.query);
        if (query.rfind(L"SELECT", 0) != 0) {
            EXPECT_EQ(exec(*session, query), check.code) << check.query;
            continue;
        }
        const Outcome outcome = run(*session, query);
        EXPECT_EQ(outcome.code, check.code) << check.query;
        EXPECT_EQ(flat(outcome.rows), check.rows) << check.query;
    }
}

INSTANTIATE_TEST_SUITE_P(Statements, StoredValuesTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<StoreCase>& info) { return std::string(info.param.name); });

} // namespace
