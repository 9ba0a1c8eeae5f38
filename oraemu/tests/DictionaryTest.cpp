// The emulated data dictionary through the driver: server profiles, privileges, the catalog and its fixture.
#include "DictionaryQueries.h"
#include "OciLibrary.h"

#include "dbi/Connection.h"
#include "dbi/Number.h"
#include "dbi/ResultSet.h"
#include "dbi/SQLDataCorruption.h"
#include "dbi/SQLDataTruncation.h"
#include "dbi/SQLParseException.h"
#include "dbi/Statement.h"
#include "dbi/auto_statement.h"
#include "dbi/oracle/OraSession.h"
#include "dbi/oracle/Oracle7Driver.h"
#include "oraemu/dictionary/DictionaryBuilder.h"
#include "oraemu/dictionary/ServerProfile.h"
#include "testsupport/ParseAllHarness.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace oraemu::test;
using oraemu::DictionaryBuilder;
using oraemu::ServerProfile;
using orvo::testsupport::DictionaryFixture;
using orvo::testsupport::Login;
using orvo::testsupport::ParseAllHarness;

namespace {

/// Points the library at the dictionary databases for the test, and back at the built ones after.
class DictionaryTest : public ::testing::Test {
protected:
    // The home is state of the shared OciLibrary object, so setting it here affects later connects
    // in the whole test program. Tests that build their own databases change it again in their
    // bodies and leave the restoring to TearDown.
    void SetUp() override
    {
        harness();
        OciLibrary::get().setHome(DictionaryFixture::home().c_str());
    }
    // gtest runs this after a fatal ASSERT as well, so a test that pointed the home at its own
    // folder and stopped halfway still leaves the next test suite the built databases.
    void TearDown() override { OciLibrary::get().setHome(OciLibrary::databases().c_str()); }

