// Anonymous PL/SQL blocks that find a system-named NOT NULL or check constraint in the dictionary of the
// connected user and drop, enable or disable it by the name they find.
#pragma once

#include "foundation/sql/Identifier.h"

#include <iosfwd>
#include <string>
#include <string_view>

namespace orvo::schema {
class NestedColumnNameList;
} // namespace orvo::schema

namespace orvo::delta {

// The routine texts the blocks declare. Each starts with a line break and ends with one.

/// Runs a statement through dbms_sql; declared only below server type 9.
inline constexpr std::wstring_view kExecuteImmediate = LR"plsql(
  PROCEDURE execute_immediate (p$stmt IN VARCHAR2)
  IS
    v$stmt VARCHAR2(2000);
    v$csr INTEGER;
    v$result INTEGER;
  BEGIN
    v$csr := dbms_sql.open_cursor;
    dbms_sql.parse(v$csr,p$stmt,dbms_sql.NATIVE);
    v$result := dbms_sql.execute(v$csr);
    dbms_sql.close_cursor(v$csr);
  END;
)plsql";

/// The one generated, not deferrable NOT NULL constraint of a column, else NULL; from server type 6.
inline constexpr std::wstring_view kFindNnName = LR"plsql(
  FUNCTION find_nn_name ( p$table_name IN VARCHAR2,
                          p$column_name IN VARCHAR2 )
                          RETURN VARCHAR2
  IS
    v$count INTEGER := 0;
    v$constraint_name VARCHAR2(30);
  BEGIN
    FOR r IN ( SELECT n.constraint_name, n.search_condition
                 FROM user_constraints n, user_cons_columns c
                WHERE n.constraint_type = 'C'
                  AND n.table_name = p$table_name
                  AND n.generated = 'GENERATED NAME'
                  AND n.deferrable = 'NOT DEFERRABLE'
                  AND c.constraint_name = n.constraint_name
                  AND c.column_name = p$column_name
                  AND c.position IS NULL )
    LOOP
      IF r.search_condition = '"'||p$column_name||'" IS NOT NULL' THEN
        v$count := v$count + 1;
        v$constraint_name := r.constraint_name;
      END IF;
    END LOOP;
    IF v$count != 1 THEN
      v$constraint_name := NULL;
    END IF;
    RETURN v$constraint_name;
  END;
)plsql";

/// The same below server type 6, where the condition may be recorded without quotes.
inline constexpr std::wstring_view kFindNnNameBelow6 = LR"plsql(
  FUNCTION find_nn_name ( p$table_name IN VARCHAR2,
                          p$column_name IN VARCHAR2 )
                          RETURN VARCHAR2
  IS
    v$count INTEGER := 0;
    v$constraint_name VARCHAR2(30);
  BEGIN
    FOR r IN ( SELECT n.constraint_name, n.search_condition
                 FROM user_constraints n, user_cons_columns c
                WHERE n.constraint_type = 'C'
                  AND n.table_name = p$table_name
                  AND n.generated = 'GENERATED NAME'
                  AND n.deferrable = 'NOT DEFERRABLE'
                  AND c.constraint_name = n.constraint_name
                  AND c.column_name = p$column_name
                  AND c.position IS NULL )
    LOOP
      IF r.search_condition = '"'||p$column_name||'" IS NOT NULL'
           OR r.search_condition = p$column_name||' IS NOT NULL' THEN
        v$count := v$count + 1;
        v$constraint_name := r.constraint_name;
      END IF;
    END LOOP;
    IF v$count != 1 THEN
      v$constraint_name := NULL;
    END IF;
    RETURN v$constraint_name;
  END;
)plsql";

/// The one generated check constraint of a table with that search condition, else NULL.
inline constexpr std::wstring_view kFindCkName = LR"plsql(
  FUNCTION find_ck_name ( p$table_name IN VARCHAR2,
                          p$search_condition IN VARCHAR2 )
                          RETURN VARCHAR2
  IS
    v$count INTEGER := 0;
    v$constraint_name VARCHAR2(30);
  BEGIN
    FOR r IN ( SELECT n.constraint_name, n.search_condition
                 FROM user_constraints n
                WHERE n.constraint_type = 'C'
                  AND n.table_name = p$table_name
                  AND n.generated = 'GENERATED NAME' )
    LOOP
      IF r.search_condition = p$search_condition THEN
        v$count := v$count + 1;
        v$constraint_name := r.constraint_name;
      END IF;
    END LOOP;
    IF v$count != 1 THEN
      v$constraint_name := NULL;
    END IF;
    RETURN v$constraint_name;
  END;
)plsql";

/// Drops a constraint by name, nothing for NULL; from server type 9.
inline constexpr std::wstring_view kDropConstraint = LR"plsql(
  PROCEDURE drop_constraint ( p$table_name IN VARCHAR2,
                              p$constraint_name IN VARCHAR2,
                              p$cascade IN BOOLEAN )
  IS
    v$cascade_clause VARCHAR2(20);
  BEGIN
    IF p$constraint_name IS NULL THEN
      RETURN;
    END IF;
    IF p$cascade THEN
      v$cascade_clause := ' CASCADE';
    END IF;
    EXECUTE IMMEDIATE
        'ALTER TABLE "'||p$table_name||'" DROP CONSTRAINT "'||p$constraint_name||'"'
          ||v$cascade_clause;
  END;
)plsql";

