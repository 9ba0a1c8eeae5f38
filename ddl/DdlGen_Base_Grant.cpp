// The dialect-neutral GRANT and REVOKE statements.
#include "ddl/DdlGen_Base.h"

#include "ddl/DdlScripter.h"
#include "foundation/sql/QualifiedName.h"
#include "foundation/util/CharClass.h"
#include "schema/Priv.h"

#include <algorithm>
#include <ostream>
#include <string>

namespace orvo::schema {

// Writes GRANT and REVOKE statements from a Priv or from its separate parts. The Priv forms unpack
// the record and hand over to the statement writers, which first let leavesOutUnsafeGrant look for
// control characters and stop there once it has written a warning instead. What passes is written
// in statement order, the privilege through writeUpperText and the grantee through writeGrantee.
// That last step sets schemaPrefixMode_ for a single call of writeSchemaPrefix and puts the old
// mode back on both the normal and the exception path, so names written afterwards follow the
// generator's own mode.
void DdlGen_Base::writeGrantee(std::wostream& out, const sql::Identifier& grantee)
{
    if (grantee == sql::PUBLIC()) {
        writeKeywordLiteral(out, L"public");
        return;
    }
    // The grantee is always written: through the template where one is configured, else as the
    // mapped name (the owner-prefix writer would leave it out for the current schema).
    const bool templated = (schemaPrefixMode_ == SchemaPrefixMode::TemplateOtherSchemas ||
                            schemaPrefixMode_ == SchemaPrefixMode::TemplateAlways) &&
                           !schemaPrefixTemplate_.empty();
    const SchemaPrefixMode savedMode = schemaPrefixMode_;
    schemaPrefixMode_ = templated ? SchemaPrefixMode::TemplateAlways : SchemaPrefixMode::Always;
    try {
        writeSchemaPrefix(out, grantee);
    } catch (...) {
        schemaPrefixMode_ = savedMode;
        throw;
    }
    schemaPrefixMode_ = savedMode;
}

// True tells the caller to stop: the warning is already in the script and the statement is
// counted. False means that nothing was written. A null column stands for a privilege on the whole
// object and is not checked.
bool DdlGen_Base::leavesOutUnsafeGrant(std::wostream& out, const wchar_t* kind, const std::wstring& privilege,
                                       const sql::Identifier& owner, const sql::Identifier& name,
                                       const sql::Identifier& grantee, const sql::Identifier* column)
{
    // A grant whose object, column or grantee cannot be named is left out, with the names shown.
    if (isSafeName(owner) && isSafeName(name) && isSafeName(grantee) && (column == nullptr || isSafeName(*column)) &&
        std::none_of(privilege.begin(), privilege.end(), [](wchar_t ch) { return util::isCntrl(ch); }))
        return false;
    ++leftOutCount_;
    // The last name stays without its closing quote, which the message adds after the optional
    // column. Owner A, name T and column C show as "A"."T"."C", and without a column as "A"."T".
    std::wstring object = L"\"" + shownSchemaName(owner.toString()) + L"\".\"" + shownSchemaName(name.toString());
    if (column != nullptr && !column->empty())
        object += L"\".\"" + shownSchemaName(column->toString());
    writeWarning(out, std::wstring(kind) + L" of " + shownSchemaName(privilege) + L" on " + object + L"\" " +
                          (std::wstring(kind) == L"Grant" ? L"to" : L"from") + L" \"" +
                          shownSchemaName(grantee.toString()) + L"\" left out: a name holds a control character.");
    return true;
}

void DdlGen_Base::writeGrant(std::wostream& out, const Priv& privilege, const sql::Identifier* column)
{
    writeGrantStatement(out, privilege.getPrivTypeName(), privilege.getObjectOwner(nullptr), privilege.getObjectName(),
                        privilege.getGrantee(nullptr), privilege.hasGrantOption(), column);
}

void DdlGen_Base::writeRevoke(std::wostream& out, const Priv& privilege)
{
    writeRevokeStatement(out, privilege.getPrivTypeName(), privilege.getObjectOwner(nullptr), privilege.getObjectName(),
                         privilege.getGrantee(nullptr));
}

void DdlGen_Base::writeGrantStatement(std::wostream& out, const std::wstring& privilege, const sql::Identifier& owner,
                                      const sql::Identifier& name, const sql::Identifier& grantee, bool grantOption,
                                      const sql::Identifier* column)
{
    // Runs before the first keyword, so a grant that is left out leaves the warning comment and no
    // half statement.
    if (leavesOutUnsafeGrant(out, L"Grant", privilege, owner, name, grantee, column))
        return;
    writeKeywordLiteral(out, L"Grant ");
    writeUpperText(out, privilege.c_str());
    // An empty column counts like a null one. With column C the privilege UPDATE is followed by (
    // C ).
    if (column != nullptr && !column->empty()) {
        out << L" ( ";
        writeIdentifier(out, *column);
        out << L" )";
    }
    writeKeywordLiteral(out, L" on ");
    writeQualifiedName(out, owner, name);
    writeKeywordLiteral(out, L" to ");
    writeGrantee(out, grantee);
    if (grantOption)
        writeKeywordLiteral(out, L" with grant option");
    writeStatementEnd(out);
}

void DdlGen_Base::writeRevokeStatement(std::wostream& out, const std::wstring& privilege, const sql::Identifier& owner,
                                       const sql::Identifier& name, const sql::Identifier& grantee)
{
    const char* const operation = "DdlGen_Base::writeRevokeStatement";
    if (leavesOutUnsafeGrant(out, L"Revoke", privilege, owner, name, grantee, nullptr))
        return;
    requireSafeNames(operation, {&owner, &name, &grantee});
    requireSafeName(operation, privilege);
    writeKeywordLiteral(out, L"Revoke ");
    writeUpperText(out, privilege.c_str());
    writeKeywordLiteral(out, L" on ");
    writeQualifiedName(out, owner, name);
    writeKeywordLiteral(out, L" from ");
    writeGrantee(out, grantee);
    writeStatementEnd(out);
}

} // namespace orvo::schema
