// PL/SQL blocks for keys whose constraint or index the server names.
#include "ddl/DdlKeyBlocks.h"

#include "ddl/DdlGen_Base.h"
#include "foundation/sql/Literal.h"
#include "schema/ColumnList.h"
#include "schema/ColumnObject.h"
#include "schema/Index.h"
#include "schema/TableConstraint.h"
#include "schema/UniqueConstraint.h"

#include <ostream>
#include <string>

namespace orvo::schema {

namespace {

// Both block writers only test for equality with this value, so any other type code takes the
// unique-key branch; callers must pass primary or unique keys only.
constexpr int kPrimaryKeyType = constrainttype::kPrimaryKey;

// Positions count from 1, and the column returned is dereferenced unchecked, so the position must
// lie between 1 and the column count. The result is a complete SQL string literal, ready to
// compare with a dictionary column.
std::wstring columnLiteral(const ColumnList& columns, unsigned position)
{
    return sql::quoteLiteral(columns.getColumn(position)->getSqlText());
}

// A name that the block's dynamic SQL puts between double quotes, with embedded double quotes doubled so
// that it cannot end the quoted name early (as the generators write quoted names).
std::wstring dynamicName(const std::wstring& name)
{
    // For example, a"b becomes a""b. The result is still bare text: callers pass it through
    // quoteLiteral as well, because it sits inside a string literal first and inside a quoted name
    // second.
    std::wstring result;
    for (const wchar_t ch : name) {
        result += ch;
        if (ch == L'"')
            result += L'"';
    }
    return result;
}

// A line break inside a literal could put a line that SQL*Plus runs into the middle of the block.
void requireSafeNames(const char* operation, const sql::Identifier& table, const ColumnList& columns)
{
    // Callers run these checks before their first write to the stream, so a refused name is met
    // while no part of the block has been written.
    DdlGen_Base::requireSafeName(operation, table);
    for (unsigned position = 1; position <= columns.getColumnCount(); ++position)
        DdlGen_Base::requireSafeName(operation, columns.getColumn(position)->getSqlText());
}

} // namespace

// ALTER TABLE is DDL, which PL/SQL can run only as dynamic SQL, hence EXECUTE IMMEDIATE. The
// procedure sets the double quotes around its arguments but doubles none inside them, so the new
// name must arrive already doubled, as the rename block passes it.
void writeRenameConstraintProcedure(std::wostream& out)
{
    out << L"\n  PROCEDURE rename_constraint ( p$table_name IN VARCHAR2,\n"
           L"                                p$constraint_name IN VARCHAR2,\n"
           L"                                p$new_name IN VARCHAR2 )\n"
           L"  IS\n"
           L"  BEGIN\n"
           L"    IF p$constraint_name IS NULL THEN\n"
           L"      RETURN;\n"
           L"    END IF;\n"
           L"    EXECUTE IMMEDIATE 'ALTER TABLE \"'||p$table_name||'\" RENAME CONSTRAINT \"'\n"
           L"                 ||p$constraint_name||'\" TO \"'||p$new_name||'\"';\n"
           L"  END;\n";
}

// The constraint name is looked up when the script runs, because a server-given name differs from
// one database to the next. The query reads the user_ views, so the block must run connected as
// the table's owner.
void writeRenameSystemConstraintBlock(std::wostream& out, const sql::Identifier& table, int constraintType,
                                      const ColumnList& keyColumns, const sql::Identifier& newName)
{
    requireSafeNames("writeRenameSystemConstraintBlock", table, keyColumns);
    DdlGen_Base::requireSafeName("writeRenameSystemConstraintBlock", newName);
    const std::wstring tableLiteral = sql::quoteLiteral(table);
    out << L"DECLARE\n\n  v$constraint_name VARCHAR2(30);\n";
    writeRenameConstraintProcedure(out);
    out << L"\nBEGIN\n"
           L"  SELECT u.constraint_name\n"
           L"    INTO v$constraint_name\n"
           L"    FROM user_constraints u\n"
           L"   WHERE u.table_name = "
        << tableLiteral << L"\n     AND u.constraint_type = ";
    // A table has one primary key; a unique key is found by exactly its columns in their positions.
    // The unique-key line has no semicolon: the column conditions follow and the last one ends the query.
    if (constraintType == kPrimaryKeyType) {
        // The key columns take no part in this query, although their names were checked above.
        out << L"'P';\n";
    } else {
        out << L"'U'\n";
        const unsigned count = keyColumns.getColumnCount();
        // For a key on (A, B) this demands A at position 1 and B at position 2, so a constraint on
        // (B, A) does not match.
        for (unsigned position = 1; position <= count; ++position) {
            out << L"     AND EXISTS ( SELECT NULL\n"
                   L"                    FROM user_cons_columns c\n"
                   L"                   WHERE c.owner = u.owner\n"
                   L"                     AND c.constraint_name = u.constraint_name\n"
                   L"                     AND c.position = "
                << std::to_wstring(position) << L"\n                     AND c.column_name = "
                << columnLiteral(keyColumns, position) << L" )\n";
        }
        // Asking for no column at position count + 1 rules out longer keys: for (A, B) it tests
        // position 3, so a key on (A, B, C) is not taken. The semicolon here ends the query.
        out << L"     AND NOT EXISTS ( SELECT NULL\n"
               L"                        FROM user_cons_columns c\n"
               L"                       WHERE c.owner = u.owner\n"
               L"                         AND c.constraint_name = u.constraint_name\n"
               L"                         AND c.position = "
            << std::to_wstring(count + 1) << L" );\n";
    }
    // The table name is a plain literal, as in the query, while the new name is doubled first and
    // then quoted. Only no_data_found is swallowed; other errors, such as a new name already in
    // use, still show in the script.
    out << L"\n  rename_constraint(" << tableLiteral << L",v$constraint_name,"
        << sql::quoteLiteral(dynamicName(newName.toString()))
        << L");\nEXCEPTION\n  WHEN no_data_found THEN\n    NULL;\nEND;\n/\n\n";
}

// The index columns are passed apart from the key columns because an index may support a key with
// its columns in another order. The first list finds the index, the second names the unique key to
// enable.
void writeEnableUsingSystemIndexBlock(std::wostream& out, const sql::Identifier& table, int constraintType,
                                      const ColumnList& keyColumns, const ColumnList& indexColumns)
{
    requireSafeNames("writeEnableUsingSystemIndexBlock", table, keyColumns);
    requireSafeNames("writeEnableUsingSystemIndexBlock", table, indexColumns);
    // The variable serves both the lookup and the ALTER TABLE text. The table_owner test is needed
    // because user_indexes also lists the user's indexes on other schemas' tables, which may bear
    // the same name.
    out << L"DECLARE\n\n  v$table_name VARCHAR2(250) := " << sql::quoteLiteral(table)
        << L";\n  v$index_name VARCHAR2(250);\n  v$stmt VARCHAR2(4000);\n\n"
           L"BEGIN\n"
           L"  SELECT i.index_name\n"
           L"    INTO v$index_name\n"
           L"    FROM user_indexes i\n"
           L"   WHERE i.table_owner = USER\n"
           L"     AND i.table_name = v$table_name\n"
           L"     AND i.index_type = 'NORMAL'\n"
           L"     AND i.generated = 'Y'\n";
    const unsigned count = indexColumns.getColumnCount();
    for (unsigned position = 1; position <= count; ++position) {
        out << L"     AND EXISTS ( SELECT NULL\n"
               L"                    FROM user_ind_columns c\n"
               L"                   WHERE c.index_name = i.index_name\n"
               L"                     AND c.column_position = "
            << std::to_wstring(position) << L"\n                     AND c.column_name = "
            << columnLiteral(indexColumns, position) << L" )\n";
    }
    // As in the rename block, this shuts out indexes with further columns and closes the query
    // with its semicolon.
    out << L"     AND NOT EXISTS ( SELECT NULL\n"
           L"                        FROM user_ind_columns c\n"
           L"                       WHERE c.index_name = i.index_name\n"
           L"                         AND c.column_position = "
        << std::to_wstring(count + 1) << L" );\n\n  v$stmt := 'ALTER TABLE \"'||v$table_name||'\" ENABLE ";
    // PRIMARY KEY alone names the key, since a table has just one; a unique key has to be named by
    // its column list.
    if (constraintType == kPrimaryKeyType) {
        out << L"PRIMARY KEY'\n";
    } else {
        // Every name between double quotes, separated by a comma and a blank.
        std::wstring names;
        // Columns A and B give "A", "B", and the finished statement then reads ENABLE UNIQUE( "A",
        // "B" ) USING INDEX followed by the index name found.
        for (unsigned position = 1; position <= keyColumns.getColumnCount(); ++position) {
            if (position > 1)
                names += L", ";
            names += L'"' + dynamicName(keyColumns.getColumnName(position).toString()) + L'"';
        }
        out << L"UNIQUE'||\n                '( '||" << sql::quoteLiteral(names) << L"||' )'\n";
    }
    out << L"                ||' USING INDEX \"'||v$index_name||'\"';\n"
           L"  EXECUTE IMMEDIATE v$stmt;\n"
           L"EXCEPTION\n  WHEN no_data_found THEN\n    NULL;\nEND;\n/\n\n";
}

// The key's own name in the model becomes the new name, while the type and columns serve to find
// the constraint under its present name.
void writeRenameKeyConstraintBlock(std::wostream& out, DdlGenerator& /*generator*/, const TableConstraint& key)
{
    writeRenameSystemConstraintBlock(out, key.getTableName(), key.getConstraintType(), key.getColumns(), key.getName());
}

void writeEnableKeyUsingIndexBlock(std::wostream& out, DdlGenerator& /*generator*/, const UniqueConstraint& key)
{
    // The index's own column list is used, not the key's, since the lookup compares positions
    // within the index.
    const Index* index = key.getSupportingIndex();
    if (index == nullptr)
        return;
    writeEnableUsingSystemIndexBlock(out, key.getTableName(), key.getConstraintType(), key.getColumns(),
                                     index->getColumns());
}

} // namespace orvo::schema
