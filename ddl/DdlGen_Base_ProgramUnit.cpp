// The dialect-neutral program unit statements.
#include "ddl/DdlGen_Base.h"

#include "foundation/util/CharClass.h"
#include "schema/DbObject.h"
#include "schema/PackageBody.h"
#include "schema/PackageDecl.h"
#include "schema/ProgramUnit.h"
#include "schema/StoredPackage.h"
#include "schema/UDT.h"
#include "schema/UDTBody.h"
#include "schema/UDTDecl.h"

#include <ostream>
#include <string>

namespace orvo::schema {

namespace {

/// The specification of a package or type body; null for any other unit or a body without one.
const ProgramUnit* specificationOf(const ProgramUnit& unit)
{
    // static_cast checks nothing at run time, so each cast is made only after the type code has
    // named the matching class. A package or type that is not there gives null, which the caller
    // reads as "no specification to judge".
    if (unit.getObjectType() == objtype::kPackageBody) {
        const StoredPackage* package = static_cast<const PackageBody&>(unit).getPackage();
        return package != nullptr ? package->getDecl() : nullptr;
    }
    if (unit.getObjectType() == objtype::kTypeBody) {
        const UDT* type = static_cast<const UDTBody&>(unit).getType();
        return type != nullptr ? type->getDecl() : nullptr;
    }
    return nullptr;
}

} // namespace

void DdlGen_Base::writeCreateProgramUnit(std::wostream& out, const ProgramUnit& unit, bool orReplace)
{
    // A unit without source is passed over silently: nothing is written, no warning appears and
    // leftOutCount_ keeps its value.
    if (!unit.hasSource() || unit.getSource().empty())
        return;
    const sql::Identifier& owner = unit.getSchemaName(nullptr);
    const bool namesSafe = isSafeName(owner) && isSafeName(unit.getName());
    if (!namesSafe || !isScriptSafeSource(unit.getSource())) {
        std::wstring kind = unit.getObjectTypeName();
        // Lowers all but the first character, so a kind of "PACKAGE BODY" opens the warning as
        // "Package body".
        for (std::size_t pos = 1; pos < kind.size(); ++pos)
            kind[pos] = util::toLower(kind[pos]);
        // The name is judged before the text: a unit with both a refused name and a refused source
        // gets the name warning only.
        if (!namesSafe)
            writeUnsafeNameWarning(out, kind.c_str(), owner, unit.getName());
        else
            writeUnsafeTextWarning(out, kind.c_str(), owner, unit.getName());
        return;
    }
    // A body whose specification is left out would only fail, and its DROP would lose the old one.
    if (const ProgramUnit* spec = specificationOf(unit);
        spec != nullptr && spec->hasSource() && !spec->getSource().empty() && !isScriptSafeSource(spec->getSource())) {
        // writeWarning does not count, so the count is raised here. The two warnings above raise
        // it inside their own helpers.
        ++leftOutCount_;
        writeWarning(out, std::wstring(unit.getObjectType() == objtype::kTypeBody ? L"Type body" : L"Package body") +
                              L" \"" + owner.toString() + L"\".\"" + unit.getName().toString() +
                              L"\" left out: its specification is left out.");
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
    // Each keyword ends with a space because the qualified name is written straight after it. A
    // body shares the keyword of its specification.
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
    // Runs before the first write, so a refused name does not leave half a statement in the
    // stream.
    requireSafeNames("DdlGen_Base::writeCompileProgramUnit", {&owner, &unit.getName()});
    writeKeywordLiteral(out, L"Alter ");
    writeKeyword(out, kind);
    writeQualifiedName(out, owner, unit.getName());
    writeKeywordLiteral(out, L" compile");
    // Oracle recompiles a body through the name it shares with its specification, as in ALTER
    // PACKAGE a.b COMPILE BODY, so only this suffix tells the two statements apart.
    if (code == objtype::kPackageBody || code == objtype::kTypeBody)
        writeKeywordLiteral(out, L" body");
    writeStatementEnd(out);
}

} // namespace orvo::schema
