// Reading SQLite values the way Oracle sees them: numbers in Oracle's text, '' as NULL.
#pragma once

#include "oraemu/values/OracleNumber.h"

#include <optional>
#include <string>

struct sqlite3_value;
struct sqlite3_context;

namespace oraemu::sqlitevalue {

bool isNull(sqlite3_value* value);
/// The text of a value: numbers as Oracle writes them, blobs in hex; nullopt for NULL and ''.
std::optional<std::string> text(sqlite3_value* value);
/// The number of a value; text is read as TO_NUMBER reads it. Raises OraError 1722.
std::optional<OracleNumber> number(sqlite3_value* value);
/// Hex digits of bytes, upper case.
std::string hex(const unsigned char* bytes, std::size_t length);

/// Sets a function result: text ('' gives NULL), a number (an integer when it is one).
void resultText(sqlite3_context* context, const std::string& text);
void resultNumber(sqlite3_context* context, const OracleNumber& number);
/// Sets an Oracle error as the function's error; the statement then fails with that code.
void resultError(sqlite3_context* context, int code);

} // namespace oraemu::sqlitevalue
