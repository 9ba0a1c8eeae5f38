// Oracle data type codes and the declared-type text that maps to them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace oraemu {

namespace typecode {
inline constexpr int kVarchar2 = 1;
inline constexpr int kNumber = 2;
inline constexpr int kInteger = 3;
inline constexpr int kFloat = 4;
inline constexpr int kString = 5;
inline constexpr int kVarnum = 6;
inline constexpr int kLong = 8;
inline constexpr int kRowid = 11;
inline constexpr int kDate = 12;
inline constexpr int kRaw = 23;
inline constexpr int kLongRaw = 24;
inline constexpr int kUnsigned = 68;
inline constexpr int kChar = 96;
inline constexpr int kCharz = 97;
inline constexpr int kBinaryFloat = 100;
inline constexpr int kBinaryDouble = 101;
inline constexpr int kMlslabel = 106;
inline constexpr int kUdt = 109;
inline constexpr int kClob = 112;
inline constexpr int kBlob = 113;
inline constexpr int kBfile = 114;
inline constexpr int kTimestamp = 180;
inline constexpr int kTimestampTz = 181;
inline constexpr int kIntervalYm = 182;
inline constexpr int kIntervalDs = 183;
inline constexpr int kUrowid = 208;
inline constexpr int kTimestampLtz = 231;
} // namespace typecode

/// A column type as the describe call reports it.
struct OracleType {
    int code = typecode::kVarchar2;
    int size = 0; ///< maximum data size in bytes
    int precision = 0;
    int scale = 0;
    bool nullable = true;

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
