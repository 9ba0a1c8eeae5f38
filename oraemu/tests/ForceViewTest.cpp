// FORCE views over invalid views, in the view's schema and across schemas: the view is made whatever the state of
// the view it reads, valid when that one compiles, else invalid with the compilation-error warning.
#include "OciLibrary.h"

#include "oraemu/dictionary/DictionaryBuilder.h"
#include "oraemu/dictionary/ServerProfile.h"
#include "testsupport/FixtureCache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

using namespace oraemu::test;
using oraemu::DictionaryBuilder;
using oraemu::ServerProfile;

namespace {

/// RA and RB, who make their own tables and views, and SYSTEM, who makes and reads anyone's.
void writeDatabase(const std::filesystem::path& file, int serverType)
{
    // The dictionary is written for one server type, so the same users and privileges can be tried
    // as several releases.
    DictionaryBuilder builder(file, ServerProfile::forServerType(serverType));
    // Comes before the users, each of whom names USERS.
    builder.addTablespace({"USERS", true, DictionaryBuilder::Allocation::System});
    // Neither user gets a right to read the other's objects, so RA can read RB.W only through the
    // grant in kGrant.
    const std::vector<std::string> own = {"CREATE SESSION", "CREATE TABLE", "CREATE VIEW"};
    builder.addUser({"RA", "ra", "USERS", {}, own, {}});
    builder.addUser({"RB", "rb", "USERS", {}, own, {}});
    // SYSTEM needs CREATE ANY VIEW to make ra.v, SELECT ANY TABLE to count the rows of rb.v and
    // ra.v, and SELECT ANY DICTIONARY for the dba_objects query in viewStates.
    builder.addUser({"SYSTEM",
                     "manager",
                     "USERS",
                     {},
                     {"CREATE SESSION", "CREATE ANY VIEW", "SELECT ANY TABLE", "SELECT ANY DICTIONARY"},
                     {}});
    builder.commit();
}

/// "USER>statement".
std::tuple<std::string, std::string, std::string> stepOf(const std::string& text)
{
    // Only the first '>' splits the step, so a comparison later in the SQL stays in the statement:
    // "RB>DROP TABLE t" gives RB and "DROP TABLE t".
    const std::size_t mark = text.find('>');
    std::string user = text.substr(0, mark);
    // These must agree with the passwords given in writeDatabase. A user other than SYSTEM and RA
    // is taken to be RB, so a new user needs a branch here.
    std::string password = user == "SYSTEM" ? "manager" : user == "RA" ? "ra" : "rb";
    return {std::move(user), std::move(password), text.substr(mark + 1)};
}

// One row of the table in cases(). The rows are filled by position, so a field added or moved here
// changes the meaning of each of them.
struct ForceCase {
    const char* name;
    std::vector<const char*> setup; ///< each must succeed
    const char* statement;
    int code;                       ///< 0, or the ORA code the statement fails with
    bool compilationErrors;         ///< the statement succeeds with the warning of a view created with errors
    // Written as viewStates builds it, sorted by text and joined with semicolons, because the two
    // are compared as whole strings.
    const char* views;              ///< OWNER.NAME:STATUS of every view, after the statement
    std::vector<const char*> after; ///< then each must succeed, as SYSTEM
    const char* viewsAfter;         ///< and the views then, when given
};

/// RB.W reads RB.T; RA may read RB.W.
const char* const kTable = "RB>CREATE TABLE t (a NUMBER(6), b VARCHAR2(10))";
// Needs kTable to have run first, as it is made without FORCE.
const char* const kView = "RB>CREATE VIEW w AS SELECT a, b FROM t";
// Without it RA could not name RB.W at all, and its cases would fail for the missing right instead
// of the invalid view.
const char* const kGrant = "RB>GRANT SELECT ON w TO ra";
/// Leaves RB.W invalid and, without the table, not compilable.
const char* const kDropTable = "RB>DROP TABLE t";
/// Leaves RB.W invalid but compilable.
const char* const kModifyTable = "RB>ALTER TABLE t MODIFY (b VARCHAR2(20))";

// The table is a static inside a function, so it is built by the first call and is complete when
// the suite is instantiated from it.
const std::vector<ForceCase>& cases()
{
    // In the first row, w reads a table that is not there, so w and then v are made invalid with
    // the warning. Once missing_table exists, SYSTEM's SELECT on rb.v compiles v and the w beneath
    // it, and both read VALID.
    static const std::vector<ForceCase> table = {
        {"sameSchemaOverAViewThatDoesNotCompile",
         {"RB>CREATE FORCE VIEW w AS SELECT a FROM missing_table"},
         "RB>CREATE FORCE VIEW v AS SELECT a FROM w",
         0,
         true,
         "RB.V:INVALID;RB.W:INVALID",
         {"RB>CREATE TABLE missing_table (a NUMBER)", "SYSTEM>SELECT count(*) FROM rb.v"},
         "RB.V:VALID;RB.W:VALID"},
        {"ownerOverAnotherSchemasViewThatDoesNotCompile",
         {kTable, kView, kGrant, kDropTable},
         "RA>CREATE FORCE VIEW v AS SELECT a FROM rb.w",
         0,
         true,
         "RA.V:INVALID;RB.W:INVALID",
         {kTable, "SYSTEM>SELECT count(*) FROM ra.v"},
         "RA.V:VALID;RB.W:VALID"},
        {"dbaOverAnotherSchemasViewThatDoesNotCompile",
         {kTable, kView, kGrant, kDropTable},
         "SYSTEM>CREATE FORCE VIEW ra.v AS SELECT a FROM rb.w",
         0,
         true,
         "RA.V:INVALID;RB.W:INVALID",
         {},
         nullptr},
        {"replacedOverAnotherSchemasViewThatDoesNotCompile",
         {kTable, kView, kGrant, "RA>CREATE VIEW v AS SELECT a FROM rb.w", kDropTable},
         "RA>CREATE OR REPLACE FORCE VIEW v AS SELECT a, b FROM rb.w",
         0,
         true,
         "RA.V:INVALID;RB.W:INVALID",
         {},
         nullptr},
        {"ownerOverAnotherSchemasViewThatCompiles",
         {kTable, kView, kGrant, kModifyTable},
         "RA>CREATE FORCE VIEW v AS SELECT a, b FROM rb.w",
         0,
         false,
         "RA.V:VALID;RB.W:VALID",
         {},
         nullptr},
        {"dbaOverAnotherSchemasViewThatCompiles",
         {kTable, kView, kGrant, kModifyTable},
         "SYSTEM>CREATE OR REPLACE FORCE VIEW ra.v AS SELECT a, b FROM rb.w",
         0,
         false,
         "RA.V:VALID;RB.W:VALID",
         {},
         nullptr},
        // Without FORCE the view it reads must compile.
        {"withoutForceOverAViewThatDoesNotCompile",
         {kTable, kView, kGrant, kDropTable},
         "RA>CREATE VIEW v AS SELECT a FROM rb.w",
         4063,
         false,
         "RB.W:INVALID",
         {},
         nullptr},
    };
    return table;
}

// GoogleTest finds this by its name and prints the case's name in failures instead of the raw
// bytes of the struct.
void PrintTo(const ForceCase& c, std::ostream* out)
{
    *out << c.name;
}

constexpr int kProfiles[] = {11, 13, 15}; // 9.2, 10.2, 11.2

// Gives the state of the views as one string, such as "RA.V:INVALID;RB.W:INVALID". It returns a
// value, so it can only use EXPECT, not ASSERT.
std::string viewStates(Connection& system)
{
    std::vector<std::vector<std::optional<std::string>>> rows;
    // The owner filter leaves out views of other schemas, and ORDER BY makes the string
    // independent of the order of creation.
    EXPECT_EQ(system.query("SELECT owner || '.' || object_name || ':' || status FROM dba_objects WHERE object_type = "
                           "'VIEW' AND owner IN ('RA', 'RB') ORDER BY 1",
                           rows),
              0);
    std::string text;
    // The separator goes before each row but the first. A null is spelled out, so it shows up as a
    // difference in the comparison.
    for (const auto& row : rows)
        text += (text.empty() ? "" : ";") + row[0].value_or("<null>");
    return text;
}

class ForceViewTest : public ::testing::TestWithParam<std::tuple<ForceCase, int>> {
protected:
    // Each test gets a home folder of its own, since its statements change the database.
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/oraemu-force-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home_ = pattern;
        const int serverType = std::get<1>(GetParam());
        // The cache key carries the server type because the content depends on it; with one key
        // for all, the profiles would share a database. The file's name, force.db, is what
        // "@force" in the connect strings refers to.
        orvo::testsupport::fillFromCache(
            "force-views-" + std::to_string(serverType), home_,
            [&](const std::filesystem::path& into) { writeDatabase(into / "force.db", serverType); });
        OciLibrary::get().setHome(home_.c_str());
    }
    void TearDown() override
    {
        // The library object outlives the test, so it is pointed back at the common databases
        // before the folder goes away.
        OciLibrary::get().setHome(OciLibrary::databases().c_str());
        std::filesystem::remove_all(home_);
    }
    /// Runs the step as its user; returns the code, and the warning flags in `warning`.
    int step(const std::string& text, int* warning = nullptr)
    {
        const auto [user, password, sql] = stepOf(text);
        // Each step logs on anew, so a setup may switch between users freely and no session state
        // passes from step to step.
        Connection connection(user + "@force", password);
        EXPECT_EQ(connection.code(), 0) << user;
        // The test is for capitals at the very start of the text; anything else goes to execute. A
        // query drops its rows and leaves the warning untouched.
        if (sql.rfind("SELECT", 0) == 0) {
            std::vector<std::vector<std::optional<std::string>>> rows;
            return connection.query(sql, rows);
        }
        const int code = connection.execute(sql);
        // Read straight after the statement, while the cursor still holds its flags.
        if (warning != nullptr)
            *warning = connection.cursor().wrn;
        return code;
    }
    std::filesystem::path home_;
};

