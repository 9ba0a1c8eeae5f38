// A PL/SQL scalar value as the emulator holds SQL values (integers, reals, text, bytes), plus BOOLEAN, and the
// declared types that constrain variables.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct sqlite3_stmt;
struct sqlite3_value;

namespace oraemu::plsql {

struct Value {
    enum class Kind : std::uint8_t { Null, Integer, Real, Text, Blob, Boolean };
    Kind kind = Kind::Null;
    std::int64_t integer = 0;
    double real = 0;
    bool boolean = false;
    std::string text; ///< Text and Blob

    static Value null() { return {}; }
    static Value ofInteger(std::int64_t value);
    static Value ofReal(double value);
    /// Text; the empty string is NULL, as in Oracle.
    static Value ofText(std::string value);
    static Value ofBoolean(bool value);

    bool isNull() const noexcept { return kind == Kind::Null; }
    bool isNumber() const noexcept { return kind == Kind::Integer || kind == Kind::Real; }
    /// TRUE only for a true BOOLEAN.
    bool isTrue() const noexcept { return kind == Kind::Boolean && boolean; }
    bool isFalse() const noexcept { return kind == Kind::Boolean && !boolean; }
};

enum class BaseType : std::uint8_t {
    Varchar2,
    Char,
    Number,
    Integer,    ///< INTEGER, SMALLINT: NUMBER(38) rounded
    PlsInteger, ///< PLS_INTEGER, BINARY_INTEGER and their subtypes: 32-bit
    Boolean,
    Date,
    Timestamp,
    Raw,
    Clob,
    Record,
    Any, ///< a field of a cursor's row: takes any value
};

struct RecordType;

struct TypeSpec {
    BaseType base = BaseType::Varchar2;
    int length = 0;     ///< VARCHAR2, CHAR, RAW; 0 for unconstrained
    int precision = -1; ///< NUMBER(p,s); -1 for none
    int scale = 0;
    std::shared_ptr<const RecordType> record;
};

struct RecordType {
    std::vector<std::string> names;
    std::vector<TypeSpec> types;

    /// The index of a field, -1 when it has none of that name.
    int find(const std::string& name) const;
};

/// Conversions and checks as PL/SQL applies them; they raise OraError (6502, 1722) for a value that does not
/// convert or fit.
namespace values {

/// The value as text: numbers as Oracle writes them, booleans refused (6502).
std::string toText(const Value& value);
/// The value as a number: text is read as TO_NUMBER reads it (6502 for text that is not a number).
Value toNumber(const Value& value);
double toDouble(const Value& value);
/// The value converted and checked for a variable of the type (6502 for one that does not fit).
Value assign(const Value& value, const TypeSpec& type);
/// Oracle's comparison: -1, 0 or 1; both sides not NULL. Numbers numerically, text by bytes, text against a
/// number as a number.
int compare(const Value& left, const Value& right);
Value add(const Value& left, const Value& right);
Value subtract(const Value& left, const Value& right);
Value multiply(const Value& left, const Value& right);
/// Exact where it can be: an integer when the division has no remainder. 1476 for zero.
Value divide(const Value& left, const Value& right);
Value negate(const Value& value);
Value power(const Value& left, const Value& right);
Value concat(const Value& left, const Value& right);

/// Binds a value to a statement parameter; 6502 for a BOOLEAN.
void bind(sqlite3_stmt* stmt, int index, const Value& value);
/// The value of a result column; '' is NULL.
Value column(sqlite3_stmt* stmt, int index);
Value fromSqlite(sqlite3_value* value);

/// The type's text for messages.
std::string typeName(const TypeSpec& type);

} // namespace values

} // namespace oraemu::plsql
