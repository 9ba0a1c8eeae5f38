// Conversions: TO_NUMBER, TO_CHAR, a value as a column stores it, TRANSLATE USING, HEXTORAW.
#include "oraemu/sql/SqlFunctionsInternal.h"

#include "oraemu/values/DateFormat.h"
#include "oraemu/values/NumberFormat.h"
#include "oraemu/values/OracleType.h"
#include "oraemu/values/Utf8.h"

namespace oraemu::sqlfunctions {

void toNumber(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    guarded(context, [&] {
        if (sqlitevalue::isNull(argv[0])) {
            sqlite3_result_null(context);
            return;
        }
        auto content = text(argv[0]);
        if (argc > 1 && content) {
            // Group separators and currency signs of the model are not part of the number.
            std::string cleaned;
            for (const char ch : *content) {
                if (ch != ',' && ch != '$')
                    cleaned += ch;
            }
            content = cleaned;
        }
        const auto value = OracleNumber::parse(content.value_or(std::string()));
        if (!value)
            throw OraError(ora::kInvalidNumber);
        resultNumber(context, *value);
    });
}

void toChar(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    guarded(context, [&] {
        if (sqlitevalue::isNull(argv[0])) {
            sqlite3_result_null(context);
            return;
        }
        const auto model = argc > 1 ? text(argv[1]) : std::nullopt;
        const int type = sqlite3_value_type(argv[0]);
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
            const auto value = number(argv[0]);
            resultText(context, model ? NumberFormat::format(*value, *model) : value->toText());
            return;
        }
        if (const auto date = dateArg(argv[0])) {
            std::string_view format = state(context).dateFormat;
            if (date->nanos != 0 || date->hasZone)
                format = date->hasZone ? DateFormat::kDefaultTimestampTz : DateFormat::kDefaultTimestamp;
            resultText(context, DateFormat::format(*date, model ? std::string_view(*model) : format));
            return;
        }
        const auto content = text(argv[0]);
        if (model) {
            if (const auto value = OracleNumber::parse(*content)) {
                resultText(context, NumberFormat::format(*value, *model));
                return;
            }
        }
        resultText(context, *content);
    });
}

/// A value as a column of a type stores it: the type code, then for CHAR its length and whether that counts
/// characters, for TIMESTAMP types the fractional digits. A CHAR is padded with blanks, a text for a NUMBER must
/// read as one (ORA-01722), a DATE has no fraction and a timestamp keeps the column's digits.
void storeAs(sqlite3_context* context, int, sqlite3_value** argv)
{
    guarded(context, [&] {
        if (sqlitevalue::isNull(argv[0])) {
            sqlite3_result_null(context);
            return;
        }
        const long long code = integerArg(argv[1]);
        const int type = sqlite3_value_type(argv[0]);
        if (code == typecode::kChar) {
            if (type == SQLITE_BLOB) {
                sqlite3_result_value(context, argv[0]);
                return;
            }
            std::string value = *text(argv[0]);
            const long long size = integerArg(argv[2]);
            const std::size_t used = integerArg(argv[3]) != 0 ? utf8::length(value) : value.size();
            if (size > 0 && used < static_cast<std::size_t>(size))
                value.append(static_cast<std::size_t>(size) - used, ' ');
            resultText(context, value);
            return;
        }
        if (code == typecode::kNumber) {
            if (type != SQLITE_TEXT) {
                sqlite3_result_value(context, argv[0]);
                return;
            }
            resultNumber(context, *number(argv[0]));
            return;
        }
        const auto date = dateArg(argv[0]);
        if (!date) {
            sqlite3_result_value(context, argv[0]);
            return;
        }
        if (code == typecode::kDate) {
            DateTimeValue value = *date;
            value.nanos = 0;
            value.hasZone = false;
            resultText(context, value.toText(false));
            return;
        }
        const TimeKind to = timeKindOf(code);
        DateTimeValue value = convertTime(roundFraction(*date, integerArg(argv[2])), TimeKind::Plain,
                                          to == TimeKind::Plain ? TimeKind::Plain : TimeKind::WithZone, state(context));
        if (to == TimeKind::LocalZone) {
            value = value.atZone(zoneOf(state(context).dbTimeZone));
            value.hasZone = false;
        }
        resultText(context, value.toText(true));
    });
}

/// TRANSLATE(x USING CHAR_CS | NCHAR_CS): the value as text, a RAW as its hexadecimal digits; the database keeps
/// every character set in Unicode.
void translateUsing(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_BLOB) {
        toChar(context, argc, argv);
        return;
    }
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const auto* bytes = static_cast<const unsigned char*>(sqlite3_value_blob(argv[0]));
    const int size = sqlite3_value_bytes(argv[0]);
    std::string out;
    out.reserve(static_cast<std::size_t>(size) * 2);
    for (int i = 0; i < size; ++i) {
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 15];
    }
    if (out.empty())
        sqlite3_result_null(context);
    else
        resultText(context, out);
}

void hexToRaw(sqlite3_context* context, int, sqlite3_value** argv)
{
    guarded(context, [&] {
        if (sqlite3_value_type(argv[0]) == SQLITE_BLOB) {
            sqlite3_result_value(context, argv[0]);
            return;
        }
        const auto content = text(argv[0]);
        if (!content) {
            sqlite3_result_null(context);
            return;
        }
        const auto nibble = [](char ch) {
            if (ch >= '0' && ch <= '9')
                return ch - '0';
            if (ch >= 'a' && ch <= 'f')
                return ch - 'a' + 10;
            if (ch >= 'A' && ch <= 'F')
                return ch - 'A' + 10;
            throw OraError(ora::kInvalidHex);
        };
        // An odd number of digits reads as if a zero led them.
        const std::string digits = content->size() % 2 != 0 ? "0" + *content : *content;
        std::string bytes;
        bytes.reserve(digits.size() / 2);
        for (std::size_t i = 0; i < digits.size(); i += 2)
            bytes += static_cast<char>(nibble(digits[i]) * 16 + nibble(digits[i + 1]));
        sqlite3_result_blob(context, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    });
}

} // namespace oraemu::sqlfunctions
