/*
 * Turns the raw bytes of a bound buffer into one SQLite parameter value, chosen by a numeric
 * external type code. bind settles null and length first, then picks a conversion: text and raw
 * bytes are passed with a length, numbers go through OracleNumber or a native read, and dates
 * become text through DateTimeValue. Text and blobs are bound with SQLITE_TRANSIENT, so SQLite
 * takes its own copy and the buffer may change once bind returns.
 */
#include "oraemu/BindReader.h"

#include "oraemu/OraError.h"
#include "oraemu/values/OracleDateTime.h"
#include "oraemu/values/OracleNumber.h"

#include <sqlite3.h>

#include <cstring>

namespace oraemu {

namespace {

void bindText(sqlite3_stmt* stmt, int index, const unsigned char* bytes, std::size_t length)
{
    // A zero-length string is NULL in Oracle.
    if (length == 0)
        sqlite3_bind_null(stmt, index);
    else
        sqlite3_bind_text64(stmt, index, reinterpret_cast<const char*>(bytes), length, SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Tries a 64-bit integer first, then a double, then decimal text. So 42 is bound as an integer,
// 0.5 as a double, and 0.1, which has no exact binary form, as its decimal digits.
void bindNumber(sqlite3_stmt* stmt, int index, const unsigned char* bytes, std::size_t length)
{
    const auto number = OracleNumber::fromBytes(bytes, length);
    if (!number)
        throw OraError(ora::kInvalidNumber);
    if (const auto integer = number->toInt64()) {
        sqlite3_bind_int64(stmt, index, *integer);
        return;
    }
    // A value a double cannot hold exactly stays decimal text.
    if (number->isExactAsDouble()) {
        sqlite3_bind_double(stmt, index, number->toDouble());
        return;
    }
    const std::string digits = number->toText();
    sqlite3_bind_text64(stmt, index, digits.data(), digits.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// memcpy is used because the buffer need not be aligned for the integer type. The value is in the
// machine's byte order and is widened with its sign: the single byte 0xFF gives -1.
long long signedOf(const unsigned char* bytes, int size)
{
    switch (size) {
    case 1:
        return static_cast<signed char>(bytes[0]);
    case 2: {
        std::int16_t v;
        std::memcpy(&v, bytes, 2);
        return v;
    }
    case 4: {
        std::int32_t v;
        std::memcpy(&v, bytes, 4);
        return v;
    }
    case 8: {
        std::int64_t v;
        std::memcpy(&v, bytes, 8);
        return v;
    }
    default:
        throw OraError(ora::kUnsupportedDatatype);
    }
}

// Widens without a sign, so the single byte 0xFF gives 255 here.
long long unsignedOf(const unsigned char* bytes, int size)
{
    switch (size) {
    case 1:
        return bytes[0];
    case 2: {
        std::uint16_t v;
        std::memcpy(&v, bytes, 2);
        return v;
    }
    case 4: {
        std::uint32_t v;
        std::memcpy(&v, bytes, 4);
        return v;
    }
    case 8: {
        std::uint64_t v;
        std::memcpy(&v, bytes, 8);
        return static_cast<long long>(v);
    }
    default:
        throw OraError(ora::kUnsupportedDatatype);
    }
}

} // namespace

// Lists the same codes that bind has cases for; a code added here alone would be reported as
// supported and then refused by bind.
bool BindReader::supports(int externalType) noexcept
{
    switch (externalType) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 8:
    case 12:
    case 23:
    case 24:
    case 68:
    case 96:
    case 97:
    case 180:
        return true;
    default:
        return false;
    }
}

void BindReader::bind(sqlite3_stmt* stmt, int index, const BindSpec& spec)
{
    // Null is settled before the type code is looked at, so a null value of an unknown type binds
    // without an error.
    if ((spec.indicator != nullptr && *spec.indicator < 0) || spec.buffer == nullptr) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    // A separate length wins over the declared size. A negative size counts as 0, which ends as
    // NULL for text and blobs.
    std::size_t length =
        spec.length != nullptr ? *spec.length : static_cast<std::size_t>(spec.size < 0 ? 0 : spec.size);
    const unsigned char* bytes = spec.buffer;
    switch (spec.externalType) {
    case 1:
    case 8:
    case 96:
        bindText(stmt, index, bytes, length);
        break;
    case 5:
    case 97:
        // The text ends at the first zero byte or at length, whichever comes first, so a
        // terminator is not required.
        bindText(stmt, index, bytes, strnlen(reinterpret_cast<const char*>(bytes), length));
        break;
    case 2:
        bindNumber(stmt, index, bytes, length);
        break;
    case 6:
        // The first byte counts the number bytes that follow it; the cap at kMaxBytes bounds the
        // read whatever that byte says.
        bindNumber(stmt, index, bytes + 1, std::min<std::size_t>(bytes[0], OracleNumber::kMaxBytes));
        break;
    case 3:
        sqlite3_bind_int64(stmt, index, signedOf(bytes, spec.size));
        break;
    case 68:
        sqlite3_bind_int64(stmt, index, unsignedOf(bytes, spec.size));
        break;
    case 4:
        if (spec.size == 4) {
            float v;
            std::memcpy(&v, bytes, 4);
            sqlite3_bind_double(stmt, index, v);
        } else if (spec.size == 8) {
            double v;
            std::memcpy(&v, bytes, 8);
            sqlite3_bind_double(stmt, index, v);
        } else {
            throw OraError(ora::kUnsupportedDatatype);
        }
        break;
    case 12:
    case 180: {
        // fromDateBytes is given no length, so the size has to be checked before the call.
        if (spec.size < 7)
            throw OraError(ora::kLiteralMismatch);
        const auto value = spec.externalType == 12 ? DateTimeValue::fromDateBytes(bytes)
                                                   : DateTimeValue::fromTimestampBytes(bytes, length);
        if (!value)
            throw OraError(ora::kLiteralMismatch);
        const std::string text = value->toText(spec.externalType == 180);
        sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        break;
    }
    case 23:
    case 24:
        if (length == 0)
            sqlite3_bind_null(stmt, index);
        else
            sqlite3_bind_blob64(stmt, index, bytes, length, SQLITE_TRANSIENT);
        break;
    default:
        throw OraError(ora::kUnsupportedDatatype);
    }
}

} // namespace oraemu
