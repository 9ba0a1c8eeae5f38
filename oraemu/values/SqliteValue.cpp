/*
 * Carries values between SQLite and the emulator under Oracle's rules for empty values and
 * numbers. The readers answer nullopt for NULL and for zero-length text or blobs, and number()
 * passes text and blobs through text() before parsing them. The result setters go the other way:
 * an empty string becomes NULL, and a number leaves as an integer, a double or decimal text,
 * whichever fits first in that order.
 */
#include "oraemu/values/SqliteValue.h"

#include "oraemu/OraError.h"

#include <sqlite3.h>

namespace oraemu::sqlitevalue {

bool isNull(sqlite3_value* value)
{
    // Asking for the type first keeps numbers away from sqlite3_value_bytes, which would convert
    // them to text.
    const int type = sqlite3_value_type(value);
    return type == SQLITE_NULL || ((type == SQLITE_TEXT || type == SQLITE_BLOB) && sqlite3_value_bytes(value) == 0);
}

std::string hex(const unsigned char* bytes, std::size_t length)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(length * 2);
    for (std::size_t i = 0; i < length; ++i) {
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 0x0F];
    }
    return out;
}

std::optional<std::string> text(sqlite3_value* value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return std::nullopt;
    case SQLITE_INTEGER:
        return std::to_string(sqlite3_value_int64(value));
    case SQLITE_FLOAT: {
        const auto number = OracleNumber::fromDouble(sqlite3_value_double(value));
        // A double that OracleNumber cannot take becomes "~" here, while number() raises an
        // overflow for it.
        return number ? number->toText() : std::string("~");
    }
    case SQLITE_BLOB: {
        const int length = sqlite3_value_bytes(value);
        if (length == 0)
            return std::nullopt;
        return hex(static_cast<const unsigned char*>(sqlite3_value_blob(value)), static_cast<std::size_t>(length));
    }
    default: {
        // The text is fetched before its size, so the count is that of the UTF-8 form just
        // returned; building from the count also keeps embedded zero bytes.
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
        const int length = sqlite3_value_bytes(value);
        if (bytes == nullptr || length == 0)
            return std::nullopt;
        return std::string(bytes, static_cast<std::size_t>(length));
    }
    }
}

std::optional<OracleNumber> number(sqlite3_value* value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return std::nullopt;
    case SQLITE_INTEGER:
        return OracleNumber::fromInt(sqlite3_value_int64(value));
    case SQLITE_FLOAT: {
        auto number = OracleNumber::fromDouble(sqlite3_value_double(value));
        if (!number)
            throw OraError(ora::kNumericOverflow);
        return number;
    }
    default: {
        // A blob arrives here as hex digits: the single byte 0x12 is parsed as the text "12".
        const auto content = text(value);
        if (!content)
            return std::nullopt;
        auto number = OracleNumber::parse(*content);
        if (!number)
            throw OraError(ora::kInvalidNumber);
        return number;
    }
    }
}

void resultText(sqlite3_context* context, const std::string& text)
{
    if (text.empty())
        sqlite3_result_null(context);
    else
        sqlite3_result_text(context, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void resultNumber(sqlite3_context* context, const OracleNumber& number)
{
    if (const auto integer = number.toInt64()) {
        sqlite3_result_int64(context, *integer);
        return;
    }
    // A value a double cannot hold exactly (a 27-digit sequence limit) stays decimal text.
    if (number.isExactAsDouble()) {
        sqlite3_result_double(context, number.toDouble());
        return;
    }
    // digits ends with this call, so SQLITE_TRANSIENT makes SQLite take its own copy.
    const std::string digits = number.toText();
    sqlite3_result_text(context, digits.data(), static_cast<int>(digits.size()), SQLITE_TRANSIENT);
}

void resultError(sqlite3_context* context, int code)
{
    const std::string message = errorText(code);
    sqlite3_result_error(context, message.data(), static_cast<int>(message.size()));
}

} // namespace oraemu::sqlitevalue
