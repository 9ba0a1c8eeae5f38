// DDL on an emulated 10.2 database, one case per statement kind: each checked through the base tables, the DBA
// views and the USER views that a capture reads, and the refusals with their ORA codes.
#include "DictionaryQueries.h"
#include "OciLibrary.h"

#include "oraemu/OraError.h"
#include "oraemu/Session.h"
#include "oraemu/SqliteStatement.h"
#include "oraemu/dictionary/DictionaryBuilder.h"
#include "oraemu/dictionary/ServerProfile.h"
#include "testsupport/FixtureCache.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace oraemu::test;
using oraemu::DictionaryBuilder;
using oraemu::ServerProfile;

namespace {

/// HR (default tablespace USERS) and SALES, the role APP_ROLE and the user REPORTS, on 10.2.
void writeDatabase(const std::filesystem::path& file)
{
    // The database holds users, a role and tablespaces but no table, index or sequence of HR's.
    // Many cases rely on this and query views such as user_indexes without a filter, so an object
    // added here for HR would appear in their expected rows.
    DictionaryBuilder builder(file, ServerProfile::forServerType(13));
    builder.addTablespace({"USERS", true, DictionaryBuilder::Allocation::System});
    // A second tablespace beside HR's default. A TABLESPACE data2 clause therefore shows up as
    // DATA2, while a segment without the clause reports USERS, as partition YLATER does in the
    // range-partitioned case.
    builder.addTablespace({"DATA2", true, DictionaryBuilder::Allocation::System});
    // The role is a grantee in grantAndRevoke: its INSERT is granted and revoked again, and its
    // UPDATE on one column must then appear in the column privileges only.
    builder.addRole("APP_ROLE");
    // SELECT ANY DICTIONARY lets HR read the SYS tables and DBA views that the checks query, and
    // CREATE ANY DIRECTORY serves the directory case. The privilege view case expects exactly
    // these three names, so a change to the list must be made there too.
    builder.addUser({"HR", "hr", "USERS", {}, {"CREATE SESSION", "SELECT ANY DICTIONARY", "CREATE ANY DIRECTORY"}, {}});
    // SALES and REPORTS hold nothing beyond CREATE SESSION. The grant option test depends on it:
    // what they can do with HR's table must come from the grants made there, and REPORTS must list
    // this single system privilege.
    builder.addUser({"SALES", "sales", "USERS", {}, {"CREATE SESSION"}, {}});
    builder.addUser({"REPORTS", "reports", "USERS", {}, {"CREATE SESSION"}, {}});
    builder.commit();
}

// One scenario: the setup runs, then the statement, whose result code is compared, then the
// checks. The checks also run after an expected refusal, where they show that the dictionary and
// the rows were left as they were. The fields are filled by position in the tables below, so their
// order must not change without changing every case.
struct DdlCase {
    // Becomes the last part of the GoogleTest name, so it must be unique over all the groups and
    // hold only letters, digits or underscores. A duplicate name stops the test program when the
    // tests are registered.
    const char* name;
    // Each element is one statement. Adjacent string literals are joined by the language, which is
    // how long statements are wrapped here; a comma left out between two statements would silently
    // turn them into one.
    std::vector<const char*> setup; ///< run as HR first, each must succeed
    // The statement under test. When the point of a case is a later effect, the DDL sits in the
    // setup and this is the probe, such as an INSERT that must violate a constraint added before.
    const char* statement;
    // The plain number without the prefix or leading zeros: 942 for ORA-00942, and 1 for
    // ORA-00001, the duplicate key error.
    int code; ///< 0, or the ORA code the statement fails with
    // Each check holds a query and its rows as one string, with commas between fields, semicolons
    // between rows and <null> for a null. "A,N;B,Y" is two rows of two columns, and an empty
    // string means no rows. A third field, where given, is the ORA code the query must fail with,
    // such as 942 for a name that no longer exists.
    std::vector<Check> checks;
};

/// CREATE TABLE, clusters and indexes.
std::vector<DdlCase> tableCases()
{
    // The expected values are converted ones, not the text of the statement. INITIAL 128K is read
    // back as 131072 bytes, and VARCHAR2(30 CHAR) as a data_length of 120, four bytes for each of
    // 30 characters, beside a char_length of 30. The unnamed key of table P is SYS_C0000001
    // because the database starts without generated names. The cluster views pad their text, so
    // CACHE is compared as five characters and DEGREE as ten. A local index partition without a
    // tablespace follows the index's own one if given, otherwise that of its table partition.
    return {
        {"createTable",
         {},
         "CREATE TABLE t (id NUMBER(6) NOT NULL, name VARCHAR2(30 CHAR) DEFAULT 'x', at DATE) PCTFREE 20 INITRANS 2 "
         "TABLESPACE data2 STORAGE (INITIAL 128K NEXT 1M) NOLOGGING",
         0,
         {{"SELECT c.name, c.type#, c.null$, c.default$ FROM sys.col$ c JOIN sys.obj$ o ON o.obj# = c.obj# "
           "WHERE o.name = 'T' ORDER BY c.col#",
           "ID,2,1,<null>;NAME,1,0,'x';AT,12,0,<null>"},
          {"SELECT tablespace_name, pct_free, ini_trans, initial_extent, logging FROM dba_tables "
           "WHERE owner = 'HR' AND table_name = 'T'",
           "DATA2,20,2,131072,NO"},
          {"SELECT column_name, data_type, data_length, char_length, nullable FROM user_tab_columns "
           "WHERE table_name = 'T' ORDER BY column_id",
           "ID,NUMBER,22,0,N;NAME,VARCHAR2,120,30,Y;AT,DATE,7,0,Y"},
          {"SELECT constraint_type, search_condition FROM user_constraints WHERE table_name = 'T'",
           "C,\"ID\" IS NOT NULL"}}},
        {"createTableWithKeys",
         {"CREATE TABLE p (id NUMBER PRIMARY KEY)"},
         "CREATE TABLE c (id NUMBER, p_id NUMBER CONSTRAINT c_p_fk REFERENCES p ON DELETE CASCADE, "
         "CONSTRAINT c_pk PRIMARY KEY (id) USING INDEX TABLESPACE data2, CONSTRAINT c_ck CHECK (id > 0) DISABLE)",
         0,
         {{"SELECT n.name, d.type#, d.enabled IS NOT NULL FROM sys.cdef$ d JOIN sys.con$ n ON n.con# = d.con# "
           "JOIN sys.obj$ o ON o.obj# = d.obj# WHERE o.name = 'C' ORDER BY n.name",
           "C_CK,1,0;C_PK,2,1;C_P_FK,4,1"},
          {"SELECT constraint_name, r_constraint_name, delete_rule FROM dba_constraints WHERE owner = 'HR' "
           "AND table_name = 'C' AND constraint_type = 'R'",
           "C_P_FK,SYS_C0000001,CASCADE"},
          {"SELECT index_name, uniqueness FROM user_indexes WHERE table_name = 'C'", "C_PK,UNIQUE"},
          {"SELECT status FROM user_constraints WHERE constraint_name = 'C_CK'", "DISABLED"}}},
        {"createTableAsSelect",
         {"CREATE TABLE src (a NUMBER(4), b VARCHAR2(10))", "INSERT INTO src VALUES (1, 'one')"},
         "CREATE TABLE copy AS SELECT a, b FROM src",
         0,
         {{"SELECT c.name, c.type# FROM sys.col$ c JOIN sys.obj$ o ON o.obj# = c.obj# WHERE o.name = 'COPY' ORDER BY "
           "c.col#",
           "A,2;B,1"},
          {"SELECT column_name, data_type FROM user_tab_columns WHERE table_name = 'COPY' ORDER BY column_id",
           "A,NUMBER;B,VARCHAR2"},
          {"SELECT column_name FROM dba_tab_columns WHERE owner = 'HR' AND table_name = 'COPY' ORDER BY column_id",
           "A;B"},
          {"SELECT a, b FROM copy", "1,one"}}},
        {"createIndexOrganizedTable",
         {},
         "CREATE TABLE iot (id NUMBER, day DATE, note VARCHAR2(100), CONSTRAINT iot_pk PRIMARY KEY (id, day)) "
         "ORGANIZATION INDEX PCTTHRESHOLD 40 INCLUDING day OVERFLOW TABLESPACE data2",
         0,
         {{"SELECT iot_type, tablespace_name FROM user_tables WHERE table_name = 'IOT'", "IOT,<null>"},
          {"SELECT i.type#, i.pctthres$ FROM sys.ind$ i JOIN sys.obj$ o ON o.obj# = i.obj# WHERE o.name = 'IOT_PK'",
           "4,40"},
          {"SELECT iot_type, tablespace_name FROM dba_tables WHERE owner = 'HR' AND iot_name = 'IOT'",
           "IOT_OVERFLOW,DATA2"}}},
        {"createTemporaryTable",
         {},
         "CREATE GLOBAL TEMPORARY TABLE tmp (id NUMBER) ON COMMIT PRESERVE ROWS",
         0,
         {{"SELECT t.property FROM sys.tab$ t JOIN sys.obj$ o ON o.obj# = t.obj# WHERE o.name = 'TMP'", "12582912"},
          {"SELECT temporary, duration FROM dba_tables WHERE owner = 'HR' AND table_name = 'TMP'", "Y,SYS$SESSION"},
          {"SELECT temporary, duration FROM user_tables WHERE table_name = 'TMP'", "Y,SYS$SESSION"}}},
        {"createTableWithLob",
         {},
         "CREATE TABLE docs (id NUMBER, body CLOB) LOB (body) STORE AS docs_body (TABLESPACE data2 "
         "DISABLE STORAGE IN ROW CHUNK 16384 CACHE)",
         0,
         {{"SELECT segment_name, tablespace_name, chunk, in_row, cache FROM dba_lobs WHERE owner = 'HR'",
           "DOCS_BODY,DATA2,16384,NO,YES"}}},
        {"createRangePartitionedTable",
         {},
         "CREATE TABLE sales_by_year (id NUMBER, sold DATE) PARTITION BY RANGE (sold) "
         "(PARTITION y2009 VALUES LESS THAN (TO_DATE('2010-01-01', 'YYYY-MM-DD')) TABLESPACE data2, "
         "PARTITION ylater VALUES LESS THAN (MAXVALUE))",
         0,
         {{"SELECT partitioning_type, partition_count FROM user_part_tables", "RANGE,2"},
          {"SELECT partition_name, high_value, tablespace_name FROM dba_tab_partitions WHERE table_owner = 'HR' "
           "ORDER BY partition_position",
           "Y2009,TO_DATE('2010-01-01', 'YYYY-MM-DD'),DATA2;YLATER,MAXVALUE,USERS"}}},
        {"createHashClusterAndTable",
         {"CREATE CLUSTER clu (k NUMBER(8)) SIZE 512 HASHKEYS 100"},
         "CREATE TABLE in_clu (k NUMBER(8), v VARCHAR2(10)) CLUSTER clu (k)",
         0,
         {{"SELECT c.hashkeys, c.size$ FROM sys.clu$ c JOIN sys.obj$ o ON o.obj# = c.obj# WHERE o.name = 'CLU'",
           "100,512"},
          {"SELECT cluster_name, cluster_type, hashkeys FROM user_clusters", "CLU,HASH,100"},
          {"SELECT cluster_name FROM dba_tables WHERE owner = 'HR' AND table_name = 'IN_CLU'", "CLU"}}},
        {"alterClusterCacheAndParallel",
         {"CREATE CLUSTER clu (k NUMBER(8)) SIZE 512"},
         "ALTER CLUSTER clu PCTFREE 20 CACHE PARALLEL 4",
         0,
         {{"SELECT bitand(c.flags, 8), c.degree FROM sys.clu$ c JOIN sys.obj$ o ON o.obj# = c.obj# WHERE o.name = "
           "'CLU'",
           "8,4"},
          {"SELECT cache, degree FROM dba_clusters WHERE owner = 'HR' AND cluster_name = 'CLU'", "    Y,         4"},
          {"SELECT cache, degree FROM user_clusters", "    Y,         4"}}},
        {"alterMissingCluster", {}, "ALTER CLUSTER nowhere NOCACHE", 943, {}},
        {"createClusterIndexOnTheClusterKey",
         {"CREATE CLUSTER clu (k NUMBER(8), j VARCHAR2(4)) SIZE 512"},
         "CREATE INDEX clu_ix ON CLUSTER clu",
         0,
         {{"SELECT index_type, table_name, table_type FROM user_indexes", "CLUSTER,CLU,CLUSTER"},
          {"SELECT table_name, column_name, column_position FROM dba_ind_columns WHERE index_name = 'CLU_IX' "
           "ORDER BY column_position",
           "CLU,K,1;CLU,J,2"}}},
        {"createIndexes",
         {"CREATE TABLE t (a NUMBER, b VARCHAR2(10))"},
         "CREATE UNIQUE INDEX t_ab ON t (a, b DESC) PCTFREE 5 TABLESPACE data2 NOLOGGING",
         0,
         {{"SELECT i.type#, i.cols, i.pctfree$ FROM sys.ind$ i JOIN sys.obj$ o ON o.obj# = i.obj# WHERE o.name = "
           "'T_AB'",
           "1,2,5"},
          {"SELECT index_name, uniqueness, tablespace_name, pct_free, logging FROM dba_indexes WHERE owner = 'HR'",
           "T_AB,UNIQUE,DATA2,5,NO"},
          {"SELECT column_position, descend FROM user_ind_columns ORDER BY column_position", "1,ASC;2,DESC"}}},
        {"createFunctionBasedIndex",
         {"CREATE TABLE t (name VARCHAR2(10))"},
         "CREATE INDEX t_upper ON t (UPPER(\"NAME\"))",
         0,
         {{"SELECT i.property FROM sys.ind$ i JOIN sys.obj$ o ON o.obj# = i.obj# WHERE o.name = 'T_UPPER'", "16"},
          {"SELECT index_type FROM user_indexes", "FUNCTION-BASED NORMAL"},
          {"SELECT column_expression FROM dba_ind_expressions WHERE index_owner = 'HR'", "UPPER(\"NAME\")"}}},
        {"createLocalIndex",
         {"CREATE TABLE p (id NUMBER, d DATE) PARTITION BY RANGE (d) (PARTITION p1 VALUES LESS THAN (MAXVALUE))"},
         "CREATE INDEX p_d ON p (d) LOCAL",
         0,
         {{"SELECT owner, index_name, locality FROM dba_part_indexes WHERE owner = 'HR'", "HR,P_D,LOCAL"},
          {"SELECT po.parttype, po.partcnt, po.flags FROM sys.partobj$ po JOIN sys.obj$ o ON o.obj# = po.obj# WHERE "
           "o.name = 'P_D'",
           "1,1,3"},
          {"SELECT locality, partition_count FROM user_part_indexes", "LOCAL,1"}}},
        {"localIndexPartitionsFollowTheTable",
         {"CREATE TABLE p (id NUMBER, d DATE) TABLESPACE data2 PARTITION BY RANGE (d) "
          "(PARTITION p1 VALUES LESS THAN (TO_DATE('2010-01-01', 'YYYY-MM-DD')), "
          "PARTITION p2 VALUES LESS THAN (MAXVALUE) TABLESPACE users)"},
         "CREATE INDEX p_d ON p (d) LOCAL (PARTITION p1, PARTITION i2 TABLESPACE data2)",
         0,
         {{"SELECT def_tablespace_name FROM user_part_indexes", "DATA2"},
          {"SELECT partition_name, high_value, tablespace_name FROM user_ind_partitions ORDER BY partition_position",
           "P1,TO_DATE('2010-01-01', 'YYYY-MM-DD'),DATA2;I2,MAXVALUE,DATA2"}}},
        {"localIndexWithoutPartitionsTakesTheTables",
         {"CREATE TABLE p (id NUMBER, d DATE) PARTITION BY RANGE (d) "
          "(PARTITION p1 VALUES LESS THAN (TO_DATE('2010-01-01', 'YYYY-MM-DD')) TABLESPACE data2, "
          "PARTITION p2 VALUES LESS THAN (MAXVALUE))"},
         "CREATE INDEX p_d ON p (d) TABLESPACE users LOCAL",
         0,
         {{"SELECT partition_name, high_value, tablespace_name FROM user_ind_partitions ORDER BY partition_position",
           "P1,TO_DATE('2010-01-01', 'YYYY-MM-DD'),USERS;P2,MAXVALUE,USERS"}}},
        // Partition maintenance: bounds and positions as the server keeps them, LOCAL index partitions following.
    };
}

/// SPLIT PARTITION and DROP PARTITION.
std::vector<DdlCase> partitionCases()
{
    // Whether indexes stay usable depends on the rows. Splitting PLATER at 2011 leaves the 2010
    // row on one side and the 2012 row on the other, so both new index partitions and the global
    // key become UNUSABLE; with a single row of 50 split at 20 one side is empty and everything
    // stays valid. A bound must lie strictly inside the partition: for the range from 10 to 20
    // both 5 and 20 are refused. Dropping P2 removes the row with 15, while the NULL row survives
    // because nulls belong to the highest range partition.
    return {
        {"splitRangePartition",
         {"CREATE TABLE s (id NUMBER CONSTRAINT s_pk PRIMARY KEY, sold DATE) PARTITION BY RANGE (sold) "
          "(PARTITION p2009 VALUES LESS THAN (TO_DATE(' 2010-01-01 00:00:00', 'SYYYY-MM-DD HH24:MI:SS', "
          "'NLS_CALENDAR=GREGORIAN')), PARTITION plater VALUES LESS THAN (MAXVALUE))",
          "CREATE INDEX s_sold ON s (sold) LOCAL (PARTITION p2009, PARTITION plater)",
          "INSERT INTO s VALUES (1, TO_DATE('2009-05-01', 'YYYY-MM-DD'))",
          "INSERT INTO s VALUES (2, TO_DATE('2010-05-01', 'YYYY-MM-DD'))",
          "INSERT INTO s VALUES (3, TO_DATE('2012-05-01', 'YYYY-MM-DD'))"},
         "ALTER TABLE s SPLIT PARTITION plater AT (TO_DATE('2011-01-01', 'YYYY-MM-DD')) "
         "INTO (PARTITION p2010 TABLESPACE data2, PARTITION plater)",
         0,
         {{"SELECT po.partcnt FROM sys.partobj$ po JOIN sys.obj$ o ON o.obj# = po.obj# WHERE o.name = 'S' AND o.type# "
           "= 2",
           "3"},
          {"SELECT partition_name, partition_position, high_value, tablespace_name FROM dba_tab_partitions "
           "WHERE table_owner = 'HR' AND table_name = 'S' ORDER BY partition_position",
           "P2009,1,TO_DATE(' 2010-01-01 00:00:00', 'SYYYY-MM-DD HH24:MI:SS', 'NLS_CALENDAR=GREGORIAN'),USERS;"
           "P2010,2,TO_DATE('2011-01-01', 'YYYY-MM-DD'),DATA2;PLATER,3,MAXVALUE,USERS"},
          {"SELECT subobject_name, object_type FROM user_objects WHERE object_name = 'S' ORDER BY subobject_name",
           "<null>,TABLE;P2009,TABLE PARTITION;P2010,TABLE PARTITION;PLATER,TABLE PARTITION"},
          {"SELECT partition_count FROM user_part_tables", "3"},
          {"SELECT partition_name, partition_position, high_value, status FROM user_ind_partitions "
           "ORDER BY partition_position",
           "P2009,1,TO_DATE(' 2010-01-01 00:00:00', 'SYYYY-MM-DD HH24:MI:SS', 'NLS_CALENDAR=GREGORIAN'),USABLE;"
           "P2010,2,TO_DATE('2011-01-01', 'YYYY-MM-DD'),UNUSABLE;PLATER,3,MAXVALUE,UNUSABLE"},
          {"SELECT partition_count FROM user_part_indexes", "3"},
          {"SELECT status FROM user_indexes WHERE index_name = 'S_PK'", "UNUSABLE"},
          {"SELECT count(*) FROM s", "3"}}},
        {"splitKeepsIndexesUsableWhenOneSideIsEmpty",
         {"CREATE TABLE s (id NUMBER CONSTRAINT s_pk PRIMARY KEY, sold NUMBER) PARTITION BY RANGE (sold) "
          "(PARTITION p1 VALUES LESS THAN (10), PARTITION p2 VALUES LESS THAN (MAXVALUE))",
          "CREATE INDEX s_sold ON s (sold) LOCAL (PARTITION p1, PARTITION p2)", "INSERT INTO s VALUES (1, 50)"},
         "ALTER TABLE s SPLIT PARTITION p2 AT (20) INTO (PARTITION p2, PARTITION p3)",
         0,
         {{"SELECT partition_name, high_value FROM user_tab_partitions ORDER BY partition_position",
           "P1,10;P2,20;P3,MAXVALUE"},
          {"SELECT partition_name, status FROM user_ind_partitions ORDER BY partition_position",
           "P1,USABLE;P2,USABLE;P3,USABLE"},
          {"SELECT status FROM user_indexes WHERE index_name = 'S_PK'", "VALID"}}},
        {"splitCompositePartitionTakesTheTemplate",
         {"CREATE TABLE s (id NUMBER, sold NUMBER) PARTITION BY RANGE (sold) SUBPARTITION BY HASH (id) "
          "SUBPARTITION TEMPLATE (SUBPARTITION a, SUBPARTITION b) "
          "(PARTITION p1 VALUES LESS THAN (10), PARTITION p2 VALUES LESS THAN (MAXVALUE))"},
         "ALTER TABLE s SPLIT PARTITION p2 AT (20) INTO (PARTITION p2, PARTITION p3)",
         0,
         {{"SELECT partition_name, subpartition_name, subpartition_position FROM user_tab_subpartitions "
           "ORDER BY partition_name, subpartition_position",
           "P1,P1_A,1;P1,P1_B,2;P2,P2_A,1;P2,P2_B,2;P3,P3_A,1;P3,P3_B,2"},
          {"SELECT partition_name, subpartition_count FROM user_tab_partitions ORDER BY partition_position",
           "P1,2;P2,2;P3,2"}}},
        {"splitListPartition",
         {"CREATE TABLE r (id NUMBER, state VARCHAR2(2)) PARTITION BY LIST (state) "
          "(PARTITION east VALUES ('NY', 'NJ', 'CT'), PARTITION other VALUES (DEFAULT))",
          "INSERT INTO r VALUES (1, 'NY')", "INSERT INTO r VALUES (2, 'CT')"},
         "ALTER TABLE r SPLIT PARTITION east VALUES ('NY') INTO (PARTITION ny, PARTITION east)",
         0,
         {{"SELECT partition_name, high_value FROM user_tab_partitions ORDER BY partition_position",
           "NY,'NY';EAST,'NJ', 'CT';OTHER,DEFAULT"},
          {"SELECT count(*) FROM r", "2"}}},
        {"refusesASplitBoundOutsideThePartition",
         {"CREATE TABLE s (sold NUMBER) PARTITION BY RANGE (sold) "
          "(PARTITION p1 VALUES LESS THAN (10), PARTITION p2 VALUES LESS THAN (MAXVALUE))"},
         "ALTER TABLE s SPLIT PARTITION p2 AT (5) INTO (PARTITION p2, PARTITION p3)",
         14080,
         {{"SELECT partition_name FROM user_tab_partitions ORDER BY partition_position", "P1;P2"}}},
        {"refusesASplitBoundAtThePartitionsHighValue",
         {"CREATE TABLE s (sold NUMBER) PARTITION BY RANGE (sold) "
          "(PARTITION p1 VALUES LESS THAN (10), PARTITION p2 VALUES LESS THAN (20))"},
         "ALTER TABLE s SPLIT PARTITION p2 AT (20) INTO (PARTITION p2, PARTITION p3)",
         14080,
         {}},
        {"refusesAListSplitOfAValueNotThere",
         {"CREATE TABLE r (state VARCHAR2(2)) PARTITION BY LIST (state) (PARTITION east VALUES ('NY', 'NJ'))"},
         "ALTER TABLE r SPLIT PARTITION east VALUES ('CA') INTO (PARTITION ca, PARTITION east)",
         14313,
         {}},
        {"refusesASplitIntoANameInUse",
         {"CREATE TABLE s (sold NUMBER) PARTITION BY RANGE (sold) "
          "(PARTITION p1 VALUES LESS THAN (10), PARTITION p2 VALUES LESS THAN (MAXVALUE))"},
         "ALTER TABLE s SPLIT PARTITION p2 AT (20) INTO (PARTITION p1, PARTITION p2)",
         14013,
         {}},
        {"refusesASplitOfAMissingPartition",
         {"CREATE TABLE s (sold NUMBER) PARTITION BY RANGE (sold) (PARTITION p1 VALUES LESS THAN (10))"},
         "ALTER TABLE s SPLIT PARTITION p9 AT (5) INTO (PARTITION a, PARTITION b)",
         2149,
         {}},
        {"dropPartitionTakesItsRows",
         {"CREATE TABLE s (id NUMBER CONSTRAINT s_pk PRIMARY KEY, sold NUMBER) PARTITION BY RANGE (sold) "
          "(PARTITION p1 VALUES LESS THAN (10), PARTITION p2 VALUES LESS THAN (20), "
          "PARTITION p3 VALUES LESS THAN (MAXVALUE))",
          "CREATE INDEX s_sold ON s (sold) LOCAL (PARTITION p1, PARTITION p2, PARTITION p3)",
          "INSERT INTO s VALUES (1, 5)", "INSERT INTO s VALUES (2, 15)", "INSERT INTO s VALUES (3, 25)",
          "INSERT INTO s VALUES (4, NULL)"},
         "ALTER TABLE s DROP PARTITION p2",
         0,
         {{"SELECT po.partcnt FROM sys.partobj$ po JOIN sys.obj$ o ON o.obj# = po.obj# WHERE o.name = 'S' AND o.type# "
           "= 2",
           "2"},
          {"SELECT partition_name, partition_position FROM user_tab_partitions ORDER BY partition_position",
           "P1,1;P3,2"},
          {"SELECT partition_name, partition_position FROM user_ind_partitions ORDER BY partition_position",
           "P1,1;P3,2"},
          {"SELECT partition_count FROM dba_part_tables WHERE owner = 'HR'", "2"},
          {"SELECT count(*) FROM dba_objects WHERE owner = 'HR' AND subobject_name = 'P2'", "0"},
          {"SELECT status FROM user_indexes WHERE index_name = 'S_PK'", "UNUSABLE"},
          {"SELECT id FROM s ORDER BY id", "1;3;4"}}},
        {"dropListPartitionUpdatingIndexes",
         {"CREATE TABLE r (id NUMBER CONSTRAINT r_pk PRIMARY KEY, state VARCHAR2(2)) PARTITION BY LIST (state) "
          "(PARTITION east VALUES ('NY', NULL), PARTITION other VALUES (DEFAULT))",
          "INSERT INTO r VALUES (1, 'NY')", "INSERT INTO r VALUES (2, NULL)", "INSERT INTO r VALUES (3, 'CA')"},
         "ALTER TABLE r DROP PARTITION other UPDATE GLOBAL INDEXES",
         0,
         {{"SELECT id FROM r ORDER BY id", "1;2"}, {"SELECT status FROM user_indexes", "VALID"}}},
        {"refusesDroppingAPartitionOfAReferencedTable",
         {"CREATE TABLE s (id NUMBER CONSTRAINT s_pk PRIMARY KEY) PARTITION BY RANGE (id) "
          "(PARTITION p1 VALUES LESS THAN (10), PARTITION p2 VALUES LESS THAN (MAXVALUE))",
          "CREATE TABLE c (s_id NUMBER CONSTRAINT c_fk REFERENCES s)", "INSERT INTO s VALUES (1)"},
         "ALTER TABLE s DROP PARTITION p1",
         2266,
         {{"SELECT count(*) FROM s", "1"}}},
        {"refusesDroppingTheOnlyPartition",
         {"CREATE TABLE s (sold NUMBER) PARTITION BY RANGE (sold) (PARTITION p1 VALUES LESS THAN (10))"},
         "ALTER TABLE s DROP PARTITION p1",
         14083,
         {}},
        {"refusesDroppingAHashPartition",
         {"CREATE TABLE h (id NUMBER) PARTITION BY HASH (id) PARTITIONS 2"},
         "ALTER TABLE h DROP PARTITION sys_p1",
         14255,
         {}},
        // RENAME: the object keeps its number, rows, constraints and grants under the new name.
    };
}

/// RENAME, ALTER TABLE, ALTER INDEX, COMMENT, GRANT and REVOKE.
std::vector<DdlCase> alterCases()
{
    // A rename must move rows, constraints and grants to the new name and make the old one fail
    // with 942. SYS.COL$ and the views state nullability in opposite terms: null$ is 1 where
    // NULLABLE is N. Dropping column B of A, B, C closes the gap, so the renamed D has column_id
    // 2. In the index rename case the tested statement creates another index under the old name,
    // which works only if the rename freed it. The disabled key of alterTableAddAndEnableKey finds
    // its index already in place and takes it over on ENABLE.
    return {
        {"renameTable",
         {"CREATE TABLE t (a NUMBER CONSTRAINT t_pk PRIMARY KEY)", "INSERT INTO t VALUES (1)",
          "GRANT SELECT ON t TO reports"},
         "RENAME t TO t2",
         0,
         {{"SELECT o.name FROM sys.obj$ o JOIN sys.tab$ t ON t.obj# = o.obj#", "T2"},
          {"SELECT table_name FROM user_tables", "T2"},
          {"SELECT table_name, constraint_name FROM user_constraints", "T2,T_PK"},
          {"SELECT table_name, grantee FROM dba_tab_privs WHERE owner = 'HR'", "T2,REPORTS"},
          {"SELECT a FROM t2", "1"},
          {"SELECT a FROM t", "", 942}}},
        {"renamedTableKeepsItsRowChecks",
         {"CREATE TABLE t (a NUMBER CONSTRAINT t_pk PRIMARY KEY)", "INSERT INTO t VALUES (1)", "RENAME t TO t2"},
         "INSERT INTO t2 VALUES (1)",
         1,
         {{"SELECT count(*) FROM t2", "1"}}},
        {"renamePartitionedTable",
         {"CREATE TABLE p (d NUMBER) PARTITION BY RANGE (d) (PARTITION p1 VALUES LESS THAN (MAXVALUE))"},
         "RENAME p TO q",
         0,
         {{"SELECT object_name, subobject_name FROM user_objects ORDER BY 2 NULLS FIRST", "Q,<null>;Q,P1"},
          {"SELECT table_name, partition_name FROM user_tab_partitions", "Q,P1"}}},
        {"renameView",
         {"CREATE TABLE t (a NUMBER)", "INSERT INTO t VALUES (7)", "CREATE VIEW v AS SELECT a FROM t"},
         "RENAME v TO v2",
         0,
         {{"SELECT o.name FROM sys.view$ v JOIN sys.obj$ o ON o.obj# = v.obj#", "V2"},
          {"SELECT view_name FROM dba_views WHERE owner = 'HR'", "V2"},
          {"SELECT view_name, text FROM user_views", "V2,SELECT a FROM t"},
          {"SELECT a FROM v2", "7"},
          {"SELECT a FROM v", "", 942}}},
        {"renameSequence",
         {"CREATE SEQUENCE s START WITH 5"},
         "RENAME s TO s2",
         0,
         {{"SELECT o.name, s.increment$ FROM sys.seq$ s JOIN sys.obj$ o ON o.obj# = s.obj#", "S2,1"},
          {"SELECT sequence_name FROM dba_sequences WHERE sequence_owner = 'HR'", "S2"},
          {"SELECT sequence_name, last_number FROM user_sequences", "S2,5"},
          {"SELECT s2.NEXTVAL FROM dual", "5"}}},
        {"renamePrivateSynonym",
         {"CREATE TABLE t (a NUMBER)", "INSERT INTO t VALUES (3)", "CREATE SYNONYM syn FOR t"},
         "RENAME syn TO syn2",
         0,
         {{"SELECT o.name FROM sys.syn$ s JOIN sys.obj$ o ON o.obj# = s.obj#", "SYN2"},
          {"SELECT synonym_name FROM dba_synonyms WHERE owner = 'HR'", "SYN2"},
          {"SELECT synonym_name, table_name FROM user_synonyms", "SYN2,T"},
          {"SELECT a FROM syn2", "3"},
          {"SELECT a FROM syn", "", 942}}},
        {"refusesRenameWithAnOwner", {"CREATE TABLE t (a NUMBER)"}, "RENAME hr.t TO u", 1765, {}},
        {"refusesRenameOfAMissingObject", {}, "RENAME nothere TO x", 4043, {}},
        {"refusesRenameToANameInUse",
         {"CREATE TABLE t (a NUMBER)", "CREATE SEQUENCE u"},
         "RENAME t TO u",
         955,
         {{"SELECT table_name FROM user_tables", "T"}}},
        {"alterTableAddColumn",
         {"CREATE TABLE t (a NUMBER)"},
         "ALTER TABLE t ADD (b VARCHAR2(5) DEFAULT 'n' NOT NULL, c DATE)",
         0,
         {{"SELECT column_name, nullable FROM dba_tab_columns WHERE owner = 'HR' AND table_name = 'T' ORDER BY "
           "column_id",
           "A,Y;B,N;C,Y"},
          {"SELECT c.name, c.null$, c.default$ FROM sys.col$ c JOIN sys.obj$ o ON o.obj# = c.obj# WHERE o.name = 'T' "
           "ORDER BY c.col#",
           "A,0,<null>;B,1,'n';C,0,<null>"},
          {"SELECT column_name, nullable, data_default FROM user_tab_columns WHERE table_name = 'T' "
           "ORDER BY column_id",
           "A,Y,<null>;B,N,'n';C,Y,<null>"},
          {"SELECT b FROM t", ""}}},
        {"alterTableModifyColumn",
         {"CREATE TABLE t (a NUMBER(4), b VARCHAR2(5))"},
         "ALTER TABLE t MODIFY (a NUMBER(8,2) NOT NULL, b DEFAULT 'z')",
         0,
         {{"SELECT c.name, c.precision#, c.scale, c.null$ FROM sys.col$ c JOIN sys.obj$ o ON o.obj# = c.obj# WHERE "
           "o.name = 'T' ORDER BY c.col#",
           "A,8,2,1;B,<null>,<null>,0"},
          {"SELECT column_name, data_precision, nullable FROM user_tab_columns ORDER BY column_id", "A,8,N;B,<null>,Y"},
          {"SELECT column_name, data_precision, data_scale, nullable, data_default FROM dba_tab_columns "
           "WHERE owner = 'HR' AND table_name = 'T' ORDER BY column_id",
           "A,8,2,N,<null>;B,<null>,<null>,Y,'z'"}}},
        {"alterTableDropAndRenameColumn",
         {"CREATE TABLE t (a NUMBER, b NUMBER, c NUMBER)", "ALTER TABLE t DROP COLUMN b"},
         "ALTER TABLE t RENAME COLUMN c TO d",
         0,
         {{"SELECT column_name, column_id FROM user_tab_columns WHERE table_name = 'T' ORDER BY column_id", "A,1;D,2"},
          {"SELECT cols FROM sys.tab$ t JOIN sys.obj$ o ON o.obj# = t.obj# WHERE o.name = 'T'", "2"}}},
        {"alterTableAddAndEnableKey",
         {"CREATE TABLE t (a NUMBER)", "CREATE UNIQUE INDEX t_pk ON t (a)",
          "ALTER TABLE t ADD CONSTRAINT t_pk PRIMARY KEY (a) DISABLE"},
         "ALTER TABLE t MODIFY PRIMARY KEY USING INDEX t_pk ENABLE",
         0,
         {{"SELECT constraint_name, status, validated, index_name FROM user_constraints WHERE table_name = 'T'",
           "T_PK,ENABLED,VALIDATED,T_PK"}}},
        {"alterTableDisableKeepIndex",
         {"CREATE TABLE t (a NUMBER CONSTRAINT t_pk PRIMARY KEY)"},
         "ALTER TABLE t DISABLE CONSTRAINT t_pk KEEP INDEX",
         0,
         {{"SELECT status FROM dba_constraints WHERE owner = 'HR' AND constraint_name = 'T_PK'", "DISABLED"},
          {"SELECT index_name FROM user_indexes", "T_PK"}}},
        {"checkColumnsAreThoseItsConditionNames",
         {"CREATE TABLE t (a NUMBER CONSTRAINT t_a_ck CHECK (a > 0), b VARCHAR2(5), \"c\" NUMBER, "
          "CONSTRAINT t_ab_ck CHECK (\"c\" > a AND b <> 'A'))"},
         "ALTER TABLE t ADD CONSTRAINT t_b_ck CHECK (b IN ('A', 'B'))",
         0,
         {{"SELECT constraint_name, column_name, position FROM user_cons_columns ORDER BY 1, 2",
           "T_AB_CK,A,<null>;T_AB_CK,B,<null>;T_AB_CK,c,<null>;T_A_CK,A,<null>;T_B_CK,B,<null>"}}},
        {"alterTableEnableNovalidate",
         {"CREATE TABLE t (a NUMBER, CONSTRAINT t_ck CHECK (a > 0) DISABLE)"},
         "ALTER TABLE t ENABLE NOVALIDATE CONSTRAINT t_ck",
         0,
         {{"SELECT status, validated FROM user_constraints WHERE constraint_name = 'T_CK'", "ENABLED,NOT VALIDATED"}}},
        {"alterTableDropPrimaryKeyCascade",
         {"CREATE TABLE p (id NUMBER CONSTRAINT p_pk PRIMARY KEY)",
          "CREATE TABLE c (p_id NUMBER CONSTRAINT c_fk REFERENCES p)"},
         "ALTER TABLE p DROP PRIMARY KEY CASCADE",
         0,
         {{"SELECT constraint_name FROM user_constraints ORDER BY 1", ""},
          {"SELECT index_name FROM user_indexes", ""}}},
        {"alterTableRenameConstraintAndTable",
         {"CREATE TABLE t (a NUMBER CONSTRAINT t_pk PRIMARY KEY)", "ALTER TABLE t RENAME CONSTRAINT t_pk TO t_key"},
         "ALTER TABLE t RENAME TO t2",
         0,
         {{"SELECT table_name, constraint_name FROM user_constraints", "T2,T_KEY"},
          {"SELECT o.name FROM sys.obj$ o JOIN sys.user$ u ON u.user# = o.owner# WHERE u.name = 'HR' AND o.type# = 2",
           "T2"}}},
        {"alterTableLogging",
         {"CREATE TABLE t (a NUMBER)"},
         "ALTER TABLE t NOLOGGING PCTFREE 30",
         0,
         {{"SELECT logging, pct_free FROM user_tables", "NO,30"}}},
        {"alterIndexRenameAndRebuild",
         {"CREATE TABLE t (a NUMBER, b NUMBER)", "CREATE INDEX t_a ON t (a)", "ALTER INDEX t_a REBUILD",
          "ALTER INDEX t_a RENAME TO t_a2"},
         "CREATE INDEX t_a ON t (b)",
         0,
         {{"SELECT o.name FROM sys.obj$ o JOIN sys.ind$ i ON i.obj# = o.obj# ORDER BY 1", "T_A;T_A2"},
          {"SELECT index_name FROM user_indexes ORDER BY 1", "T_A;T_A2"},
          {"SELECT index_name, status FROM dba_indexes WHERE owner = 'HR' ORDER BY 1", "T_A,VALID;T_A2,VALID"}}},
        {"commentOnTableAndColumn",
         {"CREATE TABLE t (a NUMBER)", "COMMENT ON TABLE t IS 'The table'"},
         "COMMENT ON COLUMN t.a IS 'The column'",
         0,
         {{"SELECT c.col#, c.comment$ FROM sys.com$ c JOIN sys.obj$ o ON o.obj# = c.obj# WHERE o.name = 'T' ORDER BY "
           "c.col#",
           "<null>,The table;1,The column"},
          {"SELECT comments FROM user_tab_comments WHERE table_name = 'T'", "The table"},
          {"SELECT column_name, comments FROM dba_col_comments WHERE owner = 'HR' AND table_name = 'T'",
           "A,The column"}}},
        {"grantAndRevoke",
         {"CREATE TABLE t (a NUMBER)", "GRANT SELECT ON t TO reports WITH GRANT OPTION",
          "GRANT INSERT ON t TO app_role", "REVOKE INSERT ON t FROM app_role"},
         "GRANT UPDATE (a) ON t TO app_role",
         0,
         {{"SELECT a.privilege#, a.option$, a.col# FROM sys.objauth$ a JOIN sys.obj$ o ON o.obj# = a.obj# WHERE o.name "
           "= 'T' ORDER BY 1",
           "9,1,<null>;10,<null>,1"},
          {"SELECT grantee, privilege, grantable FROM user_tab_privs", "REPORTS,SELECT,YES"},
          {"SELECT grantee, privilege, grantable FROM dba_tab_privs WHERE owner = 'HR'", "REPORTS,SELECT,YES"},
          {"SELECT grantee, column_name, privilege FROM dba_col_privs WHERE owner = 'HR'", "APP_ROLE,A,UPDATE"}}},
    };
}

/// Sequences, synonyms, links, directories, libraries, views, units and triggers; DROP.
std::vector<DdlCase> otherKindCases()
{
    return {
        {"createSequence",
         {},
         "CREATE SEQUENCE s INCREMENT BY 5 START WITH 100 MAXVALUE 1000 CYCLE NOCACHE",
         0,
         {{"SELECT s.increment$, s.maxvalue, s.cycle#, s.cache, s.highwater FROM sys.seq$ s JOIN sys.obj$ o ON o.obj# "
           "= s.obj# WHERE o.name = 'S'",
           "5,1000,1,0,100"},
          {"SELECT increment_by, max_value, cycle_flag, cache_size, last_number FROM user_sequences",
           "5,1000,Y,0,100"}}},
        {"alterSequence",
         {"CREATE SEQUENCE s"},
         "ALTER SEQUENCE s INCREMENT BY 2 CACHE 50",
         0,
         {{"SELECT sequence_name, increment_by, cache_size FROM user_sequences", "S,2,50"},
          {"SELECT increment_by, cache_size FROM dba_sequences WHERE sequence_owner = 'HR'", "2,50"}}},
        {"createSynonyms",
         {"CREATE TABLE t (a NUMBER)", "CREATE SYNONYM t_syn FOR t"},
         "CREATE SYNONYM far FOR scott.emp@remote.db",
         0,
         {{"SELECT o.name AS syn_name, s.owner, s.name AS target_name, s.node FROM sys.syn$ s JOIN sys.obj$ o ON "
           "o.obj# = s.obj# ORDER BY 1",
           "FAR,SCOTT,EMP,REMOTE.DB;T_SYN,HR,T,<null>"},
          {"SELECT synonym_name, table_name FROM dba_synonyms WHERE owner = 'HR' ORDER BY 1", "FAR,EMP;T_SYN,T"},
          {"SELECT synonym_name, table_owner, table_name, db_link FROM user_synonyms ORDER BY 1",
           "FAR,SCOTT,EMP,REMOTE.DB;T_SYN,HR,T,<null>"},
          {"SELECT a FROM t_syn", ""}}},
        {"createDatabaseLink",
         {},
         "CREATE DATABASE LINK remote.db CONNECT TO scott IDENTIFIED BY tiger USING 'remote'",
         0,
         {{"SELECT l.name, l.userid, l.host FROM sys.link$ l", "REMOTE.DB,SCOTT,remote"},
          {"SELECT owner, db_link, username FROM dba_db_links", "HR,REMOTE.DB,SCOTT"},
          {"SELECT db_link, username, host FROM user_db_links", "REMOTE.DB,SCOTT,remote"}}},
        {"createDirectory",
         {},
         "CREATE OR REPLACE DIRECTORY exports AS '/data/exports'",
         0,
         // Directories have no USER form: they belong to SYS.
         {{"SELECT o.name, d.os_path FROM sys.dir$ d JOIN sys.obj$ o ON o.obj# = d.obj#", "EXPORTS,/data/exports"},
          {"SELECT owner, directory_name, directory_path FROM dba_directories", "SYS,EXPORTS,/data/exports"}}},
        {"createLibrary",
         {},
         "CREATE OR REPLACE LIBRARY extlib AS '/lib/libext.so'",
         0,
         {{"SELECT o.name, o.type#, l.filespec FROM sys.library$ l JOIN sys.obj$ o ON o.obj# = l.obj#",
           "EXTLIB,22,/lib/libext.so"},
          {"SELECT owner, library_name, file_spec, dynamic, status FROM dba_libraries WHERE owner = 'HR'",
           "HR,EXTLIB,/lib/libext.so,Y,VALID"},
          {"SELECT library_name, file_spec FROM user_libraries", "EXTLIB,/lib/libext.so"}}},
        {"createViewWithColumns",
         {"CREATE TABLE t (a NUMBER, b VARCHAR2(5))"},
         "CREATE OR REPLACE FORCE VIEW v (x, y) AS SELECT a, b FROM t",
         0,
         {{"SELECT v.text, v.cols FROM sys.view$ v JOIN sys.obj$ o ON o.obj# = v.obj# WHERE o.name = 'V'",
           "SELECT a, b FROM t,2"},
          {"SELECT text FROM user_views", "SELECT a, b FROM t"},
          {"SELECT column_name FROM dba_tab_columns WHERE owner = 'HR' AND table_name = 'V' ORDER BY column_id",
           "X;Y"}}},
        {"createMaterializedView",
         {"CREATE TABLE t (a NUMBER)"},
         "CREATE MATERIALIZED VIEW mv REFRESH COMPLETE ON DEMAND AS SELECT a FROM t",
         0,
         {{"SELECT owner, name, type FROM dba_snapshots", "HR,MV,COMPLETE"},
          {"SELECT name, type, refresh_mode FROM user_snapshots", "MV,COMPLETE,DEMAND"},
          {"SELECT o.type# FROM sys.obj$ o WHERE o.name = 'MV' ORDER BY 1", "2;42"}}},
        {"createPackageAndBody",
         {"CREATE OR REPLACE PACKAGE pkg AS\n  PROCEDURE p;\nEND pkg;"},
         "CREATE OR REPLACE PACKAGE BODY pkg AS\n  PROCEDURE p IS BEGIN NULL; END;\nEND pkg;",
         0,
         {{"SELECT o.type#, s.line FROM sys.source$ s JOIN sys.obj$ o ON o.obj# = s.obj# ORDER BY 1, 2",
           "9,1;9,2;9,3;11,1;11,2;11,3"},
          {"SELECT type, line, text FROM user_source ORDER BY type, line",
           "PACKAGE,1,PACKAGE pkg AS\n;PACKAGE,2,  PROCEDURE p;\n;PACKAGE,3,END pkg;;"
           "PACKAGE BODY,1,PACKAGE BODY pkg AS\n;PACKAGE BODY,2,  PROCEDURE p IS BEGIN NULL; END;\n;"
           "PACKAGE BODY,3,END pkg;"},
          {"SELECT object_type, status FROM dba_objects WHERE owner = 'HR' ORDER BY 1",
           "PACKAGE,VALID;PACKAGE BODY,VALID"}}},
        {"createProcedureAndFunction",
         {"CREATE PROCEDURE proc IS BEGIN NULL; END;"},
         "CREATE OR REPLACE FUNCTION f (x IN NUMBER) RETURN NUMBER IS BEGIN RETURN x; END;",
         0,
         {{"SELECT object_name, object_type FROM dba_objects WHERE owner = 'HR' ORDER BY 1",
           "F,FUNCTION;PROC,PROCEDURE"},
          {"SELECT o.name, o.type# FROM sys.obj$ o JOIN sys.user$ u ON u.user# = o.owner# WHERE u.name = 'HR' ORDER BY "
           "1",
           "F,8;PROC,7"},
          {"SELECT object_name, object_type FROM user_objects ORDER BY 1", "F,FUNCTION;PROC,PROCEDURE"}}},
        {"createTrigger",
         {"CREATE TABLE t (a NUMBER, b NUMBER)"},
         "CREATE OR REPLACE TRIGGER t_check BEFORE UPDATE OF b ON t REFERENCING NEW AS n OLD AS o FOR EACH ROW "
         "WHEN (n.b > 0) BEGIN NULL; END;",
         0,
         {{"SELECT t.type#, t.update$, t.insert$, t.delete$, t.whenclause FROM sys.trigger$ t JOIN sys.obj$ o ON "
           "o.obj# = t.obj# WHERE o.name = 'T_CHECK'",
           "1,1,0,0,n.b > 0"},
          {"SELECT trigger_type, triggering_event, table_name, when_clause, trigger_body FROM user_triggers",
           "BEFORE EACH ROW,UPDATE,T,n.b > 0,BEGIN NULL; END;"},
          {"SELECT column_name FROM dba_trigger_cols WHERE trigger_owner = 'HR'", "B"}}},
        {"dropTableCascadeConstraints",
         {"CREATE TABLE p (id NUMBER PRIMARY KEY)", "CREATE TABLE c (p_id NUMBER CONSTRAINT c_fk REFERENCES p)",
          "CREATE INDEX p_ix ON p (id, id)", "COMMENT ON TABLE p IS 'x'"},
         "DROP TABLE p CASCADE CONSTRAINTS",
         0,
         {{"SELECT object_name FROM user_objects ORDER BY 1", "C"},
          {"SELECT count(*) FROM sys.com$", "0"},
          {"SELECT constraint_name FROM dba_constraints WHERE owner = 'HR'", ""}}},
        {"dropClusterIncludingTables",
         {"CREATE CLUSTER clu (k NUMBER) SIZE 100", "CREATE INDEX clu_ix ON CLUSTER clu",
          "CREATE TABLE in_clu (k NUMBER) CLUSTER clu (k)"},
         "DROP CLUSTER clu INCLUDING TABLES CASCADE CONSTRAINTS",
         0,
         {{"SELECT object_name FROM user_objects", ""}, {"SELECT k FROM in_clu", "", 942}}},
        {"dropOtherKinds",
         {"CREATE SEQUENCE s", "CREATE SYNONYM syn FOR s", "CREATE PROCEDURE p IS BEGIN NULL; END;",
          "CREATE DATABASE LINK l USING 'x'", "DROP SEQUENCE s", "DROP SYNONYM syn", "DROP DATABASE LINK l"},
         "DROP PROCEDURE p",
         0,
         {{"SELECT count(*) FROM sys.obj$ o JOIN sys.user$ u ON u.user# = o.owner# WHERE u.name = 'HR'", "0"},
          {"SELECT count(*) FROM dba_sequences WHERE sequence_owner = 'HR'", "0"},
          {"SELECT object_name FROM user_objects", ""},
          {"SELECT db_link FROM user_db_links", ""}}},
        // Rows and the server's checks on them, with the constraints as the generators add them.
    };
}

/// The row checks that constraints and column types make, and dependencies.
std::vector<DdlCase> rowCheckCases()
{
    // Most codes tell whether a row or an ALTER was refused: a negative value under CHECK gives
    // 2290 on INSERT but 2293 when the constraint is added over it, and duplicates give 1 or 2437.
    // NUMBER(4,2) leaves two digits before the point, so 12.34 fits and 123.4 fails. A CHECK that
    // evaluates to unknown passes, which is why both rows with a NULL are kept and the count is 2.
    // The dependency cases order by order#, which follows first use in the text; replacing view V
    // must also remove its former dependency on GONE.
    return {
        {"rowsNotNullFromAlter",
         {"CREATE TABLE t (a NUMBER)", "ALTER TABLE t MODIFY a NOT NULL ENABLE"},
         "INSERT INTO t VALUES (NULL)",
         1400,
         {}},
        {"rowsLengthInBytes", {"CREATE TABLE t (s VARCHAR2(3 BYTE))"}, "INSERT INTO t VALUES ('abcd')", 12899, {}},
        {"rowsLengthInCharacters",
         {"CREATE TABLE t (s VARCHAR2(3 CHAR))", "INSERT INTO t VALUES ('abc')"},
         "UPDATE t SET s = 'abcd'",
         12899,
         {{"SELECT s FROM t", "abc"}}},
        {"rowsPrecision",
         {"CREATE TABLE t (n NUMBER(4,2))", "INSERT INTO t VALUES (12.34)"},
         "INSERT INTO t VALUES (123.4)",
         1438,
         {{"SELECT n FROM t", "12.34"}}},
        {"rowsPrimaryKeyFromAlter",
         {"CREATE TABLE t (a NUMBER)", "ALTER TABLE t ADD CONSTRAINT t_pk PRIMARY KEY (a)", "INSERT INTO t VALUES (1)"},
         "INSERT INTO t VALUES (1)",
         1,
         {}},
        {"rowsDisabledKeyTakesDuplicates",
         {"CREATE TABLE t (a NUMBER)", "ALTER TABLE t ADD CONSTRAINT t_pk PRIMARY KEY (a) DISABLE",
          "INSERT INTO t VALUES (1)"},
         "INSERT INTO t VALUES (1)",
         0,
         {{"SELECT a FROM t", "1;1"}}},
        {"rowsForeignKeyOnInsert",
         {"CREATE TABLE p (id NUMBER)", "ALTER TABLE p ADD CONSTRAINT p_pk PRIMARY KEY (id)",
          "CREATE TABLE c (p_id NUMBER)", "ALTER TABLE c ADD CONSTRAINT c_fk FOREIGN KEY (p_id) REFERENCES p ENABLE"},
         "INSERT INTO c VALUES (5)",
         2291,
         {}},
        {"rowsForeignKeyOnDelete",
         {"CREATE TABLE p (id NUMBER CONSTRAINT p_pk PRIMARY KEY)", "CREATE TABLE c (p_id NUMBER)",
          "ALTER TABLE c ADD CONSTRAINT c_fk FOREIGN KEY (p_id) REFERENCES p", "INSERT INTO p VALUES (1)",
          "INSERT INTO c VALUES (1)"},
         "DELETE FROM p",
         2292,
         {{"SELECT id FROM p", "1"}}},
        {"rowsForeignKeyOnDeleteCascade",
         {"CREATE TABLE p (id NUMBER CONSTRAINT p_pk PRIMARY KEY)", "CREATE TABLE c (p_id NUMBER)",
          "ALTER TABLE c ADD CONSTRAINT c_fk FOREIGN KEY (p_id) REFERENCES p ON DELETE CASCADE",
          "INSERT INTO p VALUES (1)", "INSERT INTO c VALUES (1)"},
         "DELETE FROM p",
         0,
         {{"SELECT count(*) FROM c", "0"}}},
        {"rowsEnableOverNulls",
         {"CREATE TABLE t (a NUMBER)", "INSERT INTO t VALUES (NULL)"},
         "ALTER TABLE t MODIFY a NOT NULL",
         2296,
         {{"SELECT nullable FROM user_tab_columns", "Y"}}},
        {"rowsEnableNovalidateKeepsRows",
         {"CREATE TABLE t (a NUMBER)", "INSERT INTO t VALUES (NULL)"},
         "ALTER TABLE t MODIFY a NOT NULL ENABLE NOVALIDATE",
         0,
         {{"SELECT validated FROM user_constraints", "NOT VALIDATED"}}},
        {"rowsValidateDuplicateKeys",
         {"CREATE TABLE t (a NUMBER)", "INSERT INTO t VALUES (1)", "INSERT INTO t VALUES (1)"},
         "ALTER TABLE t ADD CONSTRAINT t_pk PRIMARY KEY (a)",
         2437,
         {{"SELECT count(*) FROM user_constraints", "0"}}},
        {"rowsValidateOrphans",
         {"CREATE TABLE p (id NUMBER CONSTRAINT p_pk PRIMARY KEY)", "CREATE TABLE c (p_id NUMBER)",
          "INSERT INTO c VALUES (7)"},
         "ALTER TABLE c ADD CONSTRAINT c_fk FOREIGN KEY (p_id) REFERENCES p",
         2298,
         {}},
        {"dependenciesOfAReplacedView",
         {"CREATE TABLE e (id NUMBER, d_id NUMBER)", "CREATE TABLE d (id NUMBER, e NUMBER)", "CREATE SYNONYM ds FOR d",
          "CREATE TABLE gone (id NUMBER)", "CREATE VIEW v AS SELECT id FROM gone"},
         // A column named as a table is no dependency; a synonym gives itself and its table.
         "CREATE OR REPLACE VIEW v AS SELECT e.id, x.e FROM e, ds x WHERE e.d_id = x.id",
         0,
         {{"SELECT p.name, p.type# FROM sys.dependency$ d JOIN sys.obj$ o ON o.obj# = d.d_obj# "
           "JOIN sys.obj$ p ON p.obj# = d.p_obj# WHERE o.name = 'V' ORDER BY d.order#",
           "E,2;DS,5;D,2"},
          {"SELECT referenced_owner, referenced_name, referenced_type, dependency_type FROM dba_dependencies "
           "WHERE owner = 'HR' AND name = 'V' ORDER BY referenced_name",
           "HR,D,TABLE,HARD;HR,DS,SYNONYM,HARD;HR,E,TABLE,HARD"},
          {"SELECT type, referenced_name FROM user_dependencies WHERE name = 'V' ORDER BY referenced_name",
           "VIEW,D;VIEW,DS;VIEW,E"}}},
        {"dependenciesOfAPackageBody",
         {"CREATE TABLE emp (id NUMBER, sal NUMBER)", "CREATE SEQUENCE emp_seq",
          "CREATE FUNCTION f RETURN NUMBER IS BEGIN RETURN 1; END;", "CREATE PACKAGE pkg AS PROCEDURE p; END;"},
         "CREATE PACKAGE BODY pkg AS PROCEDURE p IS v emp.sal%TYPE; BEGIN v := f(); "
         "INSERT INTO emp VALUES (emp_seq.NEXTVAL, v); END p; END;",
         0,
         {{"SELECT p.name, p.type# FROM sys.dependency$ d JOIN sys.obj$ o ON o.obj# = d.d_obj# "
           "JOIN sys.obj$ p ON p.obj# = d.p_obj# WHERE o.name = 'PKG' AND o.type# = 11 ORDER BY d.order#",
           "PKG,9;EMP,2;F,8;EMP_SEQ,6"},
          {"SELECT referenced_name, referenced_type FROM dba_dependencies WHERE owner = 'HR' AND name = 'PKG' "
           "ORDER BY type, referenced_name",
           "EMP,TABLE;EMP_SEQ,SEQUENCE;F,FUNCTION;PKG,PACKAGE"}}},
        {"dependenciesOfATrigger",
         {"CREATE TABLE t (a NUMBER)", "CREATE TABLE audit_log (a NUMBER)",
          "CREATE PROCEDURE note IS BEGIN NULL; END;"},
         "CREATE TRIGGER trg BEFORE INSERT ON t FOR EACH ROW BEGIN INSERT INTO audit_log VALUES (:new.a); note; END;",
         0,
         {{"SELECT p.name, p.type# FROM sys.dependency$ d JOIN sys.obj$ o ON o.obj# = d.d_obj# "
           "JOIN sys.obj$ p ON p.obj# = d.p_obj# WHERE o.name = 'TRG' ORDER BY d.order#",
           "T,2;AUDIT_LOG,2;NOTE,7"},
          {"SELECT type, referenced_name, referenced_type FROM user_dependencies WHERE name = 'TRG' "
           "ORDER BY referenced_name",
           "TRIGGER,AUDIT_LOG,TABLE;TRIGGER,NOTE,PROCEDURE;TRIGGER,T,TABLE"}}},
        {"dependenciesOfAMaterializedView",
         {"CREATE TABLE o (c NUMBER, total NUMBER)"},
         "CREATE MATERIALIZED VIEW mv REFRESH COMPLETE ON DEMAND AS SELECT c, sum(total) AS total FROM o GROUP BY c",
         0,
         {{"SELECT type, referenced_name, referenced_type FROM dba_dependencies WHERE owner = 'HR' AND name = 'MV'",
           "MATERIALIZED VIEW,O,TABLE"}}},
        {"materializedViewColumnsTypedAsTheServerDoes",
         {"CREATE TABLE o (c NUMBER(8) NOT NULL, total NUMBER(12,2), note VARCHAR2(20))"},
         "CREATE MATERIALIZED VIEW mv AS SELECT c, note, count(*) AS n, sum(total) AS total FROM o GROUP BY c, note",
         0,
         {{"SELECT column_name, data_type, data_precision, data_scale, data_length, nullable FROM user_tab_columns "
           "WHERE table_name = 'MV' ORDER BY column_id",
           "C,NUMBER,8,0,22,N;NOTE,VARCHAR2,<null>,<null>,20,Y;N,NUMBER,<null>,<null>,22,Y;"
           "TOTAL,NUMBER,<null>,<null>,22,Y"},
          {"SELECT refresh_method FROM user_snapshots", "AGGREGATE"}}},
        {"rowsCheckFromAlter",
         {"CREATE TABLE t (a NUMBER, b VARCHAR2(5))",
          "ALTER TABLE t ADD CONSTRAINT t_ck CHECK (a > 0 AND upper(b) = b)", "INSERT INTO t VALUES (NULL, 'X')",
          "INSERT INTO t VALUES (1, NULL)"},
         "INSERT INTO t VALUES (-1, 'X')",
         2290,
         {{"SELECT count(*) FROM t", "2"}}},
        {"rowsCheckFromAlterOnUpdate",
         {"CREATE TABLE t (a NUMBER, b VARCHAR2(5))", "INSERT INTO t VALUES (1, 'X')",
          "ALTER TABLE t ADD (c NUMBER CONSTRAINT t_c_ck CHECK (c IN (1, 2)))", "UPDATE t SET c = 2"},
         "UPDATE t SET b = lower(b), c = 3",
         2290,
         {{"SELECT b, c FROM t", "X,2"}}},
        {"rowsCheckValidatesTheRows",
         {"CREATE TABLE t (a NUMBER)", "INSERT INTO t VALUES (-1)"},
         "ALTER TABLE t ADD CONSTRAINT t_ck CHECK (a > 0)",
         2293,
         {{"SELECT count(*) FROM user_constraints", "0"}}},
        {"rowsCheckDisabledTakesRowsUntilEnabled",
         {"CREATE TABLE t (a NUMBER)", "ALTER TABLE t ADD CONSTRAINT t_ck CHECK (a > 0) DISABLE",
          "INSERT INTO t VALUES (-1)"},
         "ALTER TABLE t MODIFY CONSTRAINT t_ck ENABLE",
         2293,
         {{"SELECT status FROM user_constraints", "DISABLED"}}},
        {"rowsModifyShortensTheLength",
         {"CREATE TABLE t (a VARCHAR2(10))", "INSERT INTO t VALUES ('abc')", "ALTER TABLE t MODIFY a VARCHAR2(5)"},
         "INSERT INTO t VALUES ('abcdefg')",
         12899,
         {}},
        {"rowsModifyWidensTheLength",
         {"CREATE TABLE t (a VARCHAR2(3))", "INSERT INTO t VALUES ('abc')", "ALTER TABLE t MODIFY (a VARCHAR2(8))"},
         "INSERT INTO t VALUES ('abcdefg')",
         0,
         {{"SELECT a FROM t ORDER BY a", "abc;abcdefg"}}},
        {"rowsModifyRefusesATooLongValue",
         {"CREATE TABLE t (a VARCHAR2(10))", "INSERT INTO t VALUES ('abcdefg')"},
         "ALTER TABLE t MODIFY a VARCHAR2(5)",
         1441,
         {{"SELECT data_length FROM user_tab_columns", "10"}}},
        {"rowsModifyRefusesALowerPrecisionOverValues",
         {"CREATE TABLE t (a NUMBER(6))", "INSERT INTO t VALUES (12)"},
         "ALTER TABLE t MODIFY a NUMBER(4)",
         1440,
         {{"SELECT data_precision FROM user_tab_columns", "6"}}},
        {"rowsModifyLowersThePrecisionOfAnEmptyColumn",
         {"CREATE TABLE t (a NUMBER(6), b NUMBER)", "INSERT INTO t VALUES (NULL, 1)",
          "ALTER TABLE t MODIFY a NUMBER(2)"},
         "UPDATE t SET a = 123",
         1438,
         {}},
        {"rowsModifyRefusesAnotherTypeOverValues",
         {"CREATE TABLE t (a VARCHAR2(10))", "INSERT INTO t VALUES ('1')"},
         "ALTER TABLE t MODIFY a NUMBER",
         1439,
         {}},
        // A key drops with itself the index it made, never one it found in place.
    };
}

/// The indexes keys use and the inline constraints.
std::vector<DdlCase> keyIndexCases()
{
    // Each key either made its index or found one in place, and this decides what DROP and DISABLE
    // do with it. In the first case the DROP INDEX under test can succeed only if dropping the key
    // left the index behind. KEEP INDEX saves an index the key made itself. Disabling a referenced
    // key is refused with 2297 and leaves both constraints enabled, while CASCADE disables the
    // foreign key as well. The inline cases repeat the row checks for constraints written in
    // CREATE TABLE, which must obey a later DISABLE, DROP or ENABLE just like added ones.
    return {
        {"dropKeyKeepsTheIndexItFound",
         {"CREATE TABLE t (a NUMBER)", "CREATE UNIQUE INDEX t_pk ON t (a)",
          "ALTER TABLE t ADD CONSTRAINT t_pk PRIMARY KEY (a)", "ALTER TABLE t DROP PRIMARY KEY"},
         "DROP INDEX t_pk",
         0,
         {{"SELECT index_name FROM user_indexes", ""}}},
        {"dropKeyDropsTheIndexItMade",
         {"CREATE TABLE t (a NUMBER, CONSTRAINT t_pk PRIMARY KEY (a))"},
         "ALTER TABLE t DROP CONSTRAINT t_pk",
         0,
         {{"SELECT index_name FROM user_indexes", ""}}},
        {"dropKeyKeepIndex",
         {"CREATE TABLE t (a NUMBER CONSTRAINT t_pk PRIMARY KEY)"},
         "ALTER TABLE t DROP PRIMARY KEY KEEP INDEX",
         0,
         {{"SELECT index_name, uniqueness FROM user_indexes", "T_PK,UNIQUE"}}},
        {"disableKeepsTheIndexItFound",
         {"CREATE TABLE t (a NUMBER)", "CREATE INDEX t_a ON t (a)",
          "ALTER TABLE t ADD CONSTRAINT t_pk PRIMARY KEY (a)"},
         "ALTER TABLE t DISABLE PRIMARY KEY",
         0,
         {{"SELECT index_name FROM user_indexes", "T_A"}}},
        {"modifyDisableCascadeKeepIndex",
         {"CREATE TABLE p (id NUMBER CONSTRAINT p_pk PRIMARY KEY)",
          "CREATE TABLE c (p_id NUMBER CONSTRAINT c_fk REFERENCES p)"},
         "ALTER TABLE p MODIFY PRIMARY KEY DISABLE CASCADE KEEP INDEX",
         0,
         {{"SELECT constraint_name, status FROM user_constraints ORDER BY 1", "C_FK,DISABLED;P_PK,DISABLED"},
          {"SELECT index_name FROM user_indexes", "P_PK"}}},
        {"refusesModifyDisableOfAReferencedKey",
         {"CREATE TABLE p (id NUMBER CONSTRAINT p_pk PRIMARY KEY)",
          "CREATE TABLE c (p_id NUMBER CONSTRAINT c_fk REFERENCES p)"},
         "ALTER TABLE p MODIFY PRIMARY KEY DISABLE",
         2297,
         {{"SELECT constraint_name, status FROM user_constraints ORDER BY 1", "C_FK,ENABLED;P_PK,ENABLED"}}},
        // The constraints of CREATE TABLE are checked by the emulator, as disabled, dropped and enabled again.
        {"rowsInlineNotNull", {"CREATE TABLE t (a NUMBER NOT NULL)"}, "INSERT INTO t VALUES (NULL)", 1400, {}},
        {"rowsInlineNotNullDisabled",
         {"CREATE TABLE t (a NUMBER CONSTRAINT t_a_nn NOT NULL, b NUMBER)", "ALTER TABLE t DISABLE CONSTRAINT t_a_nn"},
         "INSERT INTO t VALUES (NULL, 1)",
         0,
         {{"SELECT count(*) FROM t", "1"}}},
        {"rowsInlineNotNullEnabledOverNulls",
         {"CREATE TABLE t (a NUMBER CONSTRAINT t_a_nn NOT NULL)", "ALTER TABLE t DISABLE CONSTRAINT t_a_nn",
          "INSERT INTO t VALUES (NULL)"},
         "ALTER TABLE t ENABLE CONSTRAINT t_a_nn",
         2296,
         {}},
        {"rowsInlineNotNullMadeNullable",
         {"CREATE TABLE t (a NUMBER NOT NULL)", "ALTER TABLE t MODIFY a NULL"},
         "INSERT INTO t VALUES (NULL)",
         0,
         {{"SELECT nullable FROM user_tab_columns", "Y"}}},
        {"rowsInlineCheck", {"CREATE TABLE t (a NUMBER CHECK (a > 0))"}, "INSERT INTO t VALUES (-1)", 2290, {}},
        {"rowsInlineCheckDisabled",
         {"CREATE TABLE t (a NUMBER, CONSTRAINT t_ck CHECK (a > 0))", "ALTER TABLE t DISABLE CONSTRAINT t_ck"},
         "INSERT INTO t VALUES (-1)",
         0,
         {{"SELECT a FROM t", "-1"}}},
        {"rowsInlineCheckDropped",
         {"CREATE TABLE t (a NUMBER CONSTRAINT t_ck CHECK (a > 0))", "ALTER TABLE t DROP CONSTRAINT t_ck"},
         "INSERT INTO t VALUES (-1)",
         0,
         {}},
        {"rowsInlineCheckEnabledIsValidated",
         {"CREATE TABLE t (a NUMBER, CONSTRAINT t_ck CHECK (a > 0) DISABLE)", "INSERT INTO t VALUES (1)"},
         "ALTER TABLE t MODIFY CONSTRAINT t_ck ENABLE",
         0,
         {{"SELECT status, validated FROM user_constraints", "ENABLED,VALIDATED"},
          {"SELECT d.defer FROM sys.cdef$ d JOIN sys.con$ n ON n.con# = d.con# WHERE n.name = 'T_CK'", "4"}}},
        {"rowsInlineKey",
         {"CREATE TABLE t (a NUMBER CONSTRAINT t_pk PRIMARY KEY)", "INSERT INTO t VALUES (1)"},
         "INSERT INTO t VALUES (1)",
         1,
         {}},
        {"rowsInlineKeyDisabled",
         {"CREATE TABLE t (a NUMBER CONSTRAINT t_pk PRIMARY KEY)", "INSERT INTO t VALUES (1)",
          "ALTER TABLE t DISABLE CONSTRAINT t_pk"},
         "INSERT INTO t VALUES (1)",
         0,
         {{"SELECT count(*) FROM t", "2"}}},
        {"rowsInlineForeignKeyDisabled",
         {"CREATE TABLE p (id NUMBER PRIMARY KEY)", "CREATE TABLE c (p_id NUMBER CONSTRAINT c_fk REFERENCES p)",
          "ALTER TABLE c DISABLE CONSTRAINT c_fk"},
         "INSERT INTO c VALUES (5)",
         0,
         {}},
    };
}

/// Columns added and dropped, keys on their own table, and statements refused.
std::vector<DdlCase> columnCases()
{
    // Shared by the cases that make a single table, hence no filter on the table name. Ordering by
    // column_id gives the columns in the order they were defined.
    const char* nullable = "SELECT column_name, nullable FROM user_tab_columns ORDER BY column_id";
    // Nullability comes from two sources. Disabling the key over A and B turns A back to Y, while
    // B stays N through its own NOT NULL. Setups can name SYS_C0000001 because it is the first
    // generated name in a fresh database. Dropping B and C takes their index and checks along,
    // moves D to column_id 2 and keeps its comment. Three drops are refused: a referenced key
    // column, 12992, part of a multi-column key, 12991, and the last column, 12983. After a column
    // rename the conditions must name the new column, both the generated "C" IS NOT NULL and the
    // written C <> 'x'.
    return {
        // A column of an enabled primary key holds no nulls without a NOT NULL constraint of its own.
        {"primaryKeyColumnsAreNotNullable",
         {},
         "CREATE TABLE t (a NUMBER CONSTRAINT t_pk PRIMARY KEY, b NUMBER)",
         0,
         {{nullable, "A,N;B,Y"},
          {"SELECT column_name, nullable FROM dba_tab_cols WHERE owner = 'HR' ORDER BY column_id", "A,N;B,Y"},
          {"SELECT constraint_type FROM user_constraints", "P"}}},
        {"addedPrimaryKeyMakesColumnsNotNullable",
         {"CREATE TABLE t (a NUMBER, b NUMBER, c NUMBER)"},
         "ALTER TABLE t ADD CONSTRAINT t_pk PRIMARY KEY (b, a)",
         0,
         {{nullable, "A,N;B,N;C,Y"}}},
        {"disabledPrimaryKeyLeavesColumnsNullable",
         {"CREATE TABLE t (a NUMBER, b NUMBER NOT NULL, CONSTRAINT t_pk PRIMARY KEY (a, b))"},
         "ALTER TABLE t DISABLE PRIMARY KEY",
         0,
         {{nullable, "A,Y;B,N"}}},
        {"droppedPrimaryKeyLeavesColumnsNullable",
         {"CREATE TABLE t (a NUMBER CONSTRAINT t_pk PRIMARY KEY)"},
         "ALTER TABLE t DROP PRIMARY KEY",
         0,
         {{nullable, "A,Y"}}},
        {"columnAddedNotNullDisabled",
         {"CREATE TABLE t (a NUMBER)"},
         "ALTER TABLE t ADD (b VARCHAR2(1) DEFAULT 'A' NOT NULL DISABLE)",
         0,
         {{"SELECT constraint_name, status, validated, search_condition FROM user_constraints",
           "SYS_C0000001,DISABLED,NOT VALIDATED,\"B\" IS NOT NULL"}}},
        {"columnAddedNotNullDisabledThenEnabled",
         {"CREATE TABLE t (a NUMBER)", "ALTER TABLE t ADD (b VARCHAR2(1) DEFAULT 'A' NOT NULL DISABLE)"},
         "ALTER TABLE t MODIFY CONSTRAINT sys_c0000001 ENABLE",
         0,
         {{"SELECT column_name, nullable FROM user_tab_columns ORDER BY column_id", "A,Y;B,N"},
          {"SELECT status, validated FROM user_constraints", "ENABLED,VALIDATED"}}},
        {"columnAddedNotNullWithoutDefaultThenEnabled",
         {"CREATE TABLE t (a NUMBER)", "ALTER TABLE t ADD (b VARCHAR2(1) NOT NULL DISABLE)"},
         "ALTER TABLE t MODIFY CONSTRAINT sys_c0000001 ENABLE",
         0,
         {{"SELECT column_name, nullable FROM user_tab_columns ORDER BY column_id", "A,Y;B,N"},
          {"SELECT status, validated FROM user_constraints", "ENABLED,VALIDATED"}}},
        {"columnAddedNotNullDisabledThenModified",
         {"CREATE TABLE t (a NUMBER)", "ALTER TABLE t ADD (b VARCHAR2(1) DEFAULT 'A' NOT NULL DISABLE)"},
         "ALTER TABLE t MODIFY b NOT NULL",
         0,
         {{"SELECT column_name, nullable FROM user_tab_columns ORDER BY column_id", "A,Y;B,N"},
          {"SELECT status, validated FROM user_constraints", "ENABLED,VALIDATED"}}},
        {"createTableReferencingItself",
         {},
         "CREATE TABLE emp (id NUMBER, boss NUMBER CONSTRAINT emp_boss_fk REFERENCES emp, "
         "CONSTRAINT emp_pk PRIMARY KEY (id))",
         0,
         {{"SELECT constraint_name, r_constraint_name FROM user_constraints WHERE constraint_type = 'R'",
           "EMP_BOSS_FK,EMP_PK"}}},
        {"rowsReferencingItself",
         {"CREATE TABLE emp (id NUMBER CONSTRAINT emp_pk PRIMARY KEY, boss NUMBER REFERENCES emp (id))",
          "INSERT INTO emp VALUES (1, NULL)", "INSERT INTO emp VALUES (2, 1)"},
         "INSERT INTO emp VALUES (3, 9)",
         2291,
         {{"SELECT count(*) FROM emp", "2"}}},
        // Dropping columns: their indexes and constraints go, the rows and the other checks stay.
        {"dropColumnsWithTheirIndexesAndConstraints",
         {"CREATE TABLE t (a NUMBER CONSTRAINT t_pk PRIMARY KEY, b VARCHAR2(5) NOT NULL, c NUMBER CHECK (c > 0), "
          "d NUMBER)",
          "CREATE INDEX t_b ON t (b)", "COMMENT ON COLUMN t.d IS 'd'", "INSERT INTO t VALUES (1, 'x', 2, 3)"},
         "ALTER TABLE t DROP (b, c) CASCADE CONSTRAINTS",
         0,
         {{"SELECT column_name, column_id FROM user_tab_columns ORDER BY column_id", "A,1;D,2"},
          {"SELECT index_name FROM user_indexes", "T_PK"},
          {"SELECT constraint_name FROM user_constraints", "T_PK"},
          {"SELECT column_name, comments FROM user_col_comments", "A,<null>;D,d"},
          {"SELECT a, d FROM t", "1,3"}}},
        {"rowsAfterDropColumn",
         {"CREATE TABLE t (a NUMBER CONSTRAINT t_pk PRIMARY KEY, b NUMBER NOT NULL)", "INSERT INTO t VALUES (1, 2)",
          "ALTER TABLE t DROP COLUMN b"},
         "INSERT INTO t VALUES (1)",
         1,
         {{"SELECT a FROM t", "1"}}},
        {"rowsAfterRenameColumn",
         {"CREATE TABLE t (a NUMBER CONSTRAINT t_pk PRIMARY KEY, b VARCHAR2(2) NOT NULL CHECK (b <> 'x'))",
          "ALTER TABLE t RENAME COLUMN b TO c", "INSERT INTO t VALUES (1, 'y')"},
         "INSERT INTO t VALUES (2, NULL)",
         1400,
         {{"SELECT a, c FROM t", "1,y"},
          {"SELECT search_condition FROM user_constraints WHERE constraint_type = 'C' ORDER BY constraint_name",
           "\"C\" IS NOT NULL;C <> 'x'"}}},
        {"rowsAfterRenameColumnKeepTheirCheck",
         {"CREATE TABLE t (a NUMBER, b VARCHAR2(2) CHECK (b <> 'x'))", "ALTER TABLE t RENAME COLUMN a TO c"},
         "INSERT INTO t VALUES (1, 'x')",
         2290,
         {}},
        {"dropColumnDropsTheIndexesOfItsExpressions",
         {"CREATE TABLE t (a NUMBER, name VARCHAR2(10))", "CREATE INDEX t_upper ON t (UPPER(name), a)",
          "CREATE INDEX t_a_desc ON t (a DESC)"},
         "ALTER TABLE t DROP COLUMN name",
         0,
         {{"SELECT index_name FROM user_indexes", "T_A_DESC"},
          {"SELECT count(*) FROM dba_ind_expressions WHERE index_owner = 'HR' AND index_name = 'T_UPPER'", "0"},
          {"SELECT column_name, hidden_column FROM user_tab_cols ORDER BY internal_column_id",
           "A,NO;SYS_NC00004$,YES"}}},
        {"dropFunctionBasedIndexTakesItsHiddenColumn",
         {"CREATE TABLE t (name VARCHAR2(10))", "CREATE INDEX t_upper ON t (UPPER(name))"},
         "DROP INDEX t_upper",
         0,
         {{"SELECT column_name FROM user_tab_cols", "NAME"}}},
        {"setUnusedColumn",
         {"CREATE TABLE t (a NUMBER, b NUMBER)", "INSERT INTO t VALUES (1, 2)"},
         "ALTER TABLE t SET UNUSED COLUMN b",
         0,
         {{"SELECT column_name FROM dba_tab_columns WHERE owner = 'HR' AND table_name = 'T'", "A"},
          {"SELECT * FROM t", "1"}}},
        {"dropParentKeyColumnCascade",
         {"CREATE TABLE p (id NUMBER CONSTRAINT p_pk PRIMARY KEY, v NUMBER)",
          "CREATE TABLE c (p_id NUMBER CONSTRAINT c_fk REFERENCES p)", "INSERT INTO c VALUES (NULL)"},
         "ALTER TABLE p DROP COLUMN id CASCADE CONSTRAINTS",
         0,
         {{"SELECT constraint_name FROM user_constraints", ""}, {"SELECT index_name FROM user_indexes", ""}}},
        {"refusesDropOfAParentKeyColumn",
         {"CREATE TABLE p (id NUMBER CONSTRAINT p_pk PRIMARY KEY, v NUMBER)",
          "CREATE TABLE c (p_id NUMBER CONSTRAINT c_fk REFERENCES p)"},
         "ALTER TABLE p DROP COLUMN id",
         12992,
         {{"SELECT column_name FROM user_tab_columns WHERE table_name = 'P' ORDER BY column_id", "ID;V"}}},
        {"refusesDropOfAMultiColumnKeyColumn",
         {"CREATE TABLE t (a NUMBER, b NUMBER, c NUMBER, CONSTRAINT t_pk PRIMARY KEY (a, b))"},
         "ALTER TABLE t DROP COLUMN a",
         12991,
         {}},
        {"refusesDropOfAllColumns", {"CREATE TABLE t (a NUMBER)"}, "ALTER TABLE t DROP COLUMN a", 12983, {}},
        {"dropViewWhoseTableIsGone",
         {"CREATE TABLE t (a NUMBER)", "CREATE VIEW v AS SELECT a FROM t", "DROP TABLE t"},
         "DROP VIEW v",
         0,
         {{"SELECT object_name FROM user_objects", ""}}},
        {"dropIndexOrganizedTableWithItsOverflow",
         {"CREATE TABLE iot (id NUMBER, note VARCHAR2(100), CONSTRAINT iot_pk PRIMARY KEY (id)) "
          "ORGANIZATION INDEX INCLUDING id OVERFLOW"},
         "DROP TABLE iot",
         0,
         {{"SELECT count(*) FROM dba_tables WHERE owner = 'HR'", "0"},
          {"SELECT count(*) FROM dba_indexes WHERE owner = 'HR'", "0"}}},
        {"refusesATableTwice", {"CREATE TABLE t (a NUMBER)"}, "CREATE TABLE t (b NUMBER)", 955, {}},
        {"refusesALobSegmentNameInUse",
         {"CREATE TABLE t (c CLOB) LOB (c) STORE AS t_c_lob", "ALTER TABLE t RENAME TO t$1"},
         "CREATE TABLE t (c CLOB) LOB (c) STORE AS t_c_lob",
         955,
         {{"SELECT count(*) FROM dba_tables WHERE owner = 'HR'", "1"}}},
        {"dropFreesTheLobSegmentName",
         {"CREATE TABLE t (c CLOB) LOB (c) STORE AS t_c_lob", "DROP TABLE t"},
         "CREATE TABLE u (c CLOB) LOB (c) STORE AS t_c_lob",
         0,
         {{"SELECT table_name || ' ' || segment_name FROM dba_lobs WHERE owner = 'HR'", "U T_C_LOB"}}},
        {"refusesAMissingTable", {}, "COMMENT ON TABLE nothere IS 'x'", 942, {}},
        {"refusesADroppedReferencedKey",
         {"CREATE TABLE p (id NUMBER CONSTRAINT p_pk PRIMARY KEY)", "CREATE TABLE c (p_id NUMBER REFERENCES p)"},
         "ALTER TABLE p DROP CONSTRAINT p_pk",
         2273,
         {}},
        {"refusesAKeyWithoutParentKey",
         {"CREATE TABLE p (id NUMBER)"},
         "CREATE TABLE c (p_id NUMBER REFERENCES p)",
         2270,
         {}},
        {"refusesAReferencedTable",
         {"CREATE TABLE p (id NUMBER PRIMARY KEY)", "CREATE TABLE c (p_id NUMBER REFERENCES p)"},
         "DROP TABLE p",
         2449,
         {}},
        {"refusesAMissingSequence", {}, "DROP SEQUENCE nothere", 2289, {}},
        {"refusesAStatementItDoesNotKnow", {}, "CREATE JAVA SOURCE NAMED x AS 'y'", 900, {}},
    };
}

/// ALTER INDEX ... UNUSABLE and REBUILD, the index states partition maintenance leaves, refused indexes and
/// columns, and the stored columns ALTER TABLE adds and changes.
std::vector<DdlCase> indexStateCases()
{
    // Used as the first setup statement of several cases. The bound of 10 on SOLD sends a row with
    // 5 to P1 and one with 50 to P2, so the drop of P1 below really removes a row.
    const char* partitioned = "CREATE TABLE s (id NUMBER, sold NUMBER) PARTITION BY RANGE (sold) "
                              "(PARTITION p1 VALUES LESS THAN (10), PARTITION p2 VALUES LESS THAN (MAXVALUE))";
    // A partitioned index reports N/A as its own status; the real state is kept for each
    // partition, so those cases read user_ind_partitions. Rebuilding P2 must leave P1 UNUSABLE,
    // and rebuilding the index as a whole is refused with 14086. When one of two added columns
    // already exists the statement fails as a unit, and C must not appear either. The value '007'
    // in a column changed from NUMBER to VARCHAR2 must keep its zeros and length 3; stored as a
    // number it would read back as 7. Each added LOB column brings one segment and one index.
    return {
        {"alterIndexUnusable",
         {"CREATE TABLE t (a NUMBER)", "CREATE INDEX t_a ON t (a)"},
         "ALTER INDEX t_a UNUSABLE",
         0,
         {{"SELECT status FROM user_indexes", "UNUSABLE"},
          {"SELECT bitand(i.flags, 1) FROM sys.ind$ i JOIN sys.obj$ o ON o.obj# = i.obj# WHERE o.name = 'T_A'", "1"}}},
        {"alterIndexRebuildMakesItValid",
         {"CREATE TABLE t (a NUMBER)", "CREATE INDEX t_a ON t (a)", "ALTER INDEX t_a UNUSABLE"},
         "ALTER INDEX t_a REBUILD NOLOGGING",
         0,
         {{"SELECT status, logging FROM user_indexes", "VALID,NO"}}},
        {"alterPartitionedIndexUnusable",
         {partitioned, "CREATE INDEX s_sold ON s (sold) LOCAL"},
         "ALTER INDEX s_sold UNUSABLE",
         0,
         {{"SELECT status FROM user_indexes", "N/A"},
          {"SELECT partition_name, status FROM user_ind_partitions ORDER BY partition_position",
           "P1,UNUSABLE;P2,UNUSABLE"}}},
        {"alterIndexRebuildPartition",
         {partitioned, "CREATE INDEX s_sold ON s (sold) LOCAL", "ALTER INDEX s_sold UNUSABLE"},
         "ALTER INDEX s_sold REBUILD PARTITION p2 TABLESPACE users",
         0,
         {{"SELECT partition_name, status FROM user_ind_partitions ORDER BY partition_position",
           "P1,UNUSABLE;P2,USABLE"}}},
        {"refusesRebuildingAPartitionedIndexWhole",
         {partitioned, "CREATE INDEX s_sold ON s (sold) LOCAL"},
         "ALTER INDEX s_sold REBUILD",
         14086,
         {}},
        {"refusesRebuildingAPartitionOfAPlainIndex",
         {"CREATE TABLE t (a NUMBER)", "CREATE INDEX t_a ON t (a)"},
         "ALTER INDEX t_a REBUILD PARTITION p1",
         14501,
         {}},
        {"refusesRebuildingAMissingPartition",
         {partitioned, "CREATE INDEX s_sold ON s (sold) LOCAL"},
         "ALTER INDEX s_sold REBUILD PARTITION p9",
         2149,
         {}},
        {"refusesAlteringAMissingIndex", {}, "ALTER INDEX nowhere UNUSABLE", 1418, {}},
        // A partition dropped with its rows leaves every global index unusable (a partitioned one in each
        // partition); the local index loses that partition and keeps the others usable.
        {"dropPartitionMarksGlobalIndexesUnusable",
         {partitioned, "CREATE INDEX s_sold ON s (sold) LOCAL", "CREATE INDEX s_id ON s (id)",
          "CREATE INDEX s_id_sold ON s (id, sold) GLOBAL PARTITION BY RANGE (id) "
          "(PARTITION g1 VALUES LESS THAN (10), PARTITION g2 VALUES LESS THAN (MAXVALUE))",
          "INSERT INTO s VALUES (1, 5)", "INSERT INTO s VALUES (2, 50)"},
         "ALTER TABLE s DROP PARTITION p1",
         0,
         {{"SELECT index_name, status FROM user_indexes ORDER BY index_name", "S_ID,UNUSABLE;S_ID_SOLD,N/A;S_SOLD,N/A"},
          {"SELECT index_name, partition_name, status FROM user_ind_partitions ORDER BY index_name, "
           "partition_position",
           "S_ID_SOLD,G1,UNUSABLE;S_ID_SOLD,G2,UNUSABLE;S_SOLD,P2,USABLE"}}},
        {"refusesAGlobalBitmapIndexOnAPartitionedTable",
         {partitioned},
         "CREATE BITMAP INDEX s_sold ON s (sold)",
         25122,
         {{"SELECT count(*) FROM user_indexes", "0"}}},
        {"createLocalBitmapIndexOnAPartitionedTable",
         {partitioned},
         "CREATE BITMAP INDEX s_sold ON s (sold) LOCAL",
         0,
         {{"SELECT index_type, partitioned FROM user_indexes", "BITMAP,YES"}}},
        {"refusesAddingAColumnThatExists",
         {"CREATE TABLE t (a NUMBER, b NUMBER)"},
         "ALTER TABLE t ADD (c NUMBER, b VARCHAR2(5))",
         1430,
         {{"SELECT column_name FROM user_tab_columns ORDER BY column_id", "A;B"}}},
        // A column given another type stores and reads its values as the new type does.
        {"modifiedNumberColumnHoldsText",
         {"CREATE TABLE t (a NUMBER, b NUMBER)", "ALTER TABLE t MODIFY (b varchar2(12))"},
         "INSERT INTO t VALUES (1, '007')",
         0,
         {{"SELECT b, length(b) FROM t", "007,3"},
          {"SELECT b FROM t WHERE b = '007'", "007"},
          {"SELECT data_type, data_length FROM user_tab_columns WHERE column_name = 'B'", "VARCHAR2,12"}}},
        // A LOB column added later has its segment as one made with the table.
        {"addLobColumnHasItsSegment",
         {"CREATE TABLE t (a NUMBER) TABLESPACE data2"},
         "ALTER TABLE t ADD (c CLOB, d BLOB)",
         0,
         {{"SELECT column_name, tablespace_name, in_row FROM user_lobs ORDER BY column_name",
           "C,DATA2,YES;D,DATA2,YES"},
          {"SELECT count(*) FROM user_objects WHERE object_type = 'LOB'", "2"},
          {"SELECT index_type FROM user_indexes ORDER BY index_name", "LOB;LOB"}}},
        // Virtual columns came with 11.1: a 10.2 server does not read them.
        {"virtualColumnRefusedBefore11",
         {},
         "CREATE TABLE t (a NUMBER, c AS (a * 2))",
         907,
         {{"SELECT count(*) FROM user_tables", "0"}}},
        // The privilege views a server has besides those of the grants received.
        {"privilegeViewsShowGrantsMadeAndSystemPrivileges",
         {"CREATE TABLE t (a NUMBER)"},
         "GRANT SELECT ON t TO reports WITH GRANT OPTION",
         0,
         {{"SELECT grantee, table_name, grantor, privilege, grantable FROM user_tab_privs_made",
           "REPORTS,T,HR,SELECT,YES"},
          {"SELECT username, privilege, admin_option FROM user_sys_privs ORDER BY privilege",
           "HR,CREATE ANY DIRECTORY,NO;HR,CREATE SESSION,NO;HR,SELECT ANY DICTIONARY,NO"},
          {"SELECT grantee FROM dba_sys_privs WHERE privilege = 'CREATE ANY DIRECTORY'", "HR"}}},
    };
}

// Joins the groups into the single list that the parameterized test runs over. Returning a
// reference to a local static is valid for the rest of the program, and building it on first use
// avoids depending on the initialization order of globals, as INSTANTIATE_TEST_SUITE_P may call
// this before main().
const std::vector<DdlCase>& cases()
{
    // The lambda is called at once, and the language guarantees that this happens a single time,
    // on the first call of cases().
    static const std::vector<DdlCase> table = [] {
        std::vector<DdlCase> all;
        // The groups share one signature, so the list can hold plain function pointers. A new
        // group must be added here, otherwise its cases are compiled but not run. The order of the
        // list is the order in which the cases are registered.
        for (std::vector<DdlCase> (*part)() : {&tableCases, &partitionCases, &alterCases, &otherKindCases,
                                               &rowCheckCases, &keyIndexCases, &columnCases, &indexStateCases}) {
            // The result needs a name: begin() and end() must come from the same vector, and
            // calling part() once for each would give iterators into two different temporaries.
            const std::vector<DdlCase> more = part();
            // Copies the cases, but their char pointers refer to string literals, which live as
            // long as the program, so they remain valid after the group's vector is gone.
            all.insert(all.end(), more.begin(), more.end());
        }
        return all;
    }();
    return table;
}

// Gives each test a private copy of the prepared database. GoogleTest builds a new fixture object
// per test, so DDL in one case cannot reach another. The class serves both TEST_P and TEST_F; a
// TEST_F must not call GetParam(), since it runs without a parameter.
class DdlDictionaryTest : public DictionaryFixtureTest, public ::testing::WithParamInterface<DdlCase> {
protected:
    void SetUp() override
    {
        // The base goes first so that the home set at the end of this method is the one in force
        // when the test body connects.
        DictionaryFixtureTest::SetUp();
        // Must be a writable array and not a pointer to a literal, because mkdtemp() replaces the
        // six X characters in place. The unique folder also keeps test processes that run side by
        // side apart.
        char pattern[] = "/tmp/oraemu-ddl-XXXXXX";
        // A fatal failure here leaves SetUp() and skips the test body, but TearDown() still runs,
        // then with an empty home_.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        // Read only after mkdtemp() has succeeded, when the array holds the real folder name and
        // no longer the pattern.
        home_ = pattern;
        // Built once per build of the program: every case changes a copy of its own.
        orvo::testsupport::fillFromCache("ddl-dictionary", home_,
                                         [](const std::filesystem::path& into) { writeDatabase(into / "ddl.db"); });
        // Done for every test, as each has a folder of its own. The name "ddl" passed to connect()
        // goes with the file ddl.db in that folder. The string passed here belongs to home_, which
        // stays unchanged until the fixture is destroyed.
        OciLibrary::get().setHome(home_.c_str());
    }
    void TearDown() override
    {
        // The base is torn down before the folder is deleted, the reverse of the order in SetUp().
        DictionaryFixtureTest::TearDown();
        // Removes the database together with whatever else was written beside it. This overload
        // throws when a file cannot be deleted, so a leftover shows up as a test failure instead
        // of piling up unnoticed. An empty or missing path is no error.
        std::filesystem::remove_all(home_);
    }
    // Folder of this test's database copy. It is empty until SetUp() has made the folder, and
    // TearDown() deletes what it names.
    std::filesystem::path home_;
};

// Drives every case of the tables above through the same steps on one connection. Setup failures
// end the test at once, while a wrong result code or a wrong check is recorded and the run goes
// on, so a single run shows all the differences of a case.
TEST_P(DdlDictionaryTest, changesTheDictionaryAsTheServerDoes)
{
    // A reference is enough, as GoogleTest owns the parameter and keeps it for the duration of the
    // test.
    const DdlCase& c = GetParam();
    // The cases run as HR, so unqualified names land in the HR schema and the USER views show HR's
    // objects. The setup, the statement and the checks share this session, so the checks see rows
    // that it has inserted whether or not they were committed.
    const ConnectionPtr hr = connect("ddl", L"HR", L"hr");
    // Stops at the first failure, since the statement under test would otherwise run against a
    // half-built schema and fail with a misleading code. The statement is added to the message to
    // show which one it was.
    for (const char* statement : c.setup)
        ASSERT_EQ(exec(*hr, widen(statement)), 0) << statement;
    // Compared without stopping the test: when the code is wrong, the checks below still report
    // what the statement did to the dictionary.
    EXPECT_EQ(exec(*hr, widen(c.statement)), c.code) << c.statement;
    // An empty list is allowed; the case then tests the result code alone, as many refusals do.
    for (const Check& check : c.checks) {
        // The query is widened because run() and exec() take wide strings, while the tables hold
        // narrow literals.
        const Outcome outcome = run(*hr, widen(check.query));
        // Compares the query's own code with the expected one. After a rename, the query on the
        // old name must give 942 here, and its rows must be empty below.
        EXPECT_EQ(outcome.code, check.code) << check.query;
        // The rows are folded into one string so that a mismatch prints the whole expected and
        // actual result side by side. The comparison depends on row order, which is why queries
        // that return several rows carry an ORDER BY.
        EXPECT_EQ(flat(outcome.rows), check.rows) << check.query;
    }
}

// A grantee passes on what it holds with the grant option and revokes what it passed on; the views of the
// grants it made and of its system privileges are open to it without any dictionary privilege.
TEST_F(DdlDictionaryTest, grantOptionLetsTheGranteeGrantOn)
{
    // HR owns the table and makes the first grants; the two other sessions below play the grantee
    // that passes privileges on and the one that receives them.
    const ConnectionPtr hr = connect("ddl", L"HR", L"hr");
    // Sets up four different positions: REPORTS may pass on SELECT and UPDATE of column B, holds
    // INSERT without the option, and SALES holds DELETE without it. Each refusal and success below
    // follows from one of these grants.
    for (const char* statement :
         {"CREATE TABLE t (a NUMBER, b NUMBER)", "GRANT SELECT ON t TO reports WITH GRANT OPTION",
          "GRANT UPDATE (b) ON t TO reports WITH GRANT OPTION", "GRANT INSERT ON t TO reports",
          "GRANT DELETE ON t TO sales"})
        ASSERT_EQ(exec(*hr, widen(statement)), 0) << statement;
    // Opened after HR's grants, on the same database file, so this session has to find them in the
    // stored dictionary.
    const ConnectionPtr reports = connect("ddl", L"REPORTS", L"reports");
    // Stays open through the whole test. It must notice both the grant REPORTS makes and its later
    // revocation without connecting again.
    const ConnectionPtr sales = connect("ddl", L"SALES", L"sales");
    // Allowed because SELECT was received with the grant option. The table is written as hr.t
    // since an unqualified name would mean the session user's own schema.
    EXPECT_EQ(exec(*reports, L"GRANT SELECT ON hr.t TO sales"), 0);
    EXPECT_EQ(exec(*reports, L"GRANT UPDATE (b) ON hr.t TO sales"), 0);
    // The option covers column B alone, so passing on UPDATE of column A fails with 1031.
    EXPECT_EQ(exec(*reports, L"GRANT UPDATE (a) ON hr.t TO sales"), 1031);
    // Holding a privilege is not enough to grant it: INSERT came without the option.
    EXPECT_EQ(exec(*reports, L"GRANT INSERT ON hr.t TO sales"), 1031);
    // The same rule for the other user, whose DELETE was granted without the option.
    EXPECT_EQ(exec(*sales, L"GRANT DELETE ON hr.t TO reports"), 1031);
    // Shows that the privilege passed on by REPORTS works in practice and is not merely listed in
    // the views.
    EXPECT_EQ(run(*sales, L"SELECT count(*) FROM hr.t").code, 0);
    // The grantor tells the two grants apart: DELETE comes from HR and SELECT from REPORTS. UPDATE
    // of column B is missing because a column grant is not listed among the table privileges.
    EXPECT_EQ(flat(run(*hr, L"SELECT grantee, grantor, privilege FROM dba_tab_privs WHERE grantee = 'SALES' "
                            L"ORDER BY privilege")
                       .rows),
              "SALES,HR,DELETE;SALES,REPORTS,SELECT");
    // HR sees the grant that REPORTS made as well, since the view covers grants on the objects HR
    // owns. The two grants of UPDATE on column B are again absent, which leaves four rows.
    EXPECT_EQ(
        flat(run(*hr, L"SELECT grantee, grantor, privilege FROM user_tab_privs_made ORDER BY grantee, privilege").rows),
        "REPORTS,HR,INSERT;REPORTS,HR,SELECT;SALES,HR,DELETE;SALES,REPORTS,SELECT");
    // REPORTS has no dictionary privilege, so a code of 0 shows that the view is open to an
    // ordinary user.
    Outcome sysPrivs = run(*reports, L"SELECT username, privilege, admin_option FROM user_sys_privs");
    EXPECT_EQ(sysPrivs.code, 0);
    // Exactly the one privilege given in writeDatabase(); what REPORTS received on HR's table is
    // an object privilege and does not count here.
    EXPECT_EQ(flat(sysPrivs.rows), "REPORTS,CREATE SESSION,NO");
    // Only the result code matters: the view must be readable without a dictionary privilege,
    // whatever it counts.
    EXPECT_EQ(run(*reports, L"SELECT count(*) FROM user_tab_privs_made").code, 0);
    // DELETE was granted to SALES by HR, so REPORTS, not being its grantor, is refused with 1927.
    EXPECT_EQ(exec(*reports, L"REVOKE DELETE ON hr.t FROM sales"), 1927);
    // REPORTS made this grant itself and may take it back, although it does not own the table.
    EXPECT_EQ(exec(*reports, L"REVOKE SELECT ON hr.t FROM sales"), 0);
    // The same query succeeded in this session before the revoke, so the change takes effect
    // without a new connection. A user with no privilege left on the table would get 942 instead.
    EXPECT_EQ(run(*sales, L"SELECT count(*) FROM hr.t").code, 1031); // DELETE keeps it visible
}

// ValuesIn() copies the list while the tests are registered. The lambda puts the case name in
// place of an index, so a single case can be picked with a filter such as
// Statements/DdlDictionaryTest.changesTheDictionaryAsTheServerDoes/renameTable, and the name stays
// the same when cases are added before it.
INSTANTIATE_TEST_SUITE_P(Statements, DdlDictionaryTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<DdlCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

TEST(DdlMessages, everyCodeTheDdlRaisesHasItsText)
{
    // The list is kept by hand: a code newly raised by the DDL must be added here to be covered.
    // Its order has no meaning, as every code is tested by itself.
    for (int code : {900,   901,   902,   903,   904,   905,   906,   907,   922,   925,  928,  933,   942,   943,
                     951,   955,   957,   969,   990,   1400,  1407,  1418,  1430,  1434, 1438, 1439,  1440,  1441,
                     1442,  1451,  1735,  1917,  2011,  2024,  2260,  2264,  2270,  2273, 2289, 2290,  2291,  2292,
                     2293,  2296,  2297,  2298,  2299,  2437,  2441,  2442,  2443,  2449, 4043, 4079,  4080,  12003,
                     12899, 12983, 12991, 12992, 14016, 14020, 25175, 1765,  2149,  2266, 1927, 14013, 14080, 14083,
                     14255, 14312, 14313, 14314, 14501, 4063,  14086, 14251, 14287, 25122}) {
        // Adds the code to the failure message. The trace ends with each round of the loop, so it
        // names just the code being tested.
        SCOPED_TRACE(code);
        // The fragment looked for is that of a message saying no text was found, with two blanks
        // after the semicolon; a different spacing here would let the test pass for the wrong
        // reason. The argument "X" stands in for a name that some messages include.
        EXPECT_EQ(oraemu::errorText(code, "X").find("not found;  product=RDBMS"), std::string::npos);
    }
}

TEST(DdlMessages, invalidStatementNamesWhatWasNotUnderstood)
{
    // Without a detail the message must end after the text, with no colon left over.
    EXPECT_EQ(oraemu::errorText(900, {}), "ORA-00900: invalid SQL statement");
    // With a detail, a colon, a blank and the words that were not understood follow the same text.
    EXPECT_EQ(oraemu::errorText(900, "CREATE JAVA SOURCE"), "ORA-00900: invalid SQL statement: CREATE JAVA SOURCE");
}

} // namespace

namespace {

/// SQLite's synchronous setting of the database file, in a session opened under the environment's value.
long long synchronousUnder(const char* value)
{
    // The folder object is declared first, so it is destroyed last, after the session that uses
    // its file has been closed. The database is built directly here, without the cache the fixture
    // uses.
    const orvo::testsupport::TempFolder folder("oraemu-durability");
    writeDatabase(folder.path() / "ddl.db");
    // Tells apart a variable that is unset from one that is set but empty; the restore at the end
    // depends on that difference.
    const char* before = std::getenv("ORAEMU_SYNCHRONOUS");
    // The value has to be copied now, because setenv() or unsetenv() may invalidate the text
    // getenv() pointed to. After this line the pointer is compared with nullptr but not read.
    const std::string saved = before != nullptr ? before : "";
    // A null value means the variable is absent, which is how the default is tested. The last
    // argument of 1 makes setenv() replace a value that is already there.
    if (value != nullptr)
        setenv("ORAEMU_SYNCHRONOUS", value, 1);
    else
        unsetenv("ORAEMU_SYNCHRONOUS");
    long long setting = -1;
    {
        // Opened only after the variable has been set, so that the session starts under the value
        // being tested. The inner block closes it before the environment is restored.
        const auto session = oraemu::Session::open(folder.path() / "ddl.db", "HR");
        // SQLite keeps this setting for each attached database, so the schema name sys picks out
        // the file in question. Being declared after the session, the statement is finalized
        // before the connection closes.
        oraemu::SqliteStatement pragma(session->db(), "PRAGMA sys.synchronous");
        if (pragma.step())
            setting = pragma.integer(0);
    }
    // Puts the variable back as it was found, unset included, so that later calls and tests in
    // this process are not affected.
    if (before != nullptr)
        setenv("ORAEMU_SYNCHRONOUS", saved.c_str(), 1);
    else
        unsetenv("ORAEMU_SYNCHRONOUS");
    return setting;
}

// Benchmarks may open the database without a disk sync at each commit; by default every commit is synced.
TEST(SessionDurability, syncsEveryCommitUnlessTheEnvironmentTurnsItOff)
{
    // Unset means the default. SQLite reports FULL, a sync at every commit, as 2 and OFF as 0.
    EXPECT_EQ(synchronousUnder(nullptr), 2);
    // A value other than off must leave the full setting in place.
    EXPECT_EQ(synchronousUnder("on"), 2);
    EXPECT_EQ(synchronousUnder("off"), 0);
    // The value is accepted in upper case as well as in lower case.
    EXPECT_EQ(synchronousUnder("OFF"), 0);
}

} // namespace
