// Session functions: sequences, USER, UID and row ids.
#include "oraemu/sql/SqlFunctionsInternal.h"

#include "oraemu/SqliteStatement.h"

namespace oraemu::sqlfunctions {

namespace {

/// A sequence as the dictionary keeps it; a bound beyond 64 bits is no bound.
struct SequenceRow {
    // The key by which nextValue finds the row to update.
    long long object = 0;
    long long increment = 1;
    // Empty when the column is NULL or its number does not fit; nextValue then skips the test
    // against this bound.
    std::optional<long long> minValue;
    std::optional<long long> maxValue;
    bool cycle = false;
    long long next = 1; ///< the dictionary's last number: the value NEXTVAL gives next
};

// Returns nullopt when the owner has no sequence of that name. A column absent from the table
// leaves the default of its field in SequenceRow.
std::optional<SequenceRow> findSequence(sqlite3* db, const std::string& owner, const std::string& name)
{
    // Below 8.0 SEQ$ names CYCLE# CYCLE: the columns are read by name.
    SqliteStatement query(db, "SELECT s.* FROM sys.\"SEQ$\" s JOIN sys.\"OBJ$\" o ON o.\"OBJ#\" = s.\"OBJ#\""
                              " JOIN sys.\"USER$\" u ON u.\"USER#\" = o.\"OWNER#\" WHERE u.\"NAME\" = ?1 AND"
                              " o.\"NAME\" = ?2");
    query.bind(1, owner).bind(2, name);
    if (!query.step())
        return std::nullopt;
    SequenceRow row;
    sqlite3_stmt* stmt = query.handle();
    for (int column = 0; column < sqlite3_column_count(stmt); ++column) {
        const std::string_view label = sqlite3_column_name(stmt, column);
        const auto value = number(sqlite3_column_value(stmt, column));
        // A value that is NULL or no 64-bit integer becomes nullopt, and each branch below picks
        // its own fallback.
        const std::optional<long long> integer = value ? value->toInt64() : std::nullopt;
        if (label == "OBJ#")
            row.object = integer.value_or(0);
        else if (label == "INCREMENT$")
            row.increment = integer.value_or(1);
        else if (label == "MINVALUE")
            row.minValue = integer;
        else if (label == "MAXVALUE")
            row.maxValue = integer;
        else if (label == "CYCLE#" || label == "CYCLE")
            row.cycle = row.cycle || integer.value_or(0) != 0;
        else if (label == "HIGHWATER")
            row.next = integer.value_or(1);
    }
    return row;
}

} // namespace

/// The next number of the sequence named by owner and name. Every number is written back to the dictionary
/// at once, as a sequence without a cache does, so that its last number reads what the next call gives.
void nextValue(sqlite3_context* context, int, sqlite3_value** argv)
{
    guarded(context, [&] {
        const std::string owner = text(argv[0]).value_or(std::string());
        const std::string name = text(argv[1]).value_or(std::string());
        sqlite3* db = sqlite3_context_db_handle(context);
        const auto sequence = findSequence(db, owner, name);
        if (!sequence)
            throw OraError(ora::kSequenceNotFound);
        // The stored number is tested against the bound when it is drawn, not when it is written.
        // With increment 1 and maximum 3, drawing 3 stores 4, and the next call finds 4 > 3 and
        // either cycles or fails.
        long long value = sequence->next;
        const bool ascending = sequence->increment > 0;
        if (ascending && sequence->maxValue && value > *sequence->maxValue) {
            if (!sequence->cycle)
                throw OraError(ora::kSequenceExhausted, name);
            // An ascending sequence restarts at its minimum, or at 1 without one; a descending one
            // restarts at its maximum, or at -1.
            value = sequence->minValue.value_or(1);
        } else if (!ascending && sequence->minValue && value < *sequence->minValue) {
            if (!sequence->cycle)
                throw OraError::withMessage(ora::kSequenceExhausted,
                                            "ORA-08004: sequence " + name +
                                                ".NEXTVAL goes below MINVALUE and cannot be instantiated");
            value = sequence->maxValue.value_or(-1);
        }
        long long after = 0;
        // Worked out before anything is written, so when the following number does not fit in 64
        // bits the error leaves both the dictionary and the session's last value as they were.
        if (__builtin_add_overflow(value, sequence->increment, &after))
            throw OraError(ora::kSequenceExhausted, name);
        SqliteStatement update(db, "UPDATE sys.\"SEQ$\" SET \"HIGHWATER\" = ?2 WHERE \"OBJ#\" = ?1");
        update.bind(1, sequence->object).bind(2, after);
        update.step();
        // Recorded only after the update has run. The key must be built just as currentValue
        // builds it, or CURRVAL would not find the number.
        state(context).sequenceValues[owner + "." + name] = value;
        sqlite3_result_int64(context, value);
    });
}

void currentValue(sqlite3_context* context, int, sqlite3_value** argv)
{
    guarded(context, [&] {
        const std::string owner = text(argv[0]).value_or(std::string());
        const std::string name = text(argv[1]).value_or(std::string());
        // CURRVAL is answered from what this session has drawn, without reading the dictionary, so
        // the dictionary's last number does not affect it.
        const auto& drawn = state(context).sequenceValues;
        const auto found = drawn.find(owner + "." + name);
        if (found != drawn.end()) {
            sqlite3_result_int64(context, found->second);
            return;
        }
        // Reached only when nothing was drawn; the lookup serves to choose between the error for
        // an unknown sequence and the one for a sequence not yet used in this session.
        if (!findSequence(sqlite3_context_db_handle(context), owner, name))
            throw OraError(ora::kSequenceNotFound);
        throw OraError(ora::kCurrvalNotDefined, name);
    });
}

void user(sqlite3_context* context, int, sqlite3_value**)
{
    // Relies on the function being registered with the SessionState as its user data, since
    // state() casts and dereferences it unchecked.
    resultText(context, state(context).user);
}

void uid(sqlite3_context* context, int, sqlite3_value**)
{
    sqlite3_result_int64(context, state(context).userId);
}

/// An 18-character extended row id: object, file, block and row in Oracle's base-64 digits.
void rowid(sqlite3_context* context, int, sqlite3_value** argv)
{
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // A NULL row number gives a NULL row id; without this test SQLite would read it as 0 and
    // produce an id that looks real.
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto object = static_cast<unsigned long long>(sqlite3_value_int64(argv[0]));
    const auto row = static_cast<unsigned long long>(sqlite3_value_int64(argv[1]));
    // Writes a fixed number of digits, six bits each and highest first, padding with A, the digit
    // for 0. Bits above the given width are dropped.
    const auto put = [](std::string& out, unsigned long long value, int digits) {
        for (int i = digits - 1; i >= 0; --i)
            out += kDigits[(value >> (6 * i)) & 0x3F];
    };
    std::string out;
    put(out, object, 6);
    put(out, 4, 3);
    // The row number is split in two: the bits above the low 16 become the block, the low 16 the
    // row, which fit in the 18 bits of three digits. Object 100 and row 70000 give AAAABk, AAE for
    // the constant 4, AAAAAB for block 1 and BFw for the remaining 4464.
    put(out, row >> 16, 6);
    put(out, row & 0xFFFF, 3);
    resultText(context, out);
}

} // namespace oraemu::sqlfunctions
