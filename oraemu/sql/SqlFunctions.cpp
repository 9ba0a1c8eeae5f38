/*
 * Connects the Oracle function names used in translated SQL to their C++ handlers on a SQLite
 * connection, and reads arguments as whole numbers or dates for those handlers. Registration walks
 * one constant table and gives SQLite the same session pointer for each row, so handlers share the
 * session's settings without globals. The decimal aggregates are registered after the table. At
 * query time SQLite picks a row by name and argument count and calls its handler directly.
 */
#include "oraemu/sql/SqlFunctions.h"

#include "oraemu/sql/SqlFunctionsInternal.h"

#include <cmath>

namespace oraemu {

namespace sqlfunctions {

// Drops the fraction toward zero, so 2.9 gives 2 and -2.9 gives -2. An argument without a number
// gives 0, which callers can't tell from a real 0.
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
    // Numbers and blobs stop here, so a numeric operand is not taken for a date.
    if (sqlite3_value_type(value) != SQLITE_TEXT)
        return std::nullopt;
    const auto content = text(value);
    // A year before Christ is stored with its minus: "-0044-03-15 ...".
    const std::size_t dash = content && !content->empty() && content->front() == '-' ? 5 : 4;
    // A cheap shape test before the full parse: "2024-01-05" has 10 characters and its dash at
    // index 4, which just meets 4 + 6.
    if (!content || content->size() < dash + 6 || (*content)[dash] != '-')
        return std::nullopt;
    return DateTimeValue::parse(*content);
}

} // namespace sqlfunctions

namespace {

using namespace sqlfunctions;

/// The error of a constraint trigger: its argument is the Oracle message.
void raiseError(sqlite3_context* context, int, sqlite3_value** argv)
{
    // SQLite returns a null pointer for SQL NULL, hence the fallback message in the next
    // statement.
    const unsigned char* text = sqlite3_value_text(argv[0]);
    sqlite3_result_error(context, text != nullptr ? reinterpret_cast<const char*>(text) : "ORA-00600", -1);
}

// One SQL name with one argument count; SQLite treats the same name with another count as a
// separate function.
struct Registration {
    const char* name;
    int arguments; // -1: any number
    void (*function)(sqlite3_context*, int, sqlite3_value**);
    // True lets SQLite reuse a result for equal arguments, so a handler that reads the session or
    // the clock needs false.
    bool deterministic;
};

// Optional arguments take one row per accepted count, often with the same handler, which then
// looks at argc. A count without a row is refused by SQLite before any handler runs.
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
    {"ora_xadd", 2, decimalAdd, true},
    {"ora_xsub", 2, decimalSubtract, true},
    {"ora_xmul", 2, decimalMultiply, true},
    {"ora_xdiv", 2, decimalDivide, true},
    {"ora_xnum", 1, decimalValue, true},
    {"ora_sign", 1, sign, true},
    {"ora_mod", 2, modulo, true},
    {"ora_trunc", 1, truncate, true},
    {"ora_trunc", 2, truncate, true},
    {"ora_round", 1, roundOf, true},
    {"ora_round", 2, roundOf, true},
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

// The session pointer is stored, not copied, and no destructor is passed, so the caller keeps
// ownership and must keep the session alive while the connection can call these functions.
void SqlFunctions::registerAll(sqlite3* db, SessionState* sessionState)
{
    for (const Registration& entry : kFunctions) {
        const int flags = SQLITE_UTF8 | (entry.deterministic ? SQLITE_DETERMINISTIC : 0);
        sqlite3_create_function_v2(db, entry.name, entry.arguments, flags, sessionState, entry.function, nullptr,
                                   nullptr, nullptr);
    }
    // Aggregates need step and final callbacks, which a table row has no place for.
    registerDecimalAggregates(db);
}

} // namespace oraemu
