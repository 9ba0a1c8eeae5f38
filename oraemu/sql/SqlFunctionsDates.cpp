// Datetime functions: arithmetic, TO_DATE, casts, time zones, EXTRACT, intervals, the clock.
#include "oraemu/sql/SqlFunctionsInternal.h"

#include "oraemu/values/DateFormat.h"
#include "oraemu/values/OracleType.h"
#include "oraemu/values/Utf8.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace oraemu::sqlfunctions {

namespace {

/// A date moved by a number of days (a fraction is a time of day), rounded to the second; a DATE, as Oracle gives
/// for a DATE or TIMESTAMP plus a number.
void resultDatePlusDays(sqlite3_context* context, const DateTimeValue& date, const OracleNumber& days, bool minus)
{
    // Days become seconds: 1.5 gives 129600. Rounding afterwards absorbs the inexact binary form
    // of fractions such as 1/24, which comes out as 3600 seconds.
    const long double seconds = static_cast<long double>(days.toDouble()) * 86400.0L;
    const long long moved = static_cast<long long>(std::llround(minus ? -seconds : seconds));
    DateTimeValue local = date;
    // The zone is dropped without shifting the clock fields, so the result stays in the local time
    // the value was written in.
    local.hasZone = false;
    local.zoneMinutes = 0;
    local.nanos = 0;
    DateTimeValue result = DateTimeValue::fromEpochSeconds(local.epochSeconds() + moved, 0);
    // The range is checked on the moved date, since a valid start can still leave the calendar's
    // limits.
    if (!result.isValid())
        throw OraError(1841); // (full) year must be between -4713 and +9999, and not be 0
    resultText(context, result.toText(false));
}

} // namespace

// Accepts date + number and number + date. A NULL on either side gives NULL before the types are
// looked at.
void datetimeAdd(sqlite3_context* context, int, sqlite3_value** argv)
{
    guarded(context, [&] {
        if (sqlitevalue::isNull(argv[0]) || sqlitevalue::isNull(argv[1])) {
            sqlite3_result_null(context);
            return;
        }
        // If the first operand is no date, the second must be one and the first is read as the
        // number of days.
        const bool dateFirst = dateArg(argv[0]).has_value();
        const auto date = dateArg(argv[dateFirst ? 0 : 1]);
        const auto days = number(argv[dateFirst ? 1 : 0]);
        if (!date || !days)
            throw OraError(ora::kInconsistentDatatypes, "DATE");
        resultDatePlusDays(context, *date, *days, false);
    });
}

// The type of the second operand decides the result: date minus date is a number of days, date
// minus number is a date.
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
        // The date reading has to come before the numeric one, as both kinds of operand may arrive
        // as text.
        if (const auto other = dateArg(argv[1])) {
            // The days between two dates, a fraction for the time of day.
            const long long seconds = date->atZone(0).epochSeconds() - other->atZone(0).epochSeconds();
            // Whole days are returned as an integer, the rest as a floating value: 172800 seconds
            // give 2, 129600 give 1.5. The difference is counted in whole seconds after both sides
            // are moved to UTC.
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

// The parsed value loses its fraction and zone, because a DATE holds neither.
void toDate(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    guarded(context, [&] {
        const auto content = text(argv[0]);
        if (!content) {
            sqlite3_result_null(context);
            return;
        }
        // A NULL model falls back to the session's date format, just like a missing one.
        const std::string model =
            argc > 1 ? text(argv[1]).value_or(state(context).dateFormat) : state(context).dateFormat;
        // The parser gets the year and month of the statement time, so the same text can give
        // another result later; the function is therefore registered as not deterministic.
        const DateTimeValue& now = state(context).statementTime;
        DateTimeValue value = DateFormat::parse(*content, model, now.year, now.month);
        value.nanos = 0;
        value.hasZone = false;
        resultText(context, value.toText(false));
    });
}

// Works as toDate does but keeps the fraction, and without a model it uses the fixed default
// timestamp format, not the session's date format.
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
        // The zone mark goes while the clock fields stay as parsed.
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
            // The NULL check above has already returned, so the text can be dereferenced here.
            date = DateFormat::parse(*text(argv[0]), state(context).dateFormat, now.year, now.month);
        }
        DateTimeValue value = *date;
        // The cast keeps the local clock time of a zoned value and forgets the zone.
        value.hasZone = false;
        const long long precision = integerArg(argv[1]);
        // The size in nanoseconds of the last digit kept: precision 3 gives 1000000. Precision -1
        // or 0 skips the loop and leaves a full second, so a DATE rounds to the nearest second.
        std::uint32_t unit = 1000000000;
        for (long long digit = 0; digit < precision && digit < 9; ++digit)
            unit /= 10;
        // Adding half a unit before the integer division rounds half up: 123456789 at precision 3
        // becomes 123000000. At precision 9 the unit is 1 and nothing changes. The sum stays below
        // 1.5 billion, which fits 32 bits.
        const std::uint32_t rounded = (value.nanos + unit / 2) / unit * unit;
        // Rounding can reach a full second, as 999600000 does at precision 3. Going through epoch
        // seconds carries it into minutes, hours and days, so 23:59:59.9996 becomes midnight of
        // the next day.
        if (rounded >= 1000000000) {
            value = DateTimeValue::fromEpochSeconds(value.epochSeconds() + 1, 0);
        } else {
            value.nanos = rounded;
        }
        // Precision -1 writes the DATE form without a fraction, any other the timestamp form.
        resultText(context, value.toText(precision >= 0));
    });
}

