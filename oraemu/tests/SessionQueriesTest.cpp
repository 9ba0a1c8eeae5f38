// The statements the database layer runs itself answer as a server would.
#include "OciLibrary.h"

#include <gtest/gtest.h>

using namespace oraemu::test;

namespace {

using Rows = std::vector<std::vector<std::optional<std::string>>>;

constexpr const char* kCharsetAndZone =
    "SELECT nls_charset_name(nls_charset_id('CHAR_CS')) AS database_charset, tz_offset(dbtimezone) AS server_tzd "
    "FROM dual";
// The order matters: the version test picks these by index, expecting a version row from the first
// two and ORA-00904 from the last two. In the second text, + 8 steps over 'Version' or 'Release'
// and the blank after it, and the text up to ' - ' is the version.
constexpr const char* kProbes[] = {
    "SELECT version FROM sys.product_component_version WHERE upper(product) LIKE '%ORACLE%'",
    "SELECT substr(banner,instr(banner,'Version')+8, instr(banner,' - ')-(instr(banner,'Version')+8)) as version "
    "FROM sys.v$version WHERE instr(banner,'Version') > 0 AND ((instr(banner,'Version') < instr(banner,'Release')) "
    "OR instr(banner,'Release') = 0) AND upper(substr(banner,1,instr(banner,'Version')-1)) LIKE '%ORACLE%' UNION "
    "SELECT substr(banner,instr(banner,'Release')+8,instr(banner,' - ')-(instr(banner,'Release')+8)) FROM "
    "sys.v$version WHERE instr(banner,'Release') > 0 AND instr(banner,'Release') < instr(banner,' - ') AND "
    "upper(substr(banner,1,instr(banner,'Release')-1)) LIKE '%ORACLE%'",
    "SELECT '8.1' AS version FROM user_tab_columns WHERE owner = 'SYS' AND table_name = 'USER_CONSTRAINTS' AND "
    "column_name = 'RELY'",
    "SELECT '8.0' AS version FROM user_tab_columns WHERE owner = 'SYS' AND table_name = 'USER_CONSTRAINTS' AND "
    "column_name = 'GENERATED'",
};
// The weights are distinct powers of two, so the sum tells which privileges are held: 3 can only
// be 1 + 2, with SYSDBA's 4 absent.
constexpr const char* kPrivileges = "SELECT sum(decode(privilege, 'SELECT ANY TABLE',1, 'SELECT ANY DICTIONARY',2, "
                                    "'SYSDBA',4, 0)) FROM session_privs";

} // namespace

TEST(SessionQueries, giveTheCharacterSetZoneAndSessionTimeZone)
{
    Connection c("scott@test", "tiger");
    ASSERT_EQ(c.code(), 0);
    Rows rows;
    ASSERT_EQ(c.query(kCharsetAndZone, rows), 0);
    EXPECT_EQ(rows, (Rows{{"AL32UTF8", "+00:00"}}));
    // The zone stands last of three parameters in one statement, so reading it back shows that the
    // whole list was processed.
    ASSERT_EQ(c.execute("ALTER SESSION SET nls_numeric_characters = '.,' nls_calendar = 'GREGORIAN' "
                        "time_zone = '+05:30'"),
              0);
    ASSERT_EQ(c.query("SELECT sessiontimezone FROM dual", rows), 0);
    EXPECT_EQ(rows, (Rows{{"+05:30"}}));
    // Zone offsets start at -12:00, so -13:00 is well formed but out of range. An unknown
    // parameter name gets a different error, ORA-02248.
    EXPECT_EQ(c.execute("ALTER SESSION SET time_zone = '-13:00'"), 1857);
    EXPECT_EQ(c.execute("ALTER SESSION SET no_such_parameter = 1"), 2248);
    Connection we8("scott@test_we8", "tiger");
    // ASSERT rather than EXPECT: after a failed query there may be no rows[0] to read below.
    ASSERT_EQ(we8.query(kCharsetAndZone, rows), 0);
    EXPECT_EQ(rows[0][0], "WE8ISO8859P1");
}

TEST(SessionQueries, answerTheVersionProbesAsAServer)
{
    Connection c("scott@test", "tiger");
    ASSERT_EQ(c.code(), 0);
    Rows rows;
    ASSERT_EQ(c.query(kProbes[0], rows), 0);
    EXPECT_EQ(rows, (Rows{{"10.2.0.4.0"}}));
    ASSERT_EQ(c.query(kProbes[1], rows), 0);
    EXPECT_EQ(rows, (Rows{{"10.2.0.4.0"}}));
    // USER_TAB_COLUMNS has no OWNER column: the server says so, at the column.
    for (const char* probe : {kProbes[2], kProbes[3]}) {
        EXPECT_EQ(c.query(probe, rows), 904);
        // The offset counts from 0: "owner" stands after 52 characters in both texts, which differ
        // only beyond that point and in one digit.
        EXPECT_EQ(c.cursor().peo, std::string(probe).find("owner"));
    }
}

TEST(SessionQueries, readPrivilegesAndRolesOfTheSession)
{
    Rows rows;
    Connection scott("scott@test", "tiger");
    ASSERT_EQ(scott.query(kPrivileges, rows), 0);
    EXPECT_EQ(rows, (Rows{{"3"}})); // SELECT ANY TABLE directly, SELECT ANY DICTIONARY through a nested role
    ASSERT_EQ(scott.query("SELECT role FROM session_roles ORDER BY 1", rows), 0);
    EXPECT_EQ(rows, (Rows{{"CONNECT"}, {"NESTED_ROLE"}, {"SELECT_CATALOG_ROLE"}}));
    Connection hr("hr@test", "hr");
    ASSERT_EQ(hr.query(kPrivileges, rows), 0);
    // A sum over no rows would be NULL, so 0 also shows that the session lists at least one
    // privilege.
    EXPECT_EQ(rows, (Rows{{"0"}})); // CREATE SESSION counts 0
}

TEST(SessionQueries, failEveryProbeWhereTheVersionViewsAreMissing)
{
    Connection c("scott@test_noversion", "tiger");
    ASSERT_EQ(c.code(), 0);
    Rows rows;
    for (const char* probe : kProbes) {
        const int rc = c.query(probe, rows);
        // A missing view gives 942, and the two probes on user_tab_columns may still give 904 for
        // their OWNER column. Either way the error must carry a position, and none of the texts
        // can fail at offset 0.
        EXPECT_TRUE(rc == 942 || rc == 904) << probe;
        EXPECT_NE(c.cursor().peo, 0) << probe;
    }
}
