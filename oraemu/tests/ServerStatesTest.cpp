// Statements whose effects on the states of objects follow a server's: materialized views made invalid by DDL on
// their masters and compiled again, partition maintenance and the index states it leaves, and the clauses of the
// project's scripts that a release does not yet have. Each case runs on an empty database of its profile.
#include "DictionaryQueries.h"
#include "OciLibrary.h"

#include "dbi/Connection.h"
#include "oraemu/dictionary/DictionaryBuilder.h"
#include "oraemu/dictionary/ServerProfile.h"
#include "testsupport/FixtureCache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using namespace oraemu::test;
using oraemu::DictionaryBuilder;
using oraemu::ServerProfile;

namespace {

/// HR (default tablespace USERS) and APP, each with CREATE SESSION only.
void writeDatabase(const std::filesystem::path& file, int serverType)
{
    // The profile for the server type shapes the new database, so the same four calls serve every
    // release the cases name. USERS is added before HR and APP because both name it as their
    // default tablespace.
    DictionaryBuilder builder(file, ServerProfile::forServerType(serverType));
    builder.addTablespace({"USERS", true, DictionaryBuilder::Allocation::System});
    builder.addUser({"HR", "hr", "USERS", {}, {"CREATE SESSION"}, {}});
    // APP holds nothing beyond its session, and some cases rest on that: its compile of hr.mv1
    // must end in 1031, and the view case has to grant it SELECT on v in its setup. A wider
    // privilege here would change what those cases prove.
    builder.addUser({"APP", "app", "USERS", {}, {"CREATE SESSION"}, {}});
    builder.commit();
}

// One row of the test table. The cases fill it by position, so a reordered or inserted field must
// be matched in every case below.
struct StateCase {
    // Becomes the last part of the GoogleTest name, so it must be unique over all the case
    // functions and hold only letters, digits and underscores.
    const char* name;
    // Selects the profile the database is built with, and is part of the key under which that
    // database is cached.
    int serverType;
    std::vector<const char*> setup; ///< each must succeed, as HR
    // The prefix is cut off before sending: "APP>SELECT a FROM hr.v" runs as "SELECT a FROM hr.v"
    // in a session of APP.
    const char* statement;          ///< as HR, or as APP when it starts with "APP>"
    // Written without a sign, such as 1031 for ORA-01031. Only the number is compared, not the
    // message.
    int code;                       ///< 0, or the ORA code the statement fails with
    // Run in order in one session, also after a statement that was meant to fail, which shows what
    // the refusal left in place. An entry that is not a SELECT is executed and can change what the
    // next ones see. Expected rows are one string, with commas between columns and semicolons
    // between rows.
    std::vector<Check> checks;      ///< as HR
};

// These are server type numbers as ServerProfile::forServerType takes them, not release numbers:
// release 9.2 is 11. The one case for 9.0 passes a plain 9.
constexpr int k92 = 11;
constexpr int k102 = 13;
constexpr int k112 = 15;

/// Two masters, a materialized view over each and a plain view over the first.
const std::vector<const char*> kMasters = {"CREATE TABLE m1 (a NUMBER, b VARCHAR2(10))",
                                           "CREATE TABLE m2 (a NUMBER)",
                                           "INSERT INTO m1 VALUES (1, 'x')",
                                           "CREATE MATERIALIZED VIEW mv1 AS SELECT a, b FROM m1",
                                           "CREATE MATERIALIZED VIEW mv2 AS SELECT a FROM m2",
                                           "CREATE VIEW v1 AS SELECT a, b FROM m1"};

// The extra statements go after the shared ones because they alter or drop the masters created
// there. The shared list is copied, so no case can change it for another.
std::vector<const char*> withMasters(std::vector<const char*> more)
{
    std::vector<const char*> all = kMasters;
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

// The type filter is needed because a materialized view's container is a table of the same name,
// which would otherwise add a row of its own. The ORDER BY keeps the compared string stable.
constexpr const char* kStates = "SELECT object_name, object_type, status FROM user_objects WHERE object_type IN "
                                "('MATERIALIZED VIEW', 'VIEW') ORDER BY 1";

// In the cases built on the shared masters, the objects over the untouched master serve as a
// control: a rename in m1 must reach MV1 and V1, both of which select b, and leave MV2 valid.
// Statuses are read with the object type in the filter, as the name alone also matches the
// container table.
std::vector<StateCase> materializedViewCases()
{
    // After m2 is dropped, MV2 is invalid but can still be queried, since its rows live in its own
    // container; the count is 0 because m2 never held a row. In the compile case the MODIFY
    // invalidates both MV1 and V1, and V1 staying INVALID shows that COMPILE touches only the view
    // it names. Compiling over a dropped master returns 0 although the view stays INVALID, so the
    // code alone does not tell whether a compile worked.
    return {
        {"masterColumnRenamedMakesTheMaterializedViewInvalid",
         k102,
         kMasters,
         "ALTER TABLE m1 RENAME COLUMN b TO c",
         0,
         {{kStates, "MV1,MATERIALIZED VIEW,INVALID;MV2,MATERIALIZED VIEW,VALID;V1,VIEW,INVALID"},
          {"SELECT name, status FROM user_snapshots ORDER BY 1", "MV1,INVALID;MV2,VALID"}}},
        {"masterDroppedMakesTheMaterializedViewInvalid",
         k112,
         kMasters,
         "DROP TABLE m2",
         0,
         {{kStates, "MV1,MATERIALIZED VIEW,VALID;MV2,MATERIALIZED VIEW,INVALID;V1,VIEW,VALID"},
          {"SELECT count(*) FROM mv2", "0"}}},
        {"compileMakesTheMaterializedViewValidAgain",
         k92,
         withMasters({"ALTER TABLE m1 MODIFY (b VARCHAR2(20))"}),
         "ALTER MATERIALIZED VIEW mv1 COMPILE",
         0,
         {{kStates, "MV1,MATERIALIZED VIEW,VALID;MV2,MATERIALIZED VIEW,VALID;V1,VIEW,INVALID"}}},
        // The container holds the query's rows when the view is built, none when its build is deferred.
        {"containerFilledWhenBuilt",
         k102,
         {"CREATE TABLE m (a NUMBER)", "INSERT INTO m VALUES (1)", "INSERT INTO m VALUES (2)"},
         "CREATE MATERIALIZED VIEW mv AS SELECT a FROM m",
         0,
         {{"SELECT a FROM mv ORDER BY a", "1;2"}}},
        {"containerEmptyWhenBuildDeferred",
         k102,
         {"CREATE TABLE m (a NUMBER)", "INSERT INTO m VALUES (1)"},
         "CREATE MATERIALIZED VIEW mv BUILD DEFERRED REFRESH COMPLETE ON DEMAND AS SELECT a FROM m",
         0,
         {{"SELECT count(*) FROM mv", "0"}}},
        {"compileOverADroppedMasterLeavesItInvalid",
         k102,
         withMasters({"DROP TABLE m2"}),
         "ALTER MATERIALIZED VIEW hr.mv2 COMPILE",
         0,
         {{"SELECT status FROM user_objects WHERE object_name = 'MV2' AND object_type = 'MATERIALIZED VIEW'",
           "INVALID"}}},
        {"snapshotCompileAsTheOldName",
         k102,
         withMasters({"ALTER TABLE m1 MODIFY (b VARCHAR2(20))"}),
         "ALTER SNAPSHOT mv1 COMPILE",
         0,
         {{"SELECT status FROM user_objects WHERE object_name = 'MV1' AND object_type = 'MATERIALIZED VIEW'",
           "VALID"}}},
        {"refusesCompileOfAMissingMaterializedView", k102, {}, "ALTER MATERIALIZED VIEW nothere COMPILE", 12003, {}},
        {"refusesCompileOfAnotherSchemasMaterializedView",
         k102,
         kMasters,
         "APP>ALTER MATERIALIZED VIEW hr.mv1 COMPILE",
         1031,
         {}},
    };
}

// The first case needs two users. APP may select from v but has no grant on t, so the view left
// invalid by the MODIFY can become valid during APP's query only if it is compiled with HR's
// rights.
std::vector<StateCase> viewCases()
{
    // The star is expanded when the view is created, so the stored text lists quoted names; the
    // comma in that expected string belongs to the text and does not separate two columns. For the
    // aggregates, COUNT(*) gives a NUMBER of length 22, while MAX(region) keeps the type and
    // length of its argument, VARCHAR2 of 20.
    return {
        {"otherSchemasInvalidViewCompiledAsItsOwner",
         k102,
         {"CREATE TABLE t (a VARCHAR2(10))", "INSERT INTO t VALUES ('x')", "CREATE VIEW v AS SELECT a FROM t",
          "GRANT SELECT ON v TO app", "ALTER TABLE t MODIFY (a VARCHAR2(20))"},
         "APP>SELECT a FROM hr.v",
         0,
         {{"SELECT status FROM user_objects WHERE object_name = 'V'", "VALID"}}},
        {"selectStarStoredWithItsColumns",
         k102,
         {"CREATE TABLE t (a NUMBER, b VARCHAR2(5))"},
         "CREATE VIEW v AS SELECT * FROM t",
         0,
         {{"SELECT text FROM user_views", "SELECT \"A\",\"B\" FROM t"}}},
        {"aggregateColumnsTakeTheirTypes",
         k102,
         {"CREATE TABLE t (region VARCHAR2(20))"},
         "CREATE VIEW v AS SELECT COUNT(*) n, MAX(region) r FROM t",
         0,
         {{"SELECT column_name, data_type, data_length FROM user_tab_columns WHERE table_name = 'V' ORDER BY column_id",
           "N,NUMBER,22;R,VARCHAR2,20"}}},
    };
}

/// A range-hash table of two partitions with two subpartitions each, and a LOCAL index on it; a range table with
/// its LOCAL index.
const std::vector<const char*> kPartitioned = {
    "CREATE TABLE c (a NUMBER, b NUMBER) PARTITION BY RANGE (a) SUBPARTITION BY HASH (b) SUBPARTITIONS 2"
    " (PARTITION p1 VALUES LESS THAN (10), PARTITION p2 VALUES LESS THAN (MAXVALUE))",
    "CREATE INDEX ci ON c (a) LOCAL",
    "CREATE TABLE r (a NUMBER) PARTITION BY RANGE (a) (PARTITION p1 VALUES LESS THAN (10),"
    " PARTITION p2 VALUES LESS THAN (MAXVALUE))",
    "CREATE INDEX ri ON r (a) LOCAL"};

// The additions run once both tables and their local indexes exist. In r a value below 10 lands in
// p1 and the rest in p2, so inserting 1 fills p1, while inserting 20 leaves p1 empty.
std::vector<const char*> withPartitioned(std::vector<const char*> more)
{
    std::vector<const char*> all = kPartitioned;
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

// Counting per partition and status avoids naming the subpartitions, to which the CREATE TABLE
// gives no names. A partition changed as a whole shows one row, such as P2,UNUSABLE,2; one changed
// halfway would show two rows with a count of 1 each. There is no filter on the index, so the
// query suits a schema with a single composite index.
constexpr const char* kSubpartitionStates =
    "SELECT partition_name, status, count(*) FROM user_ind_subpartitions GROUP BY partition_name, status ORDER BY 1, 2";

// The first case takes entries 0 and 1 of the shared list by position, the composite table and its
// index, so new entries belong at the end of that list. C and R both have partitions named P1 and
// P2, which lets a check on RI show that a change to CI stayed with CI.
std::vector<StateCase> partitionCases()
{
    // RG indexes a + 0 because RI already covers a, and Oracle refuses a second index on the same
    // column list. Without LOCAL it is a global index, so its state is in user_indexes; RI shows
    // N/A there, as a partitioned index keeps its states per partition. The empty-partition case
    // puts its row 20 into p2, proving that the moved partition's own rows count, not those of the
    // table. The truncate case keeps 20 and loses 1.
    return {
        {"localIndexOfACompositeTableIsComposite",
         k102,
         {kPartitioned[0]},
         kPartitioned[1],
         0,
         {{"SELECT partitioning_type, subpartitioning_type, locality FROM user_part_indexes", "RANGE,HASH,LOCAL"},
          {"SELECT partition_name, composite, subpartition_count FROM user_ind_partitions ORDER BY 1",
           "P1,YES,2;P2,YES,2"},
          {kSubpartitionStates, "P1,USABLE,2;P2,USABLE,2"},
          {"SELECT count(*) FROM user_tab_subpartitions", "4"},
          {"ALTER INDEX ci REBUILD PARTITION p1", "", 14287},
          {"ALTER INDEX ci REBUILD SUBPARTITION nothere", "", 14251}}},
        {"modifyPartitionUnusableOfACompositeIndex",
         k112,
         kPartitioned,
         "ALTER INDEX ci MODIFY PARTITION p2 UNUSABLE",
         0,
         {{kSubpartitionStates, "P1,USABLE,2;P2,UNUSABLE,2"},
          {"SELECT partition_name, status FROM user_ind_partitions WHERE index_name = 'RI' ORDER BY 1",
           "P1,USABLE;P2,USABLE"}}},
        {"modifyPartitionUnusableOfARangeIndex",
         k92,
         kPartitioned,
         "ALTER INDEX ri MODIFY PARTITION p1 UNUSABLE",
         0,
         {{"SELECT partition_name, status FROM user_ind_partitions WHERE index_name = 'RI' ORDER BY 1",
           "P1,UNUSABLE;P2,USABLE"},
          {"ALTER INDEX ri REBUILD PARTITION p1", ""},
          {"SELECT status FROM user_ind_partitions WHERE index_name = 'RI' AND partition_name = 'P1'", "USABLE"}}},
        {"modifyTablePartitionUnusableLocalIndexes",
         k102,
         kPartitioned,
         "ALTER TABLE c MODIFY PARTITION p1 UNUSABLE LOCAL INDEXES",
         0,
         {{kSubpartitionStates, "P1,UNUSABLE,2;P2,USABLE,2"},
          {"ALTER TABLE c MODIFY PARTITION p1 REBUILD UNUSABLE LOCAL INDEXES", ""},
          {kSubpartitionStates, "P1,USABLE,2;P2,USABLE,2"}}},
        // Only a partition that holds rows changes the indexes: MOVE leaves its local partitions and the global
        // indexes unusable, TRUNCATE the global ones.
        {"movePartitionWithRows",
         k102,
         withPartitioned({"INSERT INTO r VALUES (1)", "CREATE INDEX rg ON r (a + 0)"}),
         "ALTER TABLE r MOVE PARTITION p1",
         0,
         {{"SELECT partition_name, status FROM user_ind_partitions WHERE index_name = 'RI' ORDER BY 1",
           "P1,UNUSABLE;P2,USABLE"},
          {"SELECT index_name, status FROM user_indexes WHERE index_name IN ('RI', 'RG') ORDER BY 1",
           "RG,UNUSABLE;RI,N/A"},
          {"SELECT count(*) FROM r", "1"}}},
        {"moveEmptyPartitionKeepsTheIndexes",
         k112,
         withPartitioned({"INSERT INTO r VALUES (20)", "CREATE INDEX rg ON r (a + 0)"}),
         "ALTER TABLE r MOVE PARTITION p1",
         0,
         {{"SELECT status FROM user_ind_partitions WHERE index_name = 'RI' ORDER BY 1", "USABLE;USABLE"},
          {"SELECT status FROM user_indexes WHERE index_name = 'RG'", "VALID"}}},
        {"truncatePartitionDeletesItsRows",
         k92,
         withPartitioned({"INSERT INTO r VALUES (1)", "INSERT INTO r VALUES (20)", "CREATE INDEX rg ON r (a + 0)"}),
         "ALTER TABLE r TRUNCATE PARTITION p1 DROP STORAGE",
         0,
         {{"SELECT a FROM r", "20"},
          {"SELECT status FROM user_ind_partitions WHERE index_name = 'RI' ORDER BY 1", "USABLE;USABLE"},
          {"SELECT status FROM user_indexes WHERE index_name = 'RG'", "UNUSABLE"}}},
        {"truncatePartitionUpdatingGlobalIndexes",
         k102,
         withPartitioned({"INSERT INTO r VALUES (1)", "CREATE INDEX rg ON r (a + 0)"}),
         "ALTER TABLE r TRUNCATE PARTITION p1 UPDATE GLOBAL INDEXES",
         0,
         {{"SELECT count(*) FROM r", "0"}, {"SELECT status FROM user_indexes WHERE index_name = 'RG'", "VALID"}}},
        {"refusesMoveOfACompositePartition", k102, kPartitioned, "ALTER TABLE c MOVE PARTITION p1", 14257, {}},
        {"refusesTruncateOfAMissingPartition", k102, kPartitioned, "ALTER TABLE r TRUNCATE PARTITION p9", 2149, {}},
        {"refusesModifyOfAMissingIndexPartition",
         k102,
         kPartitioned,
         "ALTER INDEX ri MODIFY PARTITION p9 UNUSABLE",
         2149,
         {}},
    };
}

/// The clauses of the project's scripts that came with a release: refused before it, as its SQL Reference has
/// them not, and taken from it on.
std::vector<StateCase> releaseClauseCases()
{
    // A refusal must leave the schema as it was: after 933 on 9.2 the materialized view is still
    // counted once. Where PRESERVE TABLE is taken, the view is gone and its container stays behind
    // as the ordinary table MV. For RENAME COLUMN the boundary lies between 9.0 and 9.2, for the
    // other pairs between 9.2 and 10.2.
    return {
        {"preserveTableRefusedOn9_2",
         k92,
         {"CREATE TABLE m (a NUMBER)", "CREATE MATERIALIZED VIEW mv AS SELECT a FROM m"},
         "DROP MATERIALIZED VIEW mv PRESERVE TABLE",
         933,
         {{"SELECT count(*) FROM user_snapshots", "1"}}},
        {"preserveTableTakenOn10_2",
         k102,
         {"CREATE TABLE m (a NUMBER)", "CREATE MATERIALIZED VIEW mv AS SELECT a FROM m"},
         "DROP MATERIALIZED VIEW mv PRESERVE TABLE",
         0,
         {{"SELECT count(*) FROM user_snapshots", "0"}, {"SELECT table_name FROM user_tables ORDER BY 1", "M;MV"}}},
        {"binaryFloatRefusedOn9_2", k92, {}, "CREATE TABLE t (a BINARY_FLOAT)", 902, {}},
        {"binaryDoubleTakenOn10_2",
         k102,
         {},
         "CREATE TABLE t (a BINARY_DOUBLE)",
         0,
         {{"SELECT data_type FROM user_tab_columns", "BINARY_DOUBLE"}}},
        {"dropTablePurgeRefusedOn9_2", k92, {"CREATE TABLE t (a NUMBER)"}, "DROP TABLE t PURGE", 933, {}},
        {"dropTablePurgeTakenOn10_2",
         k102,
         {"CREATE TABLE t (a NUMBER)"},
         "DROP TABLE t PURGE",
         0,
         {{"SELECT count(*) FROM user_tables", "0"}}},
        {"renameColumnRefusedOn9_0", 9, {"CREATE TABLE t (a NUMBER)"}, "ALTER TABLE t RENAME COLUMN a TO b", 14155, {}},
        {"renameColumnTakenOn9_2",
         k92,
         {"CREATE TABLE t (a NUMBER)"},
         "ALTER TABLE t RENAME COLUMN a TO b",
         0,
         {{"SELECT column_name FROM user_tab_columns", "B"}}},
        {"compressTakenOn9_2",
         k92,
         {},
         "CREATE TABLE t (a NUMBER) COMPRESS",
         0,
         {{"SELECT compression FROM user_tables", "ENABLED"}}},
    };
}

const std::vector<StateCase>& cases()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const std::vector<StateCase> table = [] {
        std::vector<StateCase> all;
        // A new case function has to be added to this list, with the same signature, or its cases
        // are never run.
        for (std::vector<StateCase> (*part)() :
             {&viewCases, &materializedViewCases, &partitionCases, &releaseClauseCases}) {
            // The result is held in a variable because both iterators must come from the same
            // vector; calling the function once for each would pair iterators of two different
            // ones.
            const std::vector<StateCase> more = part();
            all.insert(all.end(), more.begin(), more.end());
        }
        return all;
    }();
    return table;
}

// Gives each case a private directory with a database of its server type, so the DDL of one case
// cannot show up in another.
class ServerStatesTest : public DictionaryFixtureTest, public ::testing::WithParamInterface<StateCase> {
protected:
    void SetUp() override
    {
        DictionaryFixtureTest::SetUp();
        // mkdtemp writes the final name over the six X characters, so this must be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/oraemu-states-XXXXXX";
        // A failed assertion here returns from SetUp, and GoogleTest then skips the test body.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home_ = pattern;
        // Goes into both the cache key and the builder call; without it in the key, cases of
        // different releases would share one database.
        const int serverType = GetParam().serverType;
        // Built once per build of the program and profile: every case changes a copy of its own.
        orvo::testsupport::fillFromCache(
            "server-states-" + std::to_string(serverType), home_,
            [&](const std::filesystem::path& into) { writeDatabase(into / "states.db", serverType); });
        // Has to follow the copy and precede the first connect in the test body, which opens
        // "states" from this directory.
        OciLibrary::get().setHome(home_.c_str());
    }
    // The sessions are locals of the test body and so are released before this runs and the
    // directory is deleted.
    void TearDown() override
    {
        DictionaryFixtureTest::TearDown();
        std::filesystem::remove_all(home_);
    }
    std::filesystem::path home_;
};

// Runs the setup, the statement and the checks against one database. Setup failures end the test,
// as later results would mean nothing, while a wrong code or row is recorded and the remaining
// checks still run.
TEST_P(ServerStatesTest, leavesTheStatesAServerLeaves)
{
    const StateCase& c = GetParam();
    const ConnectionPtr hr = connect("states", L"HR", L"hr");
    for (const char* statement : c.setup) {
        ASSERT_EQ(exec(*hr, widen(statement)), 0) << statement;
        // DDL commits by itself in Oracle, but an INSERT does not, and APP's separate session sees
        // only committed rows.
        ASSERT_EQ(exec(*hr, L"COMMIT"), 0);
    }
    const std::string text = c.statement;
    // Searching backwards from position 0 can match only at the start, so this is a plain prefix
    // test.
    const bool asApp = text.rfind("APP>", 0) == 0;
    if (asApp) {
        // This session lives only for the block, so it is closed before HR's checks begin.
        const ConnectionPtr app = connect("states", L"APP", L"app");
        // APP's statement may be a query, so it goes through run; only its code is compared, and
        // any rows are ignored.
        EXPECT_EQ(run(*app, widen(text.substr(4))).code, c.code) << text;
    } else {
        EXPECT_EQ(exec(*hr, widen(text)), c.code) << text;
    }
    for (const Check& check : c.checks) {
        // The test is exact: a query has to start with SELECT in capitals and no leading blank.
        // Otherwise it is merely executed and its expected rows are not compared, which is why the
        // ALTER entries carry an empty string.
        if (std::string(check.query).rfind("SELECT", 0) != 0) {
            EXPECT_EQ(exec(*hr, widen(check.query)), check.code) << check.query;
            continue;
        }
        // Code and rows are compared separately, so a mismatch shows whether the query failed or
        // returned something else.
        const Outcome outcome = run(*hr, widen(check.query));
        EXPECT_EQ(outcome.code, check.code) << check.query;
        EXPECT_EQ(flat(outcome.rows), check.rows) << check.query;
    }
}

// The case's name replaces GoogleTest's default index, so a single case can be picked with a
// filter on its name.
INSTANTIATE_TEST_SUITE_P(States, ServerStatesTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

} // namespace
