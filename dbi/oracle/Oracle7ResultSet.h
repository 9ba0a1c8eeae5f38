// The rows of one Oracle query, fetched in arrays through the statement's cursor.
#pragma once

#include "dbi/ResultSet.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace dbi {

class Oracle7ResultSetColumn;
class Oracle7Statement;

// Moves forward only; the one way back is close(), which returns to the state before the first
// row. The position is spread over rowIndex_, rowNumber_ and endOfData_, which next() and close()
// must keep in step. The column objects belong to this class and last as long as it does, through
// repeated executions.
class Oracle7ResultSet : public ResultSet {
public:
    /// Refers to a column's own name characters; ordered as wide strings, so names match exactly.
    struct CharRefKey {
        // Owns no characters. A key stored in names_ is good only while its column exists; a key
        // made for a search may view the caller's text, as it is dropped when the search ends.
        std::wstring_view name;
        bool operator<(const CharRefKey& other) const noexcept { return name < other.name; }
    };

    /// Describes the select list; raises SQLException "DBI: Statement is not a query" when it is empty.
    Oracle7ResultSet(Oracle7Statement* statement, int fetchRows, int maxLongSize, int charsetClass);
    // Defined in the source file, where Oracle7ResultSetColumn is complete, because the
    // unique_ptrs in names_ need the full type to delete it.
    ~Oracle7ResultSet() override;

    // Must return true before a row's values are read. Raises when a column cannot be found is
    // left to the getters; here false means that the rows have run out.
    bool next() override;
    void close() override;
    void release() override;
    /// Ignored once the buffers are defined; values below 1 are taken as 1.
    void setFetchRows(int rows) override;
    /// Ignored once the buffers are defined.
    void setMaxLongSize(int size) override;
    Statement* getStatement() override;
    int getFetchRows() override;
    int getMaxLongSize() override;
    int getRowNumber() override;
    bool isBeforeFirst() override;
    bool isAfterLast() override;
    int getColumnCount() override;
    std::wstring getColumnName(int column) override;
    // Gives 0 for an unknown or null name; as positions count from 1, 0 is never a column.
    int findColumn(const wchar_t* name) override;
    int findColumn(const std::wstring& name) override;

    int getColumnType(int column) override;
    int getColumnType(const wchar_t* name) override;
    int getColumnType(const std::wstring& name) override;
    int getColumnOracleType(int column) override;
    int getColumnOracleType(const wchar_t* name) override;
    int getColumnOracleType(const std::wstring& name) override;
    std::wstring getColumnTypeName(int column) override;
    std::wstring getColumnTypeName(const wchar_t* name) override;
    std::wstring getColumnTypeName(const std::wstring& name) override;
    std::wstring getColumnOracleTypeName(int column) override;
    std::wstring getColumnOracleTypeName(const wchar_t* name) override;
    std::wstring getColumnOracleTypeName(const std::wstring& name) override;
    int getPrecision(int column) override;
    int getPrecision(const wchar_t* name) override;
    int getPrecision(const std::wstring& name) override;
    int getScale(int column) override;
    int getScale(const wchar_t* name) override;
    int getScale(const std::wstring& name) override;
    int getColumnSize(int column) override;
    int getColumnSize(const wchar_t* name) override;
    int getColumnSize(const std::wstring& name) override;
    int getColumnExtraInt(int column) override;
    int getColumnExtraInt(const wchar_t* name) override;
    int getColumnExtraInt(const std::wstring& name) override;
    std::wstring getColumnExtraText(int column) override;
    std::wstring getColumnExtraText(const wchar_t* name) override;
    std::wstring getColumnExtraText(const std::wstring& name) override;
    bool getColumnExtraFlag(int column) override;
    bool getColumnExtraFlag(const wchar_t* name) override;
    bool getColumnExtraFlag(const std::wstring& name) override;
    bool isNull(int column) override;
    bool isNull(const wchar_t* name) override;
    bool isNull(const std::wstring& name) override;
    Number getNumber(int column) override;
    Number getNumber(const wchar_t* name) override;
    Number getNumber(const std::wstring& name) override;
    double getDouble(int column) override;
    double getDouble(const wchar_t* name) override;
    double getDouble(const std::wstring& name) override;
    // Fixed at 32 bits whatever the width of the platform's long, which has 64 bits on 64-bit
    // Linux.
    std::int32_t getLong(int column) override;
    std::int32_t getLong(const wchar_t* name) override;
    std::int32_t getLong(const std::wstring& name) override;
    std::uint32_t getULong(int column) override;
    std::uint32_t getULong(const wchar_t* name) override;
    std::uint32_t getULong(const std::wstring& name) override;
    int getInt(int column) override;
    int getInt(const wchar_t* name) override;
    int getInt(const std::wstring& name) override;
    unsigned getUInt(int column) override;
    unsigned getUInt(const wchar_t* name) override;
    unsigned getUInt(const std::wstring& name) override;
    short getShort(int column) override;
    short getShort(const wchar_t* name) override;
    short getShort(const std::wstring& name) override;
    unsigned short getUShort(int column) override;
    unsigned short getUShort(const wchar_t* name) override;
    unsigned short getUShort(const std::wstring& name) override;
    bool getBoolean(int column) override;
    bool getBoolean(const wchar_t* name) override;
    bool getBoolean(const std::wstring& name) override;
    std::wstring getString(int column) override;
    std::wstring getString(const wchar_t* name) override;
    std::wstring getString(const std::wstring& name) override;
    Date getDate(int column) override;
    Date getDate(const wchar_t* name) override;
    Date getDate(const std::wstring& name) override;
    Timestamp getTimestamp(int column) override;
    Timestamp getTimestamp(const wchar_t* name) override;
    Timestamp getTimestamp(const std::wstring& name) override;
    IntervalYearMonth getIntervalYM(int column) override;
    IntervalYearMonth getIntervalYM(const wchar_t* name) override;
    IntervalYearMonth getIntervalYM(const std::wstring& name) override;
    IntervalDayTime getIntervalDS(int column) override;
    IntervalDayTime getIntervalDS(const wchar_t* name) override;
    IntervalDayTime getIntervalDS(const std::wstring& name) override;
    bool getData(int column, const unsigned char*& data, unsigned& length) override;
    bool getData(const wchar_t* name, const unsigned char*& data, unsigned& length) override;
    bool getData(const std::wstring& name, const unsigned char*& data, unsigned& length) override;
    const unsigned char* getBuffer(int column, unsigned& length, int& type, short& indicator) override;
    unsigned getn(int column, unsigned char* buffer, unsigned size) override;
    const void* getRawData(int column, unsigned& length, int& type, int& indicator) override;