// A zone text that does not parse as an offset counts as 0, that is UTC, without an error;
// tzOffset raises one instead.
int zoneOf(const std::string& zone)
{
    return parseZoneOffset(zone).value_or(0);
}

/// The fraction rounded to a number of digits, carrying into the seconds.
DateTimeValue roundFraction(DateTimeValue value, long long digits)
{
    // Digits of 0 or less round to whole seconds, and 9 or more leave the fraction as it is. With
    // 6 digits the unit is 1000, so 123456789 becomes 123457000.
    std::uint32_t unit = 1000000000;
    for (long long digit = 0; digit < digits && digit < 9; ++digit)
        unit /= 10;
    const std::uint32_t rounded = (value.nanos + unit / 2) / unit * unit;
    if (rounded < 1000000000) {
        value.nanos = rounded;
        return value;
    }
    // The new value is built from seconds alone, so the zone must be copied back or a zoned
    // timestamp would lose it on carry.
    DateTimeValue carried = DateTimeValue::fromEpochSeconds(value.epochSeconds() + 1, 0);
    carried.hasZone = value.hasZone;
    carried.zoneMinutes = value.zoneMinutes;
    return carried;
}

/// What a datetime value of a kind becomes as a value of another: a TIMESTAMP WITH LOCAL TIME ZONE is held in the
/// database's zone without a zone of its own, a DATE or TIMESTAMP is read in the session's zone.
DateTimeValue convertTime(DateTimeValue value, TimeKind from, TimeKind to, const SessionState& session)
{
    const int sessionZone = zoneOf(session.sessionTimeZone);
    const int dbZone = zoneOf(session.dbTimeZone);
    // The source kind matters for values without a zone of their own; one that carries a zone
    // already names its instant.
    if (!value.hasZone) {
        // The instant the value stands for: a local time of the database or of the session.
        value.hasZone = true;
        // This labels the clock fields with a zone and does not move them.
        value.zoneMinutes = from == TimeKind::LocalZone ? dbZone : sessionZone;
        // Moves the stored database time to the session's clock: 12:00 held at +00:00 becomes
        // 14:00 for a session at +02:00.
        if (from == TimeKind::LocalZone)
            value = value.atZone(sessionZone);
    }
    // From here on the value has a zone, so each case starts from a known instant.
    switch (to) {
    case TimeKind::Plain:
        // A TIMESTAMP keeps the local time of a zoned value.
        value.hasZone = false;
        break;
    case TimeKind::WithZone:
        // Nothing is left to do: the value has its own zone or the one given above.
        break;
    case TimeKind::LocalZone:
        // Shown in the session's zone; a column holds it in the database's (storeAs).
        value = value.atZone(sessionZone);
        break;
    }
    return value;
}

