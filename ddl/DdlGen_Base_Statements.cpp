// The DROP, ALTER ... RENAME and ALTER ... COMPILE statements that the object writers share.
#include "ddl/DdlGen_Base.h"

#include "foundation/util/CaseWriter.h"
#include "foundation/util/CharClass.h"
#include "schema/SchemaObject.h"

#include <ostream>
#include <string>

namespace orvo::schema {

// Writes short statements that need little more than a kind keyword and names: drop, rename
// through ALTER, and compile. The three statement writers check their names before the first
// output, then write the fixed words, the kind and the qualified name, and close with
// writeStatementEnd. writeDropObject only prepares the kind from the object's own type name and
// passes it on.
void DdlGen_Base::writeDropObject(std::wostream& out, const SchemaObject& object)
{
    // The copy is lowered to match the kinds other callers pass, such as "sequence" and "trigger".
    // It must live until the call returns, because only a pointer to its text is handed on.
    std::wstring kind = object.getObjectTypeName();
    for (wchar_t& ch : kind)
        ch = util::toLower(ch);
    writeDropStatement(out, kind.c_str(), object.getSchemaName(nullptr), object.getName(), nullptr);
}

void DdlGen_Base::writeDropStatement(std::wostream& out, const wchar_t* kind, const sql::Identifier& owner,
                                     const sql::Identifier& name, const wchar_t* option)
{
    requireSafeNames("DdlGen_Base::writeDropStatement", {&owner, &name});
    writeKeywordLiteral(out, L"Drop ");
    writeKeyword(out, kind);
    util::writeText(out, L" ");
    writeQualifiedName(out, owner, name);
    // Null means no trailing keyword, and then no stray blank is left before the statement end.
    if (option != nullptr) {
        util::writeText(out, L" ");
        writeKeyword(out, option);
    }
    writeStatementEnd(out);
}

void DdlGen_Base::writeAlterRenameStatement(std::wostream& out, const wchar_t* kind, const sql::Identifier& owner,
                                            const sql::Identifier& oldName, const sql::Identifier& newName)
{
    requireSafeNames("DdlGen_Base::writeAlterRenameStatement", {&owner, &oldName, &newName});
    writeKeywordLiteral(out, L"Alter ");
    writeKeyword(out, kind);
    out << L' ';
    writeQualifiedName(out, owner, oldName);
    writeKeywordLiteral(out, L" rename to ");
    // The new name goes out without the owner, because a rename leaves the object in its schema.
    writeIdentifier(out, newName);
    writeStatementEnd(out);
}

void DdlGen_Base::writeCompileStatement(std::wostream& out, const wchar_t* kind, const sql::Identifier& owner,
                                        const sql::Identifier& name)
{
    requireSafeNames("DdlGen_Base::writeCompileStatement", {&owner, &name});
    writeKeywordLiteral(out, L"Alter ");
    writeKeyword(out, kind);
    out << L' ';
    writeQualifiedName(out, owner, name);
    writeKeywordLiteral(out, L" compile");
    writeStatementEnd(out);
}

} // namespace orvo::schema
