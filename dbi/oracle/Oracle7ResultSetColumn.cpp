/*
 * Turns the columns described by an OCI cursor into objects and gives access to their values in
 * the current row. createColumn() describes one select-list position and picks a subclass by its
 * type code. define() allocates arrays with one slot per row and registers them with the cursor,
 * whose fetches then fill them. Reads take the row index from the result set and apply it to those
 * arrays. The typed getters here raise, so a subclass overrides the ones its type supports, while
 * the plain numeric getters build on the virtual getNumber().
 */
#include "dbi/oracle/Oracle7ResultSetColumn.h"

#include "dbi/ColumnType.h"
#include "dbi/SQLDataConversionError.h"
#include "dbi/SQLDataCorruption.h"
#include "dbi/SQLException.h"
#include "dbi/oracle/Oci7Library.h"
#include "dbi/oracle/Oracle7Connection.h"
#include "dbi/oracle/Oracle7ResultSet.h"
#include "dbi/oracle/Oracle7Statement.h"
#include "dbi/oracle/ResultSetCHARColumn.h"
#include "dbi/oracle/ResultSetDATETIMEColumn.h"
#include "dbi/oracle/ResultSetIDSColumn.h"
#include "dbi/oracle/ResultSetIYMColumn.h"
#include "dbi/oracle/ResultSetLONGColumn.h"
#include "dbi/oracle/ResultSetLONGRAWColumn.h"
#include "dbi/oracle/ResultSetMLSLABELColumn.h"
#include "dbi/oracle/ResultSetNUMBERColumn.h"
#include "dbi/oracle/ResultSetRAWColumn.h"
#include "dbi/oracle/ResultSetROWIDColumn.h"
#include "dbi/oracle/ResultSetUROWIDColumn.h"
#include "foundation/transcode/TranscodeError.h"
#include "foundation/transcode/UtfConversion.h"

#include <algorithm>
#include <limits>

