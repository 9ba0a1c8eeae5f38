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

// Builds the database that the tests reach as "stored", with HR as the user they log in as. It
// holds no tables: each test creates its own.
void writeDatabase(const std::filesystem::path& file)
{
    DictionaryBuilder builder(file, ServerProfile::forServerType(15));
    builder.addTablespace({"USERS", true, DictionaryBuilder::Allocation::System});
    builder.addUser({"HR", "hr", "USERS", {}, {"CREATE SESSION"}, {}});
    builder.commit();
}

// Cases are written as plain aggregates, so the order of the fields is the order of the values in
// cases().
struct StoreCase {
    const char* name;
    std::vector<const char*> setup; ///< each must succeed; the session's zone is +02:00, the database's +00:00
    const char* statement;
    int code; ///< 0, or the ORA code the statement fails with
    // Run in order after the statement, even when it was refused, so they can show that nothing
    // was stored. An entry that is not a SELECT is executed and may prepare the next one.
    std::vector<Check> checks;
};

// Expected rows are written flat: cells joined by ',' and rows by ';', so "[ab   ];[abcde]" is two
// rows of one cell. Brackets in the queries make the padding visible.
std::vector<StoreCase> cases()
{
    // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3, while scale -2 rounds to
    // hundreds, 12350 to 12400. 99.96 in NUMBER(3,1) becomes 100.0, four digits, hence 1438.
    // Rounding carries as well: 23:59:59.5 without fractional digits is a full day. In the zone
    // case, 03:04 without a zone becomes 03:04 +02:00, but 03:04 +00:00 is shown as 05:04 +02:00.
    // A refused row leaves nothing behind: after ' 12 ', 'AB-12' fails, only the row of the second
    // INSERT is there.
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
        // A fixed-point number is rounded to its scale on every store; the precision is checked after rounding.
        {"numberRoundedToItsScale",
         {"CREATE TABLE t (a NUMBER(8,2), b NUMBER(6), c NUMBER(5,-2), d INTEGER, f NUMBER)"},
         "INSERT INTO t VALUES (1.005, 2.5, 12350, -2.5, 1.005)",
         0,
         {{"SELECT a, b, c, d, f FROM t", "1.01,3,12400,-3,1.005"},
          {"INSERT INTO t (a, b) SELECT 0.125, -0.5 FROM dual", ""},
          {"UPDATE t SET a = 2.675 WHERE b = 3", ""},
          {"SELECT a, b FROM t ORDER BY a", ".13,-1;2.68,3"}}},
        {"numberRoundedPastItsPrecision", {"CREATE TABLE t (a NUMBER(3,1))"}, "INSERT INTO t VALUES (99.96)", 1438, {}},
        // An interval keeps its column's fractional digits, rounded, and reads back in its column's widths.
        {"intervalRoundedToItsColumn",
         {"CREATE TABLE t (ds INTERVAL DAY(3) TO SECOND(6), ym INTERVAL YEAR(2) TO MONTH, d0 INTERVAL DAY TO "
          "SECOND(0))"},
         "INSERT INTO t VALUES (INTERVAL '1 12:00:00.123456789' DAY TO SECOND, INTERVAL '1-6' YEAR TO MONTH, "
         "INTERVAL '0 23:59:59.5' DAY TO SECOND)",
         0,
         {{"SELECT to_char(ds), to_char(ym), to_char(d0) FROM t", "+001 12:00:00.123457,+01-06,+01 00:00:00"}}},
        {"intervalBeyondItsLeadingPrecision",
         {"CREATE TABLE t (ds INTERVAL DAY(2) TO SECOND)"},
         "INSERT INTO t VALUES (INTERVAL '123 1:00:00' DAY(3) TO SECOND)",
         1873,
         {}},
    };
}

// Serves both the case table and the plain TEST_F tests below. GetParam() may be called only in
// TEST_P bodies, since the others have no parameter. Each test gets its own home directory, so all
// of them can create a table named t.
class StoredValuesTest : public DictionaryFixtureTest, public ::testing::WithParamInterface<StoreCase> {
protected:
    void SetUp() override
    {
        DictionaryFixtureTest::SetUp();
        // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to
        // a literal.
        char pattern[] = "/tmp/oraemu-stored-XXXXXX";
        // A failure here skips the test body, but TearDown still runs, then with an empty home_.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home_ = pattern;
        // The file's stem is the name the tests connect to, so "stored.db" and connect("stored",
        // ...) must change together.
        orvo::testsupport::fillFromCache("stored-values", home_,
                                         [](const std::filesystem::path& into) { writeDatabase(into / "stored.db"); });
        // Set after the base set-up, so that this home is the one in force when the test connects.
        OciLibrary::get().setHome(home_.c_str());
    }
    void TearDown() override
    {
        DictionaryFixtureTest::TearDown();
        // The directory goes last, after the base tear-down. The session is gone by then, being
        // local to the test body.
        std::filesystem::remove_all(home_);
    }
    std::filesystem::path home_;
};

