// The binary floating-point types and block attributes of Oracle 10g.
#include "ddl/DdlGen_Ora10g.h"

#include "schema/NumericDataType.h"

#include <ostream>

namespace orvo::schema {

int DdlGen_Ora10g::writeNumericType(std::wostream& out, const NumericDataType& type)
{
    switch (type.getDataType()) {
    case datatype::kBinaryFloat:
        return writeKeyword(out, L"binary_float");
    case datatype::kBinaryDouble:
        return writeKeyword(out, L"binary_double");
    default:
        return DdlGen_Ora9iR2::writeNumericType(out, type);
    }
}

bool DdlGen_Ora10g::writeBlockAttributes(std::wostream& out, int indent, const BlockAttributes& attributes,
                                         unsigned mask)
{
    // MAXTRANS is deprecated from 10g on.
    return DdlGen_Ora9iR2::writeBlockAttributes(out, indent, attributes, mask & ~0x8u);
}

} // namespace orvo::schema
