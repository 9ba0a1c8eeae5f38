/*
 * Converts one SQLite value into the bytes of an Oracle external type and stores them in one row
 * of a define's arrays. FetchWriter::write locates the row's slot, settles NULL, and hands the
 * value to the writer for the requested type. The writers build the result in local storage first,
 * then fill the slot and its indicator, length and return code, so their conversion errors are
 * raised before the slot is changed. Nothing is kept between calls; session settings come in as an
 * argument.
 */
#include "oraemu/FetchWriter.h"

#include "oraemu/OraError.h"
#include "oraemu/SessionState.h"
#include "oraemu/values/DateFormat.h"
#include "oraemu/values/OracleDateTime.h"
#include "oraemu/values/OracleNumber.h"
#include "oraemu/values/SqliteValue.h"
#include "oraemu/values/Utf8.h"

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace oraemu {

namespace {

// The column return code for a truncated value, Oracle's ORA-01406. It is stored beside the data
// rather than thrown, so the fetch goes on.
constexpr int kTruncated = 1406;

// Pointers to one row's entries in the define's arrays. It owns nothing, and the last three are
// null when the define has no such array.
struct Slot {
    unsigned char* data;
    std::int16_t* indicator;
    std::uint16_t* length;
    std::uint16_t* code;
};

// Rows lie width bytes apart in the data buffer: with width 20, row 3 starts at byte 60. The side
// arrays advance by one element per row.
Slot slotOf(const DefineSpec& define, std::size_t row)
{
    return Slot{define.buffer + row * static_cast<std::size_t>(define.width),
                define.indicators != nullptr ? define.indicators + row : nullptr,
                define.lengths != nullptr ? define.lengths + row : nullptr,
                define.codes != nullptr ? define.codes + row : nullptr};
}

void setState(const Slot& slot, std::int16_t indicator, std::size_t length, std::uint16_t code)
{
    if (slot.indicator != nullptr)
        *slot.indicator = indicator;
    // The length array has 16-bit entries, so a larger length is stored as 65535 instead of
    // wrapping round.
    if (slot.length != nullptr)
        *slot.length = static_cast<std::uint16_t>(std::min<std::size_t>(length, 65535));
    if (slot.code != nullptr)
        *slot.code = code;
}

/// Copies bytes into the slot; a longer value is cut and its full length kept in the indicator.
void putBytes(const Slot& slot, std::size_t capacity, std::string_view bytes, std::size_t cut)
{
    if (bytes.size() <= capacity) {
        std::memcpy(slot.data, bytes.data(), bytes.size());
        setState(slot, 0, bytes.size(), 0);
        return;
    }
    // The caller chooses cut, which must not exceed the capacity and may be smaller to avoid
    // splitting a character.
    std::memcpy(slot.data, bytes.data(), cut);
    const std::size_t full = bytes.size();
    // A 40-byte value cut to 30 gives indicator 40, length 30 and code 1406. Above 32767 the full
    // length no longer fits the signed 16-bit indicator, and -2 says only that the value was cut.
    setState(slot, full <= 32767 ? static_cast<std::int16_t>(full) : static_cast<std::int16_t>(-2), cut, kTruncated);
}

// Gives the text a client would see: dates are rendered through a format model and CHAR values
// padded, while other values keep the text SQLite holds.
std::string textOf(sqlite3_value* value, const ColumnInfo& column, const SessionState& state)
{
    std::string text = sqlitevalue::text(value).value_or(std::string());
    if (column.type.isDateTime() && sqlite3_value_type(value) == SQLITE_TEXT) {
        // Text that does not parse as a date falls through and is returned as stored.
        if (const auto date = DateTimeValue::parse(text)) {
            // DATE follows the session's format, but the timestamp types use the fixed default
            // models, so a changed session date format does not affect them.
            std::string_view model = state.dateFormat;
            if (column.type.code == typecode::kTimestamp || column.type.code == typecode::kTimestampLtz)
                model = DateFormat::kDefaultTimestamp;
            else if (column.type.code == typecode::kTimestampTz)
                model = DateFormat::kDefaultTimestampTz;
            return DateFormat::format(*date, model);
        }
    }
    if (column.type.code == typecode::kChar && column.type.size > 0) {
        // CHAR values are blank-padded to their declared length, in characters for NCHAR and CHAR(n CHAR).
        const bool characters = state.singleByte() || column.type.charLength > 0;
        // The unit matters for multibyte text: "né" is 3 bytes but 2 characters, so CHAR(5 CHAR)
        // adds three blanks where a byte-counted CHAR(5) adds two.
        const std::size_t have = characters ? utf8::length(text) : text.size();
        const int length = column.type.charLength > 0 ? column.type.charLength : column.type.size;
        if (have < static_cast<std::size_t>(length))
            text.append(static_cast<std::size_t>(length) - have, ' ');
    }
    return text;
}

void writeText(sqlite3_value* value, const ColumnInfo& column, const DefineSpec& define, const Slot& slot,
               const SessionState& state)
{
    const std::string text = textOf(value, column, state);
    const bool terminated = define.externalType == typecode::kString || define.externalType == typecode::kCharz;
    // Null-terminated types give up one byte of the buffer, so a width of 10 holds at most 9 bytes
    // of text.
    const std::size_t capacity = static_cast<std::size_t>(define.width) - (terminated && define.width > 0 ? 1 : 0);
    // A LONG of a UTF-8 database comes in raw pieces, as the server sends its bytes unconverted;
    // everything else is cut between characters.
    const bool rawPieces = column.type.code == typecode::kLong && !state.singleByte();
    const std::size_t cut = rawPieces ? std::min(capacity, text.size()) : utf8::boundaryPrefix(text, capacity);
    putBytes(slot, capacity, text, cut);
    // The number of text bytes now in the slot, which the padding and the terminator below start
    // from.
    std::size_t written = std::min(text.size(), text.size() <= capacity ? text.size() : cut);
    // The fixed-length type is blank-filled to the whole width, also when the cut stopped a byte
    // early before a multibyte character. The length becomes the width, while the indicator and
    // return code set by putBytes stay.
    if (define.externalType == typecode::kChar && written < static_cast<std::size_t>(define.width)) {
        std::memset(slot.data + written, ' ', static_cast<std::size_t>(define.width) - written);
        written = static_cast<std::size_t>(define.width);
        if (slot.length != nullptr)
            *slot.length = static_cast<std::uint16_t>(std::min<std::size_t>(written, 65535));
    }
    // The terminator follows the text directly and is not counted in the stored length.
    if (terminated && define.width > 0)
        slot.data[written] = '\0';
}

// The callers take SQLite integers themselves, so this handles the remaining types, of which a
// BLOB is refused.
OracleNumber numberOf(sqlite3_value* value)
{
    if (sqlite3_value_type(value) == SQLITE_BLOB)
        throw OraError(ora::kInconsistentDatatypes);
    return *sqlitevalue::number(value);
}

void writeNumber(sqlite3_value* value, const DefineSpec& define, const Slot& slot)
{
    // One byte more than the longest number, to leave room for the VARNUM length prefix.
    unsigned char bytes[OracleNumber::kMaxBytes + 1];
    std::size_t length = 0;
    if (sqlite3_value_type(value) == SQLITE_INTEGER)
        length = OracleNumber::encodeInt(sqlite3_value_int64(value), bytes);
    else
        length = numberOf(value).toBytes(bytes);
    // An encoded length of zero means that the number has no Oracle form.
    if (length == 0)
        throw OraError(ora::kNumericOverflow);
    if (define.externalType == typecode::kVarnum) {
        // VARNUM puts a length byte before the number, not counting itself: 3 encoded bytes become
        // 4, the first holding 3. The ranges overlap, so memmove is required.
        std::memmove(bytes + 1, bytes, length);
        bytes[0] = static_cast<unsigned char>(length);
        ++length;
    }
    const auto capacity = static_cast<std::size_t>(define.width);
    putBytes(slot, capacity, std::string_view(reinterpret_cast<const char*>(bytes), length),
             std::min(capacity, length));
}

void writeInteger(sqlite3_value* value, const DefineSpec& define, const Slot& slot)
{
    long long integer = 0;
    if (sqlite3_value_type(value) == SQLITE_INTEGER) {
        integer = sqlite3_value_int64(value);
    } else {
        const double number = numberOf(value).toDouble();
        // Written as a negated comparison so that NaN fails too. The bound lies just below 2^63,
        // about 9.22e18, which keeps llround within its range.
        if (!(std::fabs(number) < 9.2e18))
            throw OraError(ora::kIntegerOverflow);
        // Fractions round to the nearest integer with halves away from zero: 2.5 gives 3 and -2.5
        // gives -3.
        integer = std::llround(number);
    }
    const bool isUnsigned = define.externalType == typecode::kUnsigned;
    const auto fits = [&](long long low, long long high) { return integer >= low && integer <= high; };
    switch (define.width) {
    case 1:
        // The define's sign decides the range: 200 fits an unsigned byte but overflows a signed
        // one.
        if (!(isUnsigned ? fits(0, 255) : fits(-128, 127)))
            throw OraError(ora::kIntegerOverflow);
        slot.data[0] = static_cast<unsigned char>(integer);
        break;
    case 2: {
        if (!(isUnsigned ? fits(0, 65535) : fits(-32768, 32767)))
            throw OraError(ora::kIntegerOverflow);
        // The range check above makes one signed copy enough for both kinds: unsigned 65535
        // becomes -1, whose two bytes are the same. memcpy is used because the slot need not be
        // aligned.
        const auto v = static_cast<std::int16_t>(integer);
        std::memcpy(slot.data, &v, 2);
        break;
    }
    case 4: {
        if (!(isUnsigned ? fits(0, 4294967295LL)
                         : fits(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())))
            throw OraError(ora::kIntegerOverflow);
        const auto v = static_cast<std::int32_t>(integer);
        std::memcpy(slot.data, &v, 4);
        break;
    }
    case 8:
        std::memcpy(slot.data, &integer, 8);
        break;
    default:
        throw OraError(ora::kUnsupportedDatatype);
    }
    setState(slot, 0, static_cast<std::size_t>(define.width), 0);
}

void writeFloat(sqlite3_value* value, const DefineSpec& define, const Slot& slot)
{
    const double number = sqlite3_value_type(value) == SQLITE_INTEGER ? static_cast<double>(sqlite3_value_int64(value))
                                                                      : numberOf(value).toDouble();
    // Only the two native sizes are accepted. Precision lost in the narrowing to float is not
    // reported.
    if (define.width == 4) {
        const auto single = static_cast<float>(number);
        std::memcpy(slot.data, &single, 4);
    } else if (define.width == 8) {
        std::memcpy(slot.data, &number, 8);
    } else {
        throw OraError(ora::kUnsupportedDatatype);
    }
    setState(slot, 0, static_cast<std::size_t>(define.width), 0);
}

// Dates are read from text only. Another storage class raises a datatype error, and text that does
// not parse raises a literal error.
DateTimeValue dateTimeOf(sqlite3_value* value)
{
    if (sqlite3_value_type(value) != SQLITE_TEXT)
        throw OraError(ora::kInconsistentDatatypes);
    const auto parsed = DateTimeValue::parse(sqlitevalue::text(value).value_or(std::string()));
    if (!parsed)
        throw OraError(ora::kLiteralMismatch);
    return *parsed;
}

void writeDateTime(sqlite3_value* value, const ColumnInfo& column, const DefineSpec& define, const Slot& slot,
                   const SessionState& state)
{
    DateTimeValue date = dateTimeOf(value);
    // Sized for the longest form, a timestamp with its zone at 13 bytes; a plain timestamp takes
    // 11 and a DATE 7.
    unsigned char bytes[13];
    std::size_t length = 0;
    // A zone setting that does not parse as an offset counts as zero.
    const int dbZone = parseZoneOffset(state.dbTimeZone).value_or(0);
    const int sessionZone = parseZoneOffset(state.sessionTimeZone).value_or(0);
    switch (define.externalType) {
    case typecode::kDate:
        date.toDateBytes(bytes);
        length = 7;
        break;
    case typecode::kTimestamp:
        date.toTimestampBytes(bytes);
        length = 11;
        break;
    case typecode::kTimestampLtz:
        // Held in the database's zone.
        if (date.hasZone)
            date = date.atZone(dbZone);
        date.toTimestampBytes(bytes);
        length = 11;
        break;
    case typecode::kTimestampTz:
        // This type must carry a zone. A value without one gets the database's zone if it comes
        // from a local-time-zone column, since such values are held in it, and the session's zone
        // otherwise.
        if (!date.hasZone) {
            date.hasZone = true;
            date.zoneMinutes = column.type.code == typecode::kTimestampLtz ? dbZone : sessionZone;
        }
        date.toTimestampTzBytes(bytes);
        length = 13;
        break;
    default:
        throw OraError(ora::kUnsupportedDatatype);
    }
    const auto capacity = static_cast<std::size_t>(define.width);
    putBytes(slot, capacity, std::string_view(reinterpret_cast<const char*>(bytes), length),
             std::min(capacity, length));
}

void writeInterval(sqlite3_value* value, const DefineSpec& define, const Slot& slot)
{
    const std::string text = sqlitevalue::text(value).value_or(std::string());
    unsigned char bytes[11];
    std::size_t length = 0;
    // write sends only the two interval types here, so the else branch can take everything else as
    // day to second.
    if (define.externalType == typecode::kIntervalYm) {
        const auto interval = IntervalYearMonth::parse(text);
        if (!interval)
            throw OraError(ora::kLiteralMismatch);
        interval->toBytes(bytes);
        length = 5;
    } else {
        const auto interval = IntervalDaySecond::parse(text);
        if (!interval)
            throw OraError(ora::kLiteralMismatch);
        interval->toBytes(bytes);
        length = 11;
    }
    const auto capacity = static_cast<std::size_t>(define.width);
    putBytes(slot, capacity, std::string_view(reinterpret_cast<const char*>(bytes), length),
             std::min(capacity, length));
}

void writeRaw(sqlite3_value* value, const DefineSpec& define, const Slot& slot)
{
    std::string bytes;
    const int type = sqlite3_value_type(value);
    if (type == SQLITE_BLOB) {
        bytes.assign(static_cast<const char*>(sqlite3_value_blob(value)),
                     static_cast<std::size_t>(sqlite3_value_bytes(value)));
    } else if (type == SQLITE_TEXT) {
        // Text becomes raw as HEXTORAW reads it.
        const std::string hex = sqlitevalue::text(value).value_or(std::string());
        // Two digits make one byte, so an odd count is an error; the check also keeps hex[i + 1]
        // in range in the loop below.
        if (hex.size() % 2 != 0)
            throw OraError(ora::kInvalidHex);
        const auto nibble = [](char ch) {
            if (ch >= '0' && ch <= '9')
                return ch - '0';
            if (ch >= 'a' && ch <= 'f')
                return ch - 'a' + 10;
            if (ch >= 'A' && ch <= 'F')
                return ch - 'A' + 10;
            throw OraError(ora::kInvalidHex);
        };
        // "4A6F" gives 4 * 16 + 10 = 74 and 6 * 16 + 15 = 111, the bytes of "Jo".
        for (std::size_t i = 0; i < hex.size(); i += 2)
            bytes += static_cast<char>(nibble(hex[i]) * 16 + nibble(hex[i + 1]));
    } else {
        throw OraError(ora::kInconsistentDatatypes);
    }
    const auto capacity = static_cast<std::size_t>(define.width);
    putBytes(slot, capacity, bytes, std::min(capacity, bytes.size()));
}

} // namespace

// The list must match the cases in write: a type accepted here but missing there would fail only
// when a row is fetched.
bool FetchWriter::supports(int externalType) noexcept
{
    switch (externalType) {
    case typecode::kVarchar2:
    case typecode::kNumber:
    case typecode::kInteger:
    case typecode::kFloat:
    case typecode::kString:
    case typecode::kVarnum:
    case typecode::kLong:
    case typecode::kDate:
    case typecode::kRaw:
    case typecode::kLongRaw:
    case typecode::kUnsigned:
    case typecode::kChar:
    case typecode::kCharz:
    case typecode::kTimestamp:
    case typecode::kTimestampTz:
    case typecode::kTimestampLtz:
    case typecode::kIntervalYm:
    case typecode::kIntervalDs:
        return true;
    default:
        return false;
    }
}

void FetchWriter::write(sqlite3_value* value, const ColumnInfo& column, const DefineSpec& define, std::size_t row,
                        const SessionState& state)
{
    const Slot slot = slotOf(define, row);
    if (sqlitevalue::isNull(value)) {
        // Without an indicator the caller could not tell NULL from data, so it becomes an error.
        if (slot.indicator == nullptr)
            throw OraError(ora::kFetchedNull);
        // The data bytes keep their earlier content; only the indicator of -1, the zero length and
        // the return code mark the NULL.
        setState(slot, -1, 0, ora::kFetchedNull);
        return;
    }
    switch (define.externalType) {
    case typecode::kVarchar2:
    case typecode::kString:
    case typecode::kLong:
    case typecode::kChar:
    case typecode::kCharz:
        writeText(value, column, define, slot, state);
        break;
    case typecode::kNumber:
    case typecode::kVarnum:
        writeNumber(value, define, slot);
        break;
    case typecode::kInteger:
    case typecode::kUnsigned:
        writeInteger(value, define, slot);
        break;
    case typecode::kFloat:
        writeFloat(value, define, slot);
        break;
    case typecode::kDate:
    case typecode::kTimestamp:
    case typecode::kTimestampTz:
    case typecode::kTimestampLtz:
        writeDateTime(value, column, define, slot, state);
        break;
    case typecode::kIntervalYm:
    case typecode::kIntervalDs:
        writeInterval(value, define, slot);
        break;
    case typecode::kRaw:
    case typecode::kLongRaw:
        writeRaw(value, define, slot);
        break;
    default:
        throw OraError(ora::kUnsupportedDatatype);
    }
}

} // namespace oraemu
