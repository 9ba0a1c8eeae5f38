// The Oracle statement: one OCI cursor, the SQL text in UTF-8, named parameters, one result set.
#pragma once

#include "dbi/Statement.h"
#include "dbi/oracle/oci7.h"

#include <map>
#include <memory>
#include <string>

namespace dbi {

class BindVal;
class Oracle7Connection;

// Holds one cursor for its whole life and keeps everything tied to it: the SQL text, the
// parameters and at most one result set. Each value can be addressed by position or by name;
// indexName turns a position into a name, so both forms can share the one parameters_ map. The
// result set and its columns reach back through this object for the cursor and the connection, so
// it must outlive them.
class Oracle7Statement : public Statement {
public:
    /// Opens the cursor and, when the text is not empty, prepares it (deferred).
    Oracle7Statement(Oracle7Connection* connection, int fetchRows, int maxLongSize, int charsetClass,
                     const std::wstring& sql);

    std::wstring getSQL() override;
    int getRowCount() override;
    int getFetchRows() override;
    int getMaxLongSize() override;
    bool isNull(unsigned index) override;
    bool isNull(const std::wstring& name) override;
    bool getBoolean(unsigned index) override;
    bool getBoolean(const std::wstring& name) override;
    short getShort(unsigned index) override;
    short getShort(const std::wstring& name) override;
    unsigned short getUShort(unsigned index) override;
    unsigned short getUShort(const std::wstring& name) override;
    int getInt(unsigned index) override;
    int getInt(const std::wstring& name) override;
    unsigned getUInt(unsigned index) override;
    unsigned getUInt(const std::wstring& name) override;
    std::int32_t getLong(unsigned index) override;
    std::int32_t getLong(const std::wstring& name) override;
    std::uint32_t getULong(unsigned index) override;
    std::uint32_t getULong(const std::wstring& name) override;
    double getDouble(unsigned index) override;
    double getDouble(const std::wstring& name) override;
    Number getNumber(unsigned index) override;
    Number getNumber(const std::wstring& name) override;
    std::wstring getString(unsigned index) override;
    std::wstring getString(const std::wstring& name) override;
    Date getDate(unsigned index) override;
    Date getDate(const std::wstring& name) override;
    Timestamp getTimestamp(unsigned index) override;
    Timestamp getTimestamp(const std::wstring& name) override;
    std::string getData(unsigned index) override;
    std::string getData(const std::wstring& name) override;
    void setFetchRows(int rows) override;
    void setMaxLongSize(int size) override;
    void clearParameters() override;
    void setNull(unsigned index, int sqlType, int maxSize) override;
    void setNull(const std::wstring& name, int sqlType, int maxSize) override;
    void setBoolean(unsigned index, bool value) override;
    void setBoolean(const std::wstring& name, bool value) override;
    // The integer overloads end at 32 bits. A 64-bit argument converts equally well to several of
    // them, so the call is ambiguous and does not compile; the caller has to pick a type or pass a
    // Number.
    void setNumber(unsigned index, short value) override;
    void setNumber(const std::wstring& name, short value) override;
    void setNumber(unsigned index, unsigned short value) override;
    void setNumber(const std::wstring& name, unsigned short value) override;
    void setNumber(unsigned index, std::int32_t value) override;
    void setNumber(const std::wstring& name, std::int32_t value) override;
    void setNumber(unsigned index, std::uint32_t value) override;
    void setNumber(const std::wstring& name, std::uint32_t value) override;
    void setNumber(unsigned index, double value) override;
    void setNumber(const std::wstring& name, double value) override;
    void setNumber(unsigned index, const Number& value) override;
    void setNumber(const std::wstring& name, const Number& value) override;
    void setString(unsigned index, const std::wstring& value, int maxSize) override;
    void setString(const std::wstring& name, const std::wstring& value, int maxSize) override;
    void setString(unsigned index, const wchar_t* value, int maxSize) override;
    void setString(const std::wstring& name, const wchar_t* value, int maxSize) override;
    void setDate(unsigned index, const Date& value) override;
    void setDate(const std::wstring& name, const Date& value) override;
    void setDate(unsigned index, const Timestamp& value) override;
    void setDate(const std::wstring& name, const Timestamp& value) override;
    void setData(unsigned index, const std::string& data, int maxSize) override;
    void setData(const std::wstring& name, const std::string& data, int maxSize) override;
    // With a deferred parse, an error in the SQL may surface only at a later describe or execute
    // call, so a normal return from here does not prove the text valid.
    void prepare(const wchar_t* sql, bool deferred) override;
    void prepare(const std::wstring& sql, bool deferred) override;
    void execute() override;
    void execute(const wchar_t* sql) override;
    void execute(const std::wstring& sql) override;
    // The returned pointer still belongs to the statement. Callers end it with its release(),
    // which leads to closeResultSet, and must not delete it or use it afterwards.
    ResultSet* executeQuery() override;
    ResultSet* executeQuery(const wchar_t* sql) override;
    ResultSet* executeQuery(const std::wstring& sql) override;
    void close() override;
    int cancel() override;
    /// Deletes the result set, closes the cursor and deletes the parameters.
    ~Oracle7Statement() override;

    /// Creates, stores and returns the result set of the prepared query.
    ResultSet* createResultSet();
    /// Deletes the result set (its release() calls this).
    void closeResultSet();
    /// ocan: ends a fetch before the last row; raises SQLException on failure.
    void cancelQuery();
    // The pointer is lent for OCI calls; the statement keeps ownership.
    Cda_Def* getCursor() noexcept { return cursor_.get(); }
    // The date-time columns come through here to read the time zone displacements of the session
    // and the server.
    Oracle7Connection* getConnection() noexcept { return connection_; }
    int getCharsetClass() const noexcept { return charsetClass_; }
    /// Raises the error of the last failed call on the cursor with the given code: SQLParseException
    /// when the cursor reports a parse error offset, else SQLException; the SQL text is getSQL().
    [[noreturn]] void raiseCursorError(int code);

private:
    void prepareText(const wchar_t* sql, std::size_t length, bool deferred);
    void requirePrepared();
    void runExec();
    // The result is a reference, so a missing name cannot be reported as null.
    BindVal& lookup(const std::wstring& name);
    // Takes the SQL type and size that a new entry needs, which lookup has no way to receive.
    BindVal& lookupOrCreate(const std::wstring& name, int sqlType, int maxSize);
    static std::wstring indexName(unsigned index);

    // Not owned: the destructor leaves it alone. The connection must stay alive as long as columns
    // can still ask for its time zones.
    Oracle7Connection* connection_;
    // The library keeps its own state in this area, and the separate allocation gives it a fixed
    // address.
    std::unique_ptr<Cda_Def> cursor_;
    // A member, so the bytes are still there when a deferred parse is finally carried out. The
    // parse error offset peo counts bytes of this UTF-8 text, not characters: an é before the
    // error counts as two.
    std::unique_ptr<char[]> sqlBuffer_;
    // The array pointer carries no size, so this and sqlLength_ must be kept in step with the
    // buffer.
    std::size_t sqlCapacity_ = 0;
    std::size_t sqlLength_ = 0;
    // Owned although it is a raw pointer; null while no result set exists.
    ResultSet* resultSet_ = nullptr;
    int fetchRows_;
    int maxLongSize_;
    int charsetClass_;
    // Stays false after construction with an empty text, until a prepare succeeds.
    bool prepared_ = false;
    // One entry per name. The map does not free the raw pointers, so code that removes an entry
    // must delete its BindVal as well.
    std::map<std::wstring, BindVal*> parameters_;
};

} // namespace dbi
