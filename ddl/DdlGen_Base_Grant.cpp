// The dialect-neutral GRANT and REVOKE statements.
#include "ddl/DdlGen_Base.h"

#include "foundation/sql/QualifiedName.h"
#include "schema/Priv.h"

#include <ostream>
#include <string>

namespace orvo::schema {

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
    const char* const operation = "DdlGen_Base::writeGrantStatement";
    requireSafeNames(operation, {&owner, &name, &grantee});
    requireSafeName(operation, privilege);
    if (column != nullptr)
        requireSafeName(operation, *column);
    writeKeywordLiteral(out, L"Grant ");
    writeUpperText(out, privilege.c_str());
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
