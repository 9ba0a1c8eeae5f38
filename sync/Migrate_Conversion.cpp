// The column conversions: one table of (new types, old types) to an expression template, a warning and a kind.
#include "sync/Migrate.h"

#include "ddl/DdlGenerator.h"
#include "schema/DataType.h"
#include "schema/TableColumn.h"
#include "sync/Migrate_Internal.h"
#include "sync/Migrate_Stage.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string_view>

namespace orvo::delta {

namespace {

namespace dt = schema::datatype;

using TypeSet = std::uint64_t;

// Folds type codes into one 64-bit mask, bit n standing for code n, so a row can name several
// types and membership is one AND. Codes 1 and 3, for instance, give binary 1010, which is 10. The
// callers initialise constexpr objects, so a code below 0 or above 63 makes the shift invalid and
// stops the build.
constexpr TypeSet types(std::initializer_list<int> codes)
{
    TypeSet set = 0;
    for (int code : codes)
        set |= TypeSet{1} << code;
    return set;
}

// A change between two types of this group copies the bare name and leaves the conversion to the
// server. The rows for numtoyminterval and numtodsinterval split the group: they wrap the binary
// types in to_number and pass the others as they are.
constexpr TypeSet kNumeric = types({dt::kNumber, dt::kInteger, dt::kFloat, dt::kBinaryFloat, dt::kBinaryDouble});
// Used where neither blank padding nor the character set changes the expression, as in to_number
// and the LOB rows.
constexpr TypeSet kCharacter =
    types({dt::kChar, dt::kNChar, dt::kCharVarying, dt::kVarchar2, dt::kNCharVarying, dt::kNVarchar2});
// CHAR stays out because its values are blank-padded: VARCHAR2 from CHAR takes rtrim(%s), while
// VARCHAR2 from VARCHAR2 is a plain copy.
constexpr TypeSet kVarying = types({dt::kCharVarying, dt::kVarchar2});
// Kept apart from kVarying because crossing between the two character sets needs translate: "using
// nchar_cs" towards these types, "using char_cs" away from them.
constexpr TypeSet kNVarying = types({dt::kNCharVarying, dt::kNVarchar2});
// The VARCHAR2 row takes both at once. The CHAR rows list them singly, since the two texts need
// different lengths.
constexpr TypeSet kRowids = types({dt::kRowid, dt::kURowid});
// Plain TIMESTAMP is left out: it copies into a TIMESTAMP unchanged, whereas these two need a cast
// to lose their zone.
constexpr TypeSet kTimestampZones = types({dt::kTimestampTz, dt::kTimestampLtz});
// Character LOBs only. BLOB has its own rows, which pair it with RAW and LONG RAW.
constexpr TypeSet kLobs = types({dt::kClob, dt::kNClob});

/// DateFormat: text read as a DATE in the session's date format.
enum class Warning { None, Unhandled, Conversion, Truncation, DateFormat };

/// The kind of a row: Copied becomes CopiedNotNull or CopiedNullable by the old column.
enum class RowKind { Copied, CopiedNullable, Converted };

/// What a row asks beyond the two types.
enum class Condition {
    // The row matches on its types alone. It therefore hides every later row for the same pair, so
    // a conditional row has to stand before it.
    None,
    /// The new length is below the old one (raw nullable values, null lowest).
    NewShorter,
    /// The new column's scale is 0 (not null).
    NewScaleZero,
    /// The select feeds an INSERT, where to_lob is allowed.
    ToLob,
    /// The new length holds a ROWID's text.
    HoldsRowid,
    /// The new length holds a UROWID's text.
    HoldsURowid,
};

/// Where a pattern holds "%s": found when the table is built, so that writing it searches nothing.
struct Marks {
    // The widest pattern, INTERVAL DAY TO SECOND to a number, names the column four times: day,
    // hour, minute and second. A pattern with a fifth mark needs this raised, or the build fails
    // in withMarks.
    static constexpr std::size_t kMost = 4;
    std::array<std::uint16_t, kMost> at{};
    std::size_t count = 0;
};

// One rule of the table. The rows leave out marks, which withMarks fills in, so a Conversion built
// outside that call has none and its pattern is written literally.
struct Conversion {
    TypeSet newTypes;
    TypeSet oldTypes;
    std::wstring_view pattern;
    Warning warning;
    RowKind kind;
    Condition condition;
    Marks marks{};
};

// An extended ROWID prints as 18 characters. CHAR(18) therefore takes rowidtochar, while CHAR(17)
// meets no row and is filled with NULL.
constexpr int kRowidTextLength = 18;
// Compared with the new CHAR length in the same way, so a CHAR(20) column can take a ROWID but not
// a UROWID.
constexpr int kURowidTextLength = 23;

// The bare column name. It is used for equal types and also where the server converts implicitly,
// so it does not by itself mean that the types agree.
constexpr std::wstring_view kCopy = L"%s";

// Runs while the table is being compiled and returns the rows with the offset of each "%s"
// recorded from left to right. In "to_number(to_char(%s,'J')) +
// to_number(to_char(%s,'SSSSS'))/86400" the marks are 18 and 47.
template <std::size_t Rows> constexpr std::array<Conversion, Rows> withMarks(std::array<Conversion, Rows> rows)
{
    for (Conversion& row : rows) {
        // The search resumes two characters on, past the mark just found; starting again at the
        // same offset would find it forever.
        for (std::size_t mark = row.pattern.find(L"%s"); mark != std::wstring_view::npos;
             mark = row.pattern.find(L"%s", mark + 2)) {
            // Reaching a throw during constant evaluation is a compile error, so an overlong
            // pattern is caught by the build and never at run time.
            if (row.marks.count == Marks::kMost)
                throw "a conversion pattern holds too many %s";
            row.marks.at[row.marks.count++] = static_cast<std::uint16_t>(mark);
        }
    }
    return rows;
}

// The first row whose types and condition match gives the conversion. A DATE written as text keeps its sign,
// century and time of day, which the default session format drops.
constexpr std::array kConversions = withMarks(std::array{
    Conversion{types({dt::kChar}), types({dt::kChar}), L"rtrim(%s)", Warning::None, RowKind::Converted,
               Condition::NewShorter},
    Conversion{types({dt::kChar}), types({dt::kChar}), kCopy, Warning::None, RowKind::Converted, Condition::None},
    Conversion{types({dt::kChar}), types({dt::kNChar}) | kNVarying, L"translate(rtrim(%s) using char_cs)",
               Warning::None, RowKind::Converted, Condition::None},
    Conversion{types({dt::kChar}), kVarying, kCopy, Warning::None, RowKind::Copied, Condition::None},
    Conversion{types({dt::kChar}), kNumeric, L"to_char(%s)", Warning::Truncation, RowKind::Converted, Condition::None},
    Conversion{types({dt::kChar}), types({dt::kDate}), L"to_char(%s,'syyyy-mm-dd hh24:mi:ss')", Warning::Truncation,
               RowKind::Converted, Condition::None},
    Conversion{types({dt::kChar}), types({dt::kRowid}), L"rowidtochar(%s)", Warning::None, RowKind::Converted,
               Condition::HoldsRowid},
    Conversion{types({dt::kChar}), types({dt::kURowid}), L"rowidtochar(%s)", Warning::None, RowKind::Converted,
               Condition::HoldsURowid},
    Conversion{types({dt::kChar}), types({dt::kLong}), kCopy, Warning::Truncation, RowKind::Copied, Condition::None},
    Conversion{types({dt::kNChar}), types({dt::kChar}) | kVarying, L"translate(rtrim(%s) using nchar_cs)",
               Warning::None, RowKind::Converted, Condition::None},
    Conversion{types({dt::kNChar}), types({dt::kNChar}), L"rtrim(%s)", Warning::None, RowKind::Converted,
               Condition::NewShorter},
    Conversion{types({dt::kNChar}), types({dt::kNChar}), kCopy, Warning::None, RowKind::Converted, Condition::None},
    Conversion{types({dt::kNChar}), kNVarying, L"rtrim(%s)", Warning::None, RowKind::Copied, Condition::None},
    Conversion{types({dt::kNChar}), kNumeric, L"translate(to_char(%s) using nchar_cs)", Warning::None,
               RowKind::Converted, Condition::None},
    Conversion{types({dt::kNChar}), types({dt::kDate}),
               L"translate(to_char(%s,'syyyy-mm-dd hh24:mi:ss') using nchar_cs)", Warning::None, RowKind::Converted,
               Condition::None},
    Conversion{kVarying, types({dt::kChar}), L"rtrim(%s)", Warning::None, RowKind::Converted, Condition::None},
    Conversion{kVarying, types({dt::kNChar}), L"translate(rtrim(%s) using char_cs)", Warning::None, RowKind::Converted,
               Condition::None},
    Conversion{kVarying, kVarying, kCopy, Warning::None, RowKind::Copied, Condition::None},
    Conversion{kVarying, kNVarying, L"translate(%s using char_cs)", Warning::None, RowKind::Converted, Condition::None},
    Conversion{kVarying, kNumeric, L"to_char(%s)", Warning::None, RowKind::Converted, Condition::None},
    Conversion{kVarying, types({dt::kDate}), L"to_char(%s,'syyyy-mm-dd hh24:mi:ss')", Warning::None, RowKind::Converted,
               Condition::None},
    Conversion{kVarying, kRowids, L"rowidtochar(%s)", Warning::None, RowKind::Converted, Condition::None},
    Conversion{kVarying, types({dt::kLong}), kCopy, Warning::Truncation, RowKind::Copied, Condition::None},
    Conversion{kNVarying, types({dt::kChar}), L"translate(rtrim(%s) using nchar_cs)", Warning::None, RowKind::Converted,
               Condition::None},
    Conversion{kNVarying, types({dt::kNChar}), L"rtrim(%s)", Warning::None, RowKind::Converted, Condition::None},
    Conversion{kNVarying, kVarying, L"translate(%s using nchar_cs)", Warning::None, RowKind::Converted,
               Condition::None},
    Conversion{kNVarying, kNVarying, kCopy, Warning::None, RowKind::Copied, Condition::None},
    Conversion{kNVarying, kNumeric, L"translate(to_char(%s) using nchar_cs)", Warning::None, RowKind::Converted,
               Condition::None},
    Conversion{kNVarying, types({dt::kDate}), L"translate(to_char(%s,'syyyy-mm-dd hh24:mi:ss') using nchar_cs)",
               Warning::None, RowKind::Converted, Condition::None},
    Conversion{kNumeric, kCharacter, L"to_number(%s)", Warning::Conversion, RowKind::Converted, Condition::None},
    Conversion{kNumeric, kNumeric, kCopy, Warning::None, RowKind::Copied, Condition::None},
    Conversion{kNumeric, types({dt::kDate}), L"to_number(to_char(%s,'J')) + to_number(to_char(%s,'SSSSS'))/86400",
               Warning::Conversion, RowKind::Converted, Condition::None},
    Conversion{kNumeric, types({dt::kIntervalYM}), L"( extract ( year from %s ) * 12 + extract ( month from %s ) )",
               Warning::Conversion, RowKind::Converted, Condition::NewScaleZero},
    Conversion{kNumeric, types({dt::kIntervalYM}), L"( extract ( year from %s ) + extract ( month from %s ) / 12 )",
               Warning::Conversion, RowKind::Converted, Condition::None},
    Conversion{kNumeric, types({dt::kIntervalDS}), L"extract ( day from %s )", Warning::Conversion, RowKind::Converted,
               Condition::NewScaleZero},
    Conversion{kNumeric, types({dt::kIntervalDS}),
               L"( extract ( day from %s ) + extract ( hour from %s ) / 24 + extract ( minute from %s ) / 1440 + "
               L"extract ( second from %s ) / 86400 )",
               Warning::Conversion, RowKind::Converted, Condition::None},
    Conversion{kRowids, kRowids, kCopy, Warning::None, RowKind::Copied, Condition::None},
    Conversion{types({dt::kMlsLabel}), types({dt::kMlsLabel}), kCopy, Warning::None, RowKind::Copied, Condition::None},
    Conversion{types({dt::kRaw}), types({dt::kRaw}), kCopy, Warning::None, RowKind::Copied, Condition::None},
    Conversion{types({dt::kRaw}), types({dt::kLongRaw, dt::kBlob}), kCopy, Warning::Truncation, RowKind::Copied,
               Condition::None},
    Conversion{types({dt::kLong}), types({dt::kChar}), L"rtrim(%s)", Warning::None, RowKind::Converted,
               Condition::None},
    Conversion{types({dt::kLong}), types({dt::kNChar}), L"translate(rtrim(%s) using char_cs)", Warning::None,
               RowKind::Converted, Condition::None},
    Conversion{types({dt::kLong}), kVarying | types({dt::kLong}), kCopy, Warning::None, RowKind::Copied,
               Condition::None},
    Conversion{types({dt::kLong}), kNVarying, L"translate(%s using char_cs)", Warning::None, RowKind::Converted,
               Condition::None},
    Conversion{types({dt::kLong}), types({dt::kClob}), L"to_lob(%s)", Warning::None, RowKind::CopiedNullable,
               Condition::ToLob},
    Conversion{types({dt::kLong}), types({dt::kClob}), kCopy, Warning::None, RowKind::Copied, Condition::None},
    Conversion{types({dt::kLongRaw}), types({dt::kRaw, dt::kLongRaw}), kCopy, Warning::None, RowKind::Copied,
               Condition::None},
    Conversion{types({dt::kLongRaw}), types({dt::kBlob}), L"to_lob(%s)", Warning::None, RowKind::CopiedNullable,
               Condition::ToLob},
    Conversion{types({dt::kLongRaw}), types({dt::kBlob}), kCopy, Warning::None, RowKind::Copied, Condition::None},
    Conversion{types({dt::kNClob}), types({dt::kNClob}), kCopy, Warning::None, RowKind::Copied, Condition::None},
    Conversion{types({dt::kClob}), types({dt::kLong, dt::kClob}), kCopy, Warning::None, RowKind::Copied,
               Condition::None},
    // A character value goes into a LOB as it is, and a LOB into a character column: the server converts both
    // ways in INSERT ... SELECT and in a PL/SQL assignment, and refuses a value that does not fit.
    Conversion{kLobs, kCharacter, kCopy, Warning::None, RowKind::Copied, Condition::None},
    Conversion{kCharacter, kLobs, kCopy, Warning::Truncation, RowKind::Copied, Condition::None},
    Conversion{types({dt::kBlob}), types({dt::kRaw, dt::kLongRaw, dt::kBlob}), kCopy, Warning::None, RowKind::Copied,
               Condition::None},
    Conversion{types({dt::kBFile}), types({dt::kBFile}), kCopy, Warning::None, RowKind::Copied, Condition::None},
    // The text is the user's own: it is read in the session's format, which the warning names.
    Conversion{types({dt::kDate}), types({dt::kChar, dt::kNChar}), L"to_date(rtrim(%s))", Warning::DateFormat,
               RowKind::Converted, Condition::None},
    Conversion{types({dt::kDate}), kVarying | kNVarying, L"to_date(%s)", Warning::DateFormat, RowKind::Converted,
               Condition::None},
    Conversion{types({dt::kDate}), types({dt::kInteger}), L"to_date(to_char(%s),'J')", Warning::Conversion,
               RowKind::Converted, Condition::None},
    // The integer part is the Julian day, the fraction the time of day: the inverse of DATE to a number.
    Conversion{types({dt::kDate}), types({dt::kNumber, dt::kFloat, dt::kBinaryFloat, dt::kBinaryDouble}),
               L"to_date(to_char(trunc(to_number(%s))),'J') + (to_number(%s) - trunc(to_number(%s)))",
               Warning::Conversion, RowKind::Converted, Condition::None},
    Conversion{types({dt::kDate}), types({dt::kDate}), kCopy, Warning::None, RowKind::Copied, Condition::None},
    Conversion{types({dt::kDate}), types({dt::kTimestamp}) | kTimestampZones,
               L"to_date(to_char(%s at local,'syyyy-mm-dd hh24:mi:ss'),'syyyy-mm-dd hh24:mi:ss')", Warning::None,
               RowKind::Converted, Condition::None},
    Conversion{types({dt::kTimestamp}), types({dt::kDate}),
               L"to_timestamp(to_char(%s,'syyyy-mm-dd hh24:mi:ss'),'syyyy-mm-dd hh24:mi:ss')", Warning::None,
               RowKind::Converted, Condition::None},
    Conversion{types({dt::kTimestamp}), types({dt::kTimestamp}), kCopy, Warning::None, RowKind::Copied,
               Condition::None},
    Conversion{types({dt::kTimestamp}), kTimestampZones, L"cast ( %s as timestamp(9) )", Warning::None,
               RowKind::Converted, Condition::None},
    Conversion{types({dt::kTimestampTz}), types({dt::kDate}),
               L"to_timestamp(to_char(%s,'syyyy-mm-dd hh24:mi:ss'),'syyyy-mm-dd hh24:mi:ss') at local", Warning::None,
               RowKind::Converted, Condition::None},
    Conversion{types({dt::kTimestampTz}), types({dt::kTimestamp, dt::kTimestampLtz}),
               L"cast ( %s as timestamp(9) with time zone )", Warning::None, RowKind::Converted, Condition::None},
    Conversion{types({dt::kTimestampTz}), types({dt::kTimestampTz}), kCopy, Warning::None, RowKind::Copied,
               Condition::None},
    Conversion{types({dt::kTimestampLtz}), types({dt::kDate}),
               L"cast ( to_timestamp(to_char(%s,'syyyy-mm-dd hh24:mi:ss'),'syyyy-mm-dd hh24:mi:ss') at local as "
               L"timestamp(9) with local time zone )",
               Warning::None, RowKind::Converted, Condition::None},
    Conversion{types({dt::kTimestampLtz}), types({dt::kTimestamp, dt::kTimestampTz}),
               L"cast ( %s as timestamp(9) with local time zone )", Warning::None, RowKind::Converted, Condition::None},
    Conversion{types({dt::kTimestampLtz}), types({dt::kTimestampLtz}), kCopy, Warning::None, RowKind::Copied,
               Condition::None},
    Conversion{types({dt::kIntervalYM}), types({dt::kNumber, dt::kInteger, dt::kFloat}), L"numtoyminterval(%s,'YEAR')",
               Warning::Conversion, RowKind::Converted, Condition::None},
    Conversion{types({dt::kIntervalYM}), types({dt::kBinaryFloat, dt::kBinaryDouble}),
               L"numtoyminterval(to_number(%s),'YEAR')", Warning::Conversion, RowKind::Converted, Condition::None},
    Conversion{types({dt::kIntervalYM}), types({dt::kIntervalYM}), kCopy, Warning::None, RowKind::Copied,
               Condition::None},
    Conversion{types({dt::kIntervalDS}), types({dt::kNumber, dt::kInteger, dt::kFloat}), L"numtodsinterval(%s,'DAY')",
               Warning::Conversion, RowKind::Converted, Condition::None},
    Conversion{types({dt::kIntervalDS}), types({dt::kBinaryFloat, dt::kBinaryDouble}),
               L"numtodsinterval(to_number(%s),'DAY')", Warning::Conversion, RowKind::Converted, Condition::None},
    Conversion{types({dt::kIntervalDS}), types({dt::kIntervalDS}), kCopy, Warning::None, RowKind::Copied,
               Condition::None},
});

// The answer when no row fits. Its empty type sets match nothing, and its pattern has no mark, so
// the old name is never asked for. isUnconverted recognises it by address: lookups must return
// this very object, not a copy or another row that writes NULL.
constexpr Conversion kUnhandled{0, 0, L"NULL", Warning::Unhandled, RowKind::Converted, Condition::None};

// The range is tested before the shift, because shifting a 64-bit value by a negative count or by
// 64 and more is undefined. A code outside 0 to 63 belongs to no set.
constexpr bool holds(TypeSet set, int code)
{
    return code >= 0 && code < 64 && (set & (TypeSet{1} << code)) != 0;
}

// Tests what the type pair cannot decide. A false result does not refuse the pair; it only sends
// findConversion on to the next row that lists it.
bool meets(Condition condition, const schema::TableColumn& oldColumn, const schema::TableColumn& newColumn, bool toLob)
{
    switch (condition) {
    case Condition::None:
        return true;
    case Condition::NewShorter:
        // CHAR(20) to CHAR(10) gives 10 < 20 and so rtrim(%s), which drops the padding that would
        // not fit. An equal or greater length falls through to the plain copy.
        return newColumn.getLength().raw() < oldColumn.getLength().raw();
    case Condition::NewScaleZero:
        // A null scale is tested apart from zero because such a column can hold fractions. An
        // interval of 2 years 6 months becomes 2 * 12 + 6 = 30 months at scale 0, but 2 + 6 / 12 =
        // 2.5 years otherwise.
        return !newColumn.getScale().isNull() && newColumn.getScale().raw() == 0;
    case Condition::ToLob:
        // Each to_lob row is followed by an unconditional copy row for the same pair, which is the
        // one used when this is false.
        return toLob;
    case Condition::HoldsRowid:
        return newColumn.getLength().raw() >= kRowidTextLength;
    case Condition::HoldsURowid:
        return newColumn.getLength().raw() >= kURowidTextLength;
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new condition is not handled above.
    return false;
}

// One code per bit of a TypeSet; it must agree with the 64 tested in holds, as both bound the same
// codes.
constexpr int kTypeCodes = 64;
// The largest value of the byte that stores a row index, set aside to mean that no row lists the
// pair.
constexpr std::uint8_t kNoRow = 0xFF;
// Keeps each row index below the marker, so that none is cut short by the cast to a byte or
// mistaken for kNoRow.
static_assert(kConversions.size() < kNoRow);

// For each pair of type codes, the first row whose types hold both: the search starts there.
using FirstRows = std::array<std::array<std::uint8_t, kTypeCodes>, kTypeCodes>;

// Builds the lookup by visiting the rows from last to first, so an earlier row overwrites a later
// one and the lowest index remains. For CHAR to CHAR, row 1 is stored first and then replaced by
// row 0, the one with the NewShorter condition.
constexpr FirstRows firstRows()
{
    FirstRows first{};
    // The array starts out as zeros, and zero is a real row index, so pairs that no row lists must
    // be marked explicitly.
    for (auto& row : first)
        row.fill(kNoRow);
    // The test compares before it decrements, so the body sees size - 1 down to 0. A plain index
    // >= 0 would always hold for an unsigned index.
    for (std::size_t index = kConversions.size(); index-- > 0;) {
        for (int newType = 0; newType < kTypeCodes; ++newType) {
            if (!holds(kConversions[index].newTypes, newType))
                continue;
            for (int oldType = 0; oldType < kTypeCodes; ++oldType) {
                if (holds(kConversions[index].oldTypes, oldType))
                    first[newType][oldType] = static_cast<std::uint8_t>(index);
            }
        }
    }
    return first;
}

// Being constexpr, the 64 by 64 table of bytes is computed by the compiler and costs nothing at
// start-up.
constexpr FirstRows kFirstRows = firstRows();

// Picks the rule for a pair of columns: the table of first rows gives the starting point, then the
// rows are tried in order until one fits in types and condition. The reference is to a constant
// with static storage, so callers may keep it and compare its address.
const Conversion& findConversion(const schema::TableColumn& oldColumn, const schema::TableColumn& newColumn, bool toLob)
{
    const int newType = newColumn.getDataTypeCode();
    const int oldType = oldColumn.getDataTypeCode();
    // Both codes index the array below, so anything outside it is answered here as unhandled.
    if (newType < 0 || newType >= kTypeCodes || oldType < 0 || oldType >= kTypeCodes)
        return kUnhandled;
    const std::uint8_t first = kFirstRows[newType][oldType];
    if (first == kNoRow)
        return kUnhandled;
    // The types are tested again because the rows after the first one may belong to other pairs.
    // The scan goes on only when a condition fails: for CHAR(25) to CHAR(30) row 0 fails on length
    // and row 1 matches.
    for (std::size_t index = first; index < kConversions.size(); ++index) {
        const Conversion& row = kConversions[index];
        if (holds(row.newTypes, newType) && holds(row.oldTypes, oldType) &&
            meets(row.condition, oldColumn, newColumn, toLob))
            return row;
    }
    // A listed pair can still end here when its conditions all fail, as with a ROWID going into
    // CHAR(10).
    return kUnhandled;
}

// The text is an SQL comment with a leading space, appended straight after the expression, so the
// statement still parses and the script's reader sees the doubtful column. The views refer to
// literals and stay valid.
std::wstring_view warningComment(Warning warning)
{
    using namespace std::literals;
    switch (warning) {
    case Warning::Unhandled:
        return L" /* <-- WARNING: UNHANDLED CONVERSION */"sv;
    case Warning::Conversion:
        return L" /* <-- WARNING: POSSIBLE CONVERSION ERROR */"sv;
    case Warning::Truncation:
        return L" /* <-- WARNING: POSSIBLE TRUNCATION ERROR */"sv;
    case Warning::DateFormat:
        return L" /* <-- WARNING: POSSIBLE CONVERSION ERROR, READ IN THE SESSION NLS_DATE_FORMAT */"sv;
    case Warning::None:
        break;
    }
    return {};
}

// The kind comes from the row, not from the pattern: CHAR to CHAR may write the bare name and is
// still Converted. Only Copied rows look at the old column, so a NOT NULL VARCHAR2 copied to
// VARCHAR2 gives CopiedNotNull.
ColumnCopyKind kindOf(const Conversion& row, const schema::TableColumn& oldColumn)
{
    switch (row.kind) {
    case RowKind::Copied:
        return oldColumn.isNullable() ? ColumnCopyKind::CopiedNullable : ColumnCopyKind::CopiedNotNull;
    case RowKind::CopiedNullable:
        return ColumnCopyKind::CopiedNullable;
    case RowKind::Converted:
        break;
    }
    return ColumnCopyKind::Converted;
}

} // namespace

// Public entry for a single expression: it collects the text in stage_ and hands it to the stream
// in finish. The empty last argument makes writeConversion ask the generator for the old name.
// longCount is added to, never reset, so the caller must set it first.
ColumnCopyKind Migrate::writeColumnConversion(std::wostream& os, const schema::TableColumn& oldColumn,
                                              const schema::TableColumn& newColumn, bool toLob, int& longCount) const
{
    migrate::StagedOutput staged(*stage_, os);
    const ColumnCopyKind kind =
        writeConversion(migrate::Output(staged.stream(), *stage_), oldColumn, newColumn, toLob, longCount, {});
    staged.finish();
    return kind;
}

// Writes the chosen pattern piece by piece, with the old name in place of each mark, then the
// warning. For "rtrim(%s)" and a column written as NAME, the mark is 6: "rtrim(" goes out, then
// NAME, then the rest from offset 8, which is ")".
ColumnCopyKind Migrate::writeConversion(const migrate::Output& out, const schema::TableColumn& oldColumn,
                                        const schema::TableColumn& newColumn, bool toLob, int& longCount,
                                        std::wstring_view oldNameText) const
{
    const Conversion& row = findConversion(oldColumn, newColumn, toLob);
    // Each "%s" is the old name as the generator writes it, asked of the generator at most once.
    std::size_t from = 0;
    // A pattern without marks, such as the NULL of an unhandled pair, needs no name, so the
    // generator is not asked.
    if (row.marks.count != 0) {
        // The scratch text stays valid: nothing below writes through the generator.
        if (oldNameText.empty())
            oldNameText = identifierText(oldColumn.getName());
        for (std::size_t index = 0; index != row.marks.count; ++index) {
            const std::size_t mark = row.marks.at[index];
            out.put(row.pattern.substr(from, mark - from));
            out.put(oldNameText);
            // Steps over the two characters of "%s", so the next piece starts behind the mark.
            from = mark + 2;
        }
    }
    // The text after the last mark, or the whole pattern when there was none, since from is then
    // still 0.
    out.put(row.pattern.substr(from));
    if (row.warning != Warning::None)
        out.put(warningComment(row.warning));

    const int newType = newColumn.getDataTypeCode();
    // Counted by the new type alone, whichever row was chosen, so a LONG column filled with NULL
    // counts as well.
    if (newType == schema::datatype::kLong || newType == schema::datatype::kLongRaw)
        ++longCount;

    return kindOf(row, oldColumn);
}

// Uses the same lookup and the same kindOf as writeConversion, so the kind agrees with the written
// expression as long as toLob is the same. It matters for a NOT NULL CLOB going into a LONG:
// CopiedNullable with to_lob, CopiedNotNull without.
ColumnCopyKind migrate::conversionKind(const schema::TableColumn& oldColumn, const schema::TableColumn& newColumn,
                                       bool toLob)
{
    return kindOf(findConversion(oldColumn, newColumn, toLob), oldColumn);
}

// Compares addresses, so only the fallback counts as unconverted. The answer depends on lengths as
// well as types: a ROWID is unconverted into CHAR(10) but not into CHAR(18).
bool migrate::isUnconverted(const schema::TableColumn& oldColumn, const schema::TableColumn& newColumn)
{
    // No pair is unhandled with to_lob and handled without it, or the other way round.
    return &findConversion(oldColumn, newColumn, true) == &kUnhandled;
}

} // namespace orvo::delta
