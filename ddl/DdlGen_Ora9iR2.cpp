// The generator for Oracle 9i Release 2.
#include "ddl/DdlGen_Ora9iR2.h"

namespace orvo::schema {

DdlGen_Ora9iR2::DdlGen_Ora9iR2(const DdlOptions& options, const IdentMap* schemaMap) : DdlGen_Ora9_0(options, schemaMap)
{
}

DdlGen_Ora9iR2::DdlGen_Ora9iR2(const DdlGen_Ora9iR2& other) = default;

DdlGen_Ora9iR2::~DdlGen_Ora9iR2() = default;

DdlGenerator* DdlGen_Ora9iR2::clone() const
{
    return new DdlGen_Ora9iR2(*this);
}

std::wstring DdlGen_Ora9iR2::getServerName() const
{
    return L"Oracle 9iR2 (9.2)";
}

bool DdlGen_Ora9iR2::canRenameColumn() const
{
    return true;
}
bool DdlGen_Ora9iR2::canRenameClusteredColumn() const
{
    return true;
}
bool DdlGen_Ora9iR2::canRenameConstraint() const
{
    return true;
}

} // namespace orvo::schema
