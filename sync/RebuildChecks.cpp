#include "sync/RebuildChecks.h"

#include "ddl/DdlGen_Base.h"
#include "ddl/DdlGenerator.h"
#include "ddl/DdlScripter.h"
#include "foundation/sql/Literal.h"
#include "schema/ColumnList.h"
#include "schema/ColumnObject.h"
#include "schema/TableColumn.h"

#include <ostream>

namespace orvo::delta {

namespace {

std::wstring shownCheckedColumn(const sql::Identifier& column)
{
    return L"\"" + schema::shownSchemaName(column.toString()) + L"\"";
}

constexpr const wchar_t* kCheckBlockEnd = L"END;\n/\n\n";

} // namespace

std::wstring shownTableName(const sql::Identifier& schema, const sql::Identifier& name)
{
    return L"\"" + schema::shownSchemaName(schema.toString()) + L"\".\"" + schema::shownSchemaName(name.toString()) +
           L"\"";
}

void writeRowsHeldPrompt(std::wostream& out, const sql::Identifier& targetSchema, const sql::Identifier& targetName,
                         const sql::Identifier& sourceSchema, const sql::Identifier& sourceName)
{
    // The shown names hold no control character, and the sentence ends in ".", never in the "-" that would
    // continue the line.
    out << L"PROMPT The rows of " << shownTableName(targetSchema, targetName) << L" are held in "
        << shownTableName(sourceSchema, sourceName) << L" until the copy ends.\n\n";
}

void writeUnconvertedColumnGuard(std::wostream& out, schema::DdlGenerator& generator,
                                 const sql::Identifier& targetSchema, const sql::Identifier& targetName,
                                 const sql::Identifier& sourceSchema, const sql::Identifier& sourceName,
                                 const std::vector<const schema::TableColumn*>& columns)
{
    if (columns.empty())
        return;
    static constexpr const char* kOperation = "writeUnconvertedColumnGuard";
    schema::DdlGen_Base::requireSafeNames(kOperation, {&targetSchema, &targetName, &sourceSchema, &sourceName});
    for (const schema::TableColumn* column : columns)
        schema::DdlGen_Base::requireSafeName(kOperation, column->getName());

    const std::wstring source = shownTableName(sourceSchema, sourceName);
    // The loop ends at the first row that holds a value.
    out << L"--\n-- Stopping before the copy when a value of " << source << L" cannot be converted.\n--\nBEGIN\n";
    for (const schema::TableColumn* column : columns) {
        out << L"  FOR r IN ( SELECT 1 AS found FROM ";
        generator.writeQualifiedName(out, sourceSchema, sourceName);
        out << L"\n              WHERE ";
        generator.writeIdentifier(out, column->getName());
        out << L" IS NOT NULL )\n  LOOP\n    raise_application_error(-20001,\n      "
            << sql::quoteLiteral(L"Column " + shownCheckedColumn(column->getName()) + L" of " + source +
                                 L" holds values that the rebuild of " + shownTableName(targetSchema, targetName) +
                                 L" cannot convert; the rows stay in " + source + L".")
            << L");\n  END LOOP;\n";
    }
    out << kCheckBlockEnd;
}

void writeUncopiedColumnCheck(std::wostream& out, const sql::Identifier& targetSchema,
                              const sql::Identifier& targetName, const sql::Identifier& sourceSchema,
                              const sql::Identifier& sourceName, const schema::ColumnList& columns)
{
    static constexpr const char* kOperation = "writeUncopiedColumnCheck";
    schema::DdlGen_Base::requireSafeNames(kOperation, {&targetSchema, &targetName, &sourceSchema, &sourceName});
    schema::DdlGen_Base::requireSafeColumnNames(kOperation, columns);

    const std::wstring source = shownTableName(sourceSchema, sourceName);
    // The connected user owns the renamed table: its own dictionary view needs no owner name.
    out << L"--\n-- Stopping before the drop when " << source
        << L" holds a column that the copy left behind.\n--\nBEGIN\n"
           L"  FOR r IN ( SELECT column_name FROM user_tab_columns\n"
           L"              WHERE table_name = "
        << sql::quoteLiteral(sourceName);
    bool first = true;
    for (unsigned id = 1; id <= columns.getColumnCount(); ++id) {
        const schema::ColumnObject* column = columns.entryAt(id);
        if (column == nullptr)
            continue;
        out << (first ? L"\n                AND column_name NOT IN ( "
                      : L",\n                                         ")
            << sql::quoteLiteral(column->getName());
        first = false;
    }
    if (!first)
        out << L" )";
    out << L" )\n  LOOP\n    raise_application_error(-20002,\n      " << sql::quoteLiteral(L"Column \"")
        << L"||r.column_name||"
        << sql::quoteLiteral(L"\" of " + source + L" is not in the rebuilt " +
                             shownTableName(targetSchema, targetName) + L"; the rows stay in " + source + L".")
        << L");\n  END LOOP;\n"
        << kCheckBlockEnd;
}

} // namespace orvo::delta
