// The rows of one query, fetched in arrays, with typed getters by column position and by name.
#pragma once

#include "dbi/Date.h"
#include "dbi/IntervalDayTime.h"
#include "dbi/IntervalYearMonth.h"
#include "dbi/Number.h"
#include "dbi/Timestamp.h"

#include <cstdint>
#include <string>

namespace dbi {

class Statement;

/// Owned by its statement; positions are 1-based. Declaration order is the slot order.
class ResultSet {
public:
    ResultSet() = default;
    ResultSet(const ResultSet&) = delete;
    ResultSet& operator=(const ResultSet&) = delete;

    /// Fetches the next row; false after the last.
    virtual bool next() = 0;
    /// Ends an open fetch; the next next() runs the query again.
    virtual void close() = 0;
    /// Has the statement delete this result set.
    virtual void release() = 0;
    virtual void setFetchRows(int rows) = 0;
    virtual void setMaxLongSize(int size) = 0;
    virtual Statement* getStatement() = 0;
    virtual int getFetchRows() = 0;
    virtual int getMaxLongSize() = 0;
    /// 1-based number of the current row, 0 before the first.
    virtual int getRowNumber() = 0;
    virtual bool isBeforeFirst() = 0;
    virtual bool isAfterLast() = 0;
    virtual int getColumnCount() = 0;
    virtual std::wstring getColumnName(int column) = 0;
    /// The column's position, 0 when no column has the name.
    virtual int findColumn(const wchar_t* name) = 0;
    virtual int findColumn(const std::wstring& name) = 0;

    virtual int getColumnType(int column) = 0;
    virtual int getColumnType(const wchar_t* name) = 0;
    virtual int getColumnType(const std::wstring& name) = 0;
    virtual int getColumnOracleType(int column) = 0;
    virtual int getColumnOracleType(const wchar_t* name) = 0;
    virtual int getColumnOracleType(const std::wstring& name) = 0;
    virtual std::wstring getColumnTypeName(int column) = 0;
    virtual std::wstring getColumnTypeName(const wchar_t* name) = 0;
    virtual std::wstring getColumnTypeName(const std::wstring& name) = 0;
    virtual std::wstring getColumnOracleTypeName(int column) = 0;
    virtual std::wstring getColumnOracleTypeName(const wchar_t* name) = 0;
    virtual std::wstring getColumnOracleTypeName(const std::wstring& name) = 0;
    virtual int getPrecision(int column) = 0;
    virtual int getPrecision(const wchar_t* name) = 0;
    virtual int getPrecision(const std::wstring& name) = 0;
    virtual int getScale(int column) = 0;
    virtual int getScale(const wchar_t* name) = 0;
    virtual int getScale(const std::wstring& name) = 0;
    /// The column's maximum data size in bytes.
    virtual int getColumnSize(int column) = 0;
    virtual int getColumnSize(const wchar_t* name) = 0;
    virtual int getColumnSize(const std::wstring& name) = 0;
    /// Always 0 (the column is still looked up).
    virtual int getColumnExtraInt(int column) = 0;
    virtual int getColumnExtraInt(const wchar_t* name) = 0;
    virtual int getColumnExtraInt(const std::wstring& name) = 0;
    /// Always "not implemented" (the column is still looked up).
    virtual std::wstring getColumnExtraText(int column) = 0;
    virtual std::wstring getColumnExtraText(const wchar_t* name) = 0;
    virtual std::wstring getColumnExtraText(const std::wstring& name) = 0;
    /// Always true (the column is still looked up).
    virtual bool getColumnExtraFlag(int column) = 0;
    virtual bool getColumnExtraFlag(const wchar_t* name) = 0;
    virtual bool getColumnExtraFlag(const std::wstring& name) = 0;
    virtual bool isNull(int column) = 0;
    virtual bool isNull(const wchar_t* name) = 0;
    virtual bool isNull(const std::wstring& name) = 0;
    virtual Number getNumber(int column) = 0;
    virtual Number getNumber(const wchar_t* name) = 0;
    virtual Number getNumber(const std::wstring& name) = 0;
    virtual double getDouble(int column) = 0;
    virtual double getDouble(const wchar_t* name) = 0;
    virtual double getDouble(const std::wstring& name) = 0;
    virtual std::int32_t getLong(int column) = 0;
    virtual std::int32_t getLong(const wchar_t* name) = 0;
    virtual std::int32_t getLong(const std::wstring& name) = 0;
    virtual std::uint32_t getULong(int column) = 0;
    virtual std::uint32_t getULong(const wchar_t* name) = 0;
    virtual std::uint32_t getULong(const std::wstring& name) = 0;
    virtual int getInt(int column) = 0;
    virtual int getInt(const wchar_t* name) = 0;
    virtual int getInt(const std::wstring& name) = 0;
    virtual unsigned getUInt(int column) = 0;
    virtual unsigned getUInt(const wchar_t* name) = 0;
    virtual unsigned getUInt(const std::wstring& name) = 0;
    virtual short getShort(int column) = 0;
    virtual short getShort(const wchar_t* name) = 0;
    virtual short getShort(const std::wstring& name) = 0;
    virtual unsigned short getUShort(int column) = 0;
    virtual unsigned short getUShort(const wchar_t* name) = 0;
    virtual unsigned short getUShort(const std::wstring& name) = 0;
    virtual bool getBoolean(int column) = 0;
    virtual bool getBoolean(const wchar_t* name) = 0;
    virtual bool getBoolean(const std::wstring& name) = 0;
    virtual std::wstring getString(int column) = 0;
    virtual std::wstring getString(const wchar_t* name) = 0;
    virtual std::wstring getString(const std::wstring& name) = 0;
    virtual Date getDate(int column) = 0;
    virtual Date getDate(const wchar_t* name) = 0;
    virtual Date getDate(const std::wstring& name) = 0;
    virtual Timestamp getTimestamp(int column) = 0;
    virtual Timestamp getTimestamp(const wchar_t* name) = 0;
    virtual Timestamp getTimestamp(const std::wstring& name) = 0;
    virtual IntervalYearMonth getIntervalYM(int column) = 0;
    virtual IntervalYearMonth getIntervalYM(const wchar_t* name) = 0;
    virtual IntervalYearMonth getIntervalYM(const std::wstring& name) = 0;
    virtual IntervalDayTime getIntervalDS(int column) = 0;
    virtual IntervalDayTime getIntervalDS(const wchar_t* name) = 0;
    virtual IntervalDayTime getIntervalDS(const std::wstring& name) = 0;
    /// Points data at the current row's bytes; false with length 0 when the value is NULL.
    virtual bool getData(int column, const unsigned char*& data, unsigned& length) = 0;
    virtual bool getData(const wchar_t* name, const unsigned char*& data, unsigned& length) = 0;
    virtual bool getData(const std::wstring& name, const unsigned char*& data, unsigned& length) = 0;
    /// The current row's bytes with their length, type code and indicator; null when NULL or no row.
    virtual const unsigned char* getBuffer(int column, unsigned& length, int& type, short& indicator) = 0;
    /// Piecewise read of a LONG or LONG RAW value; a null buffer restarts. Returns the bytes copied.
    virtual unsigned getn(int column, unsigned char* buffer, unsigned size) = 0;
    /// The current row's value bytes as the column was defined to receive them (NUMBER and DATE in their internal
    /// forms, text in the connection's character set), with their length, the described type and the indicator;
    /// null for NULL. A position outside 1 to the column count raises SQLException.
    virtual const void* getRawData(int column, unsigned& length, int& type, int& indicator) = 0;
    virtual ~ResultSet() = default;
};

} // namespace dbi