namespace dbi {

namespace {

// Sizes the name array and is also the capacity given to odescr, so the two stay in step.
constexpr int kNameBufferSize = 511;

using namespace column_type;

// ORA-01007, reported when the described position is not in the select list. createColumn() takes
// it as the end of the columns, not as a failure.
constexpr int kNotInSelectList = 1007;

} // namespace

// Stores the description only. No buffers exist until define() runs, and with rows_ still 0 the
// column reads as NULL until then.
Oracle7ResultSetColumn::Oracle7ResultSetColumn(Oracle7ResultSet& resultSet, int position, const char* name,
                                               unsigned nameLength, int type, int size)
    : resultSet_(resultSet), position_(position), type_(static_cast<std::uint16_t>(type)), size_(size)
{
    std::wstring text;
    try {
        transcode::utf8ToWString(text, name, nameLength);
    } catch (const transcode::TranscodeError&) {
        // name_ is still null here and raiseCorruption() would read it, so the exception is built
        // directly. The position takes the place of the name, "#3" for the third column, and the
        // row number is 0 because no row is involved.
        throw SQLDataCorruption(
            L"DBI: Error on retrieval of result set column name. Corrupt or invalid UTF-8 sequence.", 0, sql(), 0,
            L"#" + std::to_wstring(position),
            formatDataDump(5, reinterpret_cast<const unsigned char*>(name), nameLength, true));
    }
    // Counts wchar_t units after decoding, not the UTF-8 bytes passed in: a two-byte character
    // such as é adds one.
    nameLength_ = text.size();
    name_ = std::make_unique<wchar_t[]>(nameLength_ + 1);
    std::copy(text.begin(), text.end(), name_.get());
    name_[nameLength_] = L'\0';
}

Oracle7ResultSetColumn::~Oracle7ResultSetColumn() = default;

// The base class knows no width or external type to pass to define(), so a column that is to be
// fetched needs an override.
void Oracle7ResultSetColumn::defineBuffer()
{
    throw SQLException(L"DBI: defineBuffer() not implemented", 0, sql());
}

// Can be called again for another row count or width. An OCI failure is reported with the code
// left in the cursor and the statement's SQL.
void Oracle7ResultSetColumn::define(int rows, int width, int defineType)
{
    indicators_.reset();
    lengths_.reset();
    data_.reset();
    // With no rows currentRow() gives -1, so if an allocation below throws, isNull() answers true
    // instead of indexing a missing array.
    rows_ = 0;
    const auto count = static_cast<std::size_t>(rows);
    indicators_ = std::make_unique<std::int16_t[]>(count);
    lengths_ = std::make_unique<std::uint16_t[]>(count);
    data_ = std::make_unique<unsigned char[]>(count * static_cast<std::size_t>(width));
    // Until a fetch writes real indicators, the rows read as NULL rather than as zeroed bytes.
    std::fill_n(indicators_.get(), count, std::int16_t{-1});
    rows_ = rows;
    width_ = width;
    defineType_ = static_cast<std::uint16_t>(defineType);
    Oracle7Statement& statement = *resultSet_.getOracleStatement();
    Cda_Def* cursor = statement.getCursor();
    // OCI keeps these addresses and writes through them on later fetches, so the arrays must stay
    // allocated and unmoved for as long as the cursor may fetch into them.
    if (oci().odefin(cursor, position_, data_.get(), width, defineType, -1, indicators_.get(), nullptr, -1, -1,
                     lengths_.get(), nullptr) != 0) {
        const int code = cursor->rc;
        throw SQLException(statement.getConnection()->getErrorText(code), code, statement.getSQL());
    }
}

// Precision and scale are 0 unless a subclass overrides them; createColumn() hands the described
// values to the NUMBER column alone.
int Oracle7ResultSetColumn::getPrecision() const
{
    return 0;
}

int Oracle7ResultSetColumn::getScale() const
{
    return 0;
}

// This getter and the typed ones after it need no return statement, because raiseCannotCall() is
// declared noreturn. A call that lands here means the column's class has no conversion to that
// type.
bool Oracle7ResultSetColumn::getBoolean()
{
    raiseCannotCall(L"getBoolean");
}

std::wstring Oracle7ResultSetColumn::getString()
{
    raiseCannotCall(L"getString");
}

Number Oracle7ResultSetColumn::getNumber()
{
    raiseCannotCall(L"getNumber");
}

Date Oracle7ResultSetColumn::getDate()
{
    raiseCannotCall(L"getDate");
}

Timestamp Oracle7ResultSetColumn::getTimestamp()
{
    raiseCannotCall(L"getTimestamp");
}

IntervalYearMonth Oracle7ResultSetColumn::getIntervalYM()
{
    raiseCannotCall(L"getIntervalYM");
}

IntervalDayTime Oracle7ResultSetColumn::getIntervalDS()
{
    raiseCannotCall(L"getIntervalDS");
}

// The pointer leads straight into the fetch array and is not a copy, so a later fetch can
// overwrite the bytes and define() frees them.
bool Oracle7ResultSetColumn::getData(const unsigned char*& data, unsigned& length)
{
    if (isNull()) {
        data = nullptr;
        length = 0;
        return false;
    }
    data = rowData();
    length = rowLength();
    return true;
}

unsigned Oracle7ResultSetColumn::getn(unsigned char*, unsigned)
{
    raiseCannotCall(L"getn");
}

// The row test must come first, since -1 would index outside the array. Only an indicator of -1
// counts as NULL; a positive one, which OCI sets for a truncated value, still yields data.
bool Oracle7ResultSetColumn::isNull() const noexcept
{
    const int row = currentRow();
    return row < 0 || indicators_[static_cast<std::size_t>(row)] == -1;
}

// The type reported is the one Oracle described, not the external type given to define(), and it
// is set for NULL as well.
const unsigned char* Oracle7ResultSetColumn::getBuffer(unsigned& length, int& type, short& indicator) const noexcept
{
    type = type_;
    if (isNull()) {
        length = 0;
        indicator = -1;
        return nullptr;
    }
    length = rowLength();
    indicator = rowIndicator();
    return rowData();
}

// This and the integer getters below call the virtual getNumber(), so they work for any subclass
// that overrides it and otherwise raise the "Cannot call getNumber" error.
double Oracle7ResultSetColumn::getDouble()
{
    return getNumber().toDouble();
}

std::int32_t Oracle7ResultSetColumn::getLong()
{
    return getNumber().toLong();
}

int Oracle7ResultSetColumn::getInt()
{
    return getNumber().toLong();
}

// Converts to 32 bits first and then checks the range, so 40000 raises instead of wrapping to
// -25536.
short Oracle7ResultSetColumn::getShort()
{
    const std::int32_t value = getNumber().toLong();
    // The error carries the value as text from the virtual getString(). In a class that does not
    // override it, that call raises its own error first.
    if (value < std::numeric_limits<short>::min() || value > std::numeric_limits<short>::max())
        raiseConversion(L"DBI: Numeric range error on conversion to integer. Must be between -32768 and 32767.",
                        getString());
    return static_cast<short>(value);
}

std::uint32_t Oracle7ResultSetColumn::getULong()
{
    return getNumber().toULong();
}

unsigned Oracle7ResultSetColumn::getUInt()
{
    return getNumber().toULong();
}

// Works like getShort() with only an upper bound, as the intermediate value is unsigned: 65535
// passes and 70000 raises.
unsigned short Oracle7ResultSetColumn::getUShort()
{
    const std::uint32_t value = getNumber().toULong();
    if (value > std::numeric_limits<unsigned short>::max())
        raiseConversion(L"DBI: Numeric range error on conversion to unsigned integer. Must be between 0 and 65535.",
                        getString());
    return static_cast<unsigned short>(value);
}

// Several codes can share a name: 9 and 97 are both VARCHAR, 11 and 69 both ROWID. The result is a
// literal, so callers never free it.
const wchar_t* Oracle7ResultSetColumn::typeName(int code) noexcept
{
    switch (code) {
    case 1:
        return L"VARCHAR2";
    case 2:
        return L"NUMBER";
    case 8:
        return L"LONG";
    case 9:
    case 97:
        return L"VARCHAR";
    case 11:
    case 69:
        return L"ROWID";
    case 12:
        return L"DATE";
    case 23:
        return L"RAW";
    case 24:
        return L"LONG RAW";
    case 96:
        return L"CHAR";
    case 105:
        return L"LABEL";
    case 106:
        return L"MLSLABEL";
    case 109:
        return L"UDT";
    case 112:
        return L"CLOB";
    case 113:
        return L"BLOB";
    case 114:
        return L"BFILE";
    case 115:
        return L"CFILE";
    case 180:
        return L"TIMESTAMP";
    case 181:
        return L"TIMESTAMP WITH TIME ZONE";
    case 182:
        return L"INTERVAL YEAR TO MONTH";
    case 183:
        return L"INTERVAL DAY TO SECOND";
    case 208:
        return L"UROWID";
    case 231:
        return L"TIMESTAMP WITH LOCAL TIME ZONE";
    default:
        return L"UNKNOWN";
    }
}

// Checks the result set's index against the rows allocated here, because the two are kept
// separately. With 10 rows, index 9 is valid and 10 gives -1.
int Oracle7ResultSetColumn::currentRow() const noexcept
{
    const int row = resultSet_.getRowIndex();
    return row >= 0 && row < rows_ ? row : -1;
}

// Rows lie back to back at a fixed width, so with a width of 22 row 3 starts at byte 66. A current
// row is required, since -1 would become a huge offset; check isNull() first.
const unsigned char* Oracle7ResultSetColumn::rowData() const noexcept
{
    return data_.get() + static_cast<std::size_t>(currentRow()) * static_cast<std::size_t>(width_);
}

unsigned char* Oracle7ResultSetColumn::rowData() noexcept
{
    return data_.get() + static_cast<std::size_t>(currentRow()) * static_cast<std::size_t>(width_);
}

// Capping at the width keeps readers inside the row's slot even if the reported length is larger.
// It needs a current row, as rowData() does.
unsigned Oracle7ResultSetColumn::rowLength() const noexcept
{
    return std::min<unsigned>(lengths_[static_cast<std::size_t>(currentRow())], static_cast<unsigned>(width_));
}

std::int16_t Oracle7ResultSetColumn::rowIndicator() const noexcept
{
    return indicators_[static_cast<std::size_t>(currentRow())];
}

std::wstring Oracle7ResultSetColumn::sql() const
{
    return resultSet_.getOracleStatement()->getSQL();
}

int Oracle7ResultSetColumn::rowNumber() const
{
    return resultSet_.getRowNumber();
}

// Reads name_, so it must not be called before the constructor has set the name.
void Oracle7ResultSetColumn::raiseCannotCall(const wchar_t* operation) const
{
    throw SQLException(std::wstring(L"DBI: Cannot call ") + operation + L"() for column \"" + name_.get() +
                           L"\" (datatype " + getTypeName() + L")",
                       0, sql());
}

// Dumps the current row, so it may be used only while there is one; the overload below takes bytes
// from elsewhere.
void Oracle7ResultSetColumn::raiseCorruption(const std::wstring& message, bool hex) const
{
    raiseCorruption(message, rowData(), rowLength(), hex);
}

void Oracle7ResultSetColumn::raiseCorruption(const std::wstring& message, const unsigned char* bytes, unsigned length,
                                             bool hex) const
{
    throw SQLDataCorruption(message, 0, sql(), rowNumber(), name_.get(), formatDataDump(type_, bytes, length, hex));
}

void Oracle7ResultSetColumn::raiseConversion(const std::wstring& message, const std::wstring& data) const
{
    throw SQLDataConversionError(message, 0, sql(), rowNumber(), name_.get(), data);
}

// The catch block always leaves by an exception, so the return is reached only with fully decoded
// text.
std::wstring Oracle7ResultSetColumn::decodeUtf8(const unsigned char* bytes, unsigned length,
                                                const wchar_t* message) const
{
    std::wstring text;
    try {
        transcode::utf8ToWString(text, reinterpret_cast<const char*>(bytes), length);
    } catch (const transcode::TranscodeError&) {
        raiseCorruption(message, bytes, length, true);
    }
    return text;
}

// Callers can walk positions upward from 1 until null comes back. Any other describe error raises.
std::unique_ptr<Oracle7ResultSetColumn> createColumn(Oracle7ResultSet& resultSet, int position)
{
    Oracle7Statement& statement = *resultSet.getOracleStatement();
    Cda_Def* cursor = statement.getCursor();
    sb4 size = 0;
    sb2 type = 0;
    sb1 name[kNameBufferSize] = {};
    // Goes in as the buffer's capacity and comes back as the length of the name.
    sb4 nameLength = kNameBufferSize;
    sb4 displaySize = 0;
    sb2 precision = 0;
    sb2 scale = 0;
    sb2 nullable = 0;
    if (oci().odescr(cursor, position, &size, &type, name, &nameLength, &displaySize, &precision, &scale, &nullable) !=
        0) {
        const int code = cursor->rc;
        if (code == kNotInSelectList)
            return nullptr;
        // A deferred parse reports errors in the SQL text only at the first describe, so position
        // 1 goes through raiseCursorError(), which can add the parse position. At later positions
        // the text has already been described.
        if (position == 1)
            statement.raiseCursorError(code);
        throw SQLException(statement.getConnection()->getErrorText(code), code, statement.getSQL());
    }
    const char* nameBytes = reinterpret_cast<const char*>(name);
    // Keeps the length within the array whatever OCI returned: 600 becomes 511 and a negative
    // value becomes 0.
    const auto nameCount = static_cast<unsigned>(std::clamp<sb4>(nameLength, 0, kNameBufferSize));
    switch (type) {
    case kVarchar2:
    case kChar:
        return std::make_unique<ResultSetCHARColumn>(resultSet, position, nameBytes, nameCount, type, size);
    case kRaw:
    case kUdt:
        return std::make_unique<ResultSetRAWColumn>(resultSet, position, nameBytes, nameCount, type, size);
    case kLong:
        // One LONG column switches the whole result set to single-row fetches. This happens before
        // the column is created, so buffers defined afterwards are sized for one row.
        resultSet.setFetchRows(1);
        return std::make_unique<ResultSetLONGColumn>(resultSet, position, nameBytes, nameCount, type, size);
    case kLongRaw:
        resultSet.setFetchRows(1);
        return std::make_unique<ResultSetLONGRAWColumn>(resultSet, position, nameBytes, nameCount, type, size);
    case kNumber:
        return std::make_unique<ResultSetNUMBERColumn>(resultSet, position, nameBytes, nameCount, type, size, precision,
                                                       scale);
    case kDate:
    case kTimestamp:
    case kTimestampTz:
    case kTimestampLtz:
        return std::make_unique<ResultSetDATETIMEColumn>(resultSet, position, nameBytes, nameCount, type, size);
    case kMlslabel:
        return std::make_unique<ResultSetMLSLABELColumn>(resultSet, position, nameBytes, nameCount, type, size);
    case kRowid:
        return std::make_unique<ResultSetROWIDColumn>(resultSet, position, nameBytes, nameCount, type, size);
    case kUrowid:
        return std::make_unique<ResultSetUROWIDColumn>(resultSet, position, nameBytes, nameCount, type, size);
    case kIntervalYm:
        return std::make_unique<ResultSetIYMColumn>(resultSet, position, nameBytes, nameCount, type, size);
    case kIntervalDs:
        return std::make_unique<ResultSetIDSColumn>(resultSet, position, nameBytes, nameCount, type, size);
    default:
        break;
    }
    // The name is decoded through a column of the base class, which raises for invalid UTF-8.
    const Oracle7ResultSetColumn unsupported(resultSet, position, nameBytes, nameCount, type, size);
    // typeName() knows more codes than the switch accepts, so a rejected type can often still be
    // reported by name.
    throw SQLException(std::wstring(L"DBI: Oracle datatype not supported (type=") +
                           Oracle7ResultSetColumn::typeName(type) + L", code=" + std::to_wstring(type) +
                           L", position=" + std::to_wstring(position) + L", name=" + unsupported.getName() + L")",
                       0, statement.getSQL());
}

} // namespace dbi
