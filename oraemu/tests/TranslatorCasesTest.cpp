// The translator's case table: Oracle texts with their expected rows or errors, run through the library.
#include "OciLibrary.h"
#include "TestData.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace oraemu::test;

namespace {

// An errorCode of 0 means the SQL must succeed and give exactly these rows; empty rows mean that
// none are expected.
struct Case {
    std::string name;
    std::string sql;
    std::string sameAs; ///< a text that must give the same rows (an outer join written with LEFT JOIN)
    std::vector<std::pair<std::string, std::string>> binds;
    std::vector<std::vector<std::optional<std::string>>> rows;
    int errorCode = 0;
    int errorOffset = -1;
};

/// "== name" starts a case; its SQL follows; "-- bind NAME = value", "-> a | b" (one row, <null> for NULL),
/// "-- error CODE at OFFSET" and "-- no rows" describe it; after "-- same as" follows a text with the same rows.
std::vector<Case> readCases(const char* file)
{
    std::vector<Case> cases;
    bool second = false;
    for (const std::string& line : dataLines(file)) {
        // The other kinds of line add to the last case, so a file must open with a "== " line.
        if (line.rfind("== ", 0) == 0) {
            cases.push_back(Case{line.substr(3), {}, {}, {}, {}, 0, -1});
            second = false;
        } else if (line == "-- same as") {
            second = true;
        } else if (line.rfind("-- bind ", 0) == 0) {
            // Splits at every '=', so a bind value cannot contain one, and blanks around it are
            // lost.
            const auto parts = splitTrimmed(line.substr(8), "=");
            cases.back().binds.emplace_back(parts[0], parts[1]);
        } else if (line.rfind("-- error ", 0) == 0) {
            const auto parts = splitTrimmed(line.substr(9), " at ");
            cases.back().errorCode = std::stoi(parts[0]);
            cases.back().errorOffset = std::stoi(parts[1]);
        } else if (line == "-- no rows") {
        } else if (line.rfind("-> ", 0) == 0) {
            std::vector<std::optional<std::string>> row;
            std::size_t start = 3;
            for (;;) {
                // Cells are cut by hand because splitTrimmed would drop blanks that belong to a
                // value. "-> a | <null>" gives "a" and NULL, while an empty cell is an empty
                // string.
                const std::size_t found = line.find(" | ", start);
                const std::string cell =
                    line.substr(start, found == std::string::npos ? std::string::npos : found - start);
                row.push_back(cell == "<null>" ? std::nullopt : std::optional<std::string>(cell));
                if (found == std::string::npos)
                    break;
                start = found + 3;
            }
            cases.back().rows.push_back(std::move(row));
        } else {
            std::string& text = second ? cases.back().sameAs : cases.back().sql;
            // Lines are joined by one '\n' with none at the end, so an error offset counts one for
            // each line break before it.
            text += (text.empty() ? "" : "\n") + line;
        }
    }
    return cases;
}

std::string show(const std::vector<std::vector<std::optional<std::string>>>& rows)
{
    std::string out;
    for (const auto& row : rows) {
        out += "->";
        for (const auto& cell : row)
            out += " [" + cell.value_or("<null>") + "]";
        out += "\n";
    }
    return out;
}

void runCases(Connection& c, const std::vector<Case>& cases)
{
    // Without this, a file that yields no cases would pass unnoticed.
    ASSERT_FALSE(cases.empty());
    for (const Case& entry : cases) {
        std::vector<std::vector<std::optional<std::string>>> rows;
        const int rc = c.query(entry.sql, rows, entry.binds);
        // A case with an error is judged by code and offset alone; its rows and its second text
        // are not looked at.
        if (entry.errorCode != 0) {
            EXPECT_EQ(rc, entry.errorCode) << entry.name;
            EXPECT_EQ(c.cursor().peo, entry.errorOffset) << entry.name;
            continue;
        }
        EXPECT_EQ(rc, 0) << entry.name << ": " << c.message(rc);
        // Row order counts, so a text with several rows needs an ORDER BY to be reliable.
        EXPECT_EQ(rows, entry.rows) << entry.name << "\n" << show(rows);
        if (!entry.sameAs.empty()) {
            std::vector<std::vector<std::optional<std::string>>> reference;
            EXPECT_EQ(c.query(entry.sameAs, reference, entry.binds), 0) << entry.name << " (same as)";
            // Compared with the rows actually fetched, so this tells whether the two texts agree
            // even when both differ from the expected rows.
            EXPECT_EQ(reference, rows) << entry.name << " (same as)\n" << show(reference);
        }
    }
}

} // namespace

TEST(TranslatorCases, giveTheRowsOrErrorsOfOracle)
{
    Connection c("scott@test", "tiger");
    ASSERT_EQ(c.code(), 0);
    runCases(c, readCases("translator_cases.txt"));
}

TEST(TranslatorCases, convertDatetimesAndIntervalsAsOracle)
{
    Connection c("scott@test", "tiger");
    ASSERT_EQ(c.code(), 0);
    // The cases of a file share one connection, so this zone holds for all of them, and a session
    // setting changed by one case would reach the next.
    ASSERT_EQ(c.execute("ALTER SESSION SET time_zone = '+02:00'"), 0);
    runCases(c, readCases("conversion_cases.txt"));
}
