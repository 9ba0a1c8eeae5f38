/*
 * Writes the script text of anonymous PL/SQL blocks that look up a generated constraint at run
 * time and then drop it or change its state. Each writer first passes its names and condition
 * through requireSafeBlock, then writes a comment header, the declarations that suit the server
 * type, and one call closed by kBlockEnd. The checks come before any output, so a refused name
 * leaves the stream untouched. The writers share no state; the server type and the constraint
 * state alone decide which texts are put together.
 */
#include "sync/PlsqlBlocks.h"

#include "ddl/DdlGen_Base.h"
#include "ddl/DdlScripter.h"
#include "foundation/sql/Literal.h"
#include "foundation/transcode/LenientUtf8.h"
#include "schema/NestedColumnNameList.h"

#include <ostream>
#include <stdexcept>
#include <string>

namespace orvo::delta {

namespace {

// Narrow text for exception messages. The name may be the very one refused, so it goes through
// shownSchemaName instead of being copied raw.
std::string shownTable(const sql::Identifier& schema, const sql::Identifier& table)
{
    return "\"" + transcode::toUtf8Lenient(schema::shownSchemaName(schema.toString())) + "\".\"" +
           transcode::toUtf8Lenient(schema::shownSchemaName(table.toString())) + "\"";
}

// A line feed in a name would end the comment line; a line of "/" or "." in the condition would end the block
// and let SQL*Plus run the rest as commands. Leaving the constraint out is no choice here: the script would no
// longer bring the database to the reference.
void requireSafeBlock(const char* operation, const sql::Identifier& schema, const sql::Identifier& table,
                      const sql::Identifier* column, const schema::NestedColumnNameList* columns,
                      const std::wstring* searchCondition)
{
    // The name checks get no table of their own to report, so their message is extended here. Only
    // std::invalid_argument is rewritten; any other exception passes through unchanged.
    try {
        schema::DdlGen_Base::requireSafeNames(operation, {&schema, &table});
        if (column != nullptr)
            schema::DdlGen_Base::requireSafeName(operation, *column);
        if (columns != nullptr)
            schema::DdlGen_Base::requireSafeColumnNames(operation, *columns);
    } catch (const std::invalid_argument& error) {
        throw std::invalid_argument(std::string(error.what()) + " Table " + shownTable(schema, table) + ".");
    }
    // Stands outside the try because its message already names the table.
    if (searchCondition != nullptr && !schema::DdlGen_Base::isScriptSafeText(*searchCondition))
        throw std::invalid_argument(std::string(operation) + "(): refused the check constraint of table " +
                                    shownTable(schema, table) +
                                    ", whose search condition holds a line that SQL*Plus would run as a command.");
}

const wchar_t* verbFor(int serverType, int state)
{
    // From type 5 a block follows that does the work; below it the header is all the user gets, so
    // it is worded as a request.
    if (serverType >= 5)
        return state == 0 ? L"Disabling" : L"Enabling";
    return state == 0 ? L"Please disable" : L"Please enable";
}

const wchar_t* flagsFor(int state)
{
    // The values are p$enable and p$validate, in that order: state 1 gives TRUE,FALSE, which
    // enable_constraint turns into ENABLE NOVALIDATE. For state 0 the second value is not looked
    // at.
    switch (state) {
    case 0:
        return L"FALSE,FALSE";
    case 1:
        return L"TRUE,FALSE";
    default:
        return L"TRUE,TRUE";
    }
}

// The order matters, as PL/SQL needs a local routine declared before its use. Type 8 with enable
// gives execute_immediate, the finder, kEnableConstraintBelow9, then the setter, which calls the
// two before it. The setter is ignored when enable is false.
void writeDeclarations(std::wostream& out, int serverType, std::wstring_view finder, bool enable,
                       std::wstring_view setter)
{
    out << L"DECLARE\n";
    // This limit must match the two below: the Below9 texts call execute_immediate, the others do
    // not.
    if (serverType < 9)
        out << kExecuteImmediate;
    out << finder;
    if (enable)
        out << (serverType < 9 ? kEnableConstraintBelow9 : kEnableConstraint) << setter;
    else
        out << (serverType < 9 ? kDropConstraintBelow9 : kDropConstraint);
    out << L"\nBEGIN\n";
}

std::wstring_view findNnName(int serverType)
{
    return serverType < 6 ? kFindNnNameBelow6 : kFindNnName;
}

// The "/" on a line of its own makes SQL*Plus run the block.
constexpr const wchar_t* kBlockEnd = L"END;\n/\n\n";

} // namespace

void writeDropNotNullBlock(std::wostream& out, int serverType, const sql::Identifier& schema,
                           const sql::Identifier& table, const sql::Identifier& column)
{
    requireSafeBlock("writeDropNotNullBlock", schema, table, &column, nullptr, nullptr);
    out << L"--\n-- Dropping not-null constraint on column \"" << schema << L"\".\"" << table << L"\".\"" << column
        << L"\".\n--\n";
    writeDeclarations(out, serverType, findNnName(serverType), false, {});
    const std::wstring tableLiteral = sql::quoteLiteral(table);
    // The finder returns NULL unless exactly one constraint matches, and drop_constraint then does
    // nothing. FALSE leaves out CASCADE. The schema appears only in the comment, so the block must
    // run as the table's owner.
    out << L"  drop_constraint( " << tableLiteral << L",\n                   find_nn_name(" << tableLiteral << L','
        << sql::quoteLiteral(column) << L"),\n                   FALSE );\n"
        << kBlockEnd;
}

void writeDropCheckBlock(std::wostream& out, int serverType, const sql::Identifier& schema,
                         const sql::Identifier& table, const schema::NestedColumnNameList& columns,
                         const std::wstring& searchCondition)
{
    requireSafeBlock("writeDropCheckBlock", schema, table, nullptr, &columns, &searchCondition);
    // The separator closes one quote and opens the next: columns A and B show as "A","B".
    out << L"--\n-- Dropping check constraint on table \"" << schema << L"\".\"" << table << L"\", columns: \""
        << columns.getNamesText(L"\",\"") << L"\".\n--\n";
    writeDeclarations(out, serverType, kFindCkName, false, {});
    const std::wstring tableLiteral = sql::quoteLiteral(table);
    // The condition is the search key, compared as whole text, so a difference in case or spacing
    // finds nothing.
    out << L"  drop_constraint( " << tableLiteral << L",\n                   find_ck_name(" << tableLiteral << L','
        << sql::quoteLiteral(searchCondition) << L"),\n                   FALSE );\n"
        << kBlockEnd;
}

void writeEnableNotNull(std::wostream& out, int serverType, const sql::Identifier& schema, const sql::Identifier& table,
                        const sql::Identifier& column, int state)
{
    requireSafeBlock("writeEnableNotNull", schema, table, &column, nullptr, nullptr);
    out << L"--\n-- " << verbFor(serverType, state) << L" not-null constraint on column \"" << schema << L"\".\""
        << table << L"\".\"" << column << L"\".\n\n";
    // Older servers get the comment only; the user makes the change by hand.
    if (serverType < 5)
        return;
    writeDeclarations(out, serverType, findNnName(serverType), true, kEnableNn);
    // For table T, column C and state 2 this gives enable_nn('T','C',TRUE,TRUE).
    out << L"  enable_nn(" << sql::quoteLiteral(table) << L',' << sql::quoteLiteral(column) << L',' << flagsFor(state)
        << L");\n"
        << kBlockEnd;
}

// The state follows serverType here but comes last in writeEnableNotNull. Both are int, so the
// compiler does not notice a swap.
void writeEnableCheck(std::wostream& out, int serverType, int state, const sql::Identifier& schema,
                      const sql::Identifier& table, const schema::NestedColumnNameList& columns,
                      const std::wstring& searchCondition)
{
    requireSafeBlock("writeEnableCheck", schema, table, nullptr, &columns, &searchCondition);
    out << L"--\n-- " << verbFor(serverType, state) << L" check constraint on table \"" << schema << L"\".\"" << table
        << L"\", columns: \"" << columns.getNamesText(L"\",\"") << L"\".\n\n";
    // The checks above have run by now, so unsafe input throws for old servers too.
    if (serverType < 5)
        return;
    writeDeclarations(out, serverType, kFindCkName, true, kEnableCk);
    out << L"  enable_ck(" << sql::quoteLiteral(table) << L',' << sql::quoteLiteral(searchCondition) << L','
        << flagsFor(state) << L");\n"
        << kBlockEnd;
}

} // namespace orvo::delta
