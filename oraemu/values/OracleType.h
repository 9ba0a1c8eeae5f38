// Oracle data type codes and the declared-type text that maps to them.
#pragma once

#include "dbi/ColumnType.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace oraemu {

/// The driver's type codes are the server's: one list for both.
namespace typecode = dbi::column_type;

/// A column type as the describe call reports it.
struct OracleType {
    int code = typecode::kVarchar2;
    int size = 0; ///< maximum data size in bytes
    int precision = 0;
    int scale = 0;
    bool nullable = true;
    int charLength = 0; ///< the length in characters of NCHAR, NVARCHAR2 and CHAR(n CHAR); 0 for byte lengths

    static OracleType varchar2(int size) { return OracleType{typecode::kVarchar2, size, 0, 0, true}; }
    static OracleType number() { return OracleType{typecode::kNumber, 22, 0, -127, true}; }
    static OracleType date() { return OracleType{typecode::kDate, 7, 0, 0, true}; }

    bool isCharacter() const noexcept { return code == typecode::kVarchar2 || code == typecode::kChar; }
    bool isLong() const noexcept { return code == typecode::kLong || code == typecode::kLongRaw; }
    bool isDateTime() const noexcept
    {
        return code == typecode::kDate || code == typecode::kTimestamp || code == typecode::kTimestampTz ||
               code == typecode::kTimestampLtz;
    }
    /// Display size: the width a value of this type may need as text.
    int displaySize() const noexcept;
};

/// Reads a declared type ("VARCHAR2(30 CHAR)", "NUMBER(10,2)", "TIMESTAMP(6) WITH TIME ZONE", "LONG TEXT" ...).
/// maxBytesPerChar turns character lengths into bytes. nullopt for an empty or unknown text.
std::optional<OracleType> parseDeclaredType(std::string_view declared, int maxBytesPerChar);

} // namespace oraemu
