/*
 * Runs one query through an OCI 7 cursor and hands out its rows one at a time from arrays fetched
 * in batches. Building the object describes the select list into column objects, held by name and
 * by position. The first next() defines their buffers, executes and fetches; later calls step
 * through the batch or fetch another. The typed getters find their column through column(), which
 * raises SQLException for an unknown index or name, and leave the conversion to the column object.
 * next() and close() share the row position and the end-of-data flag, and close() rewinds them so
 * that a further next() executes again.
 */
#include "dbi/oracle/Oracle7ResultSet.h"

#include "dbi/SQLException.h"
#include "dbi/oracle/Oci7Library.h"
#include "dbi/oracle/Oracle7ResultSetColumn.h"
#include "dbi/oracle/Oracle7Statement.h"

#include <algorithm>
#include <cwchar>
#include <vector>

namespace dbi {

namespace {

// Oracle reports this code when a fetch runs out of rows. A short last batch arrives together with
// it, so it marks the end of the data and not a failure.
constexpr int kNoDataFound = 1403;

} // namespace

// The arguments are stored before the select list is described, because createColumn() receives
// this object while it is still being built. If the body raises, the destructor does not run, but
// names_ still deletes the columns created so far.
Oracle7ResultSet::Oracle7ResultSet(Oracle7Statement* statement, int fetchRows, int maxLongSize, int charsetClass)
    : statement_(statement), fetchRows_(std::max(fetchRows, 1)), maxLongSize_(maxLongSize), charsetClass_(charsetClass)
{
    if (!describeColumns())
        throw SQLException(L"DBI: Statement is not a query\n[ in ResultSet::ResultSet() ]", 0, statement_->getSQL());
}

Oracle7ResultSet::~Oracle7ResultSet()
{
    // The position array goes first, since its entries point to the columns that clearing names_
    // deletes. The query is not cancelled here; that is the part of close().
    positions_.reset();
    names_.clear();
}

// Asks for positions 1, 2, 3 and so on until createColumn() returns null, so the column count is
// found by trying. When position 1 already yields nothing the result is false, which the
// constructor turns into its exception.
bool Oracle7ResultSet::describeColumns()
{
    std::vector<Oracle7ResultSetColumn*> ordered;
    for (int position = 1;; ++position) {
        std::unique_ptr<Oracle7ResultSetColumn> created = createColumn(*this, position);
        if (!created)
            break;
        // The key views the name characters of the column object and copies nothing. Moving the
        // unique_ptr leaves that object where it is, so the key stays good as long as the map
        // entry, provided the column's name does not change.
        const CharRefKey key{std::wstring_view(created->getName(), created->getNameLength())};
        // Taken before the move below, which leaves created empty.
        Oracle7ResultSetColumn* column = created.get();
        // emplace() refuses a key that is already there. If the columns at positions 1 and 3 are
        // both named ID, the exception names position #3.
        if (!names_.emplace(key, std::move(created)).second)
            throw SQLException(L"DBI: Duplicate column name in query at position #" +
                                   std::to_wstring(static_cast<unsigned>(position)) +
                                   L". [ in ResultSet::describeColumns() ]",
                               0, statement_->getSQL());
        ordered.push_back(column);
    }
    columnCount_ = static_cast<int>(ordered.size());
    // One slot more than there are columns lets a position counted from 1 index the array
    // directly. With two columns the array is null, first, second, and columnCount_ is 2.
    positions_ = std::make_unique<Oracle7ResultSetColumn*[]>(ordered.size() + 1);
    positions_[0] = nullptr;
    std::copy(ordered.begin(), ordered.end(), positions_.get() + 1);
    return columnCount_ > 0;
}

void Oracle7ResultSet::defineBuffers()
{
    for (int position = 1; position <= columnCount_; ++position)
        positions_[position]->defineBuffer();
    // Set after the loop, so an exception from one column leaves it false and another next()
    // defines all of them again. close() does not clear it, and a repeated execution reuses the
    // same buffers.
    defined_ = true;
}

// Takes the next row from the batch in memory, or fetches when that is used up. With 30 rows and
// fetchRows_ 25, the first call fetches 25 and calls 1 to 25 return indexes 0 to 24. Call 26 finds
// the count 25 not above rowNumber_ 25 and fetches again; that ends with 1403 but raises the count
// to 30, so the row is returned at index 0. Calls 27 to 30 use indexes 1 to 4, and call 31 returns
// false.
bool Oracle7ResultSet::next()
{
    Cda_Def* cursor = statement_->getCursor();
    if (rowIndex_ == -1) {
        // Defining waits until here so that the fetch size and the long size can still be changed
        // after the result set is created.
        if (!defined_)
            defineBuffers();
        // Executes and fetches the first batch in one call. The two zeros ask not to cancel the
        // cursor afterwards and not to insist on exactly fetchRows_ rows.
        const sword result = oci().oexfet(cursor, static_cast<ub4>(fetchRows_), 0, 0);
        // Counted before the result is looked at, because a fetch that ends with 1403 may still
        // have put new rows into the buffers.
        ++fetchCount_;
        if (result != 0) {
            const int code = cursor->rc;
            if (code != kNoDataFound)
                statement_->raiseCursorError(code);
            // The cursor has no more rows to give, so the query is cancelled at once while the
            // rows of this batch are still to be returned. The code relies on getRowCount()
            // keeping its value across the cancel.
            statement_->cancelQuery();
            endOfData_ = true;
        }
    }
    // The rows-processed count is cumulative for the execution, so rows fetched but not yet
    // returned are those above the row number.
    if (statement_->getRowCount() > rowNumber_) {
        ++rowIndex_;
        ++rowNumber_;
        return true;
    }
    // Reached when the buffered rows are used up. Later calls come through here too and return
    // false again without another fetch, until close() resets the flag.
    if (endOfData_) {
        rowIndex_ = -2;
        return false;
    }
    // Uses the array size the buffers were defined for; fetchRows_ cannot have changed, since
    // setFetchRows() does nothing once defined_ is set.
    const sword result = oci().ofen(cursor, fetchRows_);
    ++fetchCount_;
    if (result != 0) {
        const int code = cursor->rc;
        if (code != kNoDataFound)
            statement_->raiseCursorError(code);
        endOfData_ = true;
        statement_->cancelQuery();
        // Tells an empty last fetch from a short one. With exactly 25 rows and fetchRows_ 25, the
        // second fetch leaves the count at 25, equal to rowNumber_, and the end is reported here.
        if (statement_->getRowCount() <= rowNumber_) {
            rowIndex_ = -2;
            return false;
        }
    }
    // A new batch overwrites the arrays from their start, so the index begins again at 0 while
    // rowNumber_ goes on counting.
    rowIndex_ = 0;
    ++rowNumber_;
    return true;
}

// Rewinds to the state before the first row but keeps the columns and their buffers, so next() can
// execute the statement again.
void Oracle7ResultSet::close()
{
    if (rowIndex_ == -1)
        return;
    // At -2 next() has already cancelled the query, so only a position on a row needs it here.
    if (rowIndex_ >= 0)
        statement_->cancelQuery();
    rowNumber_ = 0;
    endOfData_ = false;
    rowIndex_ = -1;
}

// Leaves the ending of this result set to its statement, whereas close() only cancels and rewinds.
void Oracle7ResultSet::release()
{
    statement_->closeResultSet();
}

void Oracle7ResultSet::setFetchRows(int rows)
{
    if (!defined_)
        fetchRows_ = std::max(rows, 1);
}

void Oracle7ResultSet::setMaxLongSize(int size)
{
    if (!defined_)
        maxLongSize_ = size;
}

Statement* Oracle7ResultSet::getStatement()
{
    return statement_;
}

int Oracle7ResultSet::getFetchRows()
{
    return fetchRows_;
}

int Oracle7ResultSet::getMaxLongSize()
{
    return maxLongSize_;
}

// The number of rows returned since the execution: 0 before the first, 1 on the first. It stays at
// the total after the last row, 30 for a query of 30 rows, until close() sets it to 0.
int Oracle7ResultSet::getRowNumber()
{
    return rowNumber_;
}

// True again after close(), and false as soon as a first next() has returned, even when the query
// had no rows.
bool Oracle7ResultSet::isBeforeFirst()
{
    return rowIndex_ == -1;
}

// An empty result gets here with its first next(), without ever having been on a row.
bool Oracle7ResultSet::isAfterLast()
{
    return rowIndex_ == -2;
}

int Oracle7ResultSet::getColumnCount()
{
    return columnCount_;
}

std::wstring Oracle7ResultSet::getColumnName(int column)
{
    // The parameter hides the member function of the same name, so the getters that take a
    // position must write this->column. Those that take a name have no such clash.
    const Oracle7ResultSetColumn& found = this->column(column);
    return std::wstring(found.getName(), found.getNameLength());
}

int Oracle7ResultSet::findColumn(const wchar_t* name)
{
    if (name == nullptr)
        return 0;
    // The key views the caller's characters for the length of the search only. Case counts:
    // "empno" does not find a column named "EMPNO".
    const auto found = names_.find(CharRefKey{std::wstring_view(name)});
    return found == names_.end() ? 0 : found->second->getPosition();
}

int Oracle7ResultSet::findColumn(const std::wstring& name)
{
    const auto found = names_.find(CharRefKey{std::wstring_view(name)});
    return found == names_.end() ? 0 : found->second->getPosition();
}

// Checks the position on behalf of the getters, since positions_ has no bounds check and entry 0
// is null. The message prints the position as unsigned, so -1 appears as 4294967295.
Oracle7ResultSetColumn& Oracle7ResultSet::column(int position)
{
    if (position < 1 || position > columnCount_)
        throw SQLException(L"DBI: Invalid column index (#" + std::to_wstring(static_cast<unsigned>(position)) +
                               L") passed to ResultSet method (must be in 1.." +
                               std::to_wstring(static_cast<unsigned>(columnCount_)) + L")",
                           0, statement_->getSQL());
    return *positions_[position];
}

// The other name overloads end here. Unlike findColumn(), which answers 0, an unknown name raises.
Oracle7ResultSetColumn& Oracle7ResultSet::column(std::wstring_view name)
{
    const auto found = names_.find(CharRefKey{name});
    if (found == names_.end())
        throw SQLException(L"DBI: Invalid column name \"" + std::wstring(name) + L"\" passed to ResultSet method", 0,
                           statement_->getSQL());
    return *found->second;
}

Oracle7ResultSetColumn& Oracle7ResultSet::column(const wchar_t* name)
{
    // A wstring_view must not be built from a null pointer, so null is looked up as an empty name
    // and normally ends in the invalid-name exception.
    return column(name == nullptr ? std::wstring_view() : std::wstring_view(name));
}

Oracle7ResultSetColumn& Oracle7ResultSet::column(const std::wstring& name)
{
    // The explicit view selects the overload above; passing name itself would pick this same
    // function and recurse without end.
    return column(std::wstring_view(name));
}

int Oracle7ResultSet::getColumnType(int column)
{
    return this->column(column).getType();
}

int Oracle7ResultSet::getColumnType(const wchar_t* name)
{
    return column(name).getType();
}

int Oracle7ResultSet::getColumnType(const std::wstring& name)
{
    return column(name).getType();
}

// Gives the same value as getColumnType(), as both return the column's getType(). The type name
// getters are paired in the same way.
int Oracle7ResultSet::getColumnOracleType(int column)
{
    return this->column(column).getType();
}

int Oracle7ResultSet::getColumnOracleType(const wchar_t* name)
{
    return column(name).getType();
}

int Oracle7ResultSet::getColumnOracleType(const std::wstring& name)
{
    return column(name).getType();
}

std::wstring Oracle7ResultSet::getColumnTypeName(int column)
{
    return this->column(column).getTypeName();
}

std::wstring Oracle7ResultSet::getColumnTypeName(const wchar_t* name)
{
    return column(name).getTypeName();
}

std::wstring Oracle7ResultSet::getColumnTypeName(const std::wstring& name)
{
    return column(name).getTypeName();
}

std::wstring Oracle7ResultSet::getColumnOracleTypeName(int column)
{
    return this->column(column).getTypeName();
}

std::wstring Oracle7ResultSet::getColumnOracleTypeName(const wchar_t* name)
{
    return column(name).getTypeName();
}

std::wstring Oracle7ResultSet::getColumnOracleTypeName(const std::wstring& name)
{
    return column(name).getTypeName();
}

int Oracle7ResultSet::getPrecision(int column)
{
    return this->column(column).getPrecision();
}

int Oracle7ResultSet::getPrecision(const wchar_t* name)
{
    return column(name).getPrecision();
}

int Oracle7ResultSet::getPrecision(const std::wstring& name)
{
    return column(name).getPrecision();
}

int Oracle7ResultSet::getScale(int column)
{
    return this->column(column).getScale();
}

int Oracle7ResultSet::getScale(const wchar_t* name)
{
    return column(name).getScale();
}

int Oracle7ResultSet::getScale(const std::wstring& name)
{
    return column(name).getScale();
}

int Oracle7ResultSet::getColumnSize(int column)
{
    return this->column(column).getSize();
}

int Oracle7ResultSet::getColumnSize(const wchar_t* name)
{
    return column(name).getSize();
}

int Oracle7ResultSet::getColumnSize(const std::wstring& name)
{
    return column(name).getSize();
}

int Oracle7ResultSet::getColumnExtraInt(int column)
{
    // Looked up for the check alone: a bad index raises, and any valid column gives the same
    // constant.
    this->column(column);
    return 0;
}

int Oracle7ResultSet::getColumnExtraInt(const wchar_t* name)
{
    column(name);
    return 0;
}

int Oracle7ResultSet::getColumnExtraInt(const std::wstring& name)
{
    column(name);
    return 0;
}

std::wstring Oracle7ResultSet::getColumnExtraText(int column)
{
    this->column(column);
    return L"not implemented";
}

std::wstring Oracle7ResultSet::getColumnExtraText(const wchar_t* name)
{
    column(name);
    return L"not implemented";
}

std::wstring Oracle7ResultSet::getColumnExtraText(const std::wstring& name)
{
    column(name);
    return L"not implemented";
}

bool Oracle7ResultSet::getColumnExtraFlag(int column)
{
    this->column(column);
    return true;
}

bool Oracle7ResultSet::getColumnExtraFlag(const wchar_t* name)
{
    column(name);
    return true;
}

bool Oracle7ResultSet::getColumnExtraFlag(const std::wstring& name)
{
    column(name);
    return true;
}

bool Oracle7ResultSet::isNull(int column)
{
    return this->column(column).isNull();
}

// Each call by name searches names_ again. A loop over many rows can ask findColumn() once and
// then use the position, which is a plain array access.
bool Oracle7ResultSet::isNull(const wchar_t* name)
{
    return column(name).isNull();
}

bool Oracle7ResultSet::isNull(const std::wstring& name)
{
    return column(name).isNull();
}

Number Oracle7ResultSet::getNumber(int column)
{
    return this->column(column).getNumber();
}

Number Oracle7ResultSet::getNumber(const wchar_t* name)
{
    return column(name).getNumber();
}

Number Oracle7ResultSet::getNumber(const std::wstring& name)
{
    return column(name).getNumber();
}

double Oracle7ResultSet::getDouble(int column)
{
    return this->column(column).getDouble();
}

double Oracle7ResultSet::getDouble(const wchar_t* name)
{
    return column(name).getDouble();
}

double Oracle7ResultSet::getDouble(const std::wstring& name)
{
    return column(name).getDouble();
}

std::int32_t Oracle7ResultSet::getLong(int column)
{
    return this->column(column).getLong();
}

std::int32_t Oracle7ResultSet::getLong(const wchar_t* name)
{
    return column(name).getLong();
}

std::int32_t Oracle7ResultSet::getLong(const std::wstring& name)
{
    return column(name).getLong();
}

std::uint32_t Oracle7ResultSet::getULong(int column)
{
    return this->column(column).getULong();
}

std::uint32_t Oracle7ResultSet::getULong(const wchar_t* name)
{
    return column(name).getULong();
}

std::uint32_t Oracle7ResultSet::getULong(const std::wstring& name)
{
    return column(name).getULong();
}

int Oracle7ResultSet::getInt(int column)
{
    return this->column(column).getInt();
}

int Oracle7ResultSet::getInt(const wchar_t* name)
{
    return column(name).getInt();
}

int Oracle7ResultSet::getInt(const std::wstring& name)
{
    return column(name).getInt();
}

unsigned Oracle7ResultSet::getUInt(int column)
{
    return this->column(column).getUInt();
}

unsigned Oracle7ResultSet::getUInt(const wchar_t* name)
{
    return column(name).getUInt();
}

unsigned Oracle7ResultSet::getUInt(const std::wstring& name)
{
    return column(name).getUInt();
}

short Oracle7ResultSet::getShort(int column)
{
    return this->column(column).getShort();
}

short Oracle7ResultSet::getShort(const wchar_t* name)
{
    return column(name).getShort();
}

short Oracle7ResultSet::getShort(const std::wstring& name)
{
    return column(name).getShort();
}

unsigned short Oracle7ResultSet::getUShort(int column)
{
    return this->column(column).getUShort();
}

unsigned short Oracle7ResultSet::getUShort(const wchar_t* name)
{
    return column(name).getUShort();
}

unsigned short Oracle7ResultSet::getUShort(const std::wstring& name)
{
    return column(name).getUShort();
}

bool Oracle7ResultSet::getBoolean(int column)
{
    return this->column(column).getBoolean();
}

bool Oracle7ResultSet::getBoolean(const wchar_t* name)
{
    return column(name).getBoolean();
}

bool Oracle7ResultSet::getBoolean(const std::wstring& name)
{
    return column(name).getBoolean();
}

std::wstring Oracle7ResultSet::getString(int column)
{
    return this->column(column).getString();
}

std::wstring Oracle7ResultSet::getString(const wchar_t* name)
{
    return column(name).getString();
}

std::wstring Oracle7ResultSet::getString(const std::wstring& name)
{
    return column(name).getString();
}

Date Oracle7ResultSet::getDate(int column)
{
    return this->column(column).getDate();
}

Date Oracle7ResultSet::getDate(const wchar_t* name)
{
    return column(name).getDate();
}

Date Oracle7ResultSet::getDate(const std::wstring& name)
{
    return column(name).getDate();
}

Timestamp Oracle7ResultSet::getTimestamp(int column)
{
    return this->column(column).getTimestamp();
}

Timestamp Oracle7ResultSet::getTimestamp(const wchar_t* name)
{
    return column(name).getTimestamp();
}

Timestamp Oracle7ResultSet::getTimestamp(const std::wstring& name)
{
    return column(name).getTimestamp();
}

IntervalYearMonth Oracle7ResultSet::getIntervalYM(int column)
{
    return this->column(column).getIntervalYM();
}

IntervalYearMonth Oracle7ResultSet::getIntervalYM(const wchar_t* name)
{
    return column(name).getIntervalYM();
}

IntervalYearMonth Oracle7ResultSet::getIntervalYM(const std::wstring& name)
{
    return column(name).getIntervalYM();
}

IntervalDayTime Oracle7ResultSet::getIntervalDS(int column)
{
    return this->column(column).getIntervalDS();
}

IntervalDayTime Oracle7ResultSet::getIntervalDS(const wchar_t* name)
{
    return column(name).getIntervalDS();
}

IntervalDayTime Oracle7ResultSet::getIntervalDS(const std::wstring& name)
{
    return column(name).getIntervalDS();
}

bool Oracle7ResultSet::getData(int column, const unsigned char*& data, unsigned& length)
{
    return this->column(column).getData(data, length);
}

bool Oracle7ResultSet::getData(const wchar_t* name, const unsigned char*& data, unsigned& length)
{
    return column(name).getData(data, length);
}

bool Oracle7ResultSet::getData(const std::wstring& name, const unsigned char*& data, unsigned& length)
{
    return column(name).getData(data, length);
}

const unsigned char* Oracle7ResultSet::getBuffer(int column, unsigned& length, int& type, short& indicator)
{
    return this->column(column).getBuffer(length, type, indicator);
}

unsigned Oracle7ResultSet::getn(int column, unsigned char* buffer, unsigned size)
{
    return this->column(column).getn(buffer, size);
}

// Differs from getBuffer() in the type of the pointer and of the indicator. A bad position raises
// before any of the outputs is written.
const void* Oracle7ResultSet::getRawData(int column, unsigned& length, int& type, int& indicator)
{
    // getBuffer() takes a reference to short, which the caller's int cannot bind to, so a local
    // stands in between. Widening keeps the sign: -1 stays -1.
    short rowIndicator = 0;
    const unsigned char* data = this->column(column).getBuffer(length, type, rowIndicator);
    indicator = rowIndicator;
    return data;
}

} // namespace dbi