    // The same object as getStatement() returns, but with its Oracle type, so that no cast is
    // needed.
    Oracle7Statement* getOracleStatement() const noexcept { return statement_; }
    /// Index of the current row in the fetched array: -1 before the first row, -2 after the last.
    int getRowIndex() const noexcept { return rowIndex_; }
    /// 1 single-byte database character set, -1 UTF-8 covered by the client's set, 0 otherwise.
    int getCharsetClass() const noexcept { return charsetClass_; }
    /// Counts the array fetches, so that a column can tell whether its buffers hold a new batch.
    std::uint32_t getFetchCount() const noexcept { return fetchCount_; }

private:
    // For the constructor alone. A second call would meet names that are already in the map and
    // raise the duplicate-name exception.
    bool describeColumns();
    // The reference points into names_, which keeps ownership, and stays good until the result set
    // is destroyed.
    Oracle7ResultSetColumn& column(int position);
    Oracle7ResultSetColumn& column(const wchar_t* name);
    Oracle7ResultSetColumn& column(const std::wstring& name);
    // Shared end of the two overloads above, which turn a pointer or a string into a view.
    Oracle7ResultSetColumn& column(std::wstring_view name);
    // Called by next() while defined_ is false; the sizes in force at that moment are final.
    void defineBuffers();

    // Not owned. It supplies the cursor, the row count and the SQL text for exceptions, so it must
    // outlive this object's use.
    Oracle7Statement* statement_;
    // Rows asked for in one array fetch, at least 1. It must match the size the buffers were
    // defined with, which is why it is frozen by defined_.
    int fetchRows_;
    int maxLongSize_;
    int charsetClass_;
    // From 0 up it is a slot in the current batch and stays below fetchRows_; next() and close()
    // test the negative values to decide whether to execute or to cancel.
    int rowIndex_ = -1;
    // Counts across batches, so with fetchRows_ 25 the row numbered 26 has index 0. Compared with
    // the statement's row count to see whether fetched rows are still waiting.
    int rowNumber_ = 0;
    // Set when a fetch reports 1403. Rows of the last batch may still be waiting then, so it does
    // not by itself mean that next() will return false.
    bool endOfData_ = false;
    // Once true it stays true for the life of the object, close() included.
    bool defined_ = false;
    // Not reset by close(), so the first batch of a repeated execution also differs from the one
    // before it.
    std::uint32_t fetchCount_ = 0;
    // Owns the columns. The map is sorted by name, so the order of the select list is found only
    // in positions_.
    std::map<CharRefKey, std::unique_ptr<Oracle7ResultSetColumn>> names_;
    /// Entry 0 holds nothing; not owning.
    std::unique_ptr<Oracle7ResultSetColumn*[]> positions_;
    // Stays 0 until the whole select list has been described, so a lookup by position is refused
    // before then.
    int columnCount_ = 0;
};

} // namespace dbi
