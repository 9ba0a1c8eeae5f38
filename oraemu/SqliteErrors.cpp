/*
 * Turns the last error of a SQLite connection into an Oracle error, mostly by matching SQLite's
 * message text. toOracle() first settles the result codes that need no text, then messages that
 * already carry an ORA- number, then the known SQLite wordings, and falls back to an internal
 * error quoting the message. The tests run in order and the first match wins, so a broad search
 * placed earlier would hide a narrower one. Where a translation is given, most syntax and name
 * errors also carry a position in the Oracle text.
 */
#include "oraemu/SqliteErrors.h"

#include "oraemu/sql/Translation.h"

#include <sqlite3.h>

#include <algorithm>

#include <string>
#include <string_view>

namespace oraemu {

namespace {

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

/// "A.B" as Oracle quotes a qualified name: "A"."B".
std::string quotedParts(std::string_view name)
{
    std::string out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = name.find('.', start);
        out += '"';
        out.append(name.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        out += '"';
        if (dot == std::string_view::npos)
            return out;
        out += '.';
        start = dot + 1;
    }
}

/// The "OWNER.TABLE.COLUMN" of a stored "TABLE.COLUMN" (stored names of other owners carry the owner).
std::string qualifiedColumn(std::string_view stored)
{
    // Two dots or more mean that the owner is already there. "EMP.NAME" has one and becomes
    // "SYS"."EMP"."NAME", while "HR.EMP.NAME" is only quoted.
    const std::size_t dots = static_cast<std::size_t>(std::count(stored.begin(), stored.end(), '.'));
    if (dots >= 2)
        return quotedParts(stored);
    return quotedParts("SYS." + std::string(stored));
}

} // namespace

OraError SqliteErrors::toOracle(sqlite3* db, int rc, const Translation* translation)
{
    // Copied at once, because SQLite may overwrite its message buffer on the next call on this
    // connection.
    const std::string message = sqlite3_errmsg(db);
    int offset = -1;
    if (translation != nullptr) {
        // SQLite gives a negative offset when the error points at no token; offset then stays -1,
        // as it does without a translation.
        const int at = sqlite3_error_offset(db);
        if (at >= 0)
            offset = translation->originalOffset(at);
    }
    // The low byte holds the primary code, so extended codes match too: SQLITE_BUSY_SNAPSHOT is
    // 517, and 517 & 0xFF is 5, SQLITE_BUSY.
    const int primary = rc & 0xFF;
    if (primary == SQLITE_INTERRUPT)
        return OraError(ora::kUserCancel);
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return OraError(ora::kResourceBusy);
    if (primary == SQLITE_READONLY)
        return OraError(ora::kReadOnlyDatabase);
    // Errors raised by the emulator's SQL functions carry their Oracle text.
    if (startsWith(message, "ORA-") && message.size() > 9) {
        // The five digits after "ORA-" are the code: "ORA-00942: ..." gives 942. The size test
        // makes sure that five characters are there.
        const int code = std::stoi(message.substr(4, 5));
        return OraError::withMessage(code, message, offset);
    }
    // The result is a view into message, so it must be copied before message goes away.
    const auto after = [&](std::string_view prefix) { return std::string_view(message).substr(prefix.size()); };
    if (startsWith(message, "no such column: "))
        return OraError(ora::kInvalidIdentifier, quotedParts(after("no such column: ")), offset);
    if (startsWith(message, "no such function: "))
        return OraError(ora::kInvalidIdentifier, quotedParts(after("no such function: ")), offset);
    // SQLite answers "use DROP VIEW" or "use DROP TABLE" when a name exists as the other kind of
    // object; this counts as not found, too.
    if (startsWith(message, "no such table: ") || message.find("use DROP VIEW") != std::string::npos ||
        message.find("use DROP TABLE") != std::string::npos)
        return OraError(ora::kTableNotFound, {}, offset);
    if (startsWith(message, "no such index: "))
        return OraError(1418, {}, offset);
    if (startsWith(message, "ambiguous column name: "))
        return OraError(ora::kAmbiguousColumn, {}, offset);
    if (message.find("already exists") != std::string::npos || startsWith(message, "there is already"))
        return OraError(ora::kNameInUse, {}, offset);
    if (startsWith(message, "UNIQUE constraint failed: ") || startsWith(message, "PRIMARY KEY constraint failed"))
        return OraError(ora::kUniqueConstraint, std::string(after("UNIQUE constraint failed: ")));
    if (startsWith(message, "NOT NULL constraint failed: "))
        return OraError(ora::kCannotInsertNull, qualifiedColumn(after("NOT NULL constraint failed: ")));
    // The prefix "CHECK constraint failed: " is 25 characters long, so what follows is the
    // constraint's name or text; without it the detail stays empty.
    if (startsWith(message, "CHECK constraint failed"))
        return OraError(ora::kCheckConstraint, message.size() > 25 ? message.substr(25) : std::string());
    if (startsWith(message, "FOREIGN KEY constraint failed"))
        return OraError(ora::kParentKeyNotFound, "FOREIGN KEY");
    // A virtual column takes no values of its own.
    if (startsWith(message, "cannot INSERT into generated column"))
        return OraError(54013, {}, offset);
    if (startsWith(message, "cannot UPDATE generated column"))
        return OraError(54017, {}, offset);
    if (message == "incomplete input")
        return OraError(ora::kUnexpectedEnd, {}, offset);
    if (message.find("do not have the same number of result columns") != std::string::npos)
        return OraError(ora::kColumnCountMismatch, {}, offset);
    if (startsWith(message, "misuse of aggregate"))
        return OraError(934, {}, offset);
    // SQLite's parser nests less deep than Oracle's: as Oracle refuses a statement too deep for it.
    if (message == "parser stack overflow" || startsWith(message, "Expression tree is too large"))
        return OraError(ora::kOutOfSharedMemory, {}, offset);
    if (message == "datatype mismatch")
        return OraError(ora::kInconsistentDatatypes, {}, offset);
    if (message.find("syntax error") != std::string::npos) {
        // A closing bracket or comma where SQLite stumbles suggests that an operand is missing
        // before it: "(1 + )" fails near ")" and gives the missing expression error.
        const bool expression =
            message.find("near \")\"") != std::string::npos || message.find("near \",\"") != std::string::npos;
        return OraError(expression ? ora::kMissingExpression : ora::kNotProperlyEnded, {}, offset);
    }
    return OraError(ora::kInternal, "[sqlite], [" + message + "]", offset);
}

} // namespace oraemu
