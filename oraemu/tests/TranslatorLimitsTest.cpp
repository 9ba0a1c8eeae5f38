// Statements nested or listed past the translator's limits, and unterminated comments: each fails with its
// Oracle error, and the session takes the next statement.
#include "OciLibrary.h"

#include <gtest/gtest.h>

#include <functional>

using namespace oraemu::test;

namespace {

std::string repeated(const std::string& text, int count)
{
    std::string out;
    out.reserve(text.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        out += text;
    return out;
}

/// A statement and the offset of the error it gets.
struct Statement {
    std::string sql;
    int offset;
    std::vector<std::pair<std::string, std::string>> binds{};
};

/// Statements of a hundred thousand terms are built when their case runs, not in every process at registration.
struct Refused {
    const char* name;
    std::function<Statement()> statement;
    int code;
};

Refused refused(const char* name, std::string (*sql)(), int code, int offset)
{
    return Refused{name, [sql, offset] { return Statement{sql(), offset}; }, code};
}

/// "1 IN (...)" with count binds (or literals when binds is false), refused at the expression past the 1,000th.
Refused inList(const char* name, int count, bool binds)
{
    return Refused{name,
                   [count, binds] {
                       Statement statement{"SELECT 1 FROM dual WHERE 1 IN (", 0};
                       for (int i = 1; i <= count; ++i) {
                           if (i > 1)
                               statement.sql += ", ";
                           if (i == 1001)
                               statement.offset = static_cast<int>(statement.sql.size());
                           const std::string item = binds ? ":b" + std::to_string(i) : "1";
                           statement.sql += item;
                           if (binds)
                               statement.binds.emplace_back(item, "1");
                       }
                       statement.sql += ")";
                       return statement;
                   },
                   1795};
}

void PrintTo(const Refused& c, std::ostream* out)
{
    *out << c.name;
}

class RefusedStatementTest : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedStatementTest, failsWithItsErrorAndTheSessionGoesOn)
{
    const Refused& entry = GetParam();
    const Statement statement = entry.statement();
    Connection c("scott@test", "tiger");
    ASSERT_EQ(c.code(), 0);
    std::vector<std::vector<std::optional<std::string>>> rows;
    EXPECT_EQ(c.query(statement.sql, rows, statement.binds), entry.code) << c.message(entry.code);
    EXPECT_EQ(c.cursor().peo, statement.offset);
    ASSERT_EQ(c.query("SELECT 1 FROM dual", rows), 0);
    EXPECT_EQ(rows, (std::vector<std::vector<std::optional<std::string>>>{{"1"}}));
}

// "SELECT " is 7 bytes: the 256th parenthesis stands at offset 262.
INSTANTIATE_TEST_SUITE_P(
    TranslatorLimits, RefusedStatementTest,
    ::testing::Values(
        refused(
            "hundredThousandParentheses",
            [] { return "SELECT " + repeated("(", 100000) + "1" + repeated(")", 100000) + " FROM dual"; }, 4031, 262),
        refused(
            "oneParenthesisPastTheLimit",
            [] { return "SELECT " + repeated("(", 256) + "1" + repeated(")", 256) + " FROM dual"; }, 4031, 262),
        refused(
            "fiveThousandNestedFromSubqueries",
            [] { return "SELECT * FROM " + repeated("(SELECT * FROM ", 5000) + "dual" + repeated(")", 5000); }, 4031,
            14 + 255 * 15),
        refused(
            "fiveThousandNestedScalarSubqueries",
            [] { return "SELECT " + repeated("(SELECT ", 5000) + "1" + repeated(" FROM dual)", 5000) + " FROM dual"; },
            4031, 7 + 255 * 8),
        // Chains of operators are rewritten into nested calls and groups, bounded as well.
        refused(
            "hundredThousandTermSum", [] { return "SELECT 1/1" + repeated("+1", 100000) + " FROM dual"; }, 4031, 7),
        refused(
            "hundredThousandDivisions", [] { return "SELECT 1" + repeated("/1", 100000) + " FROM dual"; }, 4031, 7),
        // Chains of conditions, of concatenations and of CASE arms are refused before the tree is built.
        refused(
            "thousandAndOneAnds", [] { return "SELECT 1 FROM dual WHERE 1 = 1" + repeated(" AND 1 = 1", 1001); }, 4031,
            25),
        refused(
            "hundredThousandConcatenations", [] { return "SELECT 'a'" + repeated(" || 'a'", 100000) + " FROM dual"; },
            4031, 7),
        // "SELECT CASE" is 11 bytes, each arm 18: the 128th WHEN makes 256 arguments.
        refused(
            "caseOfMoreThan255Arguments",
            [] { return "SELECT CASE" + repeated(" WHEN 1 = 2 THEN 1", 128) + " END FROM dual"; }, 939, 2298),
        // CASE expressions nest like parentheses; SQLite's parser takes fewer levels than the translator.
        refused(
            "hundredNestedCases",
            [] {
                return "SELECT " + repeated("CASE WHEN 1 = 1 THEN ", 100) + "1" + repeated(" END", 100) + " FROM dual";
            },
            4031, 0),
        refused(
            "oneCasePastTheLimit",
            [] {
                return "SELECT " + repeated("CASE WHEN 1 = 1 THEN ", 256) + "1" + repeated(" END", 256) + " FROM dual";
            },
            4031, 7 + 255 * 21),
        refused(
            "fiveThousandNestedCasesInAWhereClause",
            [] {
                return "SELECT 1 FROM dual WHERE 1 = " + repeated("CASE WHEN 1 = 1 THEN ", 5000) + "1" +
                       repeated(" END", 5000);
            },
            4031, 29 + 255 * 21),
        refused(
            "casesWithinParenthesesPastTheLimit",
            [] {
                return "SELECT " + repeated("(CASE WHEN 1 = 1 THEN ", 128) + "1" + repeated(" END)", 128) +
                       " FROM dual";
            },
            4031, 7 + 127 * 22 + 1),
        // SQLite's own parser refuses a hundred thousand signs; the translator walks them without recursing.
        refused(
            "hundredThousandSigns", [] { return "SELECT " + repeated("- ", 100000) + "1/1 FROM dual"; }, 4031, 0),
        // "SELECT 1 FROM dual" is 18 bytes, each further branch 29: the 501st SELECT stands at 18 + 499 * 29 + 11.
        refused(
            "hundredThousandUnionAllBranches",
            [] { return "SELECT 1 FROM dual" + repeated(" UNION ALL SELECT 1 FROM dual", 99999); }, 4031, 14500),
        refused(
            "oneBranchPastTheLimit",
            [] { return "SELECT 1 FROM dual" + repeated(" UNION ALL SELECT 1 FROM dual", 500); }, 4031, 14500),
        inList("hundredThousandBindsInAnInList", 100000, true), inList("oneLiteralPastTheListLimit", 1001, false),
        refused(
            "unterminatedComment", [] { return std::string("SELECT 1 FROM dual /* no end"); }, 1742, 19),
        refused(
            "unterminatedCommentAfterAClosedOne", [] { return std::string("SELECT /* a */ 1 FROM dual /*/"); }, 1742,
            27),
        refused(
            "unterminatedHint", [] { return std::string("SELECT /*+ FULL(t) 1 FROM dual"); }, 1742, 7)),
    [](const ::testing::TestParamInfo<Refused>& info) { return std::string(info.param.name); });

TEST(TranslatorLimits, nestingWellWithinTheLimitStillRuns)
{
    Connection c("scott@test", "tiger");
    ASSERT_EQ(c.code(), 0);
    std::vector<std::vector<std::optional<std::string>>> rows;
    const std::string sql = "SELECT * FROM " + repeated("(SELECT * FROM ", 10) + "(SELECT " + repeated("(", 10) +
                            "6/3" + repeated(")", 10) + " n, 'a' || 'b' /* closed */ s FROM dual)" + repeated(")", 10);
    ASSERT_EQ(c.query(sql, rows), 0) << c.message(c.query(sql, rows));
    EXPECT_EQ(rows, (std::vector<std::vector<std::optional<std::string>>>{{"2", "ab"}}));
    const std::string cases =
        "SELECT " + repeated("CASE WHEN 1 = 2 THEN 'no' ELSE ", 10) + "'yes'" + repeated(" END", 10) + " FROM dual";
    ASSERT_EQ(c.query(cases, rows), 0) << c.message(c.query(cases, rows));
    EXPECT_EQ(rows, (std::vector<std::vector<std::optional<std::string>>>{{"yes"}}));
}

TEST(TranslatorLimits, listsAtTheLimitStillRun)
{
    Connection c("scott@test", "tiger");
    ASSERT_EQ(c.code(), 0);
    std::vector<std::vector<std::optional<std::string>>> rows;
    const std::string branches =
        "SELECT count(*) FROM (SELECT 1 FROM dual" + repeated(" UNION ALL SELECT 1 FROM dual", 499) + ")";
    ASSERT_EQ(c.query(branches, rows), 0) << c.message(c.query(branches, rows));
    EXPECT_EQ(rows, (std::vector<std::vector<std::optional<std::string>>>{{"500"}}));
    // The limit holds per compound: two of 300 branches within one of two.
    const std::string inner =
        "SELECT count(*) FROM (SELECT 1 FROM dual" + repeated(" UNION ALL SELECT 1 FROM dual", 299) + ")";
    const std::string nested = inner + " UNION ALL " + inner;
    ASSERT_EQ(c.query(nested, rows), 0) << c.message(c.query(nested, rows));
    EXPECT_EQ(rows, (std::vector<std::vector<std::optional<std::string>>>{{"300"}, {"300"}}));
    const std::string list = "SELECT 1 FROM dual WHERE 1 IN (2" + repeated(", 1", 999) + ")";
    ASSERT_EQ(c.query(list, rows), 0) << c.message(c.query(list, rows));
    EXPECT_EQ(rows, (std::vector<std::vector<std::optional<std::string>>>{{"1"}}));
}

} // namespace
