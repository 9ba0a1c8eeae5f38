// Numeric functions: exact division, SIGN, MOD, TRUNC, FLOOR, BITAND.
#include "oraemu/sql/SqlFunctionsInternal.h"

#include "oraemu/values/Utf8.h"

#include <cmath>

namespace oraemu::sqlfunctions {

// NULL is settled before the zero test, so NULL / 0 is NULL and not an error.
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
        // The integer path is taken only when nothing remains: 6 / 3 gives the integer 2, while 7
        // / 2 falls through to the double 3.5. The zero test must stand before the remainder,
        // which is undefined for a zero divisor.
        if (a && b && *b != 0 && *a % *b == 0) {
            sqlite3_result_int64(context, *a / *b);
            return;
        }
        sqlite3_result_double(context, left->toDouble() / right->toDouble());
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
        // MOD by zero returns the dividend instead of raising an error; it also keeps a zero
        // divisor away from the % below.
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
        // Cutting the quotient toward zero gives the same sign rule as the integer path: for -7.5
        // and 2 the quotient -3.75 becomes -3, leaving -1.5.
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
        // One function serves dates and numbers: the argument is tried as a date first, and only
        // what is no date goes on to the numeric part.
        if (const auto date = dateArg(argv[0])) {
            std::string model = "DD";
            if (argc > 1)
                model = utf8::toUpper(text(argv[1]).value_or("DD"));
            DateTimeValue value = *date;
            // The time is cleared for every model, then the larger units are reset as needed: 17
            // May 2024 13:45 becomes 17 May at midnight for DD, 1 May for MM and 1 January for
            // YYYY.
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
        // An integer has no decimals to cut, so it is returned without passing through a double.
        // Negative digits still need the scaling below.
        if (const auto integer = value->toInt64(); integer && digits >= 0) {
            sqlite3_result_int64(context, *integer);
            return;
        }
        // For 1234 and -2 digits the scale is 0.01: 12.34 is cut to 12 and divided back to 1200.
        // The cut goes toward zero, so negative values do not grow in size.
        const double scale = std::pow(10.0, static_cast<double>(digits));
        const auto truncated = OracleNumber::fromDouble(std::trunc(value->toDouble() * scale) / scale);
        resultNumber(context, truncated ? *truncated : *value);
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
        // Integers leave here because a double could not hold those beyond 53 bits exactly.
        if (const auto integer = value->toInt64()) {
            sqlite3_result_int64(context, *integer);
            return;
        }
        // Rounds toward minus infinity, so -2.5 gives -3 where TRUNC gives -2. If the double
        // cannot be turned back into a number, the value is returned as it was.
        const auto result = OracleNumber::fromDouble(std::floor(value->toDouble()));
        resultNumber(context, result ? *result : *value);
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

} // namespace oraemu::sqlfunctions
