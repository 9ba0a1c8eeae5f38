/*
 * Makes, converts, compares and calculates with PL/SQL scalar values and carries them to and from
 * SQLite. Arithmetic passes its operands through toNumber, tries exact 64-bit integers first and
 * falls back to doubles, where ofReal turns whole results back into integers. NULL is handled
 * before conversion, so NULL with unreadable text gives NULL and no error. The switches leave with
 * break for a kind they refuse and reach the valueError at their end.
 */
#include "oraemu/plsql/PlsqlValue.h"

#include "oraemu/OraError.h"
#include "oraemu/plsql/PlsqlErrors.h"
#include "oraemu/values/OracleNumber.h"
#include "oraemu/values/Utf8.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>

namespace oraemu::plsql {

Value Value::ofInteger(std::int64_t value)
{
    Value result;
    result.kind = Kind::Integer;
    result.integer = value;
    return result;
}

Value Value::ofReal(double value)
{
    Value result;
    // NaN and infinity stop here, so a calculation that ends in ofReal reports overflow instead of
    // storing them.
    if (std::isnan(value) || std::isinf(value))
        throw OraError(ora::kNumericOverflow);
    // A real that is an integer stays exact as one.
    if (value == std::trunc(value) && std::fabs(value) < 9.0e15)
        return ofInteger(static_cast<std::int64_t>(value));
    result.kind = Kind::Real;
    result.real = value;
    return result;
}

Value Value::ofText(std::string value)
{
    Value result;
    if (value.empty())
        return result;
    result.kind = Kind::Text;
    result.text = std::move(value);
    return result;
}

Value Value::ofBoolean(bool value)
{
    Value result;
    result.kind = Kind::Boolean;
    result.boolean = value;
    return result;
}

int RecordType::find(const std::string& name) const
{
    // Names must match exactly, letter case included; with duplicates the first one wins.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name)
            return static_cast<int>(i);
    }
    return -1;
}

