// The dialect-neutral program unit statements.
#include "ddl/DdlGen_Base.h"

#include "foundation/util/CharClass.h"
#include "schema/DbObject.h"
#include "schema/ProgramUnit.h"

#include <ostream>
#include <string>

namespace orvo::schema {

void DdlGen_Base::writeCreateProgramUnit(std::wostream& out, const ProgramUnit& unit, bool orReplace)
{
    if (!unit.hasSource() || unit.getSource().empty())
        return;
    const sql::Identifier& owner = unit.getSchemaName(nullptr);
    requireSafeNames("DdlGen_Base::writeCreateProgramUnit", {&owner, &unit.getName()});
    if (!isScriptSafeSource(unit.getSource())) {
        std::wstring kind = unit.getObjectTypeName();
        for (std::size_t pos = 1; pos < kind.size(); ++pos)
            kind[pos] = util::toLower(kind[pos]);
        writeUnsafeTextWarning(out, kind.c_str(), owner, unit.getName());
        return;
    }
    // The source carries the kind and the name; no style applies to it.
    writeKeyword(out, orReplace ? L"Create or replace " : L"Create ");
    writeEndOfLine(out, unit.getSource());
    writeBlockEnd(out);
}

void DdlGen_Base::writeDropProgramUnit(std::wostream& out, const ProgramUnit& unit)
{
    writeDropObject(out, unit);
}

void DdlGen_Base::writeCompileProgramUnit(std::wostream& out, const ProgramUnit& unit)
{
    const int code = unit.getObjectType();
    const wchar_t* kind = L"<unknown>";
    switch (code) {
    case objtype::kProcedure:
        kind = L"procedure ";
        break;
    case objtype::kFunction:
        kind = L"function ";
        break;
    case objtype::kPackageDecl:
    case objtype::kPackageBody:
        kind = L"package ";
        break;
    case objtype::kTypeDecl:
    case objtype::kTypeBody:
        kind = L"type ";
        break;
    default:
        break;
    }
    const sql::Identifier& owner = unit.getSchemaName(nullptr);
    requireSafeNames("DdlGen_Base::writeCompileProgramUnit", {&owner, &unit.getName()});
    writeKeywordLiteral(out, L"Alter ");
    writeKeyword(out, kind);
    writeQualifiedName(out, owner, unit.getName());
    writeKeywordLiteral(out, L" compile");
    if (code == objtype::kPackageBody || code == objtype::kTypeBody)
        writeKeywordLiteral(out, L" body");
    writeStatementEnd(out);
}

} // namespace orvo::schema
