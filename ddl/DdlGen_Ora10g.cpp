// The generator for Oracle 10g.
#include "ddl/DdlGen_Ora10g.h"

namespace orvo::schema {

DdlGen_Ora10g::DdlGen_Ora10g(const DdlOptions& options, const IdentMap* schemaMap) : DdlGen_Ora9iR2(options, schemaMap)
{
}

DdlGen_Ora10g::DdlGen_Ora10g(const DdlGen_Ora10g& other) = default;

DdlGen_Ora10g::~DdlGen_Ora10g() = default;

DdlGenerator* DdlGen_Ora10g::clone() const
{
    return new DdlGen_Ora10g(*this);
}

std::wstring DdlGen_Ora10g::getServerName() const
{
    return L"Oracle 10 (10.1)";
}

} // namespace orvo::schema
