// Describe: Oracle type codes, sizes and names for columns and for expressions.
#include "OciLibrary.h"

#include <gtest/gtest.h>

using namespace oraemu::test;

namespace {

// Holds the three values a case pins for the first select-list item. size is the stored width that
// odescr returns, so the number cases expect 22 and the date cases 7, whatever the value shown
// would need.
struct Described {
    int type;
    int size;
    std::string name;
};

bool operator==(const Described& a, const Described& b)
{
    return a.type == b.type && a.size == b.size && a.name == b.name;
}

// gtest calls this when a comparison fails, so a mismatch prints as 2/22/TOTAL instead of raw
// bytes.
std::ostream& operator<<(std::ostream& out, const Described& d)
{
    return out << d.type << "/" << d.size << "/" << d.name;
}

// Parses sql on the connection's cursor and describes position 1. An empty result means that one
// of the two calls failed; the error code then stays in the cursor's rc, where the caller picks it
// up for its message.
std::optional<Described> describeFirst(Connection& c, const std::string& sql)
{
    OciLibrary& oci = OciLibrary::get();
    // The length is passed explicitly. The first 1 asks for a deferred parse, so an error in the
    // statement may show up only at odescr; that is why both return codes are checked.
    if (oci.oparse(&c.cursor(), reinterpret_cast<text*>(const_cast<char*>(sql.c_str())), static_cast<sb4>(sql.size()),
                   1, 1) != 0)
        return std::nullopt;
    sb4 size = 0;
    sb2 type = 0;
    sb1 name[511];
    // Goes in as the capacity of name and comes back as the length of the column name. The string
    // is built from that length, without relying on a terminator.
    sb4 length = 511;
    if (oci.odescr(&c.cursor(), 1, &size, &type, name, &length, nullptr, nullptr, nullptr, nullptr) != 0)
        return std::nullopt;
    return Described{type, size, std::string(reinterpret_cast<char*>(name), static_cast<std::size_t>(length))};
}

} // namespace

TEST(Describe, reportsOracleTypesForColumnsAndExpressions)
{
    Connection c("scott@test", "tiger");
    ASSERT_EQ(c.code(), 0);
    // Without an alias the expected name is the expression in upper case with its blanks removed:
    // 1 + 2 gives 1+2, while t.name gives just NAME. A quoted alias keeps its case. Sizes follow
    // the operands: 'abc' || name is 3 + 30 = 33, and decode over 'a' and 'bb' takes the longer,
    // 2. A NULL branch leaves type and size to the other results.
    const std::pair<const char*, Described> cases[] = {
        {"SELECT 1 FROM dual", {2, 22, "1"}},
        {"SELECT 1 + 2 FROM dual", {2, 22, "1+2"}},
        {"SELECT count(*) FROM t60", {2, 22, "COUNT(*)"}},
        {"SELECT sum(id) total FROM t60", {2, 22, "TOTAL"}},
        {"SELECT to_number('1') FROM dual", {2, 22, "TO_NUMBER('1')"}},
        {"SELECT decode(id, 1, 2, 3) FROM t60", {2, 22, "DECODE(ID,1,2,3)"}},
        {"SELECT decode(id, 1, 'a', 'bb') d FROM t60", {1, 2, "D"}},
        {"SELECT decode(id, 1, NULL, name) d FROM t60", {1, 30, "D"}},
        // A CASE takes its type from its own results, not from those of a CASE in a condition.
        {"SELECT CASE WHEN CASE WHEN id = 1 THEN 2 END = 2 THEN 'yes' END c FROM t60", {1, 3, "C"}},
        {"SELECT CASE WHEN id = 1 THEN NULL ELSE CASE WHEN id = 2 THEN 'ab' ELSE name END END c FROM t60",
         {1, 30, "C"}},
        {"SELECT 'abc' FROM dual", {96, 3, "'ABC'"}},
        {"SELECT 'abc' || name x FROM t60", {1, 33, "X"}},
        {"SELECT nvl(name, 'x') n FROM t60", {1, 30, "N"}},
        {"SELECT nvl2(name, id, 0) n FROM t60", {2, 22, "N"}},
        {"SELECT substr(name, 1, 2) s FROM t60", {1, 30, "S"}},
        {"SELECT sysdate FROM dual", {12, 7, "SYSDATE"}},
        {"SELECT user FROM dual", {1, 30, "USER"}},
        {"SELECT NULL AS x FROM dual", {1, 0, "X"}},
        {"SELECT t.name FROM t60 t", {1, 30, "NAME"}},
        {"SELECT t.created + 1 FROM t60 t", {12, 7, "T.CREATED+1"}},
        {"SELECT rowid FROM t60", {11, 10, "ROWID"}},
        {"SELECT text FROM longs", {8, 0, "TEXT"}},
        {"SELECT data FROM long_raws", {24, 0, "DATA"}},
        {"SELECT (SELECT count(*) FROM t60) c FROM dual", {2, 22, "C"}},
        {"SELECT upper(name) AS \"Upper\" FROM t60", {1, 30, "Upper"}},
        {"SELECT NULL FROM dual UNION ALL SELECT name FROM t60", {1, 30, "NULL"}},
        {"SELECT role FROM session_roles", {1, 30, "ROLE"}},
        {"SELECT to_number(NULL) AS x FROM dual", {2, 22, "X"}},
        {"SELECT 0 AS x FROM dual", {2, 22, "X"}},
        {"SELECT decode(bitand(t.id, 1024), 0,to_number(NULL), t.id) AS owner FROM t60 t", {2, 22, "OWNER"}},
        {"SELECT decode(bitand(t.id, 1024), 0,NULL, t.name) AS name FROM t60 t", {1, 30, "NAME"}},
        {"SELECT nvl2(t.name, a.id, c.id) AS owner FROM t60 t, oj_a a, oj_c c", {2, 22, "OWNER"}},
        {"SELECT nvl(t.id, 'x') AS v FROM t60 t", {2, 22, "V"}},
        {"SELECT NULL AS x FROM dual UNION ALL SELECT to_number(NULL) FROM dual", {2, 22, "X"}},
        {"SELECT ltrim(t.name, 'r') FROM t60 t", {1, 30, "LTRIM(T.NAME,'R')"}},
        {"SELECT a.t_id FROM oj_a a, oj_t t WHERE a.t_id = t.id(+)", {2, 22, "T_ID"}},
    };
    for (const auto& [sql, expected] : cases) {
        const auto described = describeFirst(c, sql);
        // Stops at the first statement that fails, before the empty optional could be
        // dereferenced; a mere mismatch below lets the remaining cases run.
        ASSERT_TRUE(described) << sql << ": " << c.message(c.cursor().rc);
        EXPECT_EQ(*described, expected) << sql;
    }
}