// Codes other than the two zoned ones count as plain, including 0 for an unknown type, so such
// values are read in the session's zone.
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
        // An empty result covers both NULL and a value that is no datetime; the first gives NULL,
        // the second an error.
        if (!value) {
            if (!sqlitevalue::isNull(argv[0]))
                throw OraError(ora::kInconsistentDatatypes);
            sqlite3_result_null(context);
            return;
        }
        const SessionState& session = state(context);
        // The conversion supplies a zone where there is none and leaves a zoned value alone, so
        // the shift to the session's zone must follow: 10:00 +05:00 shows as 07:00 +02:00 in a
        // session at +02:00.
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
        // The source's type code is needed because a stored local-zone timestamp has no zone in
        // its text and looks like a plain one.
        TimeKind from = timeKindOf(integerArg(argv[3]));
        if (!date) {
            const DateTimeValue& now = state(context).statementTime;
            date = DateFormat::parse(*text(argv[0]), state(context).dateFormat, now.year, now.month);
            // A text read by the session's format counts as a plain local time, whatever type code
            // was passed for it.
            from = TimeKind::Plain;
        }
        // The fraction is rounded first, so a carry into the seconds is part of the instant that
        // is then converted.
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
        // Nanoseconds are padded to nine digits, so 5 seconds and 70000000 nanoseconds read as
        // 5.070000000 and not 5.7. The sign is passed separately because a whole part of 0 can't
        // carry it: minus half a second is -0.500000000.
        const auto fraction = [](long long whole, std::uint32_t nanos, bool negative) {
            char buffer[48];
            std::snprintf(buffer, sizeof buffer, "%s%lld.%09u", negative ? "-" : "", whole,
                          static_cast<unsigned>(nanos));
            return *OracleNumber::parse(buffer);
        };
        // The readings are tried in order: datetime, year-month interval, day-second interval. The
        // first that fits decides which fields are valid.
        if (auto date = dateArg(argv[1])) {
            if (date->hasZone)
                *date = date->atZone(0);
            // Values and names are paired by index, so both arrays must change together. Field
            // names are compared exactly and must arrive in upper case.
            const long long parts[] = {date->year, date->month, date->day, date->hour, date->minute};
            const char* names[] = {"YEAR", "MONTH", "DAY", "HOUR", "MINUTE"};
            for (std::size_t i = 0; i < 5; ++i) {
                if (field == names[i]) {
                    sqlite3_result_int64(context, parts[i]);
                    return;
                }
            }
            // SECOND is handled apart from the whole-number fields because it includes the
            // fraction.
            if (field == "SECOND") {
                resultNumber(context, fraction(date->second, date->nanos, false));
                return;
            }
            throw OraError(ora::kInvalidExtractField);
        }
        // A blank separates days from the time in a day-second interval, so a text with one is
        // left to the next reading.
        if (const auto months = IntervalYearMonth::parse(*content); months && content->find(' ') == std::string::npos) {
            // The interval keeps one sign beside unsigned parts, so each extracted field gets it:
            // minus 1 year 6 months gives YEAR -1 and MONTH -6.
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
        // The text fits none of the three readings.
        throw OraError(ora::kInconsistentDatatypes);
    });
}

namespace {

/// The unit argument of NUMTOYMINTERVAL and NUMTODSINTERVAL, in any case and with blanks around.
std::string intervalUnit(sqlite3_value* value)
{
    std::string unit = utf8::toUpper(text(value).value_or(std::string()));
    const std::size_t first = unit.find_first_not_of(' ');
    const std::size_t last = unit.find_last_not_of(' ');
    // An empty or all-blank unit has no first character to cut from; it stays empty and matches no
    // unit name.
    return first == std::string::npos ? std::string() : unit.substr(first, last - first + 1);
}

} // namespace

