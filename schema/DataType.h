// The data type of a column: a type code plus the attributes of its kind; immutable after construction.
#pragma once

#include "foundation/bdt/NInteger.h"
#include "foundation/sql/Identifier.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace orvo::schema {

/// Data-type codes.
namespace datatype {
inline constexpr int kUndefined = 0;
inline constexpr int kChar = 1;
inline constexpr int kNChar = 2;
inline constexpr int kCharVarying = 3;
inline constexpr int kVarchar2 = 4;
inline constexpr int kNCharVarying = 5;
inline constexpr int kNVarchar2 = 6;
inline constexpr int kNumber = 7;
inline constexpr int kInteger = 8;
inline constexpr int kFloat = 9;
inline constexpr int kBinaryFloat = 10;
inline constexpr int kBinaryDouble = 11;
inline constexpr int kRowid = 12;
inline constexpr int kURowid = 13;
inline constexpr int kMlsLabel = 14;
inline constexpr int kRaw = 15;
inline constexpr int kLong = 16;
inline constexpr int kLongRaw = 17;
inline constexpr int kNClob = 18;
inline constexpr int kClob = 19;
inline constexpr int kBlob = 20;
inline constexpr int kBFile = 21;
inline constexpr int kCFile = 22;
inline constexpr int kDate = 23;
inline constexpr int kTime = 24;
inline constexpr int kTimeTz = 25;
inline constexpr int kTimestamp = 26;
inline constexpr int kTimestampTz = 27;
inline constexpr int kTimestampLtz = 28;
inline constexpr int kIntervalYM = 29;
inline constexpr int kIntervalDS = 30;
inline constexpr int kBoolean = 31;
inline constexpr int kBit = 32;
inline constexpr int kBitVarying = 33;
inline constexpr int kUserDefined = 34;
} // namespace datatype

/// Type families, the values of getDataTypeClass() and getTypeFamily().
namespace datatypeclass {
inline constexpr int kNone = 0;
inline constexpr int kCharacter = 1;
inline constexpr int kNumeric = 2;
inline constexpr int kDateTime = 3;
inline constexpr int kInterval = 4;
inline constexpr int kUserDefined = 5;
inline constexpr int kVarLength = 6;
inline constexpr int kSimple = 7;
} // namespace datatypeclass

class DataType {
public:
    virtual ~DataType() = default;

    virtual std::unique_ptr<DataType> clone() const = 0;
    /// The type as written in DDL; by default the name of the code.
    virtual std::wstring getText() const;
    /// Appends getText() to `text`; kinds that build their text override it to build it in place.
    virtual void appendText(std::wstring& text) const;
    virtual int getDataType() const = 0;
    /// The family 1..7, which tells the class.
    virtual int getDataTypeClass() const = 0;
    virtual bool isCharacter() const { return false; }
    virtual bool isDateTime() const { return false; }
    virtual bool isInterval() const { return false; }
    virtual bool isNumeric() const { return false; }
    virtual bool isUserDefined() const { return false; }
    /// The owner of a user-defined type through the map; empty for other types.
    virtual const sql::Identifier& getTypeOwner(const IdentMap* map) const;
    /// The name of a user-defined type; empty for other types.
    virtual const sql::Identifier& getUserTypeName() const;
    /// Null where the kind has no such attribute.
    virtual bdt::NInteger getLength() const { return {}; }
    virtual bdt::NInteger getPrecision() const { return {}; }
    virtual bdt::NInteger getScale() const { return {}; }
    /// Same class and equal attributes.
    virtual bool equals(const DataType* other) const = 0;
    virtual bool notEquals(const DataType* other) const { return !equals(other); }

    /// The name of this type's code.
    const std::wstring& getTypeName() const { return getTypeName(getDataType()); }
    /// The name of a code ("CHAR VARYING" for 3); empty outside 0 to 34.
    static const std::wstring& getTypeName(int code);
    /// The code of a name (exact; "VARCHAR" gives 3); 0 when unknown.
    static int getTypeCode(std::wstring_view name);
    /// The family of a code; 0 for an unknown code.
    static int getTypeFamily(int code);

    /// Takes one more share of the type for a new holder: being immutable, one type may serve many columns. A
    /// type starts with the single share of whoever made it; each share is given back with release().
    const DataType* share() const noexcept;
    /// Gives back one share (null is ignored); the last one deletes the type.
    static void release(const DataType* type) noexcept;

protected:
    DataType() = default;
    /// A copy starts with its own single share.
    DataType(const DataType&) noexcept {}
    DataType& operator=(const DataType&) noexcept { return *this; }

    /// Appends the value's decimal digits, locale-independent.
    static void appendDecimal(std::wstring& text, std::int64_t value);
    /// The code's name for a failure message; the decimal code when the table has no name.
    static std::string nameForMessage(int code);

private:
    mutable std::atomic<std::uint32_t> shares_{1};
};

} // namespace orvo::schema
