// Decimal arithmetic for values whose digits show (the operand of TO_CHAR): + - * /, SUM, AVG and the value
// itself, to a server's 40 digits, given as decimal text where a double would lose digits.
#include "oraemu/sql/SqlFunctionsInternal.h"

namespace oraemu::sqlfunctions {

namespace {

// The operation runs only when both operands read as numbers, so a NULL on either side gives NULL.
// It is called inside guarded, which turns an OraError it throws into the statement's error.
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
        // Tested after decimalBinary has dealt with NULL, so NULL / 0 is NULL while 1 / 0 raises
        // the error.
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

namespace {

/// A running SUM or AVG: integers while they fit, decimal from the first value that is none or overflows.
struct DecimalTotal {
    // Holds the sum only while decimal is false; after the switch it is no longer updated and
    // total takes over.
    std::int64_t integer = 0;
    bool decimal = false;
    OracleNumber total;
    // Counts only the values that were added, since AVG divides by it.
    std::int64_t count = 0;
};

DecimalTotal* totalOf(sqlite3_context* context, bool create)
{
    // SQLite hands out zeroed raw memory and frees it without running destructors, so the slot
    // holds just a pointer to an object that totalFinal deletes. With size 0 nothing is allocated,
    // and the result is null if no step asked for the slot.
    auto** slot = static_cast<DecimalTotal**>(sqlite3_aggregate_context(context, create ? sizeof(DecimalTotal*) : 0));
    if (slot == nullptr)
        return nullptr;
    if (*slot == nullptr && create)
        *slot = new DecimalTotal();
    return *slot;
}

void totalStep(sqlite3_context* context, int, sqlite3_value** argv)
{
    guarded(context, [&] {
        if (sqlitevalue::isNull(argv[0]))
            return;
        DecimalTotal* total = totalOf(context, true);
        if (total == nullptr) {
            sqlite3_result_error_nomem(context);
            return;
        }
        std::int64_t sum = 0;
        // On overflow the wrapped result lands in sum and not in total->integer, so the decimal
        // path below still starts from the correct figure.
        if (!total->decimal && sqlite3_value_type(argv[0]) == SQLITE_INTEGER &&
            !__builtin_add_overflow(total->integer, sqlite3_value_int64(argv[0]), &sum)) {
            total->integer = sum;
            ++total->count;
            return;
        }
        const auto value = number(argv[0]);
        if (!value)
            return;
        // The integer sum moves over once. For 1, 2 and 2.5, the 3 reached so far is copied to
        // total, which then becomes 5.5 with a count of 3.
        if (!total->decimal) {
            total->total = OracleNumber::fromInt(total->integer);
            total->decimal = true;
        }
        total->total = total->total.plus(*value);
        ++total->count;
    });
}

template <bool Average> void totalFinal(sqlite3_context* context)
{
    DecimalTotal* total = totalOf(context, false);
    // There is no total when no row came or all values were NULL, and the count is 0 when none
    // read as a number. Leaving here also keeps AVG from dividing by 0.
    if (total == nullptr || total->count == 0) {
        sqlite3_result_null(context);
        delete total;
        return;
    }
    guarded(context, [&] {
        const OracleNumber sum = total->decimal ? total->total : OracleNumber::fromInt(total->integer);
        resultNumber(context, Average ? sum.dividedBy(OracleNumber::fromInt(total->count)) : sum);
    });
    delete total;
}

} // namespace

void registerDecimalAggregates(sqlite3* db)
{
    // No user data is passed, so the step and final functions must not call state(), which would
    // dereference null.
    sqlite3_create_function_v2(db, "ora_xsum", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr, totalStep,
                               totalFinal<false>, nullptr);
    sqlite3_create_function_v2(db, "ora_xavg", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr, totalStep,
                               totalFinal<true>, nullptr);
}

} // namespace oraemu::sqlfunctions
