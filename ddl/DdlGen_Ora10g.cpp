// The generator for Oracle 10g: the binary floating-point types and block attributes.
#include "ddl/DdlGen_Ora10g.h"

#include "schema/DdlPhysicalFlags.h"
#include "schema/NumericDataType.h"

#include <ostream>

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

// The binary floating-point types and block attributes of Oracle 10g.

int DdlGen_Ora10g::writeNumericType(std::wostream& out, const NumericDataType& type)
{
    switch (type.getDataType()) {
    case datatype::kBinaryFloat:
        return writeKeywordLiteral(out, L"binary_float");
    case datatype::kBinaryDouble:
        return writeKeywordLiteral(out, L"binary_double");
    default:
        return DdlGen_Ora9iR2::writeNumericType(out, type);
    }
}

bool DdlGen_Ora10g::writeBlockAttributes(std::wostream& out, int indent, const BlockAttributes& attributes,
                                         unsigned mask)
{
    // MAXTRANS is deprecated from 10g on.
    return DdlGen_Ora9iR2::writeBlockAttributes(out, indent, attributes, mask & ~physflag::kMaxTrans);
}

} // namespace orvo::schema
