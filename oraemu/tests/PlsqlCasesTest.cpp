// The PL/SQL case table: blocks with their dbms_output lines or the error stack the server gives, each run on a
// copy of a 10.2 database with a dictionary.
#include "OciLibrary.h"
#include "TestData.h"

#include "oraemu/Cursor.h"
#include "oraemu/OraError.h"
#include "oraemu/Session.h"
#include "oraemu/dictionary/DictionaryBuilder.h"
#include "oraemu/dictionary/ServerProfile.h"
#include "oraemu/plsql/PlsqlParser.h"
#include "oraemu/plsql/PlsqlProgram.h"
#include "oraemu/plsql/PlsqlSessionState.h"
#include "testsupport/FixtureCache.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace oraemu::test;

namespace {

struct PlsqlCase {
    std::string name;
    std::vector<std::string> setup; ///< statements run first, each must succeed
    std::string block;
    std::vector<std::string> output;
    std::string error; ///< the whole error stack, empty when the block succeeds
    oraemu::plsql::PlsqlLimits limits;
};

/// "== name" starts a case; "-- sql STATEMENT" runs before the block; "-- limits STEPS DEPTH" bounds it; "-> text"
/// is a line of its output and "!! text" a line of its error; the other lines are the block.
std::vector<PlsqlCase> readCases()
{
    std::vector<PlsqlCase> cases;
    for (const std::string& line : dataLines("plsql_cases.txt")) {
        if (line.rfind("== ", 0) == 0) {
            cases.push_back(PlsqlCase{line.substr(3), {}, {}, {}, {}, {}});
        } else if (cases.empty()) {
            continue;
        } else if (line.rfind("-- sql ", 0) == 0) {
            cases.back().setup.push_back(line.substr(7));
        } else if (line.rfind("-- limits ", 0) == 0) {
            const auto parts = splitTrimmed(line.substr(10), " ");
            cases.back().limits.maxSteps = std::stoull(parts.at(0));
            cases.back().limits.maxDepth = std::stoi(parts.at(1));
        } else if (line.rfind("-> ", 0) == 0 || line == "->") {
            cases.back().output.push_back(line.size() > 3 ? line.substr(3) : std::string());
        } else if (line.rfind("!! ", 0) == 0 || line == "!!") {
            std::string& error = cases.back().error;
            error += (error.empty() ? "" : "\n") + (line.size() > 3 ? line.substr(3) : std::string());
        } else {
            std::string& block = cases.back().block;
            block += (block.empty() ? "" : "\n") + line;
        }
    }
    return cases;
}

/// A 10.2 database with the user SCOTT.
void writeDatabase(const std::filesystem::path& folder)
{
    oraemu::DictionaryBuilder builder(folder / "plsql.db", oraemu::ServerProfile::forServerType(13));
    builder.addTablespace({"USERS", true, oraemu::DictionaryBuilder::Allocation::System});
    builder.addUser({"SCOTT", "tiger", "USERS", {}, {"CREATE SESSION", "SELECT ANY DICTIONARY"}, {}});
    builder.commit();
}

class PlsqlCases : public ::testing::TestWithParam<PlsqlCase> {};

TEST_P(PlsqlCases, giveTheOutputOrErrorOfTheServer)
{
    const PlsqlCase& entry = GetParam();
    const orvo::testsupport::TempFolder folder("oraemu-plsql-case");
    // Written once per build of the program; each case runs on a copy of its own.
    orvo::testsupport::fillFromCache("plsql", folder.path(), &writeDatabase);
    const std::filesystem::path file = folder.path() / "plsql.db";
    std::shared_ptr<oraemu::Session> session = oraemu::Session::open(file, "SCOTT");
    for (const std::string& statement : entry.setup) {
        try {
            oraemu::Cursor cursor(session);
            cursor.parse(statement, false);
            cursor.execute();
        } catch (const oraemu::OraError& error) {
            FAIL() << statement << ": " << error.message();
        }
    }
    std::string error;
    try {
        oraemu::plsql::PlsqlProgram program(entry.block);
        program.run(session, entry.limits);
    } catch (const oraemu::OraError& raised) {
        error = raised.message();
    }
    std::vector<std::string> output;
    std::string line;
    while (session->plsqlState().takeLine(line))
        output.push_back(line);
    EXPECT_EQ(error, entry.error);
    EXPECT_EQ(output, entry.output);
    session->close();
}

// Hostile text: every prefix of every case's block is read or refused with ORA-06550, never more.
TEST(PlsqlParserInput, everyPrefixOfTheCasesIsReadOrRefusedCleanly)
{
    for (const PlsqlCase& entry : readCases()) {
        for (std::size_t length = 0; length <= entry.block.size(); ++length) {
            try {
                oraemu::plsql::PlsqlParser::parse(std::string_view(entry.block).substr(0, length));
            } catch (const oraemu::OraError& error) {
                if (error.code() != 6550) {
                    ADD_FAILURE() << entry.name << " cut at " << length << ": " << error.message();
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PlsqlCases, ::testing::ValuesIn(readCases()),
                         [](const ::testing::TestParamInfo<PlsqlCase>& info) { return info.param.name; });

} // namespace

namespace {

// Through the library as a client calls it: a block runs at execution, and its failure is the error's code with the
// server's stack as the message.
TEST(PlsqlThroughOci, runsBlocksAndReportsTheirErrors)
{
    Connection c("scott@test", "tiger");
    ASSERT_EQ(c.code(), 0);
    EXPECT_EQ(c.execute("BEGIN\n  NULL;\nEND;"), 0);
    EXPECT_EQ(c.execute("DECLARE\n  n NUMBER;\nBEGIN\n  SELECT count(*) INTO n FROM t60;\n"
                        "  IF n <> 60 THEN\n    raise_application_error(-20001, 'rows: ' || n);\n  END IF;\nEND;"),
              0);
    EXPECT_EQ(c.execute("BEGIN\n  raise_application_error(-20001, 'refused');\nEND;"), 20001);
    EXPECT_EQ(c.message(20001), "ORA-20001: refused\nORA-06512: at line 2\n");
    EXPECT_EQ(c.execute("BEGIN\n  x := 1;\nEND;"), 6550);
}

} // namespace
