// The generator for Oracle 11g Release 2.
#include "ddl/DdlGen_Ora11R2.h"

namespace orvo::schema {

DdlGen_Ora11R2::DdlGen_Ora11R2(const DdlOptions& options, const IdentMap* schemaMap)
    : DdlGen_Ora11R1(options, schemaMap)
{
}

DdlGen_Ora11R2::DdlGen_Ora11R2(const DdlGen_Ora11R2& other) = default;

DdlGen_Ora11R2::~DdlGen_Ora11R2() = default;

DdlGenerator* DdlGen_Ora11R2::clone() const
{
    return new DdlGen_Ora11R2(*this);
}

std::wstring DdlGen_Ora11R2::getServerName() const
{
    return L"Oracle 11 R2 (11.2)";
}

} // namespace orvo::schema