void numToYearMonth(sqlite3_context* context, int, sqlite3_value** argv)
{
    guarded(context, [&] {
        const auto n = number(argv[0]);
        const std::string unit = intervalUnit(argv[1]);
        // The NULL test comes before the unit is compared, so a NULL unit gives NULL and not an
        // invalid unit error.
        if (!n || sqlitevalue::isNull(argv[1])) {
            sqlite3_result_null(context);
            return;
        }
        long double months = static_cast<long double>(n->toDouble());
        if (unit == "YEAR")
            months *= 12;
        else if (unit != "MONTH")
            throw OraError(ora::kInvalidIntervalUnit);
        // The magnitude is rounded to whole months and the sign handled apart: 1.5 years are 18
        // months, and -1.4 months become 1 month with a minus.
        const long double total = std::round(std::fabs(months));
        // Limits the years to nine digits, before the cast to an integer.
        if (total / 12 > 999999999.0L)
            throw OraError(ora::kIntervalPrecisionTooSmall);
        IntervalYearMonth value;
        // A value that rounds to zero, such as -0.3 months, gets no minus.
        value.negative = months < 0 && total > 0;
        // The cast cuts the fraction and the next line takes the rest: 18 months give 1 year and 6
        // months.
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
        // All units are brought to seconds first, so a fraction of a large unit spreads over the
        // smaller ones: 1.5 days become 129600 seconds, or 1 day and 12 hours.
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
        // The days have at most nine digits; checking here also keeps the later integer casts in
        // range.
        if (magnitude / 86400 > 999999999.0L)
            throw OraError(ora::kIntervalPrecisionTooSmall);
        long double whole = std::floor(magnitude);
        long long nanos = std::llround((magnitude - whole) * 1e9L);
        // Rounding to nanoseconds can give a full second: 1.9999999999 splits into 1 and
        // 1000000000 nanoseconds, which must become 2 and 0.
        if (nanos >= 1000000000) {
            whole += 1;
            nanos -= 1000000000;
        }
        const auto total = static_cast<long long>(whole);
        IntervalDaySecond value;
        // Tested after rounding, so a negative amount below half a nanosecond does not become a
        // negative zero.
        value.negative = seconds < 0 && (total > 0 || nanos > 0);
        // Splits the whole seconds: 90061 gives 1 day, 1 hour, 1 minute and 1 second.
        value.days = total / 86400;
        value.hours = static_cast<int>(total / 3600 % 24);
        value.minutes = static_cast<int>(total / 60 % 60);
        value.seconds = static_cast<int>(total % 60);
        value.nanos = static_cast<std::uint32_t>(nanos);
        resultText(context, value.toText());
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
        // The view refers to the argument's text or the session's string, and both outlive its use
        // in this call.
        std::string_view effective = *zone;
        // The two zone names are matched in any case and replaced by the session's stored offset;
        // other text goes to the parser as written.
        if (upperZone == "DBTIMEZONE")
            effective = state(context).dbTimeZone;
        else if (upperZone == "SESSIONTIMEZONE")
            effective = state(context).sessionTimeZone;
        const auto minutes = parseZoneOffset(effective);
        // Text that does not parse as an offset raises an error here, where zoneOf would fall back
        // to 0.
        if (!minutes)
            throw OraError(ora::kTimeZoneRegion);
        resultText(context, formatZoneOffset(*minutes));
    });
}

// Reads the session's statement time and not the system clock, so calls agree as long as that
// value is unchanged. Fraction and zone are cleared on a local copy.
void sysdate(sqlite3_context* context, int, sqlite3_value**)
{
    DateTimeValue now = state(context).statementTime;
    now.nanos = 0;
    now.hasZone = false;
    resultText(context, now.toText(false));
}

// Uses the same statement time as sysdate but keeps its fraction and zone.
void systimestamp(sqlite3_context* context, int, sqlite3_value**)
{
    resultText(context, state(context).statementTime.toText(true));
}

// Returns the stored setting as it was written, without parsing or normalising the offset.
void dbTimeZone(sqlite3_context* context, int, sqlite3_value**)
{
    resultText(context, state(context).dbTimeZone);
}

void sessionTimeZone(sqlite3_context* context, int, sqlite3_value**)
{
    resultText(context, state(context).sessionTimeZone);
}

} // namespace oraemu::sqlfunctions
