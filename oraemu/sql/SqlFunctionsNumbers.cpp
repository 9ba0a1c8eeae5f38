// Numeric functions: exact division, SIGN, MOD, TRUNC and ROUND in decimal, FLOOR, BITAND.
#include "oraemu/sql/SqlFunctionsInternal.h"

#include "oraemu/values/Utf8.h"

#include <algorithm>
#include <cmath>

namespace oraemu::sqlfunctions {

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
        // The remainder has no more decimals than its operands: binary noise is rounded off, and a quotient
        // that binary division put a unit off is set right.
        const double x = m->toDouble();
        const double y = n->toDouble();
        const int scale = std::max(m->scale(), n->scale());
        double quotient = std::trunc(x / y);
        for (int pass = 0; pass < 2; ++pass) {
            const auto rest = OracleNumber::fromDouble(x - y * quotient);
            if (!rest)
                break;
            const OracleNumber r = rest->rounded(scale);
            const double value = r.toDouble();
            if (std::fabs(value) >= std::fabs(y)) {
                quotient += (value < 0) == (y < 0) ? 1 : -1;
            } else if (!r.isZero() && r.isNegative() != m->isNegative()) {
                quotient -= (value < 0) == (y < 0) ? 1 : -1;
            } else {
                resultNumber(context, r);
                return;
            }
        }
        sqlite3_result_double(context, x - y * quotient);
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
        resultNumber(context, value->truncated(static_cast<int>(std::clamp(digits, -200LL, 200LL))));
    });
}

void roundOf(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    guarded(context, [&] {
        if (sqlitevalue::isNull(argv[0]) || (argc > 1 && sqlitevalue::isNull(argv[1]))) {
            sqlite3_result_null(context);
            return;
        }
        if (const auto date = dateArg(argv[0])) {
            // A date rounds to the nearest day.
            if (argc > 1)
                throw OraError(ora::kDateFormatNotRecognized);
            DateTimeValue value = DateTimeValue::fromEpochSeconds(date->epochSeconds() + 43200, 0);
            value.hour = value.minute = value.second = 0;
            resultText(context, value.toText(false));
            return;
        }
        const auto value = number(argv[0]);
        const long long digits = argc > 1 ? integerArg(argv[1]) : 0;
        if (const auto integer = value->toInt64(); integer && digits >= 0) {
            sqlite3_result_int64(context, *integer);
            return;
        }
        resultNumber(context, value->rounded(static_cast<int>(std::clamp(digits, -200LL, 200LL))));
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