TEST_P(StoredValuesTest, storesAsTheServerDoes)
{
    const StoreCase& c = GetParam();
    ConnectionPtr session = connect("stored", L"HR", L"hr");
    // The session zone must differ from the database's +00:00, or the zone case could not tell
    // which of the two was applied.
    ASSERT_EQ(exec(*session, L"ALTER SESSION SET time_zone = '+02:00'"), 0);
    for (const char* statement : c.setup) {
        // A failed setup step ends the test, because the outcome of the statement would then mean
        // nothing.
        ASSERT_EQ(exec(*session, widen(statement)), 0) << statement;
        ASSERT_EQ(exec(*session, L"COMMIT"), 0);
    }
    // Not committed: the checks run in the same session, which sees its own changes. EXPECT lets
    // them run even if the code is wrong.
    EXPECT_EQ(exec(*session, widen(c.statement)), c.code) << c.statement;
    for (const Check& check : c.checks) {
        const std::wstring query = widen(check.query);
        // rfind with position 0 matches only at the start of the text. The test is case-sensitive,
        // so a query in lower case would be executed without its rows being compared.
        if (query.rfind(L"SELECT", 0) != 0) {
            EXPECT_EQ(exec(*session, query), check.code) << check.query;
            continue;
        }
        const Outcome outcome = run(*session, query);
        EXPECT_EQ(outcome.code, check.code) << check.query;
        EXPECT_EQ(flat(outcome.rows), check.rows) << check.query;
    }
}

// NCHAR and NVARCHAR2 lengths count characters: a value of wide characters fetches as long as its column.
TEST_F(StoredValuesTest, nationalCharactersPaddedAndCheckedInCharacters)
{
    const ConnectionPtr hr = connect("stored", L"HR", L"hr");
    ASSERT_EQ(exec(*hr, L"CREATE TABLE t (n NCHAR(10), v NVARCHAR2(10))"), 0);
    EXPECT_EQ(exec(*hr, L"INSERT INTO t VALUES ('K\u00f6ln', 'K\u00f6ln')"), 0);
    const Outcome outcome = run(*hr, L"SELECT n, length(n), v FROM t");
    ASSERT_EQ(outcome.code, 0);
    EXPECT_EQ(outcome.rows, (Rows{{L"K\u00f6ln      ", L"10", L"K\u00f6ln"}}));
    // Ten characters just fit, though they are twenty bytes in UTF-8; the eleventh is refused
    // below, in the padded type as well.
    EXPECT_EQ(exec(*hr, L"INSERT INTO t (v) VALUES ('\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4')"),
              0);
    EXPECT_EQ(
        exec(*hr, L"INSERT INTO t (v) VALUES ('\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4')"),
        12899);
    EXPECT_EQ(
        exec(*hr, L"INSERT INTO t (n) VALUES ('\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4')"),
        12899);
}

// A virtual column is computed from its row on every read, takes no values of its own, and the dictionary shows
// its expression where a default would be.
TEST_F(StoredValuesTest, virtualColumnsAreComputedAndRefuseValues)
{
    const ConnectionPtr hr = connect("stored", L"HR", L"hr");
    ASSERT_EQ(exec(*hr, L"CREATE TABLE t (a NUMBER, b NUMBER(5,2), n VARCHAR2(10), "
                        L"c NUMBER GENERATED ALWAYS AS (a * b) VIRTUAL, u AS (upper(n)), d AS (a + 1))"),
              0);
    // b is stored as 1.26, its scale being 2, and the virtual columns work on that stored value.
    EXPECT_EQ(exec(*hr, L"INSERT INTO t (a, b, n) VALUES (3, 1.255, 'ab')"), 0);
    EXPECT_EQ(exec(*hr, L"INSERT INTO t (a, c) VALUES (1, 2)"), 54013);
    EXPECT_EQ(exec(*hr, L"UPDATE t SET c = 1"), 54017);
    // No WHERE is needed: the INSERT refused above left no second row.
    EXPECT_EQ(exec(*hr, L"UPDATE t SET a = 4"), 0);
    EXPECT_EQ(exec(*hr, L"ALTER TABLE t ADD (e AS (a * 3))"), 900);
    // c is now 4 * 1.26 = 5.04. The value from before the update, 3 * 1.26 = 3.78, would fail the
    // condition, and the unrounded b would give 5.02.
    EXPECT_EQ(flat(run(*hr, L"SELECT a, c, u, d FROM t WHERE c > 5").rows), "4,5.04,AB,5");
    EXPECT_EQ(flat(run(*hr, L"SELECT * FROM t").rows), "4,1.26,ab,5.04,AB,5");
    // a, b and n have the ids 1 to 3, so this leaves the virtual columns. U and D were declared
    // without a type and get it from their expressions; the outer parentheses are not part of the
    // text shown.
    EXPECT_EQ(flat(run(*hr, L"SELECT column_name, data_type, virtual_column, hidden_column, data_default "
                            L"FROM user_tab_cols WHERE column_id > 3 ORDER BY column_id")
                       .rows),
              "C,NUMBER,YES,NO,a * b;U,VARCHAR2,YES,NO,upper(n);D,NUMBER,YES,NO,a + 1");
}

// The case name becomes the end of the test name, as in
// Statements/StoredValuesTest.storesAsTheServerDoes/charPaddedOnUpdate, so it must be unique and
// consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Statements, StoredValuesTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<StoreCase>& info) { return std::string(info.param.name); });

} // namespace
