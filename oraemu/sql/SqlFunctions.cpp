#include "oraemu/sql/SqlFunctions.h"

#include "oraemu/OraError.h"
#include "oraemu/SessionState.h"
#include "oraemu/SqliteStatement.h"
#include "oraemu/values/Charsets.h"
#include "oraemu/values/DateFormat.h"
#include "oraemu/values/NumberFormat.h"
#include "oraemu/values/OracleType.h"
#include "oraemu/values/SqliteValue.h"
#include "oraemu/values/Utf8.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace oraemu {

namespace {

using sqlitevalue::number;
using sqlitevalue::resultNumber;
using sqlitevalue::resultText;
using sqlitevalue::text;

SessionState& state(sqlite3_context* context)
{
    return *static_cast<SessionState*>(sqlite3_user_data(context));
}

/// Runs a function body; an OraError becomes the statement's error.
template <typename F> void guarded(sqlite3_context* context, F&& body)
{
    try {
        body();
    } catch (const OraError& error) {
        sqlite3_result_error(context, error.message().data(), static_cast<int>(error.message().size()));
    } catch (const std::exception& error) {
        const std::string message = errorText(ora::kInternal, error.what());
        sqlite3_result_error(context, message.data(), static_cast<int>(message.size()));
    }
}

long long integerArg(sqlite3_value* value)
{
    const auto n = number(value);
    if (!n)
        return 0;
    const double v = n->toDouble();
    return static_cast<long long>(std::trunc(v));
}

/// A date or timestamp stored as text, or nullopt when the text is none.
std::optional<DateTimeValue> dateArg(sqlite3_value* value)
{
    if (sqlite3_value_type(value) != SQLITE_TEXT)
        return std::nullopt;
    const auto content = text(value);
    // A year before Christ is stored with its minus: "-0044-03-15 ...".
    const std::size_t dash = content && !content->empty() && content->front() == '-' ? 5 : 4;
    if (!content || content->size() < dash + 6 || (*content)[dash] != '-')
        return std::nullopt;
    return DateTimeValue::parse(*content);
}

void concat(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    guarded(context, [&] {
        std::string out;
        for (int i = 0; i < argc; ++i) {
            if (const auto part = text(argv[i]))
                out += *part;
        }
        resultText(context, out);
    });
}

/// The error of a constraint trigger: its argument is the Oracle message.
void raiseError(sqlite3_context* context, int, sqlite3_value** argv)
{
    const unsigned char* text = sqlite3_value_text(argv[0]);
    sqlite3_result_error(context, text != nullptr ? reinterpret_cast<const char*>(text) : "ORA-00600", -1);
}

void divide(sqlite3_context* context, int, sqlite3_value** argv)
{
    guarded(context, [&] {
        const auto left = number(argv[0]);
        const auto right = number(argv[1]);
        if (!left || !right) {
            sqlite3_result_null(context);
            return;
        }
        if (right->isZero())
            throw OraError(ora::kDivisorZero);
        const auto a = left->toInt64();
        const auto b = right->toInt64();
        if (a && b && *b != 0 && *a % *b == 0) {
            sqlite3_result_int64(context, *a / *b);
            return;
        }
        sqlite3_result_double(context, left->toDouble() / right->toDouble());
    });
}

/// A date moved by a number of days (a fraction is a time of day), rounded to the second; a DATE, as Oracle gives
/// for a DATE or TIMESTAMP plus a number.
void resultDatePlusDays(sqlite3_context* context, const DateTimeValue& date, const OracleNumber& days, bool minus)
{
    const long double seconds = static_cast<long double>(days.toDouble()) * 86400.0L;
    const long long moved = static_cast<long long>(std::llround(minus ? -seconds : seconds));
    DateTimeValue local = date;
    local.hasZone = false;
    local.zoneMinutes = 0;
    local.nanos = 0;
    DateTimeValue result = DateTimeValue::fromEpochSeconds(local.epochSeconds() + moved, 0);
    if (!result.isValid())
        throw OraError(1841); // (full) year must be between -4713 and +9999, and not be 0
    resultText(context, result.toText(false));
}

void datetimeAdd(sqlite3_context* context, int, sqlite3_value** argv)
{
    guarded(context, [&] {
        if (sqlitevalue::isNull(argv[0]) || sqlitevalue::isNull(argv[1])) {
            sqlite3_result_null(context);
            return;
        }
        const bool dateFirst = dateArg(argv[0]).has_value();
        const auto date = dateArg(argv[dateFirst ? 0 : 1]);
        const auto days = number(argv[dateFirst ? 1 : 0]);
        if (!date || !days)
            throw OraError(ora::kInconsistentDatatypes, "DATE");
        resultDatePlusDays(context, *date, *days, false);
    });
}

void datetimeSubtract(sqlite3_context* context, int, sqlite3_value** argv)
{
    guarded(context, [&] {
        if (sqlitevalue::isNull(argv[0]) || sqlitevalue::isNull(argv[1])) {
            sqlite3_result_null(context);
            return;
        }
        const auto date = dateArg(argv[0]);
        if (!date)
            throw OraError(ora::kInconsistentDatatypes, "DATE");
        if (const auto other = dateArg(argv[1])) {
            // The days between two dates, a fraction for the time of day.
            const long long seconds = date->atZone(0).epochSeconds() - other->atZone(0).epochSeconds();
            if (seconds % 86400 == 0)
                sqlite3_result_int64(context, seconds / 86400);
            else
                sqlite3_result_double(context, static_cast<double>(seconds) / 86400.0);
            return;
        }
        const auto days = number(argv[1]);
        if (!days)
            throw OraError(ora::kInconsistentDatatypes, "DATE");
        resultDatePlusDays(context, *date, *days, true);
    });
}

void substr(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    guarded(context, [&] {
        const auto source = text(argv[0]);
        if (!source || sqlitevalue::isNull(argv[1]) || (argc > 2 && sqlitevalue::isNull(argv[2]))) {
            sqlite3_result_null(context);
            return;
        }
        const long long length = static_cast<long long>(utf8::length(*source));
        long long start = integerArg(argv[1]);
        if (start == 0)
            start = 1;
        if (start < 0)
            start = length + start + 1;
        if (start < 1 || start > length) {
            sqlite3_result_null(context);
            return;
        }
        long long count = argc > 2 ? integerArg(argv[2]) : length;
        if (count < 1) {
            sqlite3_result_null(context);
            return;
        }
        const std::size_t from = utf8::offsetOfChar(*source, static_cast<std::size_t>(start - 1));
        const std::size_t to =
            from + utf8::offsetOfChar(std::string_view(*source).substr(from), static_cast<std::size_t>(count));
        resultText(context, source->substr(from, to - from));
    });
}

void instr(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    guarded(context, [&] {
        const auto haystack = text(argv[0]);
        const auto needle = text(argv[1]);
        if (!haystack || !needle || (argc > 2 && sqlitevalue::isNull(argv[2])) ||
            (argc > 3 && sqlitevalue::isNull(argv[3]))) {
            sqlite3_result_null(context);
            return;
        }
        const long long position = argc > 2 ? integerArg(argv[2]) : 1;
        const long long occurrence = argc > 3 ? integerArg(argv[3]) : 1;
        if (position == 0 || occurrence < 1) {
            sqlite3_result_int64(context, 0);
            return;
        }
        // Work on code points so that positions count characters.
        std::u32string chars;
        std::u32string pattern;
        for (std::size_t pos = 0; pos < haystack->size();)
            chars.push_back(utf8::decode(*haystack, pos));
        for (std::size_t pos = 0; pos < needle->size();)
            pattern.push_back(utf8::decode(*needle, pos));
        const long long size = static_cast<long long>(chars.size());
        long long found = 0;
        long long seen = 0;
        if (position > 0) {
            for (long long i = position - 1; i + static_cast<long long>(pattern.size()) <= size; ++i) {
                if (chars.compare(static_cast<std::size_t>(i), pattern.size(), pattern) == 0 && ++seen == occurrence) {
                    found = i + 1;
                    break;
                }
            }
        } else {
            for (long long i = size + position; i >= 0; --i) {
                if (i + static_cast<long long>(pattern.size()) <= size &&
                    chars.compare(static_cast<std::size_t>(i), pattern.size(), pattern) == 0 && ++seen == occurrence) {
                    found = i + 1;
                    break;
                }
            }
        }
        sqlite3_result_int64(context, found);
    });
}

void upper(sqlite3_context* context, int, sqlite3_value** argv)
{
    guarded(context, [&] {
        const auto source = text(argv[0]);
        source ? resultText(context, utf8::toUpper(*source)) : sqlite3_result_null(context);
    });
}

void lower(sqlite3_context* context, int, sqlite3_value** argv)
{
    guarded(context, [&] {
        const auto source = text(argv[0]);
        source ? resultText(context, utf8::toLower(*source)) : sqlite3_result_null(context);
    });
}

void length(sqlite3_context* context, int, sqlite3_value** argv)
{
    guarded(context, [&] {
        const auto source = text(argv[0]);
        source ? sqlite3_result_int64(context, static_cast<long long>(utf8::length(*source)))
               : sqlite3_result_null(context);
    });
}

void replace(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    guarded(context, [&] {
        const auto source = text(argv[0]);
        if (!source) {
            sqlite3_result_null(context);
            return;
        }
        const auto search = text(argv[1]);
        if (!search) {
            resultText(context, *source);
            return;
        }
        const std::string replacement = argc > 2 ? text(argv[2]).value_or(std::string()) : std::string();
        std::string out;
        std::size_t pos = 0;
        for (;;) {
            const std::size_t found = source->find(*search, pos);
            if (found == std::string::npos)
                break;
            out.append(*source, pos, found - pos);
            out += replacement;
            pos = found + search->size();
        }
        out.append(*source, pos, std::string::npos);
        resultText(context, out);
    });
}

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

void toDate(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    guarded(context, [&] {
        const auto content = text(argv[0]);
        if (!content) {
            sqlite3_result_null(context);
            return;
        }
        const std::string model =
            argc > 1 ? text(argv[1]).value_or(state(context).dateFormat) : state(context).dateFormat;
        const DateTimeValue& now = state(context).statementTime;
        DateTimeValue value = DateFormat::parse(*content, model, now.year, now.month);
        value.nanos = 0;
        value.hasZone = false;
        resultText(context, value.toText(false));
    });
}

void toTimestamp(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    guarded(context, [&] {
        const auto content = text(argv[0]);
        if (!content) {
            sqlite3_result_null(context);
            return;
        }
        const std::string model = argc > 1 ? text(argv[1]).value_or(std::string(DateFormat::kDefaultTimestamp))
                                           : std::string(DateFormat::kDefaultTimestamp);
        const DateTimeValue& now = state(context).statementTime;
        DateTimeValue value = DateFormat::parse(*content, model, now.year, now.month);
        value.hasZone = false;
        resultText(context, value.toText(true));
    });
}

/// CAST(x AS DATE) (precision -1) and CAST(x AS TIMESTAMP(p)): the fraction rounded to the precision.
void castDateTime(sqlite3_context* context, int, sqlite3_value** argv)
{
    guarded(context, [&] {
        if (sqlitevalue::isNull(argv[0])) {
            sqlite3_result_null(context);
            return;
        }
        std::optional<DateTimeValue> date = dateArg(argv[0]);
        if (!date) {
            // A text converts by the session's date format, as TO_DATE does.
            const DateTimeValue& now = state(context).statementTime;
            date = DateFormat::parse(*text(argv[0]), state(context).dateFormat, now.year, now.month);
        }
        DateTimeValue value = *date;
        value.hasZone = false;
        const long long precision = integerArg(argv[1]);
        std::uint32_t unit = 1000000000;
        for (long long digit = 0; digit < precision && digit < 9; ++digit)
            unit /= 10;
        const std::uint32_t rounded = (value.nanos + unit / 2) / unit * unit;
        if (rounded >= 1000000000) {
            value = DateTimeValue::fromEpochSeconds(value.epochSeconds() + 1, 0);
        } else {
            value.nanos = rounded;
        }
        resultText(context, value.toText(precision >= 0));
    });
}

int zoneOf(const std::string& zone)
{
    return parseZoneOffset(zone).value_or(0);
}

/// The fraction rounded to a number of digits, carrying into the seconds.
DateTimeValue roundFraction(DateTimeValue value, long long digits)
{
    std::uint32_t unit = 1000000000;
    for (long long digit = 0; digit < digits && digit < 9; ++digit)
        unit /= 10;
    const std::uint32_t rounded = (value.nanos + unit / 2) / unit * unit;
    if (rounded < 1000000000) {
        value.nanos = rounded;
        return value;
    }
    DateTimeValue carried = DateTimeValue::fromEpochSeconds(value.epochSeconds() + 1, 0);
    carried.hasZone = value.hasZone;
    carried.zoneMinutes = value.zoneMinutes;
    return carried;
}

/// What a datetime value of a kind becomes as a value of another: a TIMESTAMP WITH LOCAL TIME ZONE is held in the
/// database's zone without a zone of its own, a DATE or TIMESTAMP is read in the session's zone.
enum class TimeKind { Plain = 0, WithZone = 1, LocalZone = 2 };

DateTimeValue convertTime(DateTimeValue value, TimeKind from, TimeKind to, const SessionState& session)
{
    const int sessionZone = zoneOf(session.sessionTimeZone);
    const int dbZone = zoneOf(session.dbTimeZone);
    if (!value.hasZone) {
        // The instant the value stands for: a local time of the database or of the session.
        value.hasZone = true;
        value.zoneMinutes = from == TimeKind::LocalZone ? dbZone : sessionZone;
        if (from == TimeKind::LocalZone)
            value = value.atZone(sessionZone);
    }
    switch (to) {
    case TimeKind::Plain:
        // A TIMESTAMP keeps the local time of a zoned value.
        value.hasZone = false;
        break;
    case TimeKind::WithZone:
        break;
    case TimeKind::LocalZone:
        // Shown in the session's zone; a column holds it in the database's (storeAs).
        value = value.atZone(sessionZone);
        break;
    }
    return value;
}

TimeKind timeKindOf(long long code)
{
    if (code == typecode::kTimestampTz)
        return TimeKind::WithZone;
    if (code == typecode::kTimestampLtz)
        return TimeKind::LocalZone;
    return TimeKind::Plain;
}

/// x AT LOCAL: the instant in the session's zone, as a TIMESTAMP WITH TIME ZONE; the argument after x is the Oracle
/// type code of x where the statement tells it (0 when not).
void atLocal(sqlite3_context* context, int, sqlite3_value** argv)
{
    guarded(context, [&] {
        const auto value = dateArg(argv[0]);
        if (!value) {
            if (!sqlitevalue::isNull(argv[0]))
                throw OraError(ora::kInconsistentDatatypes);
            sqlite3_result_null(context);
            return;
        }
        const SessionState& session = state(context);
        DateTimeValue shown = convertTime(*value, timeKindOf(integerArg(argv[1])), TimeKind::WithZone, session);
        resultText(context, shown.atZone(zoneOf(session.sessionTimeZone)).toText(true));
    });
}

/// CAST(x AS TIMESTAMP(p) [WITH [LOCAL] TIME ZONE]): the precision, the target's type code and x's.
void castTimestamp(sqlite3_context* context, int, sqlite3_value** argv)
{
    guarded(context, [&] {
        if (sqlitevalue::isNull(argv[0])) {
            sqlite3_result_null(context);
            return;
        }
        std::optional<DateTimeValue> date = dateArg(argv[0]);
        TimeKind from = timeKindOf(integerArg(argv[3]));
        if (!date) {
            const DateTimeValue& now = state(context).statementTime;
            date = DateFormat::parse(*text(argv[0]), state(context).dateFormat, now.year, now.month);
            from = TimeKind::Plain;
        }
        const DateTimeValue value = convertTime(roundFraction(*date, integerArg(argv[1])), from,
                                                timeKindOf(integerArg(argv[2])), state(context));
        resultText(context, value.toText(true));
    });
}

/// EXTRACT(field FROM x) of a datetime or an interval; a zoned value gives its fields in UTC, as Oracle's do.
void extractField(sqlite3_context* context, int, sqlite3_value** argv)
{
    guarded(context, [&] {
        const auto field = text(argv[0]).value_or(std::string());
        const auto content = text(argv[1]);
        if (!content) {
            sqlite3_result_null(context);
            return;
        }
        const auto fraction = [](long long whole, std::uint32_t nanos, bool negative) {
            char buffer[48];
            std::snprintf(buffer, sizeof buffer, "%s%lld.%09u", negative ? "-" : "", whole,
                          static_cast<unsigned>(nanos));
            return *OracleNumber::parse(buffer);
        };
        if (auto date = dateArg(argv[1])) {
            if (date->hasZone)
                *date = date->atZone(0);
            const long long parts[] = {date->year, date->month, date->day, date->hour, date->minute};
            const char* names[] = {"YEAR", "MONTH", "DAY", "HOUR", "MINUTE"};
            for (std::size_t i = 0; i < 5; ++i) {
                if (field == names[i]) {
                    sqlite3_result_int64(context, parts[i]);
                    return;
                }
            }
            if (field == "SECOND") {
                resultNumber(context, fraction(date->second, date->nanos, false));
                return;
            }
            throw OraError(ora::kInvalidExtractField);
        }
        if (const auto months = IntervalYearMonth::parse(*content); months && content->find(' ') == std::string::npos) {
            const long long sign = months->negative ? -1 : 1;
            if (field == "YEAR")
                sqlite3_result_int64(context, sign * months->years);
            else if (field == "MONTH")
                sqlite3_result_int64(context, sign * months->months);
            else
                throw OraError(ora::kInvalidExtractField);
            return;
        }
        if (const auto span = IntervalDaySecond::parse(*content)) {
            const long long sign = span->negative ? -1 : 1;
            if (field == "DAY")
                sqlite3_result_int64(context, sign * span->days);
            else if (field == "HOUR")
                sqlite3_result_int64(context, sign * span->hours);
            else if (field == "MINUTE")
                sqlite3_result_int64(context, sign * span->minutes);
            else if (field == "SECOND")
                resultNumber(context, fraction(span->seconds, span->nanos, span->negative));
            else
                throw OraError(ora::kInvalidExtractField);
            return;
        }
        throw OraError(ora::kInconsistentDatatypes);
    });
}

/// The unit argument of NUMTOYMINTERVAL and NUMTODSINTERVAL, in any case and with blanks around.
std::string intervalUnit(sqlite3_value* value)
{
    std::string unit = utf8::toUpper(text(value).value_or(std::string()));
    const std::size_t first = unit.find_first_not_of(' ');
    const std::size_t last = unit.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : unit.substr(first, last - first + 1);
}

void numToYearMonth(sqlite3_context* context, int, sqlite3_value** argv)
{
    guarded(context, [&] {
        const auto n = number(argv[0]);
        const std::string unit = intervalUnit(argv[1]);
        if (!n || sqlitevalue::isNull(argv[1])) {
            sqlite3_result_null(context);
            return;
        }
        long double months = static_cast<long double>(n->toDouble());
        if (unit == "YEAR")
            months *= 12;
        else if (unit != "MONTH")
            throw OraError(ora::kInvalidIntervalUnit);
        const long double total = std::round(std::fabs(months));
        if (total / 12 > 999999999.0L)
            throw OraError(ora::kIntervalPrecisionTooSmall);
        IntervalYearMonth value;
        value.negative = months < 0 && total > 0;
        value.years = static_cast<long long>(total / 12);
        value.months = static_cast<int>(total - static_cast<long double>(value.years) * 12);
        resultText(context, value.toText());
    });
}

void numToDaySecond(sqlite3_context* context, int, sqlite3_value** argv)
{
    guarded(context, [&] {
        const auto n = number(argv[0]);
        const std::string unit = intervalUnit(argv[1]);
        if (!n || sqlitevalue::isNull(argv[1])) {
            sqlite3_result_null(context);
            return;
        }
        long double seconds = static_cast<long double>(n->toDouble());
        if (unit == "DAY")
            seconds *= 86400;
        else if (unit == "HOUR")
            seconds *= 3600;
        else if (unit == "MINUTE")
            seconds *= 60;
        else if (unit != "SECOND")
            throw OraError(ora::kInvalidIntervalUnit);
        const long double magnitude = std::fabs(seconds);
        if (magnitude / 86400 > 999999999.0L)
            throw OraError(ora::kIntervalPrecisionTooSmall);
        long double whole = std::floor(magnitude);
        long long nanos = std::llround((magnitude - whole) * 1e9L);
        if (nanos >= 1000000000) {
            whole += 1;
            nanos -= 1000000000;
        }
        const auto total = static_cast<long long>(whole);
        IntervalDaySecond value;
        value.negative = seconds < 0 && (total > 0 || nanos > 0);
        value.days = total / 86400;
        value.hours = static_cast<int>(total / 3600 % 24);
        value.minutes = static_cast<int>(total / 60 % 60);
        value.seconds = static_cast<int>(total % 60);
        value.nanos = static_cast<std::uint32_t>(nanos);
        resultText(context, value.toText());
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

/// A sequence as the dictionary keeps it; a bound beyond 64 bits is no bound.
struct SequenceRow {
    long long object = 0;
    long long increment = 1;
    std::optional<long long> minValue;
    std::optional<long long> maxValue;
    bool cycle = false;
    long long next = 1; ///< the dictionary's last number: the value NEXTVAL gives next
};

std::optional<SequenceRow> findSequence(sqlite3* db, const std::string& owner, const std::string& name)
{
    // Below 8.0 SEQ$ names CYCLE# CYCLE: the columns are read by name.
    SqliteStatement query(db, "SELECT s.* FROM sys.\"SEQ$\" s JOIN sys.\"OBJ$\" o ON o.\"OBJ#\" = s.\"OBJ#\""
                              " JOIN sys.\"USER$\" u ON u.\"USER#\" = o.\"OWNER#\" WHERE u.\"NAME\" = ?1 AND"
                              " o.\"NAME\" = ?2");
    query.bind(1, owner).bind(2, name);
    if (!query.step())
        return std::nullopt;
    SequenceRow row;
    sqlite3_stmt* stmt = query.handle();
    for (int column = 0; column < sqlite3_column_count(stmt); ++column) {
        const std::string_view label = sqlite3_column_name(stmt, column);
        const auto value = number(sqlite3_column_value(stmt, column));
        const std::optional<long long> integer = value ? value->toInt64() : std::nullopt;
        if (label == "OBJ#")
            row.object = integer.value_or(0);
        else if (label == "INCREMENT$")
            row.increment = integer.value_or(1);
        else if (label == "MINVALUE")
            row.minValue = integer;
        else if (label == "MAXVALUE")
            row.maxValue = integer;
        else if (label == "CYCLE#" || label == "CYCLE")
            row.cycle = row.cycle || integer.value_or(0) != 0;
        else if (label == "HIGHWATER")
            row.next = integer.value_or(1);
    }
    return row;
}

/// The next number of the sequence named by owner and name. Every number is written back to the dictionary
/// at once, as a sequence without a cache does, so that its last number reads what the next call gives.
void nextValue(sqlite3_context* context, int, sqlite3_value** argv)
{
    guarded(context, [&] {
        const std::string owner = text(argv[0]).value_or(std::string());
        const std::string name = text(argv[1]).value_or(std::string());
        sqlite3* db = sqlite3_context_db_handle(context);
        const auto sequence = findSequence(db, owner, name);
        if (!sequence)
            throw OraError(ora::kSequenceNotFound);
        long long value = sequence->next;
        const bool ascending = sequence->increment > 0;
        if (ascending && sequence->maxValue && value > *sequence->maxValue) {
            if (!sequence->cycle)
                throw OraError(ora::kSequenceExhausted, name);
            value = sequence->minValue.value_or(1);
        } else if (!ascending && sequence->minValue && value < *sequence->minValue) {
            if (!sequence->cycle)
                throw OraError::withMessage(ora::kSequenceExhausted,
                                            "ORA-08004: sequence " + name +
                                                ".NEXTVAL goes below MINVALUE and cannot be instantiated");
            value = sequence->maxValue.value_or(-1);
        }
        long long after = 0;
        if (__builtin_add_overflow(value, sequence->increment, &after))
            throw OraError(ora::kSequenceExhausted, name);
        SqliteStatement update(db, "UPDATE sys.\"SEQ$\" SET \"HIGHWATER\" = ?2 WHERE \"OBJ#\" = ?1");
        update.bind(1, sequence->object).bind(2, after);
        update.step();
        state(context).sequenceValues[owner + "." + name] = value;
        sqlite3_result_int64(context, value);
    });
}

void currentValue(sqlite3_context* context, int, sqlite3_value** argv)
{
    guarded(context, [&] {
        const std::string owner = text(argv[0]).value_or(std::string());
        const std::string name = text(argv[1]).value_or(std::string());
        const auto& drawn = state(context).sequenceValues;
        const auto found = drawn.find(owner + "." + name);
        if (found != drawn.end()) {
            sqlite3_result_int64(context, found->second);
            return;
        }
        if (!findSequence(sqlite3_context_db_handle(context), owner, name))
            throw OraError(ora::kSequenceNotFound);
        throw OraError(ora::kCurrvalNotDefined, name);
    });
}

void sign(sqlite3_context* context, int, sqlite3_value** argv)
{
    guarded(context, [&] {
        const auto value = number(argv[0]);
        if (!value)
            sqlite3_result_null(context);
        else
            sqlite3_result_int64(context, value->isZero() ? 0 : (value->isNegative() ? -1 : 1));
    });
}

void modulo(sqlite3_context* context, int, sqlite3_value** argv)
{
    guarded(context, [&] {
        const auto m = number(argv[0]);
        const auto n = number(argv[1]);
        if (!m || !n) {
            sqlite3_result_null(context);
            return;
        }
        if (n->isZero()) {
            resultNumber(context, *m);
            return;
        }
        const auto a = m->toInt64();
        const auto b = n->toInt64();
        if (a && b) {
            sqlite3_result_int64(context, *a % *b); // C++ keeps the sign of the dividend, as Oracle does
            return;
        }
        const double x = m->toDouble();
        const double y = n->toDouble();
        sqlite3_result_double(context, x - y * std::trunc(x / y));
    });
}

void truncate(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    guarded(context, [&] {
        if (sqlitevalue::isNull(argv[0])) {
            sqlite3_result_null(context);
            return;
        }
        if (const auto date = dateArg(argv[0])) {
            std::string model = "DD";
            if (argc > 1)
                model = utf8::toUpper(text(argv[1]).value_or("DD"));
            DateTimeValue value = *date;
            value.hour = value.minute = value.second = 0;
            value.nanos = 0;
            value.hasZone = false;
            if (model == "MM" || model == "MON" || model == "MONTH")
                value.day = 1;
            else if (model == "YYYY" || model == "YEAR" || model == "YY" || model == "RR")
                value.day = value.month = 1;
            else if (model != "DD" && model != "DDD" && model != "J")
                throw OraError(ora::kDateFormatNotRecognized);
            resultText(context, value.toText(false));
            return;
        }
        const auto value = number(argv[0]);
        const long long digits = argc > 1 ? integerArg(argv[1]) : 0;
        if (const auto integer = value->toInt64(); integer && digits >= 0) {
            sqlite3_result_int64(context, *integer);
            return;
        }
        const double scale = std::pow(10.0, static_cast<double>(digits));
        const auto truncated = OracleNumber::fromDouble(std::trunc(value->toDouble() * scale) / scale);
        resultNumber(context, truncated ? *truncated : *value);
    });
}

/// LTRIM and RTRIM: the characters of the set (a blank when none is given) removed from one end.
template <bool Left> void trimSet(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    guarded(context, [&] {
        const auto source = text(argv[0]);
        const auto set = argc > 1 ? text(argv[1]) : std::optional<std::string>(" ");
        if (!source || !set) {
            sqlite3_result_null(context);
            return;
        }
        std::vector<char32_t> members;
        for (std::size_t pos = 0; pos < set->size();)
            members.push_back(utf8::decode(*set, pos));
        const auto isMember = [&](char32_t ch) {
            return std::find(members.begin(), members.end(), ch) != members.end();
        };
        std::vector<std::size_t> starts; // byte offset of every character, and the end
        std::vector<char32_t> chars;
        for (std::size_t pos = 0; pos < source->size();) {
            starts.push_back(pos);
            chars.push_back(utf8::decode(*source, pos));
        }
        starts.push_back(source->size());
        std::size_t first = 0;
        std::size_t last = chars.size();
        if (Left) {
            while (first < last && isMember(chars[first]))
                ++first;
        } else {
            while (last > first && isMember(chars[last - 1]))
                --last;
        }
        resultText(context, source->substr(starts[first], starts[last] - starts[first]));
    });
}

void floorOf(sqlite3_context* context, int, sqlite3_value** argv)
{
    guarded(context, [&] {
        const auto value = number(argv[0]);
        if (!value) {
            sqlite3_result_null(context);
            return;
        }
        if (const auto integer = value->toInt64()) {
            sqlite3_result_int64(context, *integer);
            return;
        }
        const auto result = OracleNumber::fromDouble(std::floor(value->toDouble()));
        resultNumber(context, result ? *result : *value);
    });
}

/// NLS_CHARSET_DECL_LEN(bytes, charset id): the declared length in characters of a column of that width.
void charsetDeclLen(sqlite3_context* context, int, sqlite3_value** argv)
{
    guarded(context, [&] {
        const auto bytes = number(argv[0]);
        const auto id = number(argv[1]);
        const auto name = id && id->toInt64() ? Charsets::nameOf(static_cast<int>(*id->toInt64())) : std::nullopt;
        if (!bytes || !name) {
            sqlite3_result_null(context);
            return;
        }
        const long long width = Charsets::maxBytesPerChar(*name);
        sqlite3_result_int64(context, integerArg(argv[0]) / width);
    });
}

void bitAnd(sqlite3_context* context, int, sqlite3_value** argv)
{
    guarded(context, [&] {
        if (sqlitevalue::isNull(argv[0]) || sqlitevalue::isNull(argv[1])) {
            sqlite3_result_null(context);
            return;
        }
        sqlite3_result_int64(context, integerArg(argv[0]) & integerArg(argv[1]));
    });
}

void charsetId(sqlite3_context* context, int, sqlite3_value** argv)
{
    guarded(context, [&] {
        const auto name = text(argv[0]);
        if (!name) {
            sqlite3_result_null(context);
            return;
        }
        std::string upperName = utf8::toUpper(*name);
        if (upperName == "CHAR_CS")
            upperName = state(context).databaseCharset;
        else if (upperName == "NCHAR_CS")
            upperName = state(context).nationalCharset;
        const auto id = Charsets::idOf(upperName);
        id ? sqlite3_result_int64(context, *id) : sqlite3_result_null(context);
    });
}

void charsetName(sqlite3_context* context, int, sqlite3_value** argv)
{
    guarded(context, [&] {
        const auto id = number(argv[0]);
        const auto name = id && id->toInt64() ? Charsets::nameOf(static_cast<int>(*id->toInt64())) : std::nullopt;
        name ? resultText(context, *name) : sqlite3_result_null(context);
    });
}

void tzOffset(sqlite3_context* context, int, sqlite3_value** argv)
{
    guarded(context, [&] {
        const auto zone = text(argv[0]);
        if (!zone) {
            sqlite3_result_null(context);
            return;
        }
        const std::string upperZone = utf8::toUpper(*zone);
        std::string_view effective = *zone;
        if (upperZone == "DBTIMEZONE")
            effective = state(context).dbTimeZone;
        else if (upperZone == "SESSIONTIMEZONE")
            effective = state(context).sessionTimeZone;
        const auto minutes = parseZoneOffset(effective);
        if (!minutes)
            throw OraError(ora::kTimeZoneRegion);
        resultText(context, formatZoneOffset(*minutes));
    });
}

void sysdate(sqlite3_context* context, int, sqlite3_value**)
{
    DateTimeValue now = state(context).statementTime;
    now.nanos = 0;
    now.hasZone = false;
    resultText(context, now.toText(false));
}

void systimestamp(sqlite3_context* context, int, sqlite3_value**)
{
    resultText(context, state(context).statementTime.toText(true));
}

void user(sqlite3_context* context, int, sqlite3_value**)
{
    resultText(context, state(context).user);
}

void uid(sqlite3_context* context, int, sqlite3_value**)
{
    sqlite3_result_int64(context, state(context).userId);
}

void dbTimeZone(sqlite3_context* context, int, sqlite3_value**)
{
    resultText(context, state(context).dbTimeZone);
}

void sessionTimeZone(sqlite3_context* context, int, sqlite3_value**)
{
    resultText(context, state(context).sessionTimeZone);
}

/// An 18-character extended row id: object, file, block and row in Oracle's base-64 digits.
void rowid(sqlite3_context* context, int, sqlite3_value** argv)
{
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto object = static_cast<unsigned long long>(sqlite3_value_int64(argv[0]));
    const auto row = static_cast<unsigned long long>(sqlite3_value_int64(argv[1]));
    const auto put = [](std::string& out, unsigned long long value, int digits) {
        for (int i = digits - 1; i >= 0; --i)
            out += kDigits[(value >> (6 * i)) & 0x3F];
    };
    std::string out;
    put(out, object, 6);
    put(out, 4, 3);
    put(out, row >> 16, 6);
    put(out, row & 0xFFFF, 3);
    resultText(context, out);
}

struct Registration {
    const char* name;
    int arguments; // -1: any number
    void (*function)(sqlite3_context*, int, sqlite3_value**);
    bool deterministic;
};

constexpr Registration kFunctions[] = {
    {"ora_concat", -1, concat, true},
    {"oraemu_raise", 1, raiseError, false},
    {"ora_div", 2, divide, true},
    {"ora_datetime_add", 2, datetimeAdd, true},
    {"ora_datetime_sub", 2, datetimeSubtract, true},
    {"ora_substr", 2, substr, true},
    {"ora_substr", 3, substr, true},
    {"ora_instr", 2, instr, true},
    {"ora_instr", 3, instr, true},
    {"ora_instr", 4, instr, true},
    {"ora_upper", 1, upper, true},
    {"ora_lower", 1, lower, true},
    {"ora_length", 1, length, true},
    {"ora_replace", 2, replace, true},
    {"ora_replace", 3, replace, true},
    {"ora_to_number", 1, toNumber, true},
    {"ora_to_number", 2, toNumber, true},
    {"ora_to_char", 1, toChar, false},
    {"ora_to_char", 2, toChar, true},
    {"ora_to_date", 1, toDate, false},
    {"ora_to_date", 2, toDate, false},
    {"ora_to_date", 3, toDate, false}, // the NLS parameters name the Gregorian calendar the dates are in
    {"ora_to_timestamp", 1, toTimestamp, false},
    {"ora_to_timestamp", 2, toTimestamp, false},
    {"ora_hextoraw", 1, hexToRaw, true},
    {"ora_cast_datetime", 2, castDateTime, false},
    {"ora_cast_timestamp", 4, castTimestamp, false},
    {"ora_at_local", 2, atLocal, false},
    {"ora_extract", 2, extractField, true},
    {"ora_numtoyminterval", 2, numToYearMonth, true},
    {"ora_numtodsinterval", 2, numToDaySecond, true},
    {"ora_store", 4, storeAs, false},
    {"ora_translate_using", 1, translateUsing, false},
    {"ora_nextval", 2, nextValue, false},
    {"ora_currval", 2, currentValue, false},
    {"ora_sign", 1, sign, true},
    {"ora_mod", 2, modulo, true},
    {"ora_trunc", 1, truncate, true},
    {"ora_trunc", 2, truncate, true},
    {"ora_bitand", 2, bitAnd, true},
    {"ora_ltrim", 1, trimSet<true>, true},
    {"ora_ltrim", 2, trimSet<true>, true},
    {"ora_rtrim", 1, trimSet<false>, true},
    {"ora_rtrim", 2, trimSet<false>, true},
    {"ora_floor", 1, floorOf, true},
    {"ora_nls_charset_decl_len", 2, charsetDeclLen, true},
    {"ora_nls_charset_id", 1, charsetId, false},
    {"ora_nls_charset_name", 1, charsetName, true},
    {"ora_tz_offset", 1, tzOffset, false},
    {"ora_sysdate", 0, sysdate, false},
    {"ora_systimestamp", 0, systimestamp, false},
    {"ora_user", 0, user, false},
    {"ora_uid", 0, uid, false},
    {"ora_dbtimezone", 0, dbTimeZone, false},
    {"ora_sessiontimezone", 0, sessionTimeZone, false},
    {"ora_rowid", 2, rowid, true},
};

} // namespace

void SqlFunctions::registerAll(sqlite3* db, SessionState* sessionState)
{
    for (const Registration& entry : kFunctions) {
        const int flags = SQLITE_UTF8 | (entry.deterministic ? SQLITE_DETERMINISTIC : 0);
        sqlite3_create_function_v2(db, entry.name, entry.arguments, flags, sessionState, entry.function, nullptr,
                                   nullptr, nullptr);
    }
}

} // namespace oraemu
