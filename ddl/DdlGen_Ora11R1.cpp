// The generator for Oracle 11g Release 1.
#include "ddl/DdlGen_Ora11R1.h"

namespace orvo::schema {

DdlGen_Ora11R1::DdlGen_Ora11R1(const DdlOptions& options, const IdentMap* schemaMap)
    : DdlGen_Ora10R2(options, schemaMap)
{
}

DdlGen_Ora11R1::DdlGen_Ora11R1(const DdlGen_Ora11R1& other) = default;

DdlGen_Ora11R1::~DdlGen_Ora11R1() = default;

DdlGenerator* DdlGen_Ora11R1::clone() const
{
    return new DdlGen_Ora11R1(*this);
}

std::wstring DdlGen_Ora11R1::getServerName() const
{
    return L"Oracle 11 (11.1)";
}

} // namespace orvo::schema
