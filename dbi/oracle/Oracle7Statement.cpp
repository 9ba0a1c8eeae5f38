/*
 * Runs SQL through one OCI cursor that stays open for the life of the statement. Text is converted
 * to UTF-8 and parsed, values are set by name or index, and then execute() runs the statement or
 * executeQuery() builds a result set on the same cursor. Parameters and the result set belong to
 * the statement and to the current text, so preparing new text deletes both. Setting a parameter
 * first closes an existing result set. Parsing is often deferred, in which case errors in the SQL
 * appear only at a later describe or execute.
 */
#include "dbi/oracle/Oracle7Statement.h"

#include "dbi/SQLParseException.h"
#include "dbi/SqlType.h"
#include "dbi/oracle/BindVal.h"
#include "dbi/oracle/Oci7Library.h"
#include "dbi/oracle/Oracle7Connection.h"
#include "dbi/oracle/Oracle7ResultSet.h"
#include "foundation/transcode/UtfConversion.h"
#include "foundation/util/Utf16.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>

namespace dbi {

namespace {

// SqlType values as plain integers, the form in which lookupOrCreate() passes them to
// createBindVal().
constexpr int kCharacter = static_cast<int>(SqlType::Character);
constexpr int kNumber = static_cast<int>(SqlType::Number);
constexpr int kBoolean = static_cast<int>(SqlType::Boolean);
constexpr int kDate = static_cast<int>(SqlType::Date);
constexpr int kRaw = static_cast<int>(SqlType::Raw);
/// The smallest buffer of an automatically sized character or raw parameter.
constexpr std::size_t kMinAutoSize = 80;

} // namespace

// Opens the cursor on the connection's logon data area. Empty SQL is allowed here and leaves the
// statement unprepared until prepare() or a call that takes SQL text.
Oracle7Statement::Oracle7Statement(Oracle7Connection* connection, int fetchRows, int maxLongSize, int charsetClass,
                                   const std::wstring& sql)
    : connection_(connection), cursor_(std::make_unique<Cda_Def>()), fetchRows_(fetchRows), maxLongSize_(maxLongSize),
      charsetClass_(charsetClass)
{
    if (oci().oopen(cursor_.get(), connection_->getLDA(), nullptr, -1, -1, nullptr, -1) != 0) {
        const int code = cursor_->rc;
        throw SQLException(connection_->getErrorText(code), code, std::wstring());
    }
    if (!sql.empty()) {
        try {
            prepareText(sql.data(), sql.size(), true);
        } catch (...) {
            // The destructor does not run when a constructor throws, so the cursor has to be
            // closed here before the error goes on.
            oci().oclose(cursor_.get());
            throw;
        }
    }
}

// The result set is deleted first, while the cursor it works on is still open. The map holds raw
// owning pointers, so its values are deleted by hand.
Oracle7Statement::~Oracle7Statement()
{
    delete resultSet_;
    resultSet_ = nullptr;
    oci().oclose(cursor_.get());
    for (auto& [name, value] : parameters_)
        delete value;
    parameters_.clear();
}

// Positions and names share one map: index 3 and the name L"3" reach the same parameter.
std::wstring Oracle7Statement::indexName(unsigned index)
{
    return std::to_wstring(index);
}

// The cursor's peo field is the offset of a parse error in the SQL text. When it is not 0, the
// more specific exception carries it so that callers can point at the spot.
void Oracle7Statement::raiseCursorError(int code)
{
    const std::wstring message = connection_->getErrorText(code);
    if (cursor_->peo != 0)
        throw SQLParseException(message, code, getSQL(), cursor_->peo);
    throw SQLException(message, code, getSQL());
}

// Common path of the prepare calls and of the calls that take SQL text. Old parameters and the old
// result set go first, even if the new text then fails, so ResultSet pointers handed out earlier
// become invalid here.
void Oracle7Statement::prepareText(const wchar_t* sql, std::size_t length, bool deferred)
{
    for (auto& [name, value] : parameters_)
        delete value;
    parameters_.clear();
    delete resultSet_;
    resultSet_ = nullptr;
    // Cleared before the empty-text check too: every failed prepare leaves the statement unprepared.
    prepared_ = false;
    if (length == 0)
        throw SQLException(L"DBI: Cannot prepare an empty SQL statement", 0, std::wstring());

    const std::size_t bytes = transcode::lengthInUtf8OfUft16(sql, length);
    // The smallest multiple of 1024 above the text and its NUL; the buffer never shrinks.
    const std::size_t needed = ((bytes + 1) & ~std::size_t{1023}) + 1024;
    if (needed > sqlCapacity_) {
        // Capacity and length drop to 0 before the allocation, so if it throws, getSQL() returns
        // an empty string instead of reading a missing buffer.
        sqlBuffer_.reset();
        sqlCapacity_ = 0;
        sqlLength_ = 0;
        sqlBuffer_ = std::make_unique<char[]>(needed);
        sqlCapacity_ = needed;
    }
    // From here on getSQL() returns the new text, which is what a parse error below reports.
    sqlLength_ = transcode::utf16ToUtf8(sqlBuffer_.get(), sql, length);
    sqlBuffer_[sqlLength_] = '\0';

    // With the deferred flag the parse waits for the next describe or execute, so success here
    // does not prove the SQL valid. The statement then counts as prepared although its text may
    // still be rejected.
    if (oci().oparse(cursor_.get(), reinterpret_cast<text*>(sqlBuffer_.get()), static_cast<sb4>(sqlLength_),
                     deferred ? 1 : 0, 1) != 0)
        raiseCursorError(cursor_->rc);
    prepared_ = true;
}

// Guards the execute calls that take no SQL; those that take it have just prepared it.
void Oracle7Statement::requirePrepared()
{
    if (!prepared_)
        throw SQLException(L"DBI: Cannot BIND or EXECUTE a statement that has not been prepared", 0, getSQL());
}

// Goes through raiseCursorError() because a deferred parse can fail at this point and leave a
// parse position in the cursor.
void Oracle7Statement::runExec()
{
    if (oci().oexec(cursor_.get()) != 0)
        raiseCursorError(cursor_->rc);
}

// Decodes the stored UTF-8 text anew on each call and returns an empty string when none is stored.
std::wstring Oracle7Statement::getSQL()
{
    if (sqlLength_ == 0)
        return {};
    return transcode::toWString(sqlBuffer_.get(), sqlLength_);
}

// Reads the rows-processed count that OCI maintains in the cursor, so it reflects the latest call
// made on it.
int Oracle7Statement::getRowCount()
{
    return static_cast<int>(cursor_->rpc);
}

int Oracle7Statement::getFetchRows()
{
    return fetchRows_;
}

int Oracle7Statement::getMaxLongSize()
{
    return maxLongSize_;
}

// The new count is used when createResultSet() next builds a result set, as is the size from
// setMaxLongSize().
void Oracle7Statement::setFetchRows(int rows)
{
    fetchRows_ = rows;
}

void Oracle7Statement::setMaxLongSize(int size)
{
    maxLongSize_ = size;
}

// Used by the getters. Unlike lookupOrCreate() it leaves the result set alone and raises for a
// name that was never set.
BindVal& Oracle7Statement::lookup(const std::wstring& name)
{
    const auto found = parameters_.find(name);
    if (found == parameters_.end())
        throw SQLException(L"DBI: Method Statement::getXXX() failed. Parameter \"" + name + L"\" does not exist.", 0,
                           getSQL());
    return *found->second;
}

// The type and size count only when the name is new. An existing parameter is returned as first
// created, so a larger maxSize in a later call has no effect until new text is prepared.
BindVal& Oracle7Statement::lookupOrCreate(const std::wstring& name, int sqlType, int maxSize)
{
    // A result set still open on the old values is closed before a parameter changes.
    if (resultSet_ != nullptr)
        resultSet_->close();
    const auto found = parameters_.find(name);
    if (found != parameters_.end())
        return *found->second;
    // The unique_ptr owns the value until the map has taken the pointer, so nothing leaks if
    // emplace() throws. After release() the map's entry is the owner, deleted by prepareText() or
    // the destructor.
    std::unique_ptr<BindVal> value(createBindVal(this, name, sqlType, maxSize));
    parameters_.emplace(name, value.get());
    return *value.release();
}

// The index overloads of the getters and setters turn the index into a name and forward, so the
// behaviour lies in the name versions.
bool Oracle7Statement::isNull(unsigned index)
{
    return isNull(indexName(index));
}

// A parameter that does not exist raises; it is not reported as NULL.
bool Oracle7Statement::isNull(const std::wstring& name)
{
    return lookup(name).getIndicator() == -1;
}

bool Oracle7Statement::getBoolean(unsigned index)
{
    return getBoolean(indexName(index));
}

bool Oracle7Statement::getBoolean(const std::wstring& name)
{
    return lookup(name).getBoolean();
}

short Oracle7Statement::getShort(unsigned index)
{
    return getShort(indexName(index));
}

short Oracle7Statement::getShort(const std::wstring& name)
{
    return lookup(name).getShort();
}

unsigned short Oracle7Statement::getUShort(unsigned index)
{
    return getUShort(indexName(index));
}

unsigned short Oracle7Statement::getUShort(const std::wstring& name)
{
    return lookup(name).getUShort();
}

int Oracle7Statement::getInt(unsigned index)
{
    return getInt(indexName(index));
}

int Oracle7Statement::getInt(const std::wstring& name)
{
    return lookup(name).getInt();
}

unsigned Oracle7Statement::getUInt(unsigned index)
{
    return getUInt(indexName(index));
}

unsigned Oracle7Statement::getUInt(const std::wstring& name)
{
    return lookup(name).getUInt();
}

std::int32_t Oracle7Statement::getLong(unsigned index)
{
    return getLong(indexName(index));
}

std::int32_t Oracle7Statement::getLong(const std::wstring& name)
{
    return lookup(name).getLong();
}

std::uint32_t Oracle7Statement::getULong(unsigned index)
{
    return getULong(indexName(index));
}

std::uint32_t Oracle7Statement::getULong(const std::wstring& name)
{
    return lookup(name).getULong();
}

double Oracle7Statement::getDouble(unsigned index)
{
    return getDouble(indexName(index));
}

double Oracle7Statement::getDouble(const std::wstring& name)
{
    return lookup(name).getDouble();
}

Number Oracle7Statement::getNumber(unsigned index)
{
    return getNumber(indexName(index));
}

Number Oracle7Statement::getNumber(const std::wstring& name)
{
    return lookup(name).getNumber();
}

std::wstring Oracle7Statement::getString(unsigned index)
{
    return getString(indexName(index));
}

std::wstring Oracle7Statement::getString(const std::wstring& name)
{
    return lookup(name).getString();
}

Date Oracle7Statement::getDate(unsigned index)
{
    return getDate(indexName(index));
}

Date Oracle7Statement::getDate(const std::wstring& name)
{
    return lookup(name).getDate();
}

Timestamp Oracle7Statement::getTimestamp(unsigned index)
{
    return getTimestamp(indexName(index));
}

Timestamp Oracle7Statement::getTimestamp(const std::wstring& name)
{
    return lookup(name).getTimestamp();
}

std::string Oracle7Statement::getData(unsigned)
{
    return {};
}

std::string Oracle7Statement::getData(const std::wstring&)
{
    return {};
}

// Sets the values to NULL but keeps the parameters with their types and sizes, whereas preparing
// new text removes them.
void Oracle7Statement::clearParameters()
{
    if (resultSet_ != nullptr)
        resultSet_->close();
    for (auto& [name, value] : parameters_)
        value->setNull();
}

void Oracle7Statement::setNull(unsigned index, int sqlType, int maxSize)
{
    setNull(indexName(index), sqlType, maxSize);
}

// Type and size are needed because this may be the first use of the name; for an existing
// parameter they are ignored.
void Oracle7Statement::setNull(const std::wstring& name, int sqlType, int maxSize)
{
    lookupOrCreate(name, sqlType, maxSize).setNull();
}

void Oracle7Statement::setBoolean(unsigned index, bool value)
{
    setBoolean(indexName(index), value);
}

// Types other than character and raw pass a size of 0, since there is no caller-chosen size for
// them.
void Oracle7Statement::setBoolean(const std::wstring& name, bool value)
{
    lookupOrCreate(name, kBoolean, 0).setBoolean(value);
}

void Oracle7Statement::setNumber(unsigned index, short value)
{
    setNumber(indexName(index), value);
}

// The setNumber() overloads differ only in the C++ type, which selects the matching
// BindVal::setNumber(); the parameter is created as a Number in each case.
void Oracle7Statement::setNumber(const std::wstring& name, short value)
{
    lookupOrCreate(name, kNumber, 0).setNumber(value);
}

void Oracle7Statement::setNumber(unsigned index, unsigned short value)
{
    setNumber(indexName(index), value);
}

void Oracle7Statement::setNumber(const std::wstring& name, unsigned short value)
{
    lookupOrCreate(name, kNumber, 0).setNumber(value);
}

void Oracle7Statement::setNumber(unsigned index, std::int32_t value)
{
    setNumber(indexName(index), value);
}

void Oracle7Statement::setNumber(const std::wstring& name, std::int32_t value)
{
    lookupOrCreate(name, kNumber, 0).setNumber(value);
}

void Oracle7Statement::setNumber(unsigned index, std::uint32_t value)
{
    setNumber(indexName(index), value);
}

void Oracle7Statement::setNumber(const std::wstring& name, std::uint32_t value)
{
    lookupOrCreate(name, kNumber, 0).setNumber(value);
}

void Oracle7Statement::setNumber(unsigned index, double value)
{
    setNumber(indexName(index), value);
}

void Oracle7Statement::setNumber(const std::wstring& name, double value)
{
    lookupOrCreate(name, kNumber, 0).setNumber(value);
}

void Oracle7Statement::setNumber(unsigned index, const Number& value)
{
    setNumber(indexName(index), value);
}

void Oracle7Statement::setNumber(const std::wstring& name, const Number& value)
{
    lookupOrCreate(name, kNumber, 0).setNumber(value);
}

void Oracle7Statement::setString(unsigned index, const std::wstring& value, int maxSize)
{
    setString(indexName(index), value, maxSize);
}

// A maxSize of 0 means automatic: the length of the value, at least 80 and capped at the int
// limit. So 12 characters reserve 80 and 300 reserve 300, while a nonzero maxSize is used as
// given. Pass one when later values may be longer, because the size is fixed at first use.
void Oracle7Statement::setString(const std::wstring& name, const std::wstring& value, int maxSize)
{
    const std::size_t automatic = std::max(orvo::util::utf16Length(value), kMinAutoSize);
    const int size = maxSize != 0 ? maxSize : static_cast<int>(std::min<std::size_t>(automatic, INT32_MAX));
    lookupOrCreate(name, kCharacter, size).setString(value.data(), static_cast<unsigned>(value.size()));
}

void Oracle7Statement::setString(unsigned index, const wchar_t* value, int maxSize)
{
    setString(indexName(index), value, maxSize);
}

// A null pointer is set as an empty string and does not go through setNull().
void Oracle7Statement::setString(const std::wstring& name, const wchar_t* value, int maxSize)
{
    setString(name, std::wstring(value == nullptr ? L"" : value), maxSize);
}

void Oracle7Statement::setDate(unsigned index, const Date& value)
{
    setDate(indexName(index), value);
}

void Oracle7Statement::setDate(const std::wstring& name, const Date& value)
{
    lookupOrCreate(name, kDate, 0).setDate(value);
}

void Oracle7Statement::setDate(unsigned index, const Timestamp& value)
{
    setDate(indexName(index), value);
}

// A Timestamp is bound with the Date type too, so both overloads can set the same parameter in
// turn.
void Oracle7Statement::setDate(const std::wstring& name, const Timestamp& value)
{
    lookupOrCreate(name, kDate, 0).setDate(value);
}

void Oracle7Statement::setData(unsigned index, const std::string& data, int maxSize)
{
    setData(indexName(index), data, maxSize);
}

// Sized like setString(), but in bytes. The length comes from the string object, so zero bytes
// inside the data are kept.
void Oracle7Statement::setData(const std::wstring& name, const std::string& data, int maxSize)
{
    const std::size_t automatic = std::max(data.size(), kMinAutoSize);
    const int size = maxSize != 0 ? maxSize : static_cast<int>(std::min<std::size_t>(automatic, INT32_MAX));
    lookupOrCreate(name, kRaw, size)
        .setData(reinterpret_cast<const unsigned char*>(data.data()), static_cast<unsigned>(data.size()));
}

void Oracle7Statement::prepare(const wchar_t* sql, bool deferred)
{
    // Must come before wcslen(), which cannot take a null pointer. The error carries no SQL
    // because there is none.
    if (sql == nullptr)
        throw SQLException(L"DBI: NULL pointer passed to Statement::prepare()", 0, std::wstring());
    prepareText(sql, std::wcslen(sql), deferred);
}

void Oracle7Statement::prepare(const std::wstring& sql, bool deferred)
{
    prepareText(sql.data(), sql.size(), deferred);
}

// An existing result set marks the statement as a query, so it is refused here. closeResultSet()
// or a new prepare lifts that.
void Oracle7Statement::execute()
{
    if (resultSet_ != nullptr)
        throw SQLException(L"DBI: Cannot call Statement::execute() on a query", 0, getSQL());
    requirePrepared();
    runExec();
}

// Preparing drops the parameters, so this suits SQL without placeholders. For bound values call
// prepare(), then the setters, then execute() without text.
void Oracle7Statement::execute(const wchar_t* sql)
{
    prepare(sql, true);
    runExec();
}

void Oracle7Statement::execute(const std::wstring& sql)
{
    prepareText(sql.data(), sql.size(), true);
    runExec();
}

// Running the query again closes the existing result set and returns the same object. No prepared
// check is needed on that path, because a result set is created only after a successful prepare
// and a new prepare deletes it.
ResultSet* Oracle7Statement::executeQuery()
{
    if (resultSet_ != nullptr) {
        resultSet_->close();
        return resultSet_;
    }
    requirePrepared();
    return createResultSet();
}

ResultSet* Oracle7Statement::executeQuery(const wchar_t* sql)
{
    prepare(sql, true);
    return createResultSet();
}

// The statement owns the returned result set, so callers must not delete it, and it is gone after
// the next prepare.
ResultSet* Oracle7Statement::executeQuery(const std::wstring& sql)
{
    prepareText(sql.data(), sql.size(), true);
    return createResultSet();
}

// Hands the statement to its connection, so no member is touched after the call.
void Oracle7Statement::close()
{
    connection_->releaseStatement(this);
}

// Acts on the connection rather than on this cursor, so the break is not limited to this
// statement's own work.
int Oracle7Statement::cancel()
{
    return connection_->breakExecution();
}

// Overwrites resultSet_ without deleting it, so it must be null on entry. The callers ensure this
// by testing it or by preparing first.
ResultSet* Oracle7Statement::createResultSet()
{
    resultSet_ = new Oracle7ResultSet(this, fetchRows_, maxLongSize_, charsetClass_);
    return resultSet_;
}

// Afterwards the statement is still prepared with its parameters intact, so execute() is allowed
// again and executeQuery() builds a new result set. Pointers to the old one are invalid.
void Oracle7Statement::closeResultSet()
{
    delete resultSet_;
    resultSet_ = nullptr;
}

// ocan ends the pending query but keeps the cursor open and parsed, so the statement can run again
// without a new prepare.
void Oracle7Statement::cancelQuery()
{
    if (oci().ocan(cursor_.get()) != 0) {
        const int code = cursor_->rc;
        throw SQLException(connection_->getErrorText(code), code, getSQL());
    }
}

} // namespace dbi
