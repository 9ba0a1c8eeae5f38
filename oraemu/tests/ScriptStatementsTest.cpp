// Statements that Oracle's own scripts and the project's DDL and synchronisation scripts hold, each in its
// smallest form on an empty 11.2 database: what it leaves in the dictionary and the rows, or the error it raises.
#include "DictionaryQueries.h"
#include "OciLibrary.h"

#include "dbi/Connection.h"
#include "oraemu/PasswordHash.h"
#include "oraemu/dictionary/DictionaryBuilder.h"
#include "oraemu/dictionary/ServerProfile.h"
#include "testsupport/FixtureCache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

using namespace oraemu::test;
using oraemu::DictionaryBuilder;
using oraemu::ServerProfile;

namespace {

/// HR (default tablespace USERS), SYSTEM with dictionary access, APP with no privilege but CREATE SESSION, and
/// SYS, on 11.2.
void writeDatabase(const std::filesystem::path& file)
{
    // Server type 15 selects the 11.2 profile, where the PL/SQL case table takes 13 for 10.2. The
    // dictionary rows and error codes expected further down belong to this profile.
    DictionaryBuilder builder(file, ServerProfile::forServerType(15));
    // USERS comes first because the three users added next name it as their default tablespace.
    builder.addTablespace({"USERS", true, DictionaryBuilder::Allocation::System});
    // HR is given CREATE SESSION alone, yet the setups make tables, views, triggers and types in
    // its own schema and must succeed. A user's own schema therefore needs no CREATE privilege in
    // these cases.
    builder.addUser({"HR", "hr", "USERS", {}, {"CREATE SESSION"}, {}});
    // SELECT ANY DICTIONARY lets SYSTEM read the dba_ views and sys.col$, so checks on what HR or
    // APP own go through it. It gets no ANY privilege here: creating in HR's schema must fail with
    // 1031 until a setup grants one.
    builder.addUser({"SYSTEM", "manager", "USERS", {}, {"CREATE SESSION", "SELECT ANY DICTIONARY"}, {}});
    // APP is the user whose statements on HR's objects are refused, so a privilege added here
    // would turn expected 1031 results into successes. Cases that need more for APP grant it in
    // their setup.
    builder.addUser({"APP", "app", "USERS", {}, {"CREATE SESSION"}, {}});
    // SYS is not added as a user: this relies on the builder having put its row in USER$ already
    // and gives that row a password. Were there no such row, the update would change nothing and
    // the steps that start with "SYS>" could not log on with the password stepOf holds.
    builder.runStatement("UPDATE \"USER$\" SET \"PASSWORD\" = ?1 WHERE \"NAME\" = 'SYS'",
                         {DictionaryBuilder::Value(oraemu::PasswordHash::create("sys"))});
    // Comes last, so that the users and the password of SYS are part of what is committed before
    // fillFromCache gets the folder back.
    builder.commit();
}

/// A statement of the setup or the case, run as HR unless it starts with "SYSTEM>", "APP>" or "SYS>".
struct Step {
    // Matters for checks: an unprefixed check runs as the user of the case's statement, not as HR.
    // stepOf still fills in HR for it, so this flag is what tells the two apart.
    bool named = false; ///< the user was written
    // Also the key under which the test keeps the user's session, so steps with the same user
    // share one connection.
    std::wstring user;
    // Has to agree with the password writeDatabase stored for the user.
    std::wstring password;
    // The statement without its prefix, widened because the query helpers take wide text.
    std::wstring text;
};

// Cuts the user prefix off a statement and looks up its password. "SYSTEM>ALTER TABLE hr.t RENAME
// TO u" gives SYSTEM, manager and "ALTER TABLE hr.t RENAME TO u". The prefix has to be in capitals
// at the very start, with no space before the ">", and nothing is trimmed after it. There is no
// "HR>": such text would be sent whole, prefix included.
Step stepOf(const char* statement)
{
    const std::string text = statement;
    // The ">" is part of what is compared, so "SYS>" does not match a statement that starts with
    // "SYSTEM>" and the order of the entries is free. The entries must have the same pointer
    // types, or the braced list has no common type to loop over.
    for (const auto& [prefix, user, password] :
         {std::tuple{"SYSTEM>", L"SYSTEM", L"manager"}, std::tuple{"APP>", L"APP", L"app"},
          std::tuple{"SYS>", L"SYS", L"sys"}}) {
        const std::string start = prefix;
        // Comparing from position 0 is fine for text shorter than the prefix: the shorter part is
        // compared and comes out unequal.
        if (text.compare(0, start.size(), start) == 0)
            return {true, user, password, widen(text.substr(start.size()))};
    }
    // No prefix matched, so the whole text is the statement and the user counts as not written.
    return {false, L"HR", L"hr", widen(text)};
}

// One row of the case tables. It holds plain pointers, which is enough because they point at
// string literals that live as long as the program; the rows are copied from table to table and
// into the test parameters. Text built at run time must not be put here through c_str(), as the
// pointer would outlive its string.
struct StatementCase {
    // Becomes the last part of the test's name, so it must be unique over all the tables together
    // and hold letters, digits and underscores only, as GoogleTest demands of parameter names.
    const char* name;
    // Run in the order written, with a COMMIT after each in the session of its user. The prefixes
    // of stepOf work here too.
    std::vector<const char*> setup; ///< each must succeed
    // The statement under test. Its user is also the one that unprefixed checks run as.
    const char* statement;
    // The number without its leading zeros: 942 stands for ORA-00942. A case that expects a
    // failure can still have checks, which then show that the refused statement left nothing
    // changed.
    int code;                  ///< 0, or the ORA code the statement fails with
    // Holds a query, its expected rows as one string and, if it is to fail, its code. Rows are
    // separated by ";" and columns by ",", a null reads "<null>" and no rows are "". Statements
    // other than SELECT may stand here as well and are judged by their code alone. The checks run
    // in order and may build on one another.
    std::vector<Check> checks; ///< run as the statement's user
};

/// ALTER TRIGGER, NUMBER(*) and DEFAULT NULL.
std::vector<StatementCase> triggerAndColumnCases()
{
    // A trigger has two states: after DISABLE user_triggers says DISABLED while the object stays
    // VALID, and COMPILE touches neither. Text left over after DISABLE gives 933, and the check
    // for ENABLED shows that nothing was changed before the error. NUMBER(*,0) and INTEGER store a
    // null precision with scale 0, NUMBER(*) two nulls. For defaults, "NULL" is the stored text
    // and "<null>" would be no default: b NUMBER DEFAULT 1 NOT NULL after MODIFY (b DEFAULT NULL)
    // reads B,N,NULL, so an insert without b fails with 1400, while a second NULL in the clause
    // makes it nullable.
    return {
        // ALTER TRIGGER: the status follows; COMPILE keeps it.
        {"alterTriggerDisable",
         {"CREATE TABLE t (a NUMBER)", "CREATE TRIGGER t_bi BEFORE INSERT ON t FOR EACH ROW BEGIN NULL; END;"},
         "ALTER TRIGGER t_bi DISABLE",
         0,
         {{"SELECT trigger_name, status FROM user_triggers", "T_BI,DISABLED"},
          {"SELECT status FROM user_objects WHERE object_name = 'T_BI'", "VALID"}}},
        {"alterTriggerEnable",
         {"CREATE TABLE t (a NUMBER)", "CREATE TRIGGER t_bi BEFORE INSERT ON t DISABLE BEGIN NULL; END;"},
         "ALTER TRIGGER t_bi ENABLE",
         0,
         {{"SELECT status FROM user_triggers", "ENABLED"}}},
        {"alterTriggerCompileKeepsTheStatus",
         {"CREATE TABLE t (a NUMBER)", "CREATE TRIGGER t_bi BEFORE INSERT ON t BEGIN NULL; END;",
          "ALTER TRIGGER t_bi DISABLE"},
         "ALTER TRIGGER hr.t_bi COMPILE",
         0,
         {{"SELECT status FROM user_triggers", "DISABLED"},
          {"SELECT status FROM user_objects WHERE object_name = 'T_BI'", "VALID"}}},
        {"alterTriggerCompileDebugReuseSettings",
         {"CREATE TABLE t (a NUMBER)", "CREATE TRIGGER t_bi BEFORE INSERT ON t BEGIN NULL; END;"},
         "ALTER TRIGGER t_bi COMPILE DEBUG PLSQL_OPTIMIZE_LEVEL = 1 REUSE SETTINGS",
         0,
         {{"SELECT status FROM user_triggers", "ENABLED"}}},
        {"alterTriggerOfAnotherSchemaWithAlterAnyTrigger",
         {"CREATE TABLE t (a NUMBER)", "CREATE TRIGGER t_bi BEFORE INSERT ON t BEGIN NULL; END;",
          "GRANT ALTER ANY TRIGGER TO system"},
         "SYSTEM>ALTER TRIGGER hr.t_bi DISABLE",
         0,
         {{"SELECT status FROM dba_triggers WHERE owner = 'HR'", "DISABLED"}}},
        {"refusesAlterTriggerOfAnotherSchema",
         {"CREATE TABLE t (a NUMBER)", "CREATE TRIGGER t_bi BEFORE INSERT ON t BEGIN NULL; END;"},
         "APP>ALTER TRIGGER hr.t_bi DISABLE",
         1031,
         {}},
        {"refusesAlterOfAMissingTrigger", {}, "ALTER TRIGGER nothere ENABLE", 4080, {}},
        {"refusesAnAlterTriggerOption",
         {"CREATE TABLE t (a NUMBER)", "CREATE TRIGGER t_bi BEFORE INSERT ON t BEGIN NULL; END;"},
         "ALTER TRIGGER t_bi STOP",
         922,
         {}},
        {"refusesTextAfterAlterTrigger",
         {"CREATE TABLE t (a NUMBER)", "CREATE TRIGGER t_bi BEFORE INSERT ON t BEGIN NULL; END;"},
         "ALTER TRIGGER t_bi DISABLE NOW",
         933,
         {{"SELECT status FROM user_triggers", "ENABLED"}}},

        // NUMBER with * for its precision: the precision reads null, the scale as written.
        {"numberOfAnyPrecision",
         {},
         "CREATE TABLE t (a NUMBER(*,0), b NUMBER (*,0), c NUMBER(*), d INTEGER, e NUMBER(*, 2))",
         0,
         {{"SELECT column_name, data_type, data_length, data_precision, data_scale FROM user_tab_columns "
           "ORDER BY column_id",
           "A,NUMBER,22,<null>,0;B,NUMBER,22,<null>,0;C,NUMBER,22,<null>,<null>;D,NUMBER,22,<null>,0;"
           "E,NUMBER,22,<null>,2"},
          {"SYSTEM>SELECT c.precision#, c.scale FROM sys.col$ c JOIN sys.obj$ o ON o.obj# = c.obj# "
           "WHERE o.name = 'T' ORDER BY c.col#",
           "<null>,0;<null>,0;<null>,<null>;<null>,0;<null>,2"},
          {"INSERT INTO t (a, e) VALUES (123456789012, 1.25)", ""},
          {"SELECT a, e FROM t", "123456789012,1.25"}}},
        {"numberOfAnyPrecisionAddedAndModified",
         {"CREATE TABLE t (a NUMBER)"},
         "ALTER TABLE t ADD (b NUMBER(*,0))",
         0,
         {{"ALTER TABLE t MODIFY (a NUMBER (*,0))", ""},
          {"SELECT column_name, data_precision, data_scale FROM user_tab_columns ORDER BY column_id",
           "A,<null>,0;B,<null>,0"}}},

        // DEFAULT NULL is a default, the text as written; the column's nullability stays.
        {"modifyDefaultNull",
         {"CREATE TABLE t (a NUMBER, b NUMBER DEFAULT 1 NOT NULL)"},
         "ALTER TABLE t MODIFY ( b DEFAULT NULL )",
         0,
         {{"SELECT column_name, nullable, data_default FROM user_tab_columns WHERE column_name = 'B'", "B,N,NULL"},
          {"INSERT INTO t (a) VALUES (1)", "", 1400}}},
        {"modifyDefaultNullOfANullableColumn",
         {"CREATE TABLE t (a NUMBER, b NUMBER DEFAULT 1)"},
         "ALTER TABLE t MODIFY b DEFAULT NULL",
         0,
         {{"SELECT nullable, data_default FROM user_tab_columns WHERE column_name = 'B'", "Y,NULL"},
          {"INSERT INTO t (a) VALUES (1)", ""},
          {"SELECT a, b FROM t", "1,<null>"}}},
        {"modifyDefaultNullThenNull",
         {"CREATE TABLE t (a NUMBER, b NUMBER DEFAULT 1 NOT NULL)"},
         "ALTER TABLE t MODIFY (b DEFAULT NULL NULL)",
         0,
         {{"SELECT nullable, data_default FROM user_tab_columns WHERE column_name = 'B'", "Y,NULL"}}},
        {"modifyDefaultChangesTheRowsInserted",
         {"CREATE TABLE t (a NUMBER, b VARCHAR2(5) DEFAULT 'x')"},
         "ALTER TABLE t MODIFY (b DEFAULT 'y')",
         0,
         {{"INSERT INTO t (a) VALUES (1)", ""}, {"SELECT b FROM t", "y"}}},
        {"modifyDefaultKeepsRowsKeysAndIndexes",
         {"CREATE TABLE t (a NUMBER CONSTRAINT t_pk PRIMARY KEY, b VARCHAR2(5) DEFAULT 'x' NOT NULL, c DATE)",
          "CREATE UNIQUE INDEX t_b ON t (b)", "CREATE VIEW v AS SELECT a, b FROM t", "INSERT INTO t (a) VALUES (1)"},
         "ALTER TABLE t MODIFY (b DEFAULT NULL, c DEFAULT SYSDATE)",
         0,
         {{"SELECT a, b, c FROM v JOIN t USING (a, b)", "1,x,<null>"},
          {"SELECT index_name FROM user_indexes ORDER BY 1", "T_B;T_PK"},
          {"INSERT INTO t (a, b) VALUES (1, 'y')", "", 1},
          {"INSERT INTO t (a) VALUES (2)", "", 1400},
          {"INSERT INTO t (a, b) VALUES (2, 'z')", ""},
          {"INSERT INTO t (a, b) VALUES (3, 'z')", "", 1},
          {"SELECT count(*) FROM t WHERE c IS NOT NULL", "1"},
          {"DROP INDEX t_b", ""}}},
        {"createAndAddWithDefaultNull",
         {"CREATE TABLE t (a NUMBER DEFAULT NULL NOT NULL)"},
         "ALTER TABLE t ADD (b NUMBER DEFAULT NULL NULL, c NUMBER DEFAULT null)",
         0,
         {{"SELECT column_name, nullable, data_default FROM user_tab_columns ORDER BY column_id",
           "A,N,NULL;B,Y,NULL;C,Y,null"}}},

    };
}

/// FORCE views, interval types, type forms, column types and partition attributes.
std::vector<StatementCase> viewAndTypeCases()
{
    // FORCE forgives names that do not resolve, not bad syntax or a name in use: SELEC still gives
    // 928 and an existing table v gives 955. Over a missing table, SELECT * leaves no columns,
    // while a list (a, b) leaves two of type UNDEFINED; querying either view gives 4063. A table
    // of APP that HR may not read counts as unresolved too. Partitions take the table's attributes
    // unless they name their own: under NOLOGGING COMPRESS, p1 without a clause reads NO,ENABLED
    // and p2 with NOCOMPRESS LOGGING reads YES,DISABLED.
    return {
        // FORCE makes a view whose query does not compile, invalid; a query of it fails until it is made again.
        {"createForceViewOverAMissingTable",
         {},
         "CREATE FORCE VIEW v AS SELECT * FROM missing_table",
         0,
         {{"SELECT object_name, object_type, status FROM user_objects", "V,VIEW,INVALID"},
          {"SELECT view_name, text FROM user_views", "V,SELECT * FROM missing_table"},
          {"SELECT count(*) FROM user_tab_columns", "0"},
          {"SELECT * FROM v", "", 4063}}},
        {"createOrReplaceForceViewWithColumns",
         {"CREATE VIEW v AS SELECT 1 x FROM dual"},
         "CREATE OR REPLACE FORCE VIEW v (a, b) AS SELECT x, y FROM missing_table",
         0,
         {{"SELECT status FROM user_objects", "INVALID"},
          {"SELECT column_name, data_type FROM user_tab_columns ORDER BY column_id", "A,UNDEFINED;B,UNDEFINED"},
          {"SELECT a FROM v", "", 4063}}},
        {"createForceViewOverAnotherSchemasTable",
         {"APP>CREATE TABLE t (a NUMBER)"},
         "CREATE FORCE VIEW v AS SELECT a FROM app.t",
         0,
         {{"SELECT status FROM user_objects", "INVALID"}, {"SELECT * FROM v", "", 4063}}},
        {"createForceViewOverAMissingColumn",
         {"CREATE TABLE t (a NUMBER)"},
         "CREATE FORCE VIEW v AS SELECT b FROM t",
         0,
         {{"SELECT object_name, status FROM user_objects ORDER BY 1", "T,VALID;V,INVALID"}}},
        {"forceViewMadeAgainOverTheTableCreatedLater",
         {"CREATE FORCE VIEW v AS SELECT a FROM later", "CREATE TABLE later (a NUMBER)",
          "INSERT INTO later VALUES (7)"},
         "CREATE OR REPLACE FORCE VIEW v AS SELECT a FROM later",
         0,
         {{"SELECT object_name, status FROM user_objects ORDER BY 1", "LATER,VALID;V,VALID"},
          {"SELECT column_name, data_type FROM user_tab_columns WHERE table_name = 'V'", "A,NUMBER"},
          {"SELECT a FROM v", "7"}}},
        {"dropInvalidForceView",
         {"CREATE FORCE VIEW v AS SELECT * FROM missing_table"},
         "DROP VIEW v",
         0,
         {{"SELECT count(*) FROM user_objects", "0"}}},
        {"forceViewNameInUse", {"CREATE TABLE v (a NUMBER)"}, "CREATE FORCE VIEW v AS SELECT * FROM missing", 955, {}},
        {"refusesAViewOverAMissingTableWithoutForce", {}, "CREATE VIEW v AS SELECT * FROM missing_table", 942, {}},
        {"refusesAForceViewThatDoesNotParse", {}, "CREATE FORCE VIEW v AS SELEC * FROM missing_table", 928, {}},

        // INTERVAL types without their precisions take Oracle's defaults.
        {"intervalTypesWithTheirDefaultPrecisions",
         {},
         "CREATE TABLE t (a INTERVAL YEAR TO MONTH, b INTERVAL DAY TO SECOND, c INTERVAL YEAR(4) TO MONTH, "
         "d INTERVAL DAY(3) TO SECOND(2))",
         0,
         {{"SELECT column_name, data_type, data_precision, data_scale FROM user_tab_columns ORDER BY column_id",
           "A,INTERVAL YEAR(2) TO MONTH,2,0;B,INTERVAL DAY(2) TO SECOND(6),2,6;C,INTERVAL YEAR(4) TO MONTH,4,0;"
           "D,INTERVAL DAY(3) TO SECOND(2),3,2"}}},
        {"intervalTypeAdded",
         {"CREATE TABLE t (a NUMBER)"},
         "ALTER TABLE t ADD (b INTERVAL DAY TO SECOND)",
         0,
         {{"SELECT data_type FROM user_tab_columns WHERE column_name = 'B'", "INTERVAL DAY(2) TO SECOND(6)"}}},

        // The type forms kept as source: incomplete, with an OID, a subtype.
        {"createIncompleteType",
         {},
         "CREATE TYPE fwd_typ;",
         0,
         {{"SELECT object_name, object_type FROM user_objects", "FWD_TYP,TYPE"},
          {"SELECT text FROM user_source WHERE name = 'FWD_TYP'", "TYPE fwd_typ;"}}},
        {"createTypeWithAnOid",
         {},
         "CREATE TYPE t_oid OID '19A57209ECB73F91E03400400B40BBE3' AS OBJECT (a NUMBER);",
         0,
         {{"SELECT object_name, status FROM user_objects", "T_OID,VALID"},
          {"SELECT text FROM user_source WHERE name = 'T_OID'",
           "TYPE t_oid OID '19A57209ECB73F91E03400400B40BBE3' AS OBJECT (a NUMBER);"}}},
        {"createSubtype",
         {"CREATE TYPE base_typ AS OBJECT (a NUMBER) NOT FINAL;"},
         "CREATE TYPE sub_typ UNDER base_typ (b NUMBER);",
         0,
         {{"SELECT object_name, object_type FROM user_objects ORDER BY 1", "BASE_TYP,TYPE;SUB_TYP,TYPE"},
          {"SELECT text FROM user_source WHERE name = 'SUB_TYP'", "TYPE sub_typ UNDER base_typ (b NUMBER);"}}},
        {"completeAnIncompleteType",
         {"CREATE TYPE fwd_typ;"},
         "CREATE OR REPLACE TYPE fwd_typ AS OBJECT (a NUMBER);",
         0,
         {{"SELECT count(*) FROM user_objects", "1"}}},

        // A column type named with its owner.
        {"columnTypeWithItsOwner",
         {"CREATE TYPE hr_t AS OBJECT (a NUMBER);"},
         "CREATE TABLE u4 (g hr.hr_t, h hr_t)",
         0,
         {{"SELECT column_name, data_type, data_type_owner FROM user_tab_columns ORDER BY column_id",
           "G,HR_T,HR;H,HR_T,HR"}}},
        {"columnTypeOfAnotherOwner",
         {"APP>CREATE TYPE app_t AS OBJECT (a NUMBER);"},
         "CREATE TABLE u4 (g app.app_t)",
         0,
         {{"SELECT data_type, data_type_owner FROM user_tab_columns", "APP_T,APP"}}},
        {"refusesAMissingColumnTypeWithItsOwner", {}, "CREATE TABLE u4 (g hr.no_such_t)", 902, {}},
        {"refusesAMissingColumnType", {}, "CREATE TABLE u4 (g no_such_t)", 902, {}},

        // A partition's logging and compression: its own clause, else the table's.
        {"partitionAttributesOwnElseTheTables",
         {},
         "CREATE TABLE t (a NUMBER) PARTITION BY RANGE (a) (PARTITION p1 VALUES LESS THAN (10) COMPRESS, "
         "PARTITION p2 VALUES LESS THAN (20), PARTITION p3 VALUES LESS THAN (30) NOCOMPRESS LOGGING, "
         "PARTITION p4 VALUES LESS THAN (MAXVALUE) NOLOGGING)",
         0,
         {{"SELECT partition_name, logging, compression FROM user_tab_partitions ORDER BY partition_position",
           "P1,YES,ENABLED;P2,YES,DISABLED;P3,YES,DISABLED;P4,NO,DISABLED"}}},
        {"partitionAttributesOfACompressedNologgingTable",
         {},
         "CREATE TABLE t (a NUMBER) NOLOGGING COMPRESS PARTITION BY RANGE (a) (PARTITION p1 VALUES LESS THAN (10), "
         "PARTITION p2 VALUES LESS THAN (MAXVALUE) NOCOMPRESS LOGGING)",
         0,
         {{"SELECT partition_name, logging, compression FROM user_tab_partitions ORDER BY partition_position",
           "P1,NO,ENABLED;P2,YES,DISABLED"}}},

    };
}

/// The row copy's conversions, other schemas' objects, and enabling and disabling keys.
/// ALTER TABLE and COMMENT ON of another schema's table.
std::vector<StatementCase> otherSchemaCases()
{
    // Each privilege covers its own action: DROP ANY TABLE does not allow ALTER, nor ALTER ANY
    // TABLE a comment, and both attempts give 1031. APP cannot read the dba_ views, so after its
    // statements the checks carry "SYSTEM>"; after a statement of SYSTEM they need no prefix. With
    // REFERENCES on hr.parent, table c gets two foreign keys, one written without a column and so
    // aimed at the parent's primary key, and the check counts them as "HR,2". With SELECT alone
    // the whole CREATE TABLE is refused, and APP owns 0 tables afterwards.
    return {
        {"alterTableOfAnotherSchemaWithAlterAnyTable",
         {"CREATE TABLE t (a NUMBER)", "SYS>GRANT ALTER ANY TABLE TO system"},
         "SYSTEM>ALTER TABLE hr.t ADD (b VARCHAR2(5))",
         0,
         {{"SELECT column_name FROM dba_tab_columns WHERE owner = 'HR' ORDER BY column_id", "A;B"}}},
        {"alterTableConstraintOfAnotherSchemaWithAlterAnyTable",
         {"CREATE TABLE t (a NUMBER)", "SYS>GRANT ALTER ANY TABLE TO system"},
         "SYSTEM>ALTER TABLE hr.t ADD CONSTRAINT t_pk PRIMARY KEY (a)",
         0,
         {{"SELECT constraint_name, constraint_type FROM dba_constraints WHERE owner = 'HR'", "T_PK,P"}}},
        {"renameTableOfAnotherSchemaWithAlterAnyTable",
         {"CREATE TABLE t (a NUMBER)", "SYS>GRANT ALTER ANY TABLE TO system"},
         "SYSTEM>ALTER TABLE hr.t RENAME TO u",
         0,
         {{"SELECT table_name FROM dba_tables WHERE owner = 'HR'", "U"}}},
        {"refusesAlterTableOfAnotherSchema",
         {"CREATE TABLE t (a NUMBER)"},
         "APP>ALTER TABLE hr.t ADD (b NUMBER)",
         1031,
         {{"SYSTEM>SELECT column_name FROM dba_tab_columns WHERE owner = 'HR'", "A"}}},
        // DROP ANY TABLE drops another schema's table but alters none.
        {"refusesAlterTableOfAnotherSchemaWithDropAnyTable",
         {"CREATE TABLE t (a NUMBER)", "SYS>GRANT DROP ANY TABLE TO app"},
         "APP>ALTER TABLE hr.t MODIFY (a VARCHAR2(5))",
         1031,
         {{"SYSTEM>SELECT data_type FROM dba_tab_columns WHERE owner = 'HR'", "NUMBER"}}},
        {"commentOnAnotherSchemaWithCommentAnyTable",
         {"CREATE TABLE t (a NUMBER)", "SYS>GRANT COMMENT ANY TABLE TO system", "SYSTEM>COMMENT ON TABLE hr.t IS 'x'"},
         "SYSTEM>COMMENT ON COLUMN hr.t.a IS 'y'",
         0,
         {{"SELECT comments FROM dba_tab_comments WHERE owner = 'HR'", "x"},
          {"SELECT comments FROM dba_col_comments WHERE owner = 'HR'", "y"}}},
        // REFERENCES on another schema's table lets a new table name it as parent, inline or as a constraint.
        {"createTableWithInlineForeignKeyToAnotherSchema",
         {"CREATE TABLE parent (id NUMBER PRIMARY KEY)", "GRANT REFERENCES ON parent TO app"},
         "APP>CREATE TABLE c (id NUMBER REFERENCES hr.parent(id), k NUMBER CONSTRAINT c_k_fk REFERENCES hr.parent)",
         0,
         {{"SYSTEM>SELECT r_owner, count(*) FROM dba_constraints WHERE owner = 'APP' AND constraint_type = 'R' "
           "GROUP BY r_owner",
           "HR,2"}}},
        {"createTableWithForeignKeyConstraintToAnotherSchema",
         {"CREATE TABLE parent (id NUMBER PRIMARY KEY)", "GRANT REFERENCES ON parent TO app"},
         "APP>CREATE TABLE c (id NUMBER, CONSTRAINT c_fk FOREIGN KEY (id) REFERENCES hr.parent (id))",
         0,
         {{"SYSTEM>SELECT constraint_name, r_owner FROM dba_constraints WHERE owner = 'APP'", "C_FK,HR"}}},
        {"refusesForeignKeyToAnotherSchemaWithSelectOnly",
         {"CREATE TABLE parent (id NUMBER PRIMARY KEY)", "GRANT SELECT ON parent TO app"},
         "APP>CREATE TABLE c (id NUMBER REFERENCES hr.parent(id))",
         1031,
         {{"SYSTEM>SELECT count(*) FROM dba_tables WHERE owner = 'APP'", "0"}}},
        {"refusesCommentOnAnotherSchema",
         {"CREATE TABLE t (a NUMBER)", "SYS>GRANT ALTER ANY TABLE TO app"},
         "APP>COMMENT ON TABLE hr.t IS 'x'",
         1031,
         {{"SYSTEM>SELECT count(*) FROM dba_tab_comments WHERE owner = 'HR' AND comments IS NOT NULL", "0"}}},
    };
}

// Cases about rows and the keys that guard them, with the privileges for creating in another
// schema between. Casts round rather than cut: 23:59:59.9996 on 2021-05-06 as TIMESTAMP(3) becomes
// midnight of 2021-05-07, and FF prints nine digits whatever the precision. DEFAULT among the
// values counts as a value, so one DEFAULT for two columns gives 947; for a column without a
// default it stands for null, which a NOT NULL column refuses with 1400.
std::vector<StatementCase> rowAndKeyCases()
{
    // When a key is disabled, its index decides what inserts meet next. DROP INDEX removes even a
    // unique index made before the key, so a second (1, 1) goes in and the count is 2; without
    // that clause such an index stays. A key that a foreign key refers to needs CASCADE, else 2297
    // and both stay ENABLED. Enabling UNIQUE over two equal rows gives 2299 and leaves it
    // DISABLED. ENABLE NOVALIDATE accepts the row -1 already there, but a new -2 fails the check
    // with 2290.
    return {
        // A dropped table's foreign keys leave no row check behind on their parent, nor its key on its children:
        // later DDL that reads every check of the database (a column drop) still runs, and the keys still hold.
        {"dropColumnAfterAChildTableIsDropped",
         {"CREATE TABLE p (id NUMBER PRIMARY KEY)", "CREATE TABLE c (id NUMBER PRIMARY KEY, pid NUMBER REFERENCES p)",
          "CREATE TABLE d (id NUMBER PRIMARY KEY, gone NUMBER)", "INSERT INTO p VALUES (1)", "DROP TABLE c"},
         "ALTER TABLE d DROP COLUMN gone",
         0,
         {{"SELECT count(*) FROM user_tab_columns WHERE table_name = 'D'", "1"},
          {"DELETE FROM p WHERE id = 1", ""},
          {"SELECT count(*) FROM p", "0"}}},
        {"dropColumnAfterAParentTableIsDroppedWithItsKeys",
         {"CREATE TABLE p (id NUMBER PRIMARY KEY)", "CREATE TABLE c (id NUMBER PRIMARY KEY, pid NUMBER REFERENCES p)",
          "CREATE TABLE d (id NUMBER PRIMARY KEY, gone NUMBER)", "DROP TABLE p CASCADE CONSTRAINTS"},
         "ALTER TABLE d DROP COLUMN gone",
         0,
         {{"INSERT INTO c VALUES (1, 7)", ""}, {"SELECT pid FROM c", "7"}}},
        // The conversions of the synchronisation script's row copy, and DEFAULT among the values.
        {"translateUsingNcharCs",
         {"CREATE TABLE s (c VARCHAR2(10), r RAW(4))", "INSERT INTO s VALUES ('abc', HEXTORAW('0A0B'))",
          "CREATE TABLE t (c NVARCHAR2(10), r NVARCHAR2(10))"},
         "INSERT INTO t (c, r) SELECT TRANSLATE(c USING NCHAR_CS), TRANSLATE(r USING NCHAR_CS) FROM s",
         0,
         {{"SELECT c, r FROM t", "abc,0A0B"}, {"SELECT TRANSLATE('x' USING CHAR_CS) FROM dual", "x"}}},
        {"castAsTimestampOfAPrecision",
         {"CREATE TABLE s (d DATE, ts TIMESTAMP(3))",
          "INSERT INTO s VALUES (TO_DATE('2020-01-02 03:04:05', 'YYYY-MM-DD HH24:MI:SS'), "
          "TO_TIMESTAMP('2020-01-02 03:04:05.123', 'YYYY-MM-DD HH24:MI:SS.FF'))",
          "CREATE TABLE t (d TIMESTAMP(9), ts TIMESTAMP(9))"},
         "INSERT INTO t (d, ts) SELECT CAST(d AS TIMESTAMP(9)), CAST(ts AS TIMESTAMP(9)) FROM s",
         0,
         {{"SELECT TO_CHAR(d, 'YYYY-MM-DD HH24:MI:SS.FF'), TO_CHAR(ts, 'YYYY-MM-DD HH24:MI:SS.FF') FROM t",
           "2020-01-02 03:04:05.000000000,2020-01-02 03:04:05.123000000"},
          {"SELECT TO_CHAR(CAST(TO_DATE('2021-05-06', 'YYYY-MM-DD') AS TIMESTAMP), 'YYYY-MM-DD HH24:MI:SS') FROM dual",
           "2021-05-06 00:00:00"},
          {"SELECT TO_CHAR(CAST(TO_TIMESTAMP('2021-05-06 23:59:59.9996', 'YYYY-MM-DD HH24:MI:SS.FF') AS TIMESTAMP(3)), "
           "'YYYY-MM-DD HH24:MI:SS.FF') FROM dual",
           "2021-05-07 00:00:00.000000000"},
          {"SELECT CAST(NULL AS TIMESTAMP(9)) FROM dual", "<null>"},
          {"SELECT CAST(SYSDATE AS TIMESTAMP(10)) FROM dual", "", 30088}}},
        {"insertValuesWithDefault",
         {"CREATE TABLE t (a NUMBER, b VARCHAR2(5) DEFAULT 'x', c DATE DEFAULT SYSDATE)"},
         "INSERT INTO t (a, b, c) VALUES (1, DEFAULT, DEFAULT)",
         0,
         {{"SELECT a, b, NVL2(c, 1, 0) FROM t", "1,x,1"},
          {"INSERT INTO t VALUES (2, DEFAULT, NULL)", ""},
          {"SELECT a, b, c FROM t WHERE a = 2", "2,x,<null>"}}},
        {"insertValuesAllDefault",
         {"CREATE TABLE t (a NUMBER DEFAULT 3, b VARCHAR2(5) DEFAULT 'x')"},
         "INSERT INTO t VALUES (DEFAULT, DEFAULT)",
         0,
         {{"SELECT a, b FROM t", "3,x"}}},
        {"refusesDefaultAmongTooFewValues",
         {"CREATE TABLE t (a NUMBER, b NUMBER)"},
         "INSERT INTO t (a, b) VALUES (DEFAULT)",
         947,
         {}},
        {"insertValuesWithDefaultOfANotNullColumnWithoutOne",
         {"CREATE TABLE t (a NUMBER, b NUMBER NOT NULL)"},
         "INSERT INTO t (a, b) VALUES (1, DEFAULT)",
         1400,
         {}},

        // Another schema's objects: SYS, or the ANY privilege of their kind.
        {"createInAnotherSchemaWithTheAnyPrivileges",
         {"SYS>GRANT CREATE ANY TABLE, CREATE ANY VIEW, CREATE ANY INDEX TO system"},
         "SYSTEM>CREATE TABLE hr.x1 (a NUMBER)",
         0,
         {{"CREATE VIEW hr.v1 AS SELECT 1 a FROM dual", ""},
          {"CREATE INDEX hr.x1_a ON hr.x1 (a)", ""},
          {"SELECT object_name, object_type FROM dba_objects WHERE owner = 'HR' ORDER BY 1",
           "V1,VIEW;X1,TABLE;X1_A,INDEX"},
          {"CREATE SEQUENCE hr.s1", "", 1031},
          {"CREATE SYNONYM hr.syn1 FOR hr.x1", "", 1031},
          {"CREATE PROCEDURE hr.p1 AS BEGIN NULL; END;", "", 1031}}},
        {"refusesCreateInAnotherSchemaWithoutTheAnyPrivileges",
         {},
         "SYSTEM>CREATE TABLE hr.x1 (a NUMBER)",
         1031,
         {{"CREATE VIEW hr.v1 AS SELECT 1 a FROM dual", "", 1031},
          {"CREATE SEQUENCE hr.s1", "", 1031},
          {"CREATE SYNONYM hr.syn1 FOR dual", "", 1031},
          {"CREATE PROCEDURE hr.p1 AS BEGIN NULL; END;", "", 1031},
          {"CREATE TYPE hr.t1 AS OBJECT (a NUMBER);", "", 1031},
          {"CREATE TRIGGER hr.t1 BEFORE INSERT ON hr.x1 BEGIN NULL; END;", "", 1031},
          {"SELECT count(*) FROM dba_objects WHERE owner = 'HR'", "0"}}},
        {"createUnitsInAnotherSchemaWithTheAnyPrivileges",
         {"CREATE TABLE t (a NUMBER)",
          "SYS>GRANT CREATE ANY SEQUENCE, CREATE ANY SYNONYM, CREATE ANY PROCEDURE, CREATE ANY TYPE, "
          "CREATE ANY TRIGGER TO app"},
         "APP>CREATE SEQUENCE hr.s1",
         0,
         {{"CREATE SYNONYM hr.syn1 FOR hr.t", ""},
          {"CREATE PROCEDURE hr.p1 AS BEGIN NULL; END;", ""},
          {"CREATE TYPE hr.t1 AS OBJECT (a NUMBER);", ""},
          {"CREATE TRIGGER hr.t_bi BEFORE INSERT ON hr.t BEGIN NULL; END;", ""},
          {"SYSTEM>SELECT object_name, object_type FROM dba_objects WHERE owner = 'HR' ORDER BY 1",
           "P1,PROCEDURE;S1,SEQUENCE;SYN1,SYNONYM;T,TABLE;T1,TYPE;T_BI,TRIGGER"}}},
        {"createInAnotherSchemaAsSys",
         {},
         "SYS>CREATE TABLE hr.x1 (a NUMBER)",
         0,
         {{"CREATE SEQUENCE hr.s1", ""}, {"SELECT count(*) FROM dba_objects WHERE owner = 'HR'", "2"}}},

        // The enable/disable clause of ALTER TABLE: the key's status follows, its index kept or dropped as asked.
        {"disablePrimaryKeyCascadeKeepIndex",
         {"CREATE TABLE p (id NUMBER CONSTRAINT p_pk PRIMARY KEY)",
          "CREATE TABLE c (p_id NUMBER CONSTRAINT c_fk REFERENCES p)", "INSERT INTO p VALUES (1)"},
         "ALTER TABLE p DISABLE PRIMARY KEY CASCADE KEEP INDEX",
         0,
         {{"SELECT constraint_name, status, validated FROM user_constraints ORDER BY 1",
           "C_FK,DISABLED,NOT VALIDATED;P_PK,DISABLED,NOT VALIDATED"},
          {"SELECT index_name, uniqueness FROM user_indexes", "P_PK,UNIQUE"}}},
        {"disableUniqueCascadeKeepIndex",
         {"CREATE TABLE t (a NUMBER, b NUMBER, CONSTRAINT t_uk UNIQUE (a, b))",
          "CREATE TABLE c (a NUMBER, b NUMBER, CONSTRAINT c_fk FOREIGN KEY (a, b) REFERENCES t (a, b))"},
         "ALTER TABLE t DISABLE UNIQUE (a, b) CASCADE KEEP INDEX",
         0,
         {{"SELECT constraint_name, status FROM user_constraints ORDER BY 1", "C_FK,DISABLED;T_UK,DISABLED"},
          {"SELECT index_name FROM user_indexes", "T_UK"}}},
        {"disablePrimaryKeyDropIndex",
         {"CREATE TABLE t (a NUMBER CONSTRAINT t_pk PRIMARY KEY)"},
         "ALTER TABLE t DISABLE PRIMARY KEY DROP INDEX",
         0,
         {{"SELECT status FROM user_constraints", "DISABLED"}, {"SELECT index_name FROM user_indexes", ""}}},
        // DROP INDEX drops the index the key used, also one made before the key; without it that one stays.
        {"disableUniqueDropIndexDropsTheIndexItFound",
         {"CREATE TABLE t (a NUMBER, b NUMBER)", "CREATE UNIQUE INDEX t_ab ON t (a, b)",
          "ALTER TABLE t ADD CONSTRAINT t_uk UNIQUE (a, b)", "INSERT INTO t VALUES (1, 1)"},
         "ALTER TABLE t DISABLE UNIQUE (a, b) DROP INDEX",
         0,
         {{"SELECT index_name FROM user_indexes", ""},
          {"INSERT INTO t VALUES (1, 1)", ""},
          {"SELECT count(*) FROM t", "2"}}},
        {"disableConstraintKeepsTheIndexItFound",
         {"CREATE TABLE t (a NUMBER)", "CREATE UNIQUE INDEX t_a ON t (a)",
          "ALTER TABLE t ADD CONSTRAINT t_pk PRIMARY KEY (a)"},
         "ALTER TABLE t DISABLE CONSTRAINT t_pk",
         0,
         {{"SELECT index_name FROM user_indexes", "T_A"}}},
        {"enablePrimaryKeyMakesItsIndexAgain",
         {"CREATE TABLE t (a NUMBER CONSTRAINT t_pk PRIMARY KEY)", "ALTER TABLE t DISABLE PRIMARY KEY",
          "INSERT INTO t VALUES (1)"},
         "ALTER TABLE t ENABLE PRIMARY KEY",
         0,
         {{"SELECT status, validated FROM user_constraints", "ENABLED,VALIDATED"},
          {"SELECT index_name FROM user_indexes", "T_PK"},
          {"INSERT INTO t VALUES (1)", "", 1}}},
        {"enableUniqueOverDuplicates",
         {"CREATE TABLE t (a NUMBER, b NUMBER, CONSTRAINT t_uk UNIQUE (a, b) DISABLE)", "INSERT INTO t VALUES (1, 1)",
          "INSERT INTO t VALUES (1, 1)"},
         "ALTER TABLE t ENABLE UNIQUE (a, b)",
         2299,
         {{"SELECT status FROM user_constraints", "DISABLED"}}},
        {"enableNovalidateConstraint",
         {"CREATE TABLE t (a NUMBER, CONSTRAINT t_ck CHECK (a > 0) DISABLE)", "INSERT INTO t VALUES (-1)"},
         "ALTER TABLE t ENABLE NOVALIDATE CONSTRAINT t_ck",
         0,
         {{"SELECT status, validated FROM user_constraints", "ENABLED,NOT VALIDATED"},
          {"INSERT INTO t VALUES (-2)", "", 2290}}},
        {"refusesDisableOfAReferencedKeyWithoutCascade",
         {"CREATE TABLE p (id NUMBER CONSTRAINT p_pk PRIMARY KEY)",
          "CREATE TABLE c (p_id NUMBER CONSTRAINT c_fk REFERENCES p)"},
         "ALTER TABLE p DISABLE PRIMARY KEY KEEP INDEX",
         2297,
         {{"SELECT constraint_name, status FROM user_constraints ORDER BY 1", "C_FK,ENABLED;P_PK,ENABLED"}}},
        {"refusesDisableOfAMissingUniqueKey",
         {"CREATE TABLE t (a NUMBER, b NUMBER, CONSTRAINT t_uk UNIQUE (a))"},
         "ALTER TABLE t DISABLE UNIQUE (a, b) KEEP INDEX",
         2442,
         {}},
        {"refusesTextAfterTheDisableClause",
         {"CREATE TABLE t (a NUMBER CONSTRAINT t_pk PRIMARY KEY)"},
         "ALTER TABLE t DISABLE PRIMARY KEY KEEP INDEX NOW",
         933,
         {{"SELECT status FROM user_constraints", "ENABLED"}}},
    };
}

/// Views invalidated by DDL on what they read, compiled again by ALTER VIEW ... COMPILE or by a query.
std::vector<StatementCase> viewStateCases()
{
    // The narrow types leave room to widen: cases change b to 20 or 30 characters or a to
    // NUMBER(8,2), and the view's own columns show whether it was compiled again after that. The
    // three locals point at literals, so the cases may keep the pointers after the function
    // returns.
    const char* table = "CREATE TABLE t (a NUMBER(5), b VARCHAR2(10))";
    // One known row, so that "1,x" read through the recompiled view shows the table's data came
    // through the change.
    const char* row = "INSERT INTO t VALUES (1, 'x')";
    // Reads both columns, so a change to either makes it invalid. The case that expects the view
    // to stay VALID uses a view of its own that reads a alone.
    const char* view = "CREATE VIEW v AS SELECT a, b FROM t";
    // The order of the checks counts: a query of the view compiles it, so the INVALID status has
    // to be read before the first SELECT from v. With a changed to NUMBER(8,2) the status is
    // INVALID, the query returns its rows, and then the status is VALID and the view's column
    // reads 8,2. ALTER VIEW ... COMPILE returns 0 even when the view still does not compile: with
    // column b dropped it stays INVALID and a query gives 4063. Compiling w, which reads v, makes
    // both valid.
    return {
        {"viewInvalidAfterModifyCompiledWithTheNewType",
         {table, row, view},
         "ALTER TABLE t MODIFY (b VARCHAR2(20))",
         0,
         {{"SELECT object_name, status FROM user_objects ORDER BY 1", "T,VALID;V,INVALID"},
          {"SELECT status FROM all_objects WHERE owner = 'HR' AND object_name = 'V'", "INVALID"},
          {"SYSTEM>SELECT status FROM dba_objects WHERE owner = 'HR' AND object_name = 'V'", "INVALID"},
          {"ALTER VIEW v COMPILE", ""},
          {"SELECT status FROM user_objects WHERE object_name = 'V'", "VALID"},
          {"SELECT column_name, data_length FROM user_tab_columns WHERE table_name = 'V' ORDER BY column_id",
           "A,22;B,20"},
          {"SELECT a, b FROM v", "1,x"}}},
        {"viewInvalidAfterModifyCompiledByAQuery",
         {table, row, view, "ALTER TABLE t MODIFY (a NUMBER(8,2))"},
         "INSERT INTO t VALUES (2.5, 'y')",
         0,
         {{"SELECT status FROM user_objects WHERE object_name = 'V'", "INVALID"},
          {"SELECT a, b FROM v ORDER BY a", "1,x;2.5,y"},
          {"SELECT status FROM user_objects WHERE object_name = 'V'", "VALID"},
          {"SELECT data_precision, data_scale FROM user_tab_columns WHERE table_name = 'V' AND column_name = 'A'",
           "8,2"}}},
        {"viewOverAViewInvalidAndCompiledTogether",
         {table, row, view, "CREATE VIEW w AS SELECT b FROM v", "ALTER TABLE t MODIFY (b VARCHAR2(30))"},
         "ALTER VIEW w COMPILE",
         0,
         {{"SELECT object_name, status FROM user_objects WHERE object_type = 'VIEW' ORDER BY 1", "V,VALID;W,VALID"},
          {"SELECT data_length FROM user_tab_columns WHERE table_name = 'W'", "30"}}},
        {"viewWithColumnNamesKeepsThemWhenCompiled",
         {table, "CREATE VIEW v (x, y) AS SELECT a, b FROM t", "ALTER TABLE t MODIFY (b VARCHAR2(20))"},
         "ALTER VIEW v COMPILE",
         0,
         {{"SELECT column_name, data_length FROM user_tab_columns WHERE table_name = 'V' ORDER BY column_id",
           "X,22;Y,20"}}},
        {"viewInvalidAfterDropColumnStaysInvalid",
         {table, row, view, "ALTER TABLE t DROP COLUMN b"},
         "ALTER VIEW v COMPILE",
         0,
         {{"SELECT status FROM user_objects WHERE object_name = 'V'", "INVALID"}, {"SELECT * FROM v", "", 4063}}},
        {"viewInvalidAfterRenameColumn",
         {table, row, view},
         "ALTER TABLE t RENAME COLUMN b TO c",
         0,
         {{"SELECT status FROM user_objects WHERE object_name = 'V'", "INVALID"},
          {"SELECT a FROM v", "", 4063},
          {"ALTER TABLE t RENAME COLUMN c TO b", ""},
          {"SELECT a, b FROM v", "1,x"},
          {"SELECT status FROM user_objects WHERE object_name = 'V'", "VALID"}}},
        {"viewInvalidAfterItsTableIsDroppedAndValidWhenItIsBack",
         {table, row, view},
         "DROP TABLE t",
         0,
         {{"SELECT status FROM user_objects WHERE object_name = 'V'", "INVALID"},
          {"SELECT * FROM v", "", 4063},
          {"CREATE TABLE t (a NUMBER, b DATE)", ""},
          {"SELECT count(*) FROM v", "0"},
          {"SELECT column_name, data_type FROM user_tab_columns WHERE table_name = 'V' ORDER BY column_id",
           "A,NUMBER;B,DATE"}}},
        // Another column's change leaves it valid.
        {"viewValidAfterModifyOfAColumnItDoesNotRead",
         {table, "CREATE VIEW v AS SELECT a FROM t"},
         "ALTER TABLE t MODIFY (b VARCHAR2(20))",
         0,
         {{"SELECT status FROM user_objects WHERE object_name = 'V'", "VALID"}}},
        {"compileOfAValidView",
         {table, view},
         "ALTER VIEW v COMPILE",
         0,
         {{"SELECT status FROM user_objects WHERE object_name = 'V'", "VALID"}}},
        {"compileOfAForceViewOnceItsTableExists",
         {"CREATE FORCE VIEW v AS SELECT a FROM later", "CREATE TABLE later (a NUMBER)"},
         "ALTER VIEW v COMPILE",
         0,
         {{"SELECT object_name, status FROM user_objects ORDER BY 1", "LATER,VALID;V,VALID"},
          {"SELECT column_name, data_type FROM user_tab_columns WHERE table_name = 'V'", "A,NUMBER"}}},
        {"refusesCompileOfAMissingView", {}, "ALTER VIEW v COMPILE", 942, {}},
        {"refusesCompileOfAnotherSchemasView", {table, view}, "APP>ALTER VIEW hr.v COMPILE", 1031, {}},
        {"refusesAnotherAlterView", {table, view}, "ALTER VIEW v READ ONLY", 900, {}},

    };
}

/// The errors a server gives for NULL on a key column and a time field of a DATE, and the ALTER privilege.
std::vector<StatementCase> serverErrorCases()
{
    // A primary key column cannot be made nullable, also when it carries a NOT NULL of its own;
    // the count of 1 shows that this constraint survives the refusal with 1451. ALTER on one table
    // allows adding and modifying its columns but not dropping it. A DATE gives year, month and
    // day to extract, while hour, minute and second fail with 30076; the TIMESTAMP beside it gives
    // 5, 6 and 7.5. The statement of that case is a SELECT that fails, so its code is all there is
    // to compare.
    return {
        {"refusesNullForAPrimaryKeyColumn",
         {"CREATE TABLE k (a NUMBER PRIMARY KEY, b NUMBER)"},
         "ALTER TABLE k MODIFY (a NULL)",
         1451,
         {{"SELECT nullable FROM user_tab_columns WHERE column_name = 'A'", "N"}}},
        {"refusesNullForAPrimaryKeyColumnWithItsOwnNotNull",
         {"CREATE TABLE k (a NUMBER NOT NULL, CONSTRAINT k_pk PRIMARY KEY (a))"},
         "ALTER TABLE k MODIFY (a NULL)",
         1451,
         {{"SELECT count(*) FROM user_constraints WHERE constraint_type = 'C'", "1"}}},
        {"alterTableWithTheAlterPrivilege",
         {"CREATE TABLE t (a NUMBER)", "GRANT ALTER ON t TO app"},
         "APP>ALTER TABLE hr.t ADD (b NUMBER)",
         0,
         {{"SYSTEM>SELECT column_name FROM dba_tab_columns WHERE owner = 'HR' ORDER BY column_id", "A;B"},
          {"APP>ALTER TABLE hr.t MODIFY (b VARCHAR2(5))", ""},
          {"APP>DROP TABLE hr.t", "", 1031}}},
        {"refusesTimeFieldsOfADate",
         {"CREATE TABLE d (at DATE, ts TIMESTAMP)", "INSERT INTO d VALUES (DATE '2020-03-04', "
                                                    "TIMESTAMP '2020-03-04 05:06:07.5')"},
         "SELECT extract(hour FROM at) FROM d",
         30076,
         {{"SELECT extract(minute FROM SYSDATE) FROM dual", "", 30076},
          {"SELECT extract(second FROM DATE '2020-01-01') FROM dual", "", 30076},
          {"SELECT extract(year FROM at), extract(month FROM at), extract(day FROM at), extract(hour FROM ts), "
           "extract(minute FROM ts), extract(second FROM ts) FROM d",
           "2020,3,4,5,6,7.5"}}},
    };
}

/// A column's type changed in place keeps its values as a server keeps them; a local time zone timestamp is shown
/// in the session's zone.
std::vector<StatementCase> columnValueCases()
{
    // The stored values must be rewritten, not just the column's type. 'ab' in CHAR(3) is three
    // characters long and grows to five under CHAR(5); the brackets make the blanks visible. A
    // DATE turned TIMESTAMP(3) shows .000, and going back while the row is there gives 1439. The
    // local timestamp goes in as 10:00:00.5 at +00:00 and reads 12:00:00.500 at +02:00. That case
    // works because the check runs in the very session whose time zone was altered.
    return {
        {"modifyCharLongerPadsTheValues",
         {"CREATE TABLE t (c CHAR(3))", "INSERT INTO t VALUES ('ab')"},
         "ALTER TABLE t MODIFY (c CHAR(5))",
         0,
         {{"SELECT '[' || c || ']' FROM t", "[ab   ]"}, {"SELECT count(*) FROM t WHERE c = 'ab   '", "1"}}},
        {"modifyCharToNcharPadsTheValues",
         {"CREATE TABLE t (c CHAR(3))", "INSERT INTO t VALUES ('ab')"},
         "ALTER TABLE t MODIFY (c NCHAR(4))",
         0,
         {{"SELECT '[' || c || ']' FROM t", "[ab  ]"}}},
        {"modifyDateToTimestampKeepsTheValues",
         {"CREATE TABLE t (d DATE)", "INSERT INTO t VALUES (TO_DATE('2020-03-04 05:06:07', 'YYYY-MM-DD HH24:MI:SS'))"},
         "ALTER TABLE t MODIFY (d TIMESTAMP(3))",
         0,
         {{"SELECT to_char(d, 'YYYY-MM-DD HH24:MI:SS.FF3') FROM t", "2020-03-04 05:06:07.000"},
          {"ALTER TABLE t MODIFY (d DATE)", "", 1439}}},
        {"localTimestampShownInTheSessionsZone",
         {"CREATE TABLE t (ts TIMESTAMP(3) WITH LOCAL TIME ZONE)",
          "INSERT INTO t VALUES (TIMESTAMP '2020-03-04 10:00:00.5 +00:00')", "ALTER SESSION SET time_zone = '+02:00'"},
         "ALTER SESSION SET time_zone = '+02:00'",
         0,
         {{"SELECT to_char(ts, 'YYYY-MM-DD HH24:MI:SS.FF3') FROM t", "2020-03-04 12:00:00.500"}}},
    };
}

// Joins the tables into the one list that INSTANTIATE_TEST_SUITE_P takes its parameters from.
const std::vector<StatementCase>& cases()
{
    // Built on the first call and kept for the life of the program. As a local static it is ready
    // whenever the test registration asks for it, with no dependence on the order in which globals
    // are initialised.
    static const std::vector<StatementCase> table = [] {
        std::vector<StatementCase> all;
        // A list of pointers to the table functions, each called once. A new table function has to
        // be added here, or its cases never become tests. The order decides only the order in
        // which the cases are listed, as each case has a database of its own.
        for (std::vector<StatementCase> (*part)() :
             {&triggerAndColumnCases, &viewAndTypeCases, &rowAndKeyCases, &otherSchemaCases, &serverErrorCases,
              &viewStateCases, &columnValueCases}) {
            // Held in a variable because the two iterators of the insert must come from the same
            // vector; calling part() once for begin and once for end would give iterators of two
            // different ones.
            const std::vector<StatementCase> more = part();
            all.insert(all.end(), more.begin(), more.end());
        }
        return all;
    }();
    // The reference stays valid, since the table is static and const.
    return table;
}

// Gives each case a folder with its own copy of the database and points the library at it, so that
// the tables, grants and users' objects of one case are not there for the next. WithParamInterface
// adds the case parameter to a fixture that already derives from a GoogleTest class.
class ScriptStatementsTest : public DictionaryFixtureTest, public ::testing::WithParamInterface<StatementCase> {
protected:
    void SetUp() override
    {
        // Runs first, so that the home set at the end of this method is the one in force when the
        // case starts.
        DictionaryFixtureTest::SetUp();
        // An array and not a pointer to the literal, because mkdtemp writes the folder's real name
        // over the six X's in place.
        char pattern[] = "/tmp/oraemu-statements-XXXXXX";
        // On failure this leaves SetUp; GoogleTest then skips the test body but still calls
        // TearDown, where home_ is empty and there is nothing to remove.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        // Taken after mkdtemp, when the array holds the real name.
        home_ = pattern;
        // Built once per build of the program: every case changes a copy of its own.
        orvo::testsupport::fillFromCache("script-statements", home_, [](const std::filesystem::path& into) {
            // The file's name without its extension is the "statements" that the test passes to
            // connect; the two must change together.
            writeDatabase(into / "statements.db");
        });
        // The library is loaded once per process, so its home is shared by the tests and has to be
        // set again for each case, after the copy is in place and before the first logon.
        OciLibrary::get().setHome(home_.c_str());
    }
    // The sessions are locals of the test body and are closed by the time this runs, so no
    // connection made there still uses the database when its folder goes.
    void TearDown() override
    {
        DictionaryFixtureTest::TearDown();
        // Removes the case's copy with whatever the statements left in it.
        std::filesystem::remove_all(home_);
    }
    // Empty until SetUp has made the folder.
    std::filesystem::path home_;
};

// Runs the setup, the statement and the checks of one case in that order, over at most one session
// per user. In refusesAlterTableOfAnotherSchema, HR creates t and commits, APP logs on and gets
// 1031 for its ALTER TABLE, and then SYSTEM logs on to find that column A is still the only one.
// The statement itself is not committed, so a check by another user sees its effect only if the
// statement commits by itself, as DDL does.
TEST_P(ScriptStatementsTest, runsAsTheServerDoes)
{
    const StatementCase& c = GetParam();
    // Kept until the end of the case: settings made with ALTER SESSION and rows not yet committed
    // stay in effect for the later steps of the same user.
    std::map<std::wstring, ConnectionPtr> sessions;
    // Logs a user on at the first step that needs it and hands out the same connection from then
    // on. The reference remains good while further users are added, because it refers to the
    // object the map's pointer owns, and a map does not move its entries.
    const auto sessionOf = [&](const Step& step) -> dbi::Connection& {
        auto found = sessions.find(step.user);
        // Users that a case does not name are never logged on, so a case on HR alone opens one
        // session.
        if (found == sessions.end())
            found = sessions.emplace(step.user, connect("statements", step.user, step.password)).first;
        return *found->second;
    };
    for (const char* statement : c.setup) {
        const Step step = stepOf(statement);
        // Fatal, because a statement run without its setup would fail for another reason, such as
        // a missing table, and hide the real cause.
        ASSERT_EQ(exec(sessionOf(step), step.text), 0) << statement;
        // DDL commits by itself but INSERT does not. The COMMIT makes the setup's rows visible to
        // the sessions of other users and ends the transaction that wrote them.
        ASSERT_EQ(exec(sessionOf(step), L"COMMIT"), 0);
    }
    const Step step = stepOf(c.statement);
    // Remembered as the default session for the checks.
    dbi::Connection& session = sessionOf(step);
    // Not fatal: the checks still run after a wrong code and show what the statement left behind.
    EXPECT_EQ(exec(session, step.text), c.code) << c.statement;
    for (const Check& check : c.checks) {
        // For a check without a prefix the user in this step is HR by default and must not be used
        // as it stands; the next line sees to that.
        const Step query = stepOf(check.query);
        // A written user wins; otherwise the statement's session is used. After "SYSTEM>ALTER
        // TABLE hr.t RENAME TO u" the plain check on dba_tables therefore runs as SYSTEM, which
        // may read it, and not as HR.
        dbi::Connection& by = query.named ? sessionOf(query) : session;
        // Searching backwards from position 0 matches at the start of the text only. The word must
        // be in capitals: a query written as "select" or starting with WITH would be taken for a
        // statement, and its rows would go uncompared.
        if (query.text.rfind(L"SELECT", 0) != 0) {
            // The expected rows are ignored here, so such checks leave them as an empty string.
            // Being run in order, they can prepare the data that the next SELECT reads.
            EXPECT_EQ(exec(by, query.text), check.code) << check.query;
            continue;
        }
        const Outcome outcome = run(by, query.text);
        // Compared for a successful query too, where the code is 0. A query of an invalid view
        // expects 4063 together with no rows.
        EXPECT_EQ(outcome.code, check.code) << check.query;
        // Brings the rows into the form of the tables: two rows of one column, T_B and T_PK, read
        // "T_B;T_PK". Since the order of the rows counts, queries with several of them need an
        // ORDER BY.
        EXPECT_EQ(flat(outcome.rows), check.rows) << check.query;
    }
}

// The list is read when GoogleTest collects its tests, before the first SetUp, so building it must
// not need a database or the library.
INSTANTIATE_TEST_SUITE_P(Statements, ScriptStatementsTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<StatementCase>& info) {
                             // Names each test after its case, as in
                             // Statements/ScriptStatementsTest.runsAsTheServerDoes/dropInvalidForceView;
                             // without it the last part would be the position in the list, which
                             // shifts when a case is added.
                             return std::string(info.param.name);
                         });

} // namespace
