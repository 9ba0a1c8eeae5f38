// The generator for Oracle 8.0.
#include "ddl/DdlGen_Ora8_0.h"

namespace orvo::schema {

// Gives Oracle 8.0 its name and its copying, and adds one capability, canSetNotNullState, to those
// inherited from Oracle 7.3. The clone belongs to the caller.
DdlGen_Ora8_0::DdlGen_Ora8_0(const DdlOptions& options, const IdentMap* schemaMap) : DdlGen_Ora7_3(options, schemaMap)
{
}

DdlGen_Ora8_0::DdlGen_Ora8_0(const DdlGen_Ora8_0& other) = default;

DdlGen_Ora8_0::~DdlGen_Ora8_0() = default;

DdlGenerator* DdlGen_Ora8_0::clone() const
{
    return new DdlGen_Ora8_0(*this);
}

std::wstring DdlGen_Ora8_0::getServerName() const
{
    return L"Oracle 8 (8.0)";
}

bool DdlGen_Ora8_0::canSetNotNullState() const
{
    return true;
}

} // namespace orvo::schema