    // Hands out a connection the harness owns. Callers must not close it, unlike the connections
    // the tests below open through the driver and wrap in a closing unique_ptr.
    dbi::Connection& as(int serverType, const char* user) { return harness().connection(serverType, login(user)); }
};

// Opens a new session for each pair of profile and login instead of taking the harness
// connections, so that OraSession works out the version from its own queries under the rights of
// that login.
TEST_F(DictionaryTest, everyProfileAnswersTheVersionProbeWithItsVersionAndServerType)
{
    for (const ServerProfile& profile : ServerProfile::all()) {
        for (const Login& entry : DictionaryFixture::logins()) {
            orvo::ora::OraSession session;
            session.setConnection(
                harness().driver().connect(widen(DictionaryFixture::databaseName(profile.serverType())),
                                           widen(entry.user), widen(entry.password)));
            // The version is compared as text and the server type separately, so a right version
            // string mapped to the wrong type code still fails.
            EXPECT_EQ(session.getServerVersion().toString(), widen(profile.version()))
                << profile.serverType() << " " << entry.user;
            EXPECT_EQ(session.getServerVersion().getServerType(), profile.serverType()) << entry.user;
        }
    }
}

// Runs one set of texts against each profile and expects either success or the exact Oracle error.
// A missing table or view gives 942, while a missing column in an existing one gives 904.
TEST_F(DictionaryTest, objectsAndColumnsExistFromTheServerTypeThatFirstHasThem)
{
    for (const ServerProfile& profile : ServerProfile::all()) {
        const int code = profile.serverType();
        dbi::Connection& dict = as(code, "DICT");
        // The quotes are needed because an Oracle identifier that starts with an underscore is not
        // valid unquoted.
        const Outcome edition = run(dict, L"SELECT count(*) FROM sys.\"_CURRENT_EDITION_OBJ\" o");
        if (code >= 14) {
            EXPECT_EQ(edition.code, 0) << code;
        } else {
            EXPECT_EQ(edition.code, 942) << code;
            // Offsets count from zero. "SELECT count(*) FROM " is 21 characters long, so 21 points
            // at the "sys" of the missing object.
            EXPECT_EQ(edition.offset, 21) << code;
        }
        // The type column is called TYPE below server type 5 and TYPE# from then on. Both names
        // are tried everywhere, so exactly one of the two texts must fail on each profile, which
        // also catches a profile that accepts both.
        const Outcome oldType = run(dict, L"SELECT o.type FROM sys.obj$ o");
        const Outcome newType = run(dict, L"SELECT o.type# FROM sys.obj$ o");
        const Outcome cycle = run(dict, L"SELECT s.cycle FROM sys.seq$ s");
        EXPECT_EQ(oldType.code, code < 5 ? 0 : 904) << code;
        EXPECT_EQ(newType.code, code < 5 ? 904 : 0) << code;
        EXPECT_EQ(cycle.code, code < 5 ? 0 : 904) << code;
        if (code >= 5) {
            // The error points at the column reference "o.type", which follows the seven
            // characters of "SELECT ". Below type 5 the text succeeds, so there is no offset to
            // check.
            EXPECT_EQ(oldType.offset, 7) << code;
        }
        // The extent-management columns of the tablespaces view exist from 8.1, the block size from 9.0.
        EXPECT_EQ(run(dict, L"SELECT extent_management FROM dba_tablespaces").code, code < 6 ? 904 : 0) << code;
        EXPECT_EQ(run(dict, L"SELECT block_size FROM dba_tablespaces").code, code < 9 ? 904 : 0) << code;
        // Below type 5 the whole view is absent, not just a column, hence 942 where the two checks
        // before it expect 904.
        EXPECT_EQ(run(dict, L"SELECT directory_name FROM dba_directories").code, code < 5 ? 942 : 0) << code;
        // Between 8.1 and 9.0 the objects view names LOB partitions as later releases name subpartitions.
        if (code >= 5) {
            // Only server types 6 to 9 use the shifted names. Type 5 already answers as the types
            // from 10 on do: at type 5 the partition P1 is a LOB PARTITION, at type 8 it is a LOB
            // SUBPARTITION and its subpartition SP1 is UNDEFINED.
            const bool old = code >= 6 && code <= 9;
            // ORDER BY 1 sorts by the subobject name, which puts P1 before SP1. The expected rows
            // depend on that order.
            EXPECT_EQ(run(dict, L"SELECT subobject_name, object_type FROM dba_objects WHERE object_name = "
                                L"'LOB_PARTS' ORDER BY 1")
                          .rows,
                      (std::vector<std::vector<std::wstring>>{{L"P1", old ? L"LOB SUBPARTITION" : L"LOB PARTITION"},
                                                              {L"SP1", old ? L"UNDEFINED" : L"LOB SUBPARTITION"}}))
                << code;
        }
    }
}

// Builds a database from a profile with one column taken out and checks both sides: a text naming
// that column fails at the column, and a text over the same view without it still returns its row.
TEST_F(DictionaryTest, aProfileVariantWithoutAColumnRejectsATextNamingIt)
{
    const std::filesystem::path folder = DictionaryFixture::home() / "variant";
    std::filesystem::create_directories(folder);
    // Type 11 normally has BLOCK_SIZE, since the column exists from type 9 on, so the 904 below
    // can come only from the removal.
    const ServerProfile variant = ServerProfile::forServerType(11).withoutColumn("DBA_TABLESPACES", "BLOCK_SIZE");
    DictionaryBuilder builder(folder / "variant.db", variant);
    builder.addTablespace({"USERS"});
    // The user needs SELECT ANY DICTIONARY to reach sys.dba_tablespaces. Without it the query
    // would end in 942 and never get as far as the missing column.
    builder.addUser({"DICT", "dict", "USERS", "USERS", {"SELECT ANY DICTIONARY"}, {}});
    builder.commit();
    // The connect string "variant" stands for variant.db in the current home, so the home has to
    // change before the connect below.
    OciLibrary::get().setHome(folder.c_str());
    // The deleter calls close() on the connection instead of deleting it, and runs even when a
    // check ends the test early.
    std::unique_ptr<dbi::Connection, void (*)(dbi::Connection*)> connection(
        harness().driver().connect(L"variant", L"dict", L"dict"), [](dbi::Connection* c) { c->close(); });
    const Outcome with = run(*connection, L"SELECT tablespace_name, block_size FROM sys.dba_tablespaces");
    EXPECT_EQ(with.code, 904);
    // "SELECT " takes 7 characters, "tablespace_name" 15 and ", " 2, so block_size starts at
    // offset 24.
    EXPECT_EQ(with.offset, 24);
    const Outcome without = run(*connection, L"SELECT tablespace_name, status FROM sys.dba_tablespaces");
    EXPECT_EQ(without.code, 0);
    EXPECT_EQ(without.rows, (std::vector<std::vector<std::wstring>>{{L"USERS", L"ONLINE"}}));
}

// Runs eight texts under several logins and compares each result with one letter of an expected
// pattern. The texts go from the base table through the DBA views to objects that an ordinary user
// can read.
TEST_F(DictionaryTest, privilegesDecideWhatTheDictionaryShows)
{
    // VIEWER is described here directly instead of being looked up through login(). It holds a
    // grant on a single DBA view, which separates object grants from the broad dictionary rights
    // of the other logins.
    const Login viewer{"VIEWER", "viewer", "a grant on DBA_VIEWS"};
    struct Who {
        int serverType;
        Login login;
        const char* readable; ///< one letter per text below: r rows, - ORA-00942
    };
    // The order matters: text k is judged by letter k of each pattern, so a text added or moved
    // here means changing the patterns of all cases. DBA_VIEWS appears both with and without the
    // SYS prefix to show that the public name follows the same rights.
    const std::wstring texts[] = {L"SELECT count(*) FROM sys.obj$",      L"SELECT count(*) FROM sys.dba_objects",
                                  L"SELECT count(*) FROM sys.dba_views", L"SELECT count(*) FROM dba_views",
                                  L"SELECT count(*) FROM sys.dual",      L"SELECT count(*) FROM user_objects",
                                  L"SELECT count(*) FROM all_users",     L"SELECT count(*) FROM table_privilege_map"};
    // For VIEWER the pattern "--rrrrrr" refuses obj$ and dba_objects and opens both spellings of
    // dba_views and what follows. CATALOG loses only the base table, and PLAIN loses the first
    // four texts. Types 9 and 13 lie on both sides of the change in the privilege that opens the
    // dictionary.
    const Who cases[] = {
        {9, login("DICT"), "rrrrrrrr"},    {13, login("DICT"), "rrrrrrrr"}, {13, login("CATALOG"), "-rrrrrrr"},
        {9, login("CATALOG"), "-rrrrrrr"}, {13, viewer, "--rrrrrr"},        {13, login("PLAIN"), "----rrrr"},
        {9, login("PLAIN"), "----rrrr"},
    };
    for (const Who& who : cases) {
        dbi::Connection& connection = harness().connection(who.serverType, who.login);
        for (std::size_t k = 0; k < std::size(texts); ++k) {
            const Outcome outcome = run(connection, texts[k]);
            const std::string where = std::to_string(who.serverType) + " " + who.login.user + ": ";
            if (who.readable[k] == 'r') {
                EXPECT_EQ(outcome.code, 0) << where << std::string(texts[k].begin(), texts[k].end());
                // count(*) without GROUP BY returns one row even over an empty view, so the size
                // check holds whatever the view contains.
                EXPECT_EQ(outcome.rows.size(), 1u);
            } else {
                // An object the user may not see gives the same 942 as one that does not exist, as
                // in Oracle. The offset is 21 for each text because they all start with "SELECT
                // count(*) FROM ".
                EXPECT_EQ(outcome.code, 942) << where << std::string(texts[k].begin(), texts[k].end());
                EXPECT_EQ(outcome.offset, 21) << where;
            }
        }
    }
}

// Checks the privileges the session layer computes against what the server really allows: the bit
// said to open the dictionary must be set exactly when a read of obj$ succeeds.
TEST_F(DictionaryTest, sessionPrivilegeBitsAndRolesAgreeWithTheDictionary)
{
    const Login admin{"ADMIN", "admin", "SYSDBA"};
    // Types 9 and 10 are the last one before and the first one after the change of the deciding
    // privilege, and 13 is a later type.
    for (const int code : {9, 10, 13}) {
        for (const Login& who : {login("DICT"), login("CATALOG"), login("PLAIN"), admin}) {
            orvo::ora::OraSession session;
            session.setConnection(harness().driver().connect(widen(DictionaryFixture::databaseName(code)),
                                                             widen(who.user), widen(who.password)));
            const int bits = session.getSessionPrivileges(false);
            // The capture's rule: SELECT ANY TABLE before 9.2, SELECT ANY DICTIONARY from then on.
            const int accessBit =
                code < 10 ? orvo::ora::OraSession::kSelectAnyTable : orvo::ora::OraSession::kSelectAnyDictionary;
            const bool access = (bits & accessBit) != 0;
            const Outcome base = run(*session.getConnection(), L"SELECT count(*) FROM sys.obj$");
            // Comparing the two booleans catches errors in both directions: a bit without access,
            // and access without the bit. CATALOG, for example, must have no bit, since its role
            // opens the DBA views but not sys.obj$.
            EXPECT_EQ(base.code == 0, access) << code << " " << who.user;
            EXPECT_EQ((bits & orvo::ora::OraSession::kSysdba) != 0, who.user == "ADMIN") << code;
            // The role is expected for CATALOG alone. ADMIN reads the dictionary through its
            // privileges, so the role must not be inferred from that access.
            EXPECT_EQ(session.hasRole(orvo::sql::Identifier(L"SELECT_CATALOG_ROLE")), who.user == "CATALOG");
            EXPECT_TRUE(session.hasRole(orvo::sql::Identifier(L"CONNECT")));
        }
    }
}

// Two separate rules share this test: the privilege check on ALTER SESSION, made on harness
// connections, and the read-only transaction, made in a database of its own so that the new table
// does not touch the shared ones.
TEST_F(DictionaryTest, sqlTraceNeedsAlterSessionAndReadOnlyTransactionsRefuseWrites)
{
    // 1031 is Oracle's "insufficient privileges". The second statement, under DICT, shows that the
    // refusal depends on the user and not on the setting.
    EXPECT_EQ(exec(as(13, "PLAIN"), L"ALTER SESSION SET sql_trace = TRUE"), 1031);
    EXPECT_EQ(exec(as(13, "DICT"), L"ALTER SESSION SET sql_trace = FALSE"), 0);

    const std::filesystem::path folder = DictionaryFixture::home() / "writes";
    std::filesystem::create_directories(folder);
    DictionaryBuilder builder(folder / "writes.db", ServerProfile::forServerType(13));
    builder.addUser({"SCOTT", "tiger", {}, {}, {"CREATE SESSION"}, {}});
    builder.commit();
    OciLibrary::get().setHome(folder.c_str());
    std::unique_ptr<dbi::Connection, void (*)(dbi::Connection*)> connection(
        harness().driver().connect(L"writes", L"scott", L"tiger"), [](dbi::Connection* c) { c->close(); });
    // These steps use ASSERT because the later checks mean nothing if the table or the transaction
    // mode is missing.
    ASSERT_EQ(exec(*connection, L"CREATE TABLE t (x NUMBER)"), 0);
    ASSERT_EQ(exec(*connection, L"SET TRANSACTION READ ONLY"), 0);
    // ORA-01456 refuses a change inside a read-only transaction. It must leave the transaction
    // open, so that the COMMIT after it is what ends the mode.
    EXPECT_EQ(exec(*connection, L"INSERT INTO t VALUES (1)"), 1456);
    ASSERT_EQ(exec(*connection, L"COMMIT"), 0);
    // The same INSERT now succeeds because COMMIT ended the read-only transaction. The count of 1
    // that follows also proves that the refused INSERT left no row behind.
    EXPECT_EQ(exec(*connection, L"INSERT INTO t VALUES (1)"), 0);
    EXPECT_EQ(run(*connection, L"SELECT count(*) FROM t").rows, (std::vector<std::vector<std::wstring>>{{L"1"}}));
}

/// The fixture of the spot queries: two users, a role, tablespaces of each kind and one object of each kind
/// this catalog holds, all owned by SCOTT (or PUBLIC, or SYS for the directory).
void buildSpotFixture(const std::filesystem::path& file, const ServerProfile& profile)
{
    using B = DictionaryBuilder;
    B builder(file, profile);
    // The values after the name are local management, extent allocation, automatic segment space
    // management and block size. They come back as the "tablespaces" rows: DICT_TS gives 8192, 0,
    // 1, 0 and LOCAL_TS gives 8192, 1, 2, 1.
    builder.addTablespace({"DICT_TS", false, B::Allocation::User, false, 8192});
    builder.addTablespace({"LOCAL_TS", true, B::Allocation::System, true, 8192});
    builder.addTablespace({"UNIFORM_TS", true, B::Allocation::Uniform, false, 16384});
    // The temporary and the undo tablespace are here to be filtered out: the spot queries ask for
    // permanent contents only and must return three rows, not five.
    builder.addTablespace({"TEMP_TS", true, B::Allocation::Uniform, false, 8192, B::Contents::Temporary});
    builder.addTablespace({"UNDO_TS", true, B::Allocation::System, false, 8192, B::Contents::Undo});
    builder.addRole("APP_ROLE", {"CREATE SESSION"});
    // SCOTT runs the base table and DBA texts too, so he needs the privilege that opens the
    // dictionary on this profile: up to type 9 SELECT ANY TABLE, from type 10 on SELECT ANY
    // DICTIONARY.
    const char* access = profile.serverType() < 10 ? "SELECT ANY TABLE" : "SELECT ANY DICTIONARY";
    builder.addUser({"SCOTT", "tiger", "LOCAL_TS", "TEMP_TS", {access}, {"APP_ROLE"}});
    // HR has no privilege of its own, only the role, so what HR sees in the ALL views must come
    // from a grant to APP_ROLE or to PUBLIC.
    builder.addUser({"HR", "hr", "UNIFORM_TS", "TEMP_TS", {}, {"APP_ROLE"}});
    builder.addDirectory("DATA_DIR", "/srv/data");
    builder.grantObject("SCOTT", "SYS", "DATA_DIR", "READ");
    // The false marks the library as not dynamic. The base table stores this the other way round,
    // as a set bit 1 in the property column, which the base query decodes back to 0.
    builder.addLibrary("SCOTT", "MATH_LIB", "/usr/lib/libm.so", false);
    builder.addDatabaseLink({"SCOTT", "REMOTE.WORLD", "SCOTT", "secret", "remote_host", false, {}, {}});
    builder.addDatabaseLink({"PUBLIC", "SHARED.WORLD", "APP", "hidden", "shared_host", true, "AUTH", "authpw"});
    // No EMP is ever added to this fixture. A synonym records only the names of its target, so the
    // rows can be read although the target does not exist.
    builder.addSynonym("SCOTT", "EMP_SYN", "SCOTT", "EMP");
    builder.addSynonym("SCOTT", "REMOTE_EMP", "SCOTT", "EMP", "REMOTE.WORLD");
    builder.addSynonym("PUBLIC", "PUB_EMP", "SCOTT", "EMP");
    // Only some fields are set. The expected row also pins the builder's defaults for the others:
    // minimum 1, maximum of 27 nines, no ordering and a cache of 20.
    B::Sequence sequence;
    sequence.owner = "SCOTT";
    sequence.name = "ORDERS_SEQ";
    sequence.incrementBy = "5";
    sequence.cycle = true;
    sequence.lastNumber = "41";
    builder.addSequence(sequence);
    builder.addView("SCOTT", "EMP_V", "SELECT empno, ename FROM emp");
    // The false makes the view invalid, so the "views" rows show both states: 0 for BROKEN_V and 1
    // for EMP_V.
    builder.addView("SCOTT", "BROKEN_V", "SELECT nothing FROM gone", false);
    // One grant goes to a role and one to PUBLIC, so that HR reaches one object by each way.
    // Further grants here would change the rows expected from ALL_OBJECTS for HR.
    builder.grantObject("APP_ROLE", "SCOTT", "EMP_V", "SELECT");
    builder.grantObject("PUBLIC", "SCOTT", "ORDERS_SEQ", "SELECT");
    // Each source line carries its own newline except the last, and the "source" rows expect them
    // back unchanged. The body is added as invalid while the specification stays valid, so the two
    // can be told apart by status.
    builder.addProgramUnit("SCOTT", "PKG", B::UnitKind::Package, {"PACKAGE pkg IS\n", "  PROCEDURE run;\n", "END;"});
    builder.addProgramUnit("SCOTT", "PKG", B::UnitKind::PackageBody,
                           {"PACKAGE BODY pkg IS\n", "  PROCEDURE run IS BEGIN NULL; END;\n", "END;"}, false);
    builder.commit();
}

// Asks for each fact three ways, from the base tables, the DBA views and the USER or ALL views,
// and demands identical rows. A builder that fills a base table wrongly or a view that decodes it
// wrongly shows up as a difference in one of the three texts.
TEST_F(DictionaryTest, theFixtureReadsTheSameThroughBaseTablesCatalogViewsAndUserViews)
{
    using Rows = std::vector<std::vector<std::wstring>>;
    struct Spot {
        // Serves only as a label in failure messages, together with the server type and the text
        // that was run.
        const char* fact;
        std::wstring base; ///< %SYSObjects% and %SCOTT% (the user number) are expanded
        std::wstring dba;
        std::wstring user; ///< as SCOTT: a USER (or ALL) view
        // Values are compared as strings, with "<null>" for a NULL, and the order of the rows
        // counts. Spots with several rows therefore sort in all three texts.
        Rows rows;
    };
    // The rows follow from buildSpotFixture and change with it. In "object counts", type 4 counts
    // EMP_V and BROKEN_V, and type 5 counts EMP_SYN and REMOTE_EMP; PUB_EMP is left out because
    // its owner is PUBLIC. In "tablespaces", UNIFORM_TS has a nonzero bitmapped value, flag 2 set
    // and flag 32 clear, which decodes to 1, 3, 0. In "program units", 9 sorts before 11 only
    // because the type is ordered as a number.
    const Spot spots[] = {
        {"users",
         L"SELECT u.name AS username, d.name AS default_tablespace, t.name AS temporary_tablespace FROM sys.user$ u, "
         L"sys.ts$ d, sys.ts$ t WHERE u.type# = 1 AND "
         L"u.datats# = d.ts# AND u.tempts# = t.ts# AND u.name = 'SCOTT'",
         L"SELECT username, default_tablespace, temporary_tablespace FROM sys.dba_users WHERE username = 'SCOTT'",
         L"SELECT username, default_tablespace, temporary_tablespace FROM user_users",
         {{L"SCOTT", L"LOCAL_TS", L"TEMP_TS"}}},
        {"every user",
         L"SELECT name FROM sys.user$ WHERE type# = 1 ORDER BY 1",
         L"SELECT username FROM sys.dba_users ORDER BY 1",
         L"SELECT username FROM all_users ORDER BY 1",
         {{L"HR"}, {L"SCOTT"}, {L"SYS"}}},
        {"roles",
         L"SELECT name FROM sys.user$ WHERE type# = 0 AND user# <> 1",
         L"SELECT role FROM sys.dba_roles",
         L"SELECT role FROM session_roles",
         {{L"APP_ROLE"}}},
        {"tablespaces",
         L"SELECT name, blocksize, decode(bitmapped, 0,0, 1), decode(bitmapped, 0,1, decode(bitand(flags,2), 2,3, 2)),"
         L" decode(bitand(flags,32), 32,1, 0) FROM sys.ts$ WHERE contents$ = 0 ORDER BY 1",
         L"SELECT /*+ALL_ROWS*/ tablespace_name, block_size AS block_size, decode(extent_management,'LOCAL',1,0) AS "
         L"locally_managed, decode(allocation_type,'USER',1,'SYSTEM',2,'UNIFORM',3,0) AS allocation_type, "
         L"decode(segment_space_management,'AUTO',1,0) AS auto_segment_space_management FROM sys.dba_tablespaces "
         L"WHERE contents = 'PERMANENT' ORDER BY 1",
         L"SELECT /*+ALL_ROWS*/ tablespace_name, block_size AS block_size, decode(extent_management,'LOCAL',1,0) AS "
         L"locally_managed, decode(allocation_type,'USER',1,'SYSTEM',2,'UNIFORM',3,0) AS allocation_type, "
         L"decode(segment_space_management,'AUTO',1,0) AS auto_segment_space_management FROM user_tablespaces "
         L"WHERE contents = 'PERMANENT' ORDER BY 1",
         {{L"DICT_TS", L"8192", L"0", L"1", L"0"},
          {L"LOCAL_TS", L"8192", L"1", L"2", L"1"},
          {L"UNIFORM_TS", L"16384", L"1", L"3", L"0"}}},
        {"directories",
         L"SELECT /*+CHOOSE*/ u.name AS owner, o.name AS directory_name, d.os_path AS directory_path FROM sys.obj$ o, "
         L"sys.dir$ d, sys.user$ u WHERE o.obj# = d.obj# AND u.user# = o.owner#",
         L"SELECT /*+CHOOSE*/ owner, directory_name, directory_path FROM sys.dba_directories",
         L"SELECT /*+CHOOSE*/ owner, directory_name, directory_path FROM all_directories",
         {{L"SYS", L"DATA_DIR", L"/srv/data"}}},
        {"libraries",
         L"SELECT /*+CHOOSE*/ o.name AS library_name, l.filespec AS file_spec, decode(bitand(l.property,1), 0,1, "
         L"1,0, to_number(NULL)) AS dynamic, decode(o.status, 0,1, 1,1, 0) AS valid FROM sys.%SYSObjects% o, "
         L"sys.library$ l WHERE o.obj# = l.obj# AND o.owner# IN (%SCOTT%)",
         L"SELECT /*+CHOOSE*/ library_name, file_spec, decode(dynamic, 'Y',1, 0) AS dynamic, decode(status, "
         L"'VALID',1, 'INVALID',0, 1) AS valid FROM sys.dba_libraries WHERE owner IN ('SCOTT')",
         L"SELECT /*+CHOOSE*/ library_name, file_spec, decode(dynamic, 'Y',1, 0) AS dynamic, decode(status, "
         L"'VALID',1, 'INVALID',0, 1) AS valid FROM user_libraries",
         {{L"MATH_LIB", L"/usr/lib/libm.so", L"0", L"1"}}},
        {"database links",
         L"SELECT /*+CHOOSE*/ u.name AS owner, l.name AS db_link, l.userid AS username, l.host AS host FROM "
         L"sys.link$ l, sys.user$ u WHERE u.user# = l.owner# AND ((l.owner# IN (%SCOTT%)) OR (l.owner# = 1)) "
         L"ORDER BY 2",
         L"SELECT /*+CHOOSE*/ owner, db_link, username, host FROM sys.dba_db_links WHERE ( owner IN ('SCOTT') ) OR "
         L"( owner = 'PUBLIC' ) ORDER BY 2",
         L"SELECT /*+CHOOSE*/ user AS owner, db_link, username, host FROM user_db_links UNION ALL SELECT "
         L"/*+CHOOSE*/ owner, db_link, username, host FROM all_db_links WHERE owner = 'PUBLIC' ORDER BY 2",
         {{L"SCOTT", L"REMOTE.WORLD", L"SCOTT", L"remote_host"}, {L"PUBLIC", L"SHARED.WORLD", L"APP", L"shared_host"}}},
        {"synonyms",
         L"SELECT /*+ALL_ROWS*/ u.name AS owner, o.name AS synonym_name, s.owner AS table_owner, s.name AS "
         L"table_name, s.node AS db_link FROM sys.syn$ s, sys.%SYSObjects% o, sys.user$ u WHERE o.obj# = s.obj# AND "
         L"o.type# = 5 AND u.user# = o.owner# ORDER BY 2",
         L"SELECT /*+ALL_ROWS*/ owner, synonym_name, table_owner, table_name, db_link FROM sys.dba_synonyms WHERE "
         L"(owner IN ('SCOTT') OR (owner = 'PUBLIC' AND table_owner IN ('SCOTT'))) ORDER BY 2",
         L"SELECT /*+ALL_ROWS*/ owner, synonym_name, table_owner, table_name, db_link FROM all_synonyms WHERE "
         L"(owner = user OR (owner = 'PUBLIC' AND table_owner = user)) ORDER BY 2",
         {{L"SCOTT", L"EMP_SYN", L"SCOTT", L"EMP", L"<null>"},
          {L"PUBLIC", L"PUB_EMP", L"SCOTT", L"EMP", L"<null>"},
          {L"SCOTT", L"REMOTE_EMP", L"SCOTT", L"EMP", L"REMOTE.WORLD"}}},
        {"sequences",
         L"SELECT /*+FIRST_ROWS*/ o.name AS sequence_name, s.minvalue AS min_value, s.maxvalue AS max_value, "
         L"s.increment$ AS increment_by, s.cycle# AS cycle_flag, s.order$ AS order_flag, s.cache AS cache_size, "
         L"s.highwater AS last_number FROM sys.seq$ s, sys.obj$ o WHERE o.obj# = s.obj# AND o.owner# IN (%SCOTT%)",
         L"SELECT /*+FIRST_ROWS*/ sequence_name, min_value, max_value, increment_by, decode(cycle_flag, 'Y',1, 0), "
         L"decode(order_flag, 'Y',1, 0), cache_size, last_number FROM sys.dba_sequences WHERE sequence_owner IN "
         L"('SCOTT')",
         L"SELECT /*+FIRST_ROWS*/ sequence_name, min_value, max_value, increment_by, decode(cycle_flag, 'Y',1, 0), "
         L"decode(order_flag, 'Y',1, 0), cache_size, last_number FROM user_sequences",
         {{L"ORDERS_SEQ", L"1", L"999999999999999999999999999", L"5", L"1", L"0", L"20", L"41"}}},
        {"views",
         L"SELECT /*+FIRST_ROWS*/ o.name AS view_name, decode(o.status, 0,1, 1,1, 0) AS valid, v.text FROM "
         L"sys.%SYSObjects% o, sys.view$ v WHERE o.obj# = v.obj# AND o.owner# IN (%SCOTT%) ORDER BY 1",
         L"SELECT /*+ALL_ROWS*/ v.view_name, decode(o.status, 'INVALID',0, 1) AS valid, v.text FROM sys.dba_views v, "
         L"sys.dba_objects o WHERE o.object_name = v.view_name AND v.owner IN ('SCOTT') AND o.owner = v.owner "
         L"ORDER BY 1",
         L"SELECT /*+ALL_ROWS*/ v.view_name, decode(o.status, 'INVALID',0, 1) AS valid, v.text FROM user_views v, "
         L"user_objects o WHERE o.object_name = v.view_name ORDER BY 1",
         {{L"BROKEN_V", L"0", L"SELECT nothing FROM gone"}, {L"EMP_V", L"1", L"SELECT empno, ename FROM emp"}}},
        {"program units",
         L"SELECT /*+CHOOSE*/ o.type# AS object_type, o.name AS object_name, decode(o.status, 0,to_number(NULL), "
         L"1,1, 0) AS valid FROM sys.%SYSObjects% o WHERE o.owner# IN (%SCOTT%) AND o.type# IN (9, 11) ORDER BY 1",
         L"SELECT /*+CHOOSE*/ decode(object_type, 'PACKAGE',9, 'PACKAGE BODY',11) AS object_type, object_name, "
         L"decode(status, 'VALID',1, 'INVALID',0) AS valid FROM sys.dba_objects WHERE object_type IN ('PACKAGE', "
         L"'PACKAGE BODY') AND owner IN ('SCOTT') ORDER BY 1",
         L"SELECT /*+CHOOSE*/ decode(object_type, 'PACKAGE',9, 'PACKAGE BODY',11) AS object_type, object_name, "
         L"decode(status, 'VALID',1, 'INVALID',0) AS valid FROM user_objects WHERE object_type IN ('PACKAGE', "
         L"'PACKAGE BODY') ORDER BY 1",
         {{L"9", L"PKG", L"1"}, {L"11", L"PKG", L"0"}}},
        {"source",
         L"SELECT /*+CHOOSE*/ s.source FROM sys.source$ s, sys.obj$ o WHERE s.obj# = o.obj# AND o.name = 'PKG' AND "
         L"o.type# = 11 ORDER BY s.obj#, s.line",
         L"SELECT /*+CHOOSE*/ text FROM sys.dba_source WHERE type = 'PACKAGE BODY' AND owner = 'SCOTT' AND name = "
         L"'PKG' ORDER BY line",
         L"SELECT /*+CHOOSE*/ text FROM user_source WHERE type = 'PACKAGE BODY' AND name = 'PKG' ORDER BY line",
         {{L"PACKAGE BODY pkg IS\n"}, {L"  PROCEDURE run IS BEGIN NULL; END;\n"}, {L"END;"}}},
        {"object counts",
         L"SELECT /*+CHOOSE*/ o.type# AS object_type, count(*) AS object_count FROM sys.%SYSObjects% o WHERE "
         L"o.type# IN (4, 5, 6, 9, 11, 22) AND o.owner# IN (%SCOTT%) GROUP BY o.type# ORDER BY 1",
         L"SELECT /*+CHOOSE*/ decode(object_type,'VIEW',4,'SYNONYM',5,'SEQUENCE',6,'PACKAGE',9,'PACKAGE BODY',11,"
         L"'LIBRARY',22,-1) AS object_type, count(*) AS object_count FROM sys.dba_objects WHERE object_type IN "
         L"('VIEW','SYNONYM','SEQUENCE','PACKAGE','PACKAGE BODY','LIBRARY') AND owner IN ('SCOTT') GROUP BY "
         L"object_type ORDER BY 1",
         L"SELECT /*+CHOOSE*/ decode(object_type,'VIEW',4,'SYNONYM',5,'SEQUENCE',6,'PACKAGE',9,'PACKAGE BODY',11,"
         L"'LIBRARY',22,-1) AS object_type, count(*) AS object_count FROM user_objects WHERE object_type IN "
         L"('VIEW','SYNONYM','SEQUENCE','PACKAGE','PACKAGE BODY','LIBRARY') GROUP BY object_type ORDER BY 1",
         {{L"4", L"2"}, {L"5", L"2"}, {L"6", L"1"}, {L"9", L"1"}, {L"11", L"1"}, {L"22", L"1"}}},
    };
    const std::filesystem::path folder = DictionaryFixture::home() / "spots";
    std::filesystem::create_directories(folder);
    // Type 9 uses the older dictionary privilege, and 15 has the edition view in place of obj$ in
    // the base texts. Type 13 lies between, with the newer privilege and plain obj$.
    for (const int code : {9, 13, 15}) {
        const ServerProfile& profile = ServerProfile::forServerType(code);
        const std::string name = "spots" + std::to_string(code);
        buildSpotFixture(folder / (name + ".db"), profile);
        OciLibrary::get().setHome(folder.c_str());
        std::unique_ptr<dbi::Connection, void (*)(dbi::Connection*)> scott(
            harness().driver().connect(widen(name), L"scott", L"tiger"), [](dbi::Connection* c) { c->close(); });
        // The builder assigns the user number, so it is read back rather than assumed. at() throws
        // when the query returned no row, which ends the test here instead of sending broken texts
        // later.
        const std::wstring scottNumber =
            run(*scott, L"SELECT user# FROM sys.user$ WHERE name = 'SCOTT'").rows.at(0).at(0);
        // The same limit as in the test of server types above: the edition view exists from 14 on,
        // and naming it earlier would give 942.
        const std::wstring objects = code < 14 ? L"obj$" : L"\"_CURRENT_EDITION_OBJ\"";
        for (const Spot& spot : spots) {
            // On type 15, "sys.%SYSObjects% o" becomes sys."_CURRENT_EDITION_OBJ" o. A text
            // without placeholders, such as the one for roles, passes through unchanged.
            const std::wstring base = expand(expand(spot.base, L"%SYSObjects%", objects), L"%SCOTT%", scottNumber);
            for (const std::wstring& text : {base, spot.dba, spot.user}) {
                const Outcome outcome = run(*scott, text);
                EXPECT_EQ(outcome.code, 0) << code << " " << spot.fact << ": " << std::string(text.begin(), text.end());
                EXPECT_EQ(outcome.rows, spot.rows)
                    << code << " " << spot.fact << ": " << std::string(text.begin(), text.end());
            }
        }
        // A 27-digit NUMBER binds and compares exactly.
        {
            dbi::auto_statement statement(scott->createStatement());
            statement->prepare(L"SELECT sequence_name FROM user_sequences WHERE max_value = :max", true);
            // The text writes the bind as :max, but it is set under its upper-case name. The value
            // has 27 digits, more than a double can hold exactly, so it is built from a string
            // with an explicit decimal separator.
            statement->setNumber(L"MAX", dbi::Number(L"999999999999999999999999999", L'.'));
            dbi::ResultSet* rows = statement->executeQuery();
            ASSERT_TRUE(rows->next());
            EXPECT_EQ(rows->getString(1), L"ORDERS_SEQ");
            // This value differs only in the last of its 27 digits. A bind or comparison that went
            // through floating point would round both to the same number and wrongly find the
            // sequence again.
            statement->setNumber(L"MAX", dbi::Number(L"999999999999999999999999998", L'.'));
            EXPECT_FALSE(statement->executeQuery()->next());
        }
        // Oracle's USER views have no owner column, and only the USER view of links shows the password.
        const Outcome owner = run(*scott, L"SELECT owner, view_name FROM user_views");
        // 904, not 942: the view itself is readable and only its owner column is unknown, so the
        // offset is that of "owner" right after "SELECT ".
        EXPECT_EQ(owner.code, 904);
        EXPECT_EQ(owner.offset, 7);
        EXPECT_EQ(run(*scott, L"SELECT password FROM user_db_links").rows, (Rows{{L"secret"}}));
        EXPECT_EQ(run(*scott, L"SELECT password FROM sys.dba_db_links").code, 904);
        EXPECT_EQ(run(*scott, L"SELECT password FROM all_db_links").code, 904);
        // The ALL views show what a grant to the user, PUBLIC or one of its roles opens.
        std::unique_ptr<dbi::Connection, void (*)(dbi::Connection*)> hr(
            harness().driver().connect(widen(name), L"hr", L"hr"), [](dbi::Connection* c) { c->close(); });
        // EMP_V comes through APP_ROLE and ORDERS_SEQ through PUBLIC. SCOTT's other objects, such
        // as BROKEN_V and MATH_LIB, have no grant and must stay out.
        EXPECT_EQ(run(*hr, L"SELECT owner, object_name FROM all_objects ORDER BY 2").rows,
                  (Rows{{L"SCOTT", L"EMP_V"}, {L"SCOTT", L"ORDERS_SEQ"}}));
        EXPECT_EQ(run(*hr, L"SELECT view_name FROM all_views").rows, (Rows{{L"EMP_V"}}));
        // ALL_USERS is not limited by grants: HR sees SYS, SCOTT and HR itself. USER_OBJECTS, in
        // contrast, counts 0, since the fixture gives HR no object.
        EXPECT_EQ(run(*hr, L"SELECT count(*) FROM all_users").rows, (Rows{{L"3"}}));
        EXPECT_EQ(run(*hr, L"SELECT count(*) FROM user_objects").rows, (Rows{{L"0"}}));
        EXPECT_EQ(run(*hr, L"SELECT count(*) FROM sys.dba_objects").code, 942);
        // The session views of the identity query.
        EXPECT_EQ(run(*scott, L"SELECT user, decode(instr(global_name,'.'), 0,global_name, substr(global_name,1,"
                              L"instr(global_name,'.')-1)), nls_charset_name(nls_charset_id('CHAR_CS')), "
                              L"nls_charset_name(nls_charset_id('NCHAR_CS')) FROM global_name")
                      .rows,
                  (Rows{{L"SCOTT", L"ORAEMU", widen(profile.charset()), widen(profile.nationalCharset())}}));
        EXPECT_EQ(run(*scott, L"SELECT value FROM nls_database_parameters WHERE parameter = 'NLS_CHARACTERSET'").rows,
                  (Rows{{widen(profile.charset())}}));
    }
}

// Writes rows that the builder's normal calls would not produce, and then checks how the views and
// the driver treat undecodable bytes, an unusual object type and a LONG longer than 64 KB.
TEST_F(DictionaryTest, rawRowsAndRawBytesReachTheDriverAsTheyStand)
{
    const std::filesystem::path folder = DictionaryFixture::home() / "raw";
    std::filesystem::create_directories(folder);
    {
        // Single-byte, so that LONG values beyond 64 KB reach the driver.
        DictionaryBuilder builder(folder / "raw.db",
                                  ServerProfile::forServerType(13).withCharsets("WE8ISO8859P1", "AL16UTF16"));
        builder.addUser({"SCOTT", "tiger", {}, {}, {"SELECT ANY DICTIONARY"}, {}});
        // The returned object number ties the hand-written second source line to the procedure, so
        // the user view returns both lines as one unit.
        const int unit = builder.addProgramUnit("SCOTT", "P", DictionaryBuilder::UnitKind::Procedure, {"PROCEDURE p"});
        builder.insertRow("SOURCE$", {{"OBJ#", std::int64_t{unit}},
                                      {"LINE", std::int64_t{2}},
                                      {"SOURCE", DictionaryBuilder::RawText{"IS \xff\xfe BEGIN"}}});
        // The owner number must be SCOTT's for the row to appear in his USER_OBJECTS. Type 57 is
        // expected back as EDITION, and status 0 as N/A rather than VALID.
        builder.insertRow("OBJ$", {{"OBJ#", std::int64_t{9000}},
                                   {"OWNER#", std::int64_t{builder.userNumber("SCOTT")}},
                                   {"NAME", std::string("ODD")},
                                   {"TYPE#", std::int64_t{57}},
                                   {"STATUS", std::int64_t{0}}});
        // The text is 8 characters up to the opening quote, 70000 times x, and 16 characters from
        // the closing quote on, which makes the 70024 expected below.
        builder.addView("SCOTT", "WIDE_V", "SELECT '" + std::string(70000, 'x') + "' AS x FROM dual");
        builder.commit();
    }
    OciLibrary::get().setHome(folder.c_str());
    std::unique_ptr<dbi::Connection, void (*)(dbi::Connection*)> scott(
        harness().driver().connect(L"raw", L"scott", L"tiger"), [](dbi::Connection* c) { c->close(); });
    EXPECT_EQ(run(*scott, L"SELECT object_type, status FROM user_objects WHERE object_name = 'ODD'").rows,
              (std::vector<std::vector<std::wstring>>{{L"EDITION", L"N/A"}}));
    dbi::auto_statement statement(scott->createStatement());
    dbi::ResultSet* rows = statement->executeQuery(L"SELECT text FROM user_source WHERE name = 'P' ORDER BY line");
    ASSERT_TRUE(rows->next());
    EXPECT_EQ(rows->getString(1), L"PROCEDURE p");
    ASSERT_TRUE(rows->next());
    // next() still succeeds on the bad row, and the error appears only when the value is read. The
    // first line was returned intact, so one bad row does not spoil those before it.
    EXPECT_THROW(rows->getString(1), dbi::SQLDataCorruption);

    // View texts are LONG: the driver's LONG path and its size limit apply.
    dbi::auto_statement views(scott->createStatement());
    rows = views->executeQuery(L"SELECT v.owner, v.text FROM sys.dba_views v WHERE v.view_name = 'WIDE_V'");
    // 8 is Oracle's type code for LONG.
    EXPECT_EQ(rows->getColumnOracleType(2), 8);
    EXPECT_EQ(rows->getColumnName(1), L"OWNER");
    // The limit is set before the first row is fetched and lies above the 70024 characters of the
    // text, so the value must arrive whole.
    rows->setMaxLongSize(100000);
    ASSERT_TRUE(rows->next());
    EXPECT_EQ(rows->getString(2).size(), 70024u);
    dbi::auto_statement limited(scott->createStatement());
    rows = limited->executeQuery(L"SELECT text FROM user_views");
    rows->setFetchRows(2);
    // With the same view text and a limit of only 1000, the fetch itself works, but getString must
    // throw instead of returning a silently shortened text.
    rows->setMaxLongSize(1000);
    ASSERT_TRUE(rows->next());
    EXPECT_THROW(rows->getString(1), dbi::SQLDataTruncation);
}

// Prepares each text on every server type under every login and checks the collected failures
// exactly, so a text that starts or stops failing anywhere is noticed.
TEST_F(DictionaryTest, theParseAllHarnessReportsWhatAServerWouldForTheSessionStatements)
{
    // The statements the session layer sends: set-up, the four version probes, privileges and roles.
    const std::wstring probes[] = {
        L"ALTER SESSION SET NLS_DATE_FORMAT = 'YYYY-MM-DD HH24:MI:SS'",
        L"SELECT version FROM sys.product_component_version WHERE upper(product) LIKE '%ORACLE%'",
        L"SELECT substr(banner,instr(banner,'Version')+8, instr(banner,' - ')-(instr(banner,'Version')+8)) as version "
        L"FROM sys.v$version WHERE instr(banner,'Version') > 0 AND ((instr(banner,'Version') < "
        L"instr(banner,'Release')) "
        L"OR instr(banner,'Release') = 0) AND upper(substr(banner,1,instr(banner,'Version')-1)) LIKE '%ORACLE%' UNION "
        L"SELECT substr(banner,instr(banner,'Release')+8,instr(banner,' - ')-(instr(banner,'Release')+8)) FROM "
        L"sys.v$version WHERE instr(banner,'Release') > 0 AND instr(banner,'Release') < instr(banner,' - ') AND "
        L"upper(substr(banner,1,instr(banner,'Release')-1)) LIKE '%ORACLE%'",
        L"SELECT '8.1' AS version FROM user_tab_columns WHERE owner = 'SYS' AND table_name = 'USER_CONSTRAINTS' AND "
        L"column_name = 'RELY'",
        L"SELECT '8.0' AS version FROM user_tab_columns WHERE owner = 'SYS' AND table_name = 'USER_CONSTRAINTS' AND "
        L"column_name = 'GENERATED'",
        L"SELECT sum(decode(privilege, 'SELECT ANY TABLE',1, 'SELECT ANY DICTIONARY',2, 'SYSDBA',4, 0)) "
        L"FROM session_privs",
        L"SELECT role FROM session_roles",
    };
    std::vector<orvo::testsupport::ParseFailure> failures;
    for (const std::wstring& text : probes) {
        auto more = harness().prepareEverywhere(text);
        failures.insert(failures.end(), more.begin(), more.end());
    }
    // Only the probes over user_tab_columns fail, with ORA-00904 at the owner column, everywhere.
    const std::size_t everywhere = ServerProfile::all().size() * DictionaryFixture::logins().size();
    // Two of the texts name an owner column that USER_TAB_COLUMNS does not have, and each fails
    // once per pair of profile and login. This has to be an ASSERT, because front() below needs a
    // list that is not empty.
    ASSERT_EQ(failures.size(), 2 * everywhere);
    for (const auto& failure : failures) {
        EXPECT_EQ(failure.code, 904) << std::string(failure.message.begin(), failure.message.end());
        // "SELECT '8.1' AS version FROM user_tab_columns WHERE " is 52 characters long. The '8.0'
        // text has the same length up to that point, so one offset fits both.
        EXPECT_EQ(failure.offset, 52);
        // The marker <*> is inserted directly before the failing column, so the 15 characters from
        // position 46 hold "WHERE ", the marker and "owner ".
        EXPECT_EQ(failure.marked.substr(46, 15), L"WHERE <*>owner ");
    }
    EXPECT_EQ(failures.front().describe().substr(0, 40), L"server type 4, DICT: ORA-904 at 52 (ORA-");
}

// Switches recording on around one block and then reads back the original text, the text that was
// really run, and the binds of each statement.
TEST_F(DictionaryTest, theStatementRecorderKeepsTheTextsAndBindsOfEveryStatementRun)
{
    OciLibrary& oci = OciLibrary::get();
    // The connection is obtained before recording starts, so statements sent while it is being
    // opened cannot add to the count of two.
    dbi::Connection& dict = as(13, "DICT");
    oci.recordStatements(1);
    {
        dbi::auto_statement statement(dict.createStatement());
        statement->prepare(L"SELECT count(*) FROM sys.dba_objects WHERE owner = :owner AND object_id > :id", true);
        statement->setString(L"OWNER", L"SYS", 30);
        statement->setNumber(L"ID", std::int32_t{5});
        dbi::ResultSet* rows = statement->executeQuery();
        ASSERT_TRUE(rows->next());
        statement->execute(L"COMMIT");
    }
    oci.recordStatements(0);
    // Reads a recorded text in two calls. The first, with a null buffer, returns the length; the
    // second fills a buffer with one more byte for the terminator, which resize then drops. For
    // example, "COMMIT" needs a buffer of 7 and ends as a string of 6. The index must be valid, so
    // the count is asserted before the first use.
    const auto part = [&](int index, int which) {
        const int length = oci.recordedText(index, which, nullptr, 0);
        std::string text(static_cast<std::size_t>(length) + 1, '\0');
        oci.recordedText(index, which, text.data(), length + 1);
        text.resize(static_cast<std::size_t>(length));
        return text;
    };
    ASSERT_EQ(oci.recordedCount(), 2);
    EXPECT_EQ(part(0, 0), "SELECT count(*) FROM sys.dba_objects WHERE owner = :owner AND object_id > :id");
    // Part 1 is the text after translation, where the view name appears quoted, while part 0 keeps
    // the text as the caller wrote it. The whole translated text is printed if the fragment is
    // missing.
    EXPECT_NE(part(0, 1).find("FROM sys.\"DBA_OBJECTS\""), std::string::npos) << part(0, 1);
    EXPECT_EQ(part(0, 2), "OWNER=SYS\nID=5\n");
    EXPECT_EQ(part(1, 0), "COMMIT");
    // COMMIT ran on the same statement object that had OWNER and ID bound, and yet its record must
    // not carry those binds over.
    EXPECT_EQ(part(1, 2), "");
    // Index 2 is one past the last record, and -1 tells it apart from an empty text, whose length
    // is 0.
    EXPECT_EQ(oci.recordedText(2, 0, nullptr, 0), -1);
    // Recording off: nothing more is kept.
    run(dict, L"SELECT 1 FROM dual");
    // Switching recording off keeps the two records already made, which is why they could be read
    // after the switch.
    EXPECT_EQ(oci.recordedCount(), 2);
}

} // namespace