/// The same below server type 9, through execute_immediate.
inline constexpr std::wstring_view kDropConstraintBelow9 = LR"plsql(
  PROCEDURE drop_constraint ( p$table_name IN VARCHAR2,
                              p$constraint_name IN VARCHAR2,
                              p$cascade IN BOOLEAN )
  IS
    v$cascade_clause VARCHAR2(20);
  BEGIN
    IF p$constraint_name IS NULL THEN
      RETURN;
    END IF;
    IF p$cascade THEN
      v$cascade_clause := ' CASCADE';
    END IF;
    execute_immediate
      ( 'ALTER TABLE "'||p$table_name||'" DROP CONSTRAINT "'||p$constraint_name||'"'
          ||v$cascade_clause );
  END;
)plsql";

/// Enables, enables without validation or disables a constraint by name; from server type 9.
inline constexpr std::wstring_view kEnableConstraint = LR"plsql(
  PROCEDURE enable_constraint ( p$table_name IN VARCHAR2,
                                p$constraint_name IN VARCHAR2,
                                p$enable IN BOOLEAN,
                                p$validate IN BOOLEAN )
  IS
    v$enable_clause VARCHAR2(20);
  BEGIN
    IF p$constraint_name IS NULL THEN
      RETURN;
    END IF;
    IF p$enable THEN
      IF p$validate THEN
        v$enable_clause := 'ENABLE';
      ELSE
        v$enable_clause := 'ENABLE NOVALIDATE';
      END IF;
    ELSE
      v$enable_clause := 'DISABLE';
    END IF;
    EXECUTE IMMEDIATE
        'ALTER TABLE "'||p$table_name||'" MODIFY CONSTRAINT "'
                   ||p$constraint_name||'" '||v$enable_clause;
  END;
)plsql";

/// The same below server type 9, with the older statement form.
inline constexpr std::wstring_view kEnableConstraintBelow9 = LR"plsql(
  PROCEDURE enable_constraint ( p$table_name IN VARCHAR2,
                                p$constraint_name IN VARCHAR2,
                                p$enable IN BOOLEAN,
                                p$validate IN BOOLEAN )
  IS
    v$enable_clause VARCHAR2(20);
  BEGIN
    IF p$constraint_name IS NULL THEN
      RETURN;
    END IF;
    IF p$enable THEN
      IF p$validate THEN
        v$enable_clause := 'ENABLE';
      ELSE
        v$enable_clause := 'ENABLE NOVALIDATE';
      END IF;
    ELSE
      v$enable_clause := 'DISABLE';
    END IF;
    execute_immediate
      ( 'ALTER TABLE "'||p$table_name||'" '||v$enable_clause||' CONSTRAINT "'||p$constraint_name||'"' );
  END;
)plsql";

/// Sets the state of the generated NOT NULL constraint of a column.
inline constexpr std::wstring_view kEnableNn = LR"plsql(
  PROCEDURE enable_nn ( p$table_name IN VARCHAR2,
                        p$column_name IN VARCHAR2,
                        p$enable IN BOOLEAN,
                        p$validate IN BOOLEAN )
  IS
  BEGIN
    enable_constraint( p$table_name,
                       find_nn_name(p$table_name,p$column_name),
                       p$enable,
                       p$validate );
  END;
)plsql";

/// Sets the state of the generated check constraint with a search condition.
inline constexpr std::wstring_view kEnableCk = LR"plsql(
  PROCEDURE enable_ck ( p$table_name IN VARCHAR2,
                        p$search_condition IN VARCHAR2,
                        p$enable IN BOOLEAN,
                        p$validate IN BOOLEAN )
  IS
  BEGIN
    enable_constraint( p$table_name,
                       find_ck_name(p$table_name,p$search_condition),
                       p$enable,
                       p$validate );
  END;
)plsql";

// The block writers take the server type of OraVersion::getServerType (4 is 7.3, 5 is 8.0, 6 is 8.1.5, 8 is
// 8.1.7, 9 is 9.0) and write plain names into "--" comment lines and SQL literals into the calls. Each throws
// std::invalid_argument, naming the table, for a name that holds a control character and for a search
// condition with a line that SQL*Plus would take as a command or a block end.

/// Drops the system-named NOT NULL constraint of one column.
void writeDropNotNullBlock(std::wostream& out, int serverType, const sql::Identifier& schema,
                           const sql::Identifier& table, const sql::Identifier& column);
/// Drops the system-named check constraint with that search condition; the columns are named in the comment only.
void writeDropCheckBlock(std::wostream& out, int serverType, const sql::Identifier& schema,
                         const sql::Identifier& table, const schema::NestedColumnNameList& columns,
                         const std::wstring& searchCondition);
/// State 0 disables, 1 enables without validation, 2 (and any other) enables with validation; below server
/// type 5 only the comment is written.
void writeEnableNotNull(std::wostream& out, int serverType, const sql::Identifier& schema, const sql::Identifier& table,
                        const sql::Identifier& column, int state);
/// The same for the system-named check constraint with that search condition.
void writeEnableCheck(std::wostream& out, int serverType, int state, const sql::Identifier& schema,
                      const sql::Identifier& table, const schema::NestedColumnNameList& columns,
                      const std::wstring& searchCondition);

} // namespace orvo::delta