namespace values {

namespace {

[[noreturn]] void valueError(std::string_view detail)
{
    throw OraError(code::kValueError, detail);
}

Value numberValue(const OracleNumber& number)
{
    if (const auto exact = number.toInt64())
        return Value::ofInteger(*exact);
    return Value::ofReal(number.toDouble());
}

double roundHalfAway(double value)
{
    // Ties move away from zero: 2.5 gives floor(3.0) = 3, and -2.5 gives -floor(3.0) = -3.
    return value < 0 ? -std::floor(-value + 0.5) : std::floor(value + 0.5);
}

} // namespace

std::string toText(const Value& value)
{
    switch (value.kind) {
    case Value::Kind::Null:
        return {};
    case Value::Kind::Integer:
        return OracleNumber::fromInt(value.integer).toText();
    case Value::Kind::Real: {
        const auto number = OracleNumber::fromDouble(value.real);
        if (!number)
            throw OraError(ora::kNumericOverflow);
        return number->toText();
    }
    case Value::Kind::Text:
        return value.text;
    case Value::Kind::Blob: {
        // Each byte becomes two hex digits, high half first, so the byte 0xAF is written as AF and
        // the text is twice as long as the value.
        static constexpr char kHex[] = "0123456789ABCDEF";
        std::string out;
        for (const char byte : value.text) {
            out += kHex[(static_cast<unsigned char>(byte) >> 4) & 0xF];
            out += kHex[static_cast<unsigned char>(byte) & 0xF];
        }
        return out;
    }
    case Value::Kind::Boolean:
        break;
    }
    valueError({});
}

Value toNumber(const Value& value)
{
    switch (value.kind) {
    case Value::Kind::Null:
    case Value::Kind::Integer:
    case Value::Kind::Real:
        return value;
    case Value::Kind::Text: {
        const auto number = OracleNumber::parse(value.text);
        if (!number)
            valueError(": character to number conversion error");
        return numberValue(*number);
    }
    case Value::Kind::Blob:
    case Value::Kind::Boolean:
        break;
    }
    valueError({});
}

double toDouble(const Value& value)
{
    const Value number = toNumber(value);
    return number.kind == Value::Kind::Integer ? static_cast<double>(number.integer) : number.real;
}

Value assign(const Value& value, const TypeSpec& type)
{
    // NULL fits a variable of whatever type, so none of the checks below sees it.
    if (value.isNull())
        return value;
    switch (type.base) {
    case BaseType::Varchar2:
    case BaseType::Char:
    case BaseType::Clob: {
        if (value.kind == Value::Kind::Boolean)
            valueError({});
        // A value that is not text is converted first, so the length check counts the bytes of its
        // text form: a three-byte Blob needs six.
        Value text = value.kind == Value::Kind::Text ? value : Value::ofText(toText(value));
        if (type.length > 0 && text.text.size() > static_cast<std::size_t>(type.length))
            valueError(": character string buffer too small");
        // Padding comes after the length check, which keeps the subtraction from going below zero.
        // 'ab' in a CHAR(5) gains three spaces.
        if (type.base == BaseType::Char && type.length > 0)
            text.text.append(static_cast<std::size_t>(type.length) - text.text.size(), ' ');
        return text;
    }
    case BaseType::Number: {
        Value number = toNumber(value);
        if (type.precision < 0)
            return number;
        double v = toDouble(number);
        // Rounding to the scale comes before the range check. For NUMBER(5,2) the limit is 10^3:
        // 123.456 becomes 123.46, while 999.996 rounds to 1000 and is refused.
        const double factor = std::pow(10.0, type.scale);
        v = roundHalfAway(v * factor) / factor;
        const double limit = std::pow(10.0, type.precision - type.scale);
        if (std::fabs(v) >= limit)
            valueError(": number precision too large");
        return Value::ofReal(v);
    }
    case BaseType::Integer:
    case BaseType::PlsInteger: {
        const Value number = toNumber(value);
        const double v =
            number.kind == Value::Kind::Integer ? static_cast<double>(number.integer) : roundHalfAway(number.real);
        if (type.base == BaseType::PlsInteger && std::fabs(v) > 2147483647.0)
            throw OraError(ora::kNumericOverflow);
        // The double served only the range check; an integer goes back as it came, since large
        // ones would lose digits in a double.
        if (number.kind == Value::Kind::Integer)
            return number;
        return Value::ofReal(v);
    }
    case BaseType::Boolean:
        if (value.kind != Value::Kind::Boolean)
            valueError({});
        return value;
    case BaseType::Date:
    case BaseType::Timestamp:
        // Dates and timestamps are held as text and pass through without a look at their format.
        if (value.kind != Value::Kind::Text)
            valueError({});
        return value;
    case BaseType::Raw:
        if (value.kind == Value::Kind::Boolean)
            valueError({});
        if (type.length > 0 && value.text.size() > static_cast<std::size_t>(type.length))
            valueError(": raw variable length too long");
        return value;
    case BaseType::Any:
        return value;
    case BaseType::Record:
        break;
    }
    valueError({});
}

int compare(const Value& left, const Value& right)
{
    const auto order = [](auto a, auto b) { return a < b ? -1 : (b < a ? 1 : 0); };
    if (left.kind == Value::Kind::Boolean || right.kind == Value::Kind::Boolean) {
        // A BOOLEAN compares only with another BOOLEAN, FALSE before TRUE.
        if (left.kind != right.kind)
            valueError({});
        return order(left.boolean, right.boolean);
    }
    // One numeric side is enough to make the comparison numeric: text '10' against 9 gives 1,
    // while '10' against '9' as two texts gives -1.
    if (left.isNumber() || right.isNumber()) {
        const Value a = toNumber(left);
        const Value b = toNumber(right);
        // Two integers are compared as such, because doubles would make neighbours above 2^53
        // equal.
        if (a.kind == Value::Kind::Integer && b.kind == Value::Kind::Integer)
            return order(a.integer, b.integer);
        return order(toDouble(a), toDouble(b));
    }
    return order(left.text.compare(right.text), 0);
}

Value add(const Value& left, const Value& right)
{
    if (left.isNull() || right.isNull())
        return {};
    const Value a = toNumber(left);
    const Value b = toNumber(right);
    std::int64_t sum = 0;
    // The builtin returns true when the sum does not fit in 64 bits; the sum is then taken in
    // doubles, which are approximate at that size.
    if (a.kind == Value::Kind::Integer && b.kind == Value::Kind::Integer &&
        !__builtin_add_overflow(a.integer, b.integer, &sum))
        return Value::ofInteger(sum);
    return Value::ofReal(toDouble(a) + toDouble(b));
}

Value subtract(const Value& left, const Value& right)
{
    if (left.isNull() || right.isNull())
        return {};
    const Value a = toNumber(left);
    const Value b = toNumber(right);
    std::int64_t difference = 0;
    if (a.kind == Value::Kind::Integer && b.kind == Value::Kind::Integer &&
        !__builtin_sub_overflow(a.integer, b.integer, &difference))
        return Value::ofInteger(difference);
    return Value::ofReal(toDouble(a) - toDouble(b));
}

Value multiply(const Value& left, const Value& right)
{
    if (left.isNull() || right.isNull())
        return {};
    const Value a = toNumber(left);
    const Value b = toNumber(right);
    std::int64_t product = 0;
    if (a.kind == Value::Kind::Integer && b.kind == Value::Kind::Integer &&
        !__builtin_mul_overflow(a.integer, b.integer, &product))
        return Value::ofInteger(product);
    return Value::ofReal(toDouble(a) * toDouble(b));
}

Value divide(const Value& left, const Value& right)
{
    if (left.isNull() || right.isNull())
        return {};
    const Value a = toNumber(left);
    const Value b = toNumber(right);
    // Zero must be caught before the remainder below, which is undefined for a zero divisor.
    if (toDouble(b) == 0)
        throw OraError(ora::kDivisorZero);
    // The smallest 64-bit integer divided by -1 does not fit, so -1 takes the double path, where 6
    // / -1 still ends as Integer -6 through ofReal. 6 / 3 gives Integer 2 here, and 7 / 2 has a
    // remainder and gives Real 3.5.
    if (a.kind == Value::Kind::Integer && b.kind == Value::Kind::Integer && b.integer != -1 &&
        a.integer % b.integer == 0)
        return Value::ofInteger(a.integer / b.integer);
    return Value::ofReal(toDouble(a) / toDouble(b));
}

Value negate(const Value& value)
{
    if (value.isNull())
        return {};
    const Value a = toNumber(value);
    // The smallest 64-bit integer has no positive counterpart and is negated as a double.
    if (a.kind == Value::Kind::Integer && a.integer != std::numeric_limits<std::int64_t>::min())
        return Value::ofInteger(-a.integer);
    return Value::ofReal(-toDouble(a));
}

Value power(const Value& left, const Value& right)
{
    if (left.isNull() || right.isNull())
        return {};
    // A negative base with a fractional exponent makes std::pow return NaN, which ofReal raises as
    // an overflow. 2 to the power 3 comes back as Integer 8.
    return Value::ofReal(std::pow(toDouble(left), toDouble(right)));
}

Value concat(const Value& left, const Value& right)
{
    // Unlike arithmetic, NULL counts as empty text here: 'a' || NULL is 'a', and NULL || NULL is
    // empty and so NULL again.
    return Value::ofText(toText(left) + toText(right));
}

void bind(sqlite3_stmt* stmt, int index, const Value& value)
{
    switch (value.kind) {
    case Value::Kind::Null:
        sqlite3_bind_null(stmt, index);
        return;
    case Value::Kind::Integer:
        sqlite3_bind_int64(stmt, index, value.integer);
        return;
    case Value::Kind::Real:
        sqlite3_bind_double(stmt, index, value.real);
        return;
    case Value::Kind::Text:
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the value may go away before the
        // statement runs.
        sqlite3_bind_text(stmt, index, value.text.data(), static_cast<int>(value.text.size()), SQLITE_TRANSIENT);
        return;
    case Value::Kind::Blob:
        sqlite3_bind_blob(stmt, index, value.text.data(), static_cast<int>(value.text.size()), SQLITE_TRANSIENT);
        return;
    case Value::Kind::Boolean:
        break;
    }
    valueError({});
}

Value fromSqlite(sqlite3_value* value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return Value::ofInteger(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
        return Value::ofReal(sqlite3_value_double(value));
    case SQLITE_TEXT: {
        // The text is fetched before its byte count, because fetching may convert the value and
        // change its length. The count also keeps embedded zero bytes.
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        return Value::ofText(std::string(text, static_cast<std::size_t>(sqlite3_value_bytes(value))));
    }
    case SQLITE_BLOB: {
        Value result;
        const auto* bytes = static_cast<const char*>(sqlite3_value_blob(value));
        const int length = sqlite3_value_bytes(value);
        // An empty blob becomes NULL, as empty text does, and its possibly null pointer is never
        // read.
        if (length == 0)
            return result;
        result.kind = Value::Kind::Blob;
        result.text.assign(bytes, static_cast<std::size_t>(length));
        return result;
    }
    default:
        return {};
    }
}

Value column(sqlite3_stmt* stmt, int index)
{
    // Columns count from 0, while the parameters in bind count from 1.
    return fromSqlite(sqlite3_column_value(stmt, index));
}

std::string typeName(const TypeSpec& type)
{
    // Only the base name is given: a VARCHAR2 of length 10 is still VARCHAR2.
    switch (type.base) {
    case BaseType::Varchar2:
        return "VARCHAR2";
    case BaseType::Char:
        return "CHAR";
    case BaseType::Number:
        return "NUMBER";
    case BaseType::Integer:
        return "INTEGER";
    case BaseType::PlsInteger:
        return "PLS_INTEGER";
    case BaseType::Boolean:
        return "BOOLEAN";
    case BaseType::Date:
        return "DATE";
    case BaseType::Timestamp:
        return "TIMESTAMP";
    case BaseType::Raw:
        return "RAW";
    case BaseType::Clob:
        return "CLOB";
    case BaseType::Record:
        return "RECORD";
    case BaseType::Any:
        return "ANY";
    }
    return {};
}

} // namespace values

} // namespace oraemu::plsql
