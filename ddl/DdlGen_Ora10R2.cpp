// The generator for Oracle 10g Release 2.
#include "ddl/DdlGen_Ora10R2.h"

namespace orvo::schema {

DdlGen_Ora10R2::DdlGen_Ora10R2(const DdlOptions& options, const IdentMap* schemaMap) : DdlGen_Ora10g(options, schemaMap)
{
}

DdlGen_Ora10R2::DdlGen_Ora10R2(const DdlGen_Ora10R2& other) = default;

DdlGen_Ora10R2::~DdlGen_Ora10R2() = default;

DdlGenerator* DdlGen_Ora10R2::clone() const
{
    return new DdlGen_Ora10R2(*this);
}

std::wstring DdlGen_Ora10R2::getServerName() const
{
    return L"Oracle 10R2 (10.2)";
}

} // namespace orvo::schema
