// Helpers and functions shared by the files of the SQL functions (SqlFunctions*.cpp); SqlFunctions.cpp registers
// them.
#pragma once

#include "oraemu/OraError.h"
#include "oraemu/SessionState.h"
#include "oraemu/values/OracleDateTime.h"
#include "oraemu/values/SqliteValue.h"

#include <sqlite3.h>

#include <optional>
#include <string>

namespace oraemu::sqlfunctions {

using sqlitevalue::number;
using sqlitevalue::resultNumber;
using sqlitevalue::resultText;
using sqlitevalue::text;

inline SessionState& state(sqlite3_context* context)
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

long long integerArg(sqlite3_value* value);

/// A date or timestamp stored as text, or nullopt when the text is none.
std::optional<DateTimeValue> dateArg(sqlite3_value* value);

// Datetime conversions (SqlFunctionsDates.cpp).

int zoneOf(const std::string& zone);

/// The fraction rounded to a number of digits, carrying into the seconds.
DateTimeValue roundFraction(DateTimeValue value, long long digits);

/// What a datetime value of a kind becomes as a value of another: a TIMESTAMP WITH LOCAL TIME ZONE is held in the
/// database's zone without a zone of its own, a DATE or TIMESTAMP is read in the session's zone.
enum class TimeKind { Plain = 0, WithZone = 1, LocalZone = 2 };

DateTimeValue convertTime(DateTimeValue value, TimeKind from, TimeKind to, const SessionState& session);

TimeKind timeKindOf(long long code);

// The functions, each in the file of its concern.

// SqlFunctionsText.cpp
void concat(sqlite3_context* context, int argc, sqlite3_value** argv);
void substr(sqlite3_context* context, int argc, sqlite3_value** argv);
void instr(sqlite3_context* context, int argc, sqlite3_value** argv);
void upper(sqlite3_context* context, int argc, sqlite3_value** argv);
void lower(sqlite3_context* context, int argc, sqlite3_value** argv);
void length(sqlite3_context* context, int argc, sqlite3_value** argv);
void replace(sqlite3_context* context, int argc, sqlite3_value** argv);
template <bool Left> void trimSet(sqlite3_context* context, int argc, sqlite3_value** argv);
void charsetDeclLen(sqlite3_context* context, int argc, sqlite3_value** argv);
void charsetId(sqlite3_context* context, int argc, sqlite3_value** argv);
void charsetName(sqlite3_context* context, int argc, sqlite3_value** argv);

// SqlFunctionsDecimal.cpp
void decimalAdd(sqlite3_context* context, int argc, sqlite3_value** argv);
void decimalSubtract(sqlite3_context* context, int argc, sqlite3_value** argv);
void decimalMultiply(sqlite3_context* context, int argc, sqlite3_value** argv);
void decimalDivide(sqlite3_context* context, int argc, sqlite3_value** argv);
void decimalValue(sqlite3_context* context, int argc, sqlite3_value** argv);
/// ora_xsum and ora_xavg.
void registerDecimalAggregates(sqlite3* db);

// SqlFunctionsNumbers.cpp
void divide(sqlite3_context* context, int argc, sqlite3_value** argv);
void sign(sqlite3_context* context, int argc, sqlite3_value** argv);
void modulo(sqlite3_context* context, int argc, sqlite3_value** argv);
void truncate(sqlite3_context* context, int argc, sqlite3_value** argv);
void roundOf(sqlite3_context* context, int argc, sqlite3_value** argv);
void floorOf(sqlite3_context* context, int argc, sqlite3_value** argv);
void bitAnd(sqlite3_context* context, int argc, sqlite3_value** argv);

// SqlFunctionsConversions.cpp
void toNumber(sqlite3_context* context, int argc, sqlite3_value** argv);
void toChar(sqlite3_context* context, int argc, sqlite3_value** argv);
void storeAs(sqlite3_context* context, int argc, sqlite3_value** argv);
void translateUsing(sqlite3_context* context, int argc, sqlite3_value** argv);
void hexToRaw(sqlite3_context* context, int argc, sqlite3_value** argv);

// SqlFunctionsDates.cpp
void datetimeAdd(sqlite3_context* context, int argc, sqlite3_value** argv);
void datetimeSubtract(sqlite3_context* context, int argc, sqlite3_value** argv);
void toDate(sqlite3_context* context, int argc, sqlite3_value** argv);
void toTimestamp(sqlite3_context* context, int argc, sqlite3_value** argv);
void castDateTime(sqlite3_context* context, int argc, sqlite3_value** argv);
void atLocal(sqlite3_context* context, int argc, sqlite3_value** argv);
void castTimestamp(sqlite3_context* context, int argc, sqlite3_value** argv);
void extractField(sqlite3_context* context, int argc, sqlite3_value** argv);
void numToYearMonth(sqlite3_context* context, int argc, sqlite3_value** argv);
void numToDaySecond(sqlite3_context* context, int argc, sqlite3_value** argv);
void tzOffset(sqlite3_context* context, int argc, sqlite3_value** argv);
void sysdate(sqlite3_context* context, int argc, sqlite3_value** argv);
void systimestamp(sqlite3_context* context, int argc, sqlite3_value** argv);
void dbTimeZone(sqlite3_context* context, int argc, sqlite3_value** argv);
void sessionTimeZone(sqlite3_context* context, int argc, sqlite3_value** argv);

// SqlFunctionsSession.cpp
void nextValue(sqlite3_context* context, int argc, sqlite3_value** argv);
void currentValue(sqlite3_context* context, int argc, sqlite3_value** argv);
void user(sqlite3_context* context, int argc, sqlite3_value** argv);
void uid(sqlite3_context* context, int argc, sqlite3_value** argv);
void rowid(sqlite3_context* context, int argc, sqlite3_value** argv);

} // namespace oraemu::sqlfunctions