TEST_P(ForceViewTest, makesTheViewAsAServerDoes)
{
    const ForceCase& c = std::get<0>(GetParam());
    // A failed setup ends the test, as the states checked later would mean nothing.
    for (const char* setup : c.setup)
        ASSERT_EQ(step(setup), 0) << setup;
    // Starts at a value that is neither of the two expected, so a warning that was never written
    // fails the check.
    int warning = -1;
    EXPECT_EQ(step(c.statement, &warning), c.code) << c.statement;
    // A refused statement, such as the one expecting 4063, has no warning to compare.
    if (c.code == 0) {
        EXPECT_EQ(warning, c.compilationErrors ? 0x21 : 0) << c.statement;
    }
    // This connection stays open across both readings, while the later steps run on connections of
    // their own; the second reading must therefore see what those changed.
    Connection system("SYSTEM@force", "manager");
    ASSERT_EQ(system.code(), 0);
    EXPECT_EQ(viewStates(system), c.views);
    for (const char* after : c.after)
        EXPECT_EQ(step(after), 0) << after;
    if (c.viewsAfter != nullptr) {
        EXPECT_EQ(viewStates(system), c.viewsAfter);
    }
}

// Seven cases on three server types make 21 tests.
INSTANTIATE_TEST_SUITE_P(Views, ForceViewTest,
                         ::testing::Combine(::testing::ValuesIn(cases()), ::testing::ValuesIn(kProfiles)),
                         [](const auto& info) {
                             // Test names must be unique and may hold only letters, digits and
                             // underscores, so the server type is appended, as in
                             // "dbaOverAnotherSchemasViewThatCompiles_13".
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(std::get<1>(info.param));
                         });

} // namespace
