// Directories and libraries, which Oracle writes from 8i on.
#include "ddl/DdlGen_Ora8_1.h"

#include "foundation/sql/Literal.h"
#include "schema/Directory.h"
#include "schema/Library.h"
#include "schema/MatView.h"

#include <ostream>

namespace orvo::schema {

// Writes the create and drop statements for directories and libraries, and the drop and compile
// statements for materialized views. The create methods test the names and then the quoted texts
// before they write the first keyword, so a refused object leaves a warning in the script and no
// half statement. The drop and compile methods only pick the object kind and the name, and leave
// the wording to inherited helpers.
void DdlGen_Ora8_1::writeCreateDirectory(std::wostream& out, const Directory& directory, bool orReplace)
{
    const sql::Identifier& owner = directory.getSchemaName(nullptr);
    // A non-null result is the refused name itself, which is passed on to the warning.
    if (const sql::Identifier* refused = findUnsafeObjectName(static_cast<const SchemaObject&>(directory))) {
        writeUnsafeNameWarning(out, L"Directory", owner, directory.getName(), *refused);
        return;
    }
    // The path is no identifier, so the name test above does not cover it; it needs a text test of
    // its own before it goes into a literal.
    if (!isScriptSafeText(directory.getPathName())) {
        writeUnsafeTextWarning(out, L"Directory", owner, directory.getName());
        return;
    }
    writeKeyword(out, orReplace ? L"Create or replace directory " : L"Create directory ");
    writeQualifiedName(out, owner, directory.getName());
    writeNewLineIndent(out, workingIndent());
    writeKeywordLiteral(out, L"as ");
    sql::writeQuotedLiteral(out, directory.getPathName());
    writeStatementEnd(out);
}

void DdlGen_Ora8_1::writeDropDirectory(std::wostream& out, const Directory& directory)
{
    writeDropStatement(out, L"directory", directory.getSchemaName(nullptr), directory.getName(), nullptr);
}

void DdlGen_Ora8_1::writeCreateLibrary(std::wostream& out, const Library& library, bool orReplace)
{
    const sql::Identifier& owner = library.getSchemaName(nullptr);
    if (const sql::Identifier* refused = findUnsafeObjectName(static_cast<const SchemaObject&>(library))) {
        writeUnsafeNameWarning(out, L"Library", owner, library.getName(), *refused);
        return;
    }
    // Both texts end up in quoted literals, so either one can stop the library. The test has to
    // come before the create keyword, because text already sent to the stream is not taken back.
    if (!isScriptSafeText(library.getFileName()) || !isScriptSafeText(library.getAgentDatabaseLink())) {
        writeUnsafeTextWarning(out, L"Library", owner, library.getName());
        return;
    }
    // Taken once, so that the "as" and "agent" lines start at the same indent.
    const int indent = workingIndent();
    writeKeyword(out, orReplace ? L"Create or replace library " : L"Create library ");
    writeQualifiedName(out, owner, library.getName());
    writeNewLineIndent(out, indent);
    writeKeywordLiteral(out, L"as ");
    sql::writeQuotedLiteral(out, library.getFileName());
    // The agent is optional in Oracle: with an empty link both the line and its keyword are left
    // out, and the statement ends after the file name.
    if (!library.getAgentDatabaseLink().empty()) {
        writeNewLineIndent(out, indent);
        writeKeywordLiteral(out, L"agent ");
        sql::writeQuotedLiteral(out, library.getAgentDatabaseLink());
    }
    writeStatementEnd(out);
}

void DdlGen_Ora8_1::writeDropLibrary(std::wostream& out, const Library& library)
{
    writeDropStatement(out, L"library", library.getSchemaName(nullptr), library.getName(), nullptr);
}

void DdlGen_Ora8_1::writeDropMatViewKeepingTable(std::wostream& out, const MatView& matView)
{
    // Only a prebuilt table outlives the plain drop; keeping any other container takes PRESERVE TABLE.
    if (matView.isPrebuilt())
        writeDropStatement(out, L"materialized view", matView.getSchemaName(nullptr), matView.getName(), nullptr);
}

// In Oracle, compiling revalidates the materialized view's definition; it does not refresh the
// rows.
void DdlGen_Ora8_1::writeCompileMatView(std::wostream& out, const MatView& matView)
{
    writeCompileStatement(out, L"materialized view", matView.getSchemaName(nullptr), matView.getName());
}

} // namespace orvo::schema
