// Decimal arithmetic for values whose digits show (the operand of TO_CHAR): + - * / and the value itself, to a
// server's 40 digits, given as decimal text where a double would lose digits.
#include "oraemu/sql/SqlFunctionsInternal.h"

namespace oraemu::sqlfunctions {

namespace {

template <typename Op> void decimalBinary(sqlite3_context* context, sqlite3_value** argv, Op op)
{
    guarded(context, [&] {
        const auto left = number(argv[0]);
        const auto right = number(argv[1]);
        if (!left || !right) {
            sqlite3_result_null(context);
            return;
        }
        resultNumber(context, op(*left, *right));
    });
}

} // namespace

void decimalAdd(sqlite3_context* context, int, sqlite3_value** argv)
{
    decimalBinary(context, argv, [](const OracleNumber& a, const OracleNumber& b) { return a.plus(b); });
}

void decimalSubtract(sqlite3_context* context, int, sqlite3_value** argv)
{
    decimalBinary(context, argv, [](const OracleNumber& a, const OracleNumber& b) { return a.minus(b); });
}

void decimalMultiply(sqlite3_context* context, int, sqlite3_value** argv)
{
    decimalBinary(context, argv, [](const OracleNumber& a, const OracleNumber& b) { return a.times(b); });
}

void decimalDivide(sqlite3_context* context, int, sqlite3_value** argv)
{
    decimalBinary(context, argv, [](const OracleNumber& a, const OracleNumber& b) {
        if (b.isZero())
            throw OraError(ora::kDivisorZero);
        return a.dividedBy(b);
    });
}

/// A number literal or bind read exactly, to a server's digits.
void decimalValue(sqlite3_context* context, int, sqlite3_value** argv)
{
    guarded(context, [&] {
        const auto value = number(argv[0]);
        if (!value)
            sqlite3_result_null(context);
        else
            resultNumber(context, value->toServerPrecision());
    });
}

} // namespace oraemu::sqlfunctions
