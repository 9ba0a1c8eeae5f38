/*
 * Provides two SQL functions that SQLite calls to bring a value into the form its column keeps.
 * Each runs its work inside a shared guard that turns exceptions into SQLite errors, and sets its
 * result on the context. Values a function does not handle are mostly handed back unchanged, so
 * other checks can still see them.
 */
#include "oraemu/sql/StoreFunctions.h"

#include "oraemu/OraError.h"
#include "oraemu/values/OracleDateTime.h"
#include "oraemu/values/OracleType.h"
#include "oraemu/values/SqliteValue.h"

#include <sqlite3.h>

#include <string>

namespace oraemu {

namespace {

// SQLite calls these functions from C code, which an exception must not unwind through. SQLite
// copies the message, so the local string may go out of scope.
template <typename F> void storeGuarded(sqlite3_context* context, F&& body)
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

// Counts decimal digits of a value that is not negative: 0 gives 1 and 100 gives 3.
int digitCount(long long value)
{
    int count = 1;
    while (value >= 10) {
        value /= 10;
        ++count;
    }
    return count;
}

/// A NUMBER(p,s) value rounded to its scale, as a server stores it; the row checks then test the precision.
void storeNumber(sqlite3_context* context, int, sqlite3_value** argv)
{
    storeGuarded(context, [&] {
        const int type = sqlite3_value_type(argv[0]);
        const int scale = sqlite3_value_int(argv[2]);
        // An integer has no decimals to lose at a scale of 0 or more. A negative scale still
        // rounds it: 1234 at scale -2 becomes 1200.
        if (type == SQLITE_NULL || (type == SQLITE_INTEGER && scale >= 0) || type == SQLITE_BLOB) {
            sqlite3_result_value(context, argv[0]);
            return;
        }
        const auto value = sqlitevalue::number(argv[0]);
        if (!value) {
            sqlite3_result_null(context);
            return;
        }
        // A scale of -127 skips the rounding and keeps the number as it is.
        sqlitevalue::resultNumber(context, scale == -127 ? *value : value->rounded(scale));
    });
}

/// An interval as its column keeps it: the fraction rounded to the column's digits, the days or years within
/// the leading precision (ORA-01873), in the text a server's TO_CHAR gives.
void storeInterval(sqlite3_context* context, int, sqlite3_value** argv)
{
    storeGuarded(context, [&] {
        const auto content =
            sqlite3_value_type(argv[0]) == SQLITE_TEXT ? sqlitevalue::text(argv[0]) : std::optional<std::string>();
        const int code = sqlite3_value_int(argv[1]);
        const int leading = sqlite3_value_int(argv[2]);
        const int fraction = sqlite3_value_int(argv[3]);
        if (content && code == typecode::kIntervalDs) {
            if (const auto span = IntervalDaySecond::parse(*content)) {
                const IntervalDaySecond value = span->rounded(fraction);
                // Tested after rounding, because a carry can add a digit: 99 days rounded up to
                // 100 no longer fit a leading precision of 2.
                if (digitCount(value.days) > leading)
                    throw OraError(ora::kIntervalPrecisionTooSmall);
                sqlitevalue::resultText(context, value.toText(leading, fraction));
                return;
            }
        } else if (content && code == typecode::kIntervalYm) {
            if (const auto span = IntervalYearMonth::parse(*content)) {
                if (digitCount(span->years) > leading)
                    throw OraError(ora::kIntervalPrecisionTooSmall);
                sqlitevalue::resultText(context, span->toText(leading));
                return;
            }
        }
        // Reached by NULL, by values that are not text, by other type codes and by text that does
        // not parse.
        sqlite3_result_value(context, argv[0]);
    });
}

} // namespace

void registerStoreFunctions(sqlite3* db)
{
    // SQLite accepts only deterministic functions in places such as CHECK constraints and indexes,
    // so the results must depend on the arguments alone. The fixed argument counts guarantee the
    // argv entries read above.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(db, "ora_store_number", 3, flags, nullptr, storeNumber, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "ora_store_interval", 4, flags, nullptr, storeInterval, nullptr, nullptr, nullptr);
}

} // namespace oraemu
