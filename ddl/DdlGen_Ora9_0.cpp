// The generator for Oracle 9i.
#include "ddl/DdlGen_Ora9_0.h"

namespace orvo::schema {

// Extends the 8i generator to Oracle 9i by switching on more capabilities. Inherited methods ask
// some of them: canKeepSupportingIndex, for one, lets writeDisableKeyConstraint write "keep index"
// without being overridden here.
DdlGen_Ora9_0::DdlGen_Ora9_0(const DdlOptions& options, const IdentMap* schemaMap) : DdlGen_Ora8_1(options, schemaMap)
{
}

DdlGen_Ora9_0::DdlGen_Ora9_0(const DdlGen_Ora9_0& other) = default;

DdlGen_Ora9_0::~DdlGen_Ora9_0() = default;

DdlGenerator* DdlGen_Ora9_0::clone() const
{
    // The copy belongs to the caller, who has to delete it.
    return new DdlGen_Ora9_0(*this);
}

std::wstring DdlGen_Ora9_0::getServerName() const
{
    return L"Oracle 9i (9.0)";
}

bool DdlGen_Ora9_0::canRenameTrigger() const
{
    return true;
}
bool DdlGen_Ora9_0::canModifyUdt() const
{
    return true;
}
bool DdlGen_Ora9_0::canKeepSupportingIndex() const
{
    return true;
}
bool DdlGen_Ora9_0::canNameSupportingIndex() const
{
    return true;
}
bool DdlGen_Ora9_0::canQualifySupportingIndex() const
{
    return true;
}
bool DdlGen_Ora9_0::canDropUniqueKeyWithForeignIndex() const
{
    return true;
}

} // namespace orvo::schema
