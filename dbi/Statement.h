// An SQL statement with named parameters, prepared and executed on a connection.
#pragma once

#include "dbi/Date.h"
#include "dbi/Number.h"
#include "dbi/Timestamp.h"

#include <cstdint>
#include <string>

namespace dbi {

class ResultSet;

/// Owned by the connection that created it. Every parameter operation comes by position (the
/// parameter whose name is the decimal text of the index) and then by name. The `long` forms of
/// setNumber are the 32-bit forms. Declaration order is the slot order.
class Statement {
public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    /// The SQL text last prepared.
    virtual std::wstring getSQL() = 0;
    /// Rows processed by the last execution or fetch, as the client library counts them.
    virtual int getRowCount() = 0;
    virtual int getFetchRows() = 0;
    virtual int getMaxLongSize() = 0;

    virtual bool isNull(unsigned index) = 0;
    virtual bool isNull(const std::wstring& name) = 0;
    virtual bool getBoolean(unsigned index) = 0;
    virtual bool getBoolean(const std::wstring& name) = 0;
    virtual short getShort(unsigned index) = 0;
    virtual short getShort(const std::wstring& name) = 0;
    virtual unsigned short getUShort(unsigned index) = 0;
    virtual unsigned short getUShort(const std::wstring& name) = 0;
    virtual int getInt(unsigned index) = 0;
    virtual int getInt(const std::wstring& name) = 0;
    virtual unsigned getUInt(unsigned index) = 0;
    virtual unsigned getUInt(const std::wstring& name) = 0;
    virtual std::int32_t getLong(unsigned index) = 0;
    virtual std::int32_t getLong(const std::wstring& name) = 0;
    virtual std::uint32_t getULong(unsigned index) = 0;
    virtual std::uint32_t getULong(const std::wstring& name) = 0;
    virtual double getDouble(unsigned index) = 0;
    virtual double getDouble(const std::wstring& name) = 0;
    virtual Number getNumber(unsigned index) = 0;
    virtual Number getNumber(const std::wstring& name) = 0;
    virtual std::wstring getString(unsigned index) = 0;
    virtual std::wstring getString(const std::wstring& name) = 0;
    virtual Date getDate(unsigned index) = 0;
    virtual Date getDate(const std::wstring& name) = 0;
    virtual Timestamp getTimestamp(unsigned index) = 0;
    virtual Timestamp getTimestamp(const std::wstring& name) = 0;
    /// Always an empty byte string.
    virtual std::string getData(unsigned index) = 0;
    virtual std::string getData(const std::wstring& name) = 0;

    /// For result sets created later.
    virtual void setFetchRows(int rows) = 0;
    virtual void setMaxLongSize(int size) = 0;
    /// Sets every parameter to NULL.
    virtual void clearParameters() = 0;

    /// Creates the parameter with the type (a SqlType code) and size when it does not exist yet.
    virtual void setNull(unsigned index, int sqlType, int maxSize) = 0;
    virtual void setNull(const std::wstring& name, int sqlType, int maxSize) = 0;
    virtual void setBoolean(unsigned index, bool value) = 0;
    virtual void setBoolean(const std::wstring& name, bool value) = 0;
    virtual void setNumber(unsigned index, short value) = 0;
    virtual void setNumber(const std::wstring& name, short value) = 0;
    virtual void setNumber(unsigned index, unsigned short value) = 0;
    virtual void setNumber(const std::wstring& name, unsigned short value) = 0;
    virtual void setNumber(unsigned index, std::int32_t value) = 0;
    virtual void setNumber(const std::wstring& name, std::int32_t value) = 0;
    virtual void setNumber(unsigned index, std::uint32_t value) = 0;
    virtual void setNumber(const std::wstring& name, std::uint32_t value) = 0;
    virtual void setNumber(unsigned index, double value) = 0;
    virtual void setNumber(const std::wstring& name, double value) = 0;
    virtual void setNumber(unsigned index, const Number& value) = 0;
    virtual void setNumber(const std::wstring& name, const Number& value) = 0;
    /// maxSize 0 means the value's length in UTF-16 code units, at least 80.
    virtual void setString(unsigned index, const std::wstring& value, int maxSize) = 0;
    virtual void setString(const std::wstring& name, const std::wstring& value, int maxSize) = 0;
    virtual void setString(unsigned index, const wchar_t* value, int maxSize) = 0;
    virtual void setString(const std::wstring& name, const wchar_t* value, int maxSize) = 0;
    virtual void setDate(unsigned index, const Date& value) = 0;
    virtual void setDate(const std::wstring& name, const Date& value) = 0;
    virtual void setDate(unsigned index, const Timestamp& value) = 0;
    virtual void setDate(const std::wstring& name, const Timestamp& value) = 0;
    /// Raw bytes; maxSize 0 means the data's length, at least 80.
    virtual void setData(unsigned index, const std::string& data, int maxSize) = 0;
    virtual void setData(const std::wstring& name, const std::string& data, int maxSize) = 0;

    /// Parses the text (at once, or at the first execution when deferred); discards every
    /// parameter and the result set.
    virtual void prepare(const wchar_t* sql, bool deferred) = 0;
    virtual void prepare(const std::wstring& sql, bool deferred) = 0;
    /// Runs a statement that is not a query; the forms with text prepare it first (deferred).
    virtual void execute() = 0;
    virtual void execute(const wchar_t* sql) = 0;
    virtual void execute(const std::wstring& sql) = 0;
    /// Runs a query; the statement keeps owning the result set.
    virtual ResultSet* executeQuery() = 0;
    virtual ResultSet* executeQuery(const wchar_t* sql) = 0;
    virtual ResultSet* executeQuery(const std::wstring& sql) = 0;
    /// Hands the statement back to its connection, which deletes it.
    virtual void close() = 0;
    /// The connection's breakExecution().
    virtual int cancel() = 0;
    virtual ~Statement() = default;
};

} // namespace dbi
