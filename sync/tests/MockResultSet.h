// A GoogleMock result set: the calls of the row section are mocked, every other call fails the test.
#pragma once

#include "dbi/ResultSet.h"

#include <gmock/gmock.h>

#include <stdexcept>
#include <string>

namespace odx::test {

// Gives each override here the same body, a throw through unused(), so a result set can be built
// without writing behaviour for calls that a test does not expect. Methods that MockResultSet
// mocks are left out on purpose, such as next() and the int overload of getColumnType. A new pure
// virtual method in dbi::ResultSet needs either an override here or a mock there, otherwise
// MockResultSet stays abstract and cannot be created.
class UnusedResultSet : public dbi::ResultSet {
public:
    // Even cleanup throws, so code under test must leave closing and releasing to its caller. A
    // call from a destructor would end the process, because destructors are noexcept by default.
    void close() override { unused("close"); }
    void release() override { unused("release"); }
    void setFetchRows(int) override { unused("setFetchRows"); }
    void setMaxLongSize(int) override { unused("setMaxLongSize"); }
    dbi::Statement* getStatement() override { unused("getStatement"); }
    int getFetchRows() override { unused("getFetchRows"); }
    int getMaxLongSize() override { unused("getMaxLongSize"); }
    int getRowNumber() override { unused("getRowNumber"); }
    bool isBeforeFirst() override { unused("isBeforeFirst"); }
    bool isAfterLast() override { unused("isAfterLast"); }
    int findColumn(const wchar_t*) override { unused("findColumn"); }
    int findColumn(const std::wstring&) override { unused("findColumn"); }
    // Only the lookups by name are overridden. The int overload is mocked in MockResultSet, and
    // the same split applies to getColumnTypeName and getColumnSize.
    int getColumnType(const wchar_t*) override { unused("getColumnType"); }
    int getColumnType(const std::wstring&) override { unused("getColumnType"); }
    int getColumnOracleType(int) override { unused("getColumnOracleType"); }
    int getColumnOracleType(const wchar_t*) override { unused("getColumnOracleType"); }
    int getColumnOracleType(const std::wstring&) override { unused("getColumnOracleType"); }
    std::wstring getColumnTypeName(const wchar_t*) override { unused("getColumnTypeName"); }
    std::wstring getColumnTypeName(const std::wstring&) override { unused("getColumnTypeName"); }
    std::wstring getColumnOracleTypeName(int) override { unused("getColumnOracleTypeName"); }
    std::wstring getColumnOracleTypeName(const wchar_t*) override { unused("getColumnOracleTypeName"); }
    std::wstring getColumnOracleTypeName(const std::wstring&) override { unused("getColumnOracleTypeName"); }
    int getPrecision(int) override { unused("getPrecision"); }
    int getPrecision(const wchar_t*) override { unused("getPrecision"); }
    int getPrecision(const std::wstring&) override { unused("getPrecision"); }
    int getScale(int) override { unused("getScale"); }
    int getScale(const wchar_t*) override { unused("getScale"); }
    int getScale(const std::wstring&) override { unused("getScale"); }
    int getColumnSize(const wchar_t*) override { unused("getColumnSize"); }
    int getColumnSize(const std::wstring&) override { unused("getColumnSize"); }
    int getColumnExtraInt(int) override { unused("getColumnExtraInt"); }
    int getColumnExtraInt(const wchar_t*) override { unused("getColumnExtraInt"); }
    int getColumnExtraInt(const std::wstring&) override { unused("getColumnExtraInt"); }
    std::wstring getColumnExtraText(int) override { unused("getColumnExtraText"); }
    std::wstring getColumnExtraText(const wchar_t*) override { unused("getColumnExtraText"); }
    std::wstring getColumnExtraText(const std::wstring&) override { unused("getColumnExtraText"); }
    bool getColumnExtraFlag(int) override { unused("getColumnExtraFlag"); }
    bool getColumnExtraFlag(const wchar_t*) override { unused("getColumnExtraFlag"); }
    bool getColumnExtraFlag(const std::wstring&) override { unused("getColumnExtraFlag"); }
    bool isNull(int) override { unused("isNull"); }
    bool isNull(const wchar_t*) override { unused("isNull"); }
    bool isNull(const std::wstring&) override { unused("isNull"); }
    // The typed getters throw in all three forms, by position, by C string and by std::wstring.
    // Cell values can therefore reach code under test only through the mocked getRawData and getn.
    dbi::Number getNumber(int) override { unused("getNumber"); }
    dbi::Number getNumber(const wchar_t*) override { unused("getNumber"); }
    dbi::Number getNumber(const std::wstring&) override { unused("getNumber"); }
    double getDouble(int) override { unused("getDouble"); }
    double getDouble(const wchar_t*) override { unused("getDouble"); }
    double getDouble(const std::wstring&) override { unused("getDouble"); }
    std::int32_t getLong(int) override { unused("getLong"); }
    std::int32_t getLong(const wchar_t*) override { unused("getLong"); }
    std::int32_t getLong(const std::wstring&) override { unused("getLong"); }
    std::uint32_t getULong(int) override { unused("getULong"); }
    std::uint32_t getULong(const wchar_t*) override { unused("getULong"); }
    std::uint32_t getULong(const std::wstring&) override { unused("getULong"); }
    int getInt(int) override { unused("getInt"); }
    int getInt(const wchar_t*) override { unused("getInt"); }
    int getInt(const std::wstring&) override { unused("getInt"); }
    unsigned getUInt(int) override { unused("getUInt"); }
    unsigned getUInt(const wchar_t*) override { unused("getUInt"); }
    unsigned getUInt(const std::wstring&) override { unused("getUInt"); }
    short getShort(int) override { unused("getShort"); }
    short getShort(const wchar_t*) override { unused("getShort"); }
    short getShort(const std::wstring&) override { unused("getShort"); }
    unsigned short getUShort(int) override { unused("getUShort"); }
    unsigned short getUShort(const wchar_t*) override { unused("getUShort"); }
    unsigned short getUShort(const std::wstring&) override { unused("getUShort"); }
    bool getBoolean(int) override { unused("getBoolean"); }
    bool getBoolean(const wchar_t*) override { unused("getBoolean"); }
    bool getBoolean(const std::wstring&) override { unused("getBoolean"); }
    std::wstring getString(int) override { unused("getString"); }
    std::wstring getString(const wchar_t*) override { unused("getString"); }
    std::wstring getString(const std::wstring&) override { unused("getString"); }
    dbi::Date getDate(int) override { unused("getDate"); }
    dbi::Date getDate(const wchar_t*) override { unused("getDate"); }
    dbi::Date getDate(const std::wstring&) override { unused("getDate"); }
    dbi::Timestamp getTimestamp(int) override { unused("getTimestamp"); }
    dbi::Timestamp getTimestamp(const wchar_t*) override { unused("getTimestamp"); }
    dbi::Timestamp getTimestamp(const std::wstring&) override { unused("getTimestamp"); }
    dbi::IntervalYearMonth getIntervalYM(int) override { unused("getIntervalYM"); }
    dbi::IntervalYearMonth getIntervalYM(const wchar_t*) override { unused("getIntervalYM"); }
    dbi::IntervalYearMonth getIntervalYM(const std::wstring&) override { unused("getIntervalYM"); }
    dbi::IntervalDayTime getIntervalDS(int) override { unused("getIntervalDS"); }
    dbi::IntervalDayTime getIntervalDS(const wchar_t*) override { unused("getIntervalDS"); }
    dbi::IntervalDayTime getIntervalDS(const std::wstring&) override { unused("getIntervalDS"); }
    // Not the same call as the mocked getRawData. The throw comes before either reference argument
    // is written.
    bool getData(int, const unsigned char*&, unsigned&) override { unused("getData"); }
    bool getData(const wchar_t*, const unsigned char*&, unsigned&) override { unused("getData"); }
    bool getData(const std::wstring&, const unsigned char*&, unsigned&) override { unused("getData"); }
    const unsigned char* getBuffer(int, unsigned&, int&, short&) override { unused("getBuffer"); }

private:
    // The noreturn attribute lets the non-void overrides above go without a return statement and
    // without a compiler warning about it. It holds because the body has no path except the throw.
    [[noreturn]] static void unused(const char* name)
    {
        // The message carries the method name but not the overload: isNull(3) and isNull(L"ID")
        // both give "unexpected call of isNull". GoogleTest reports the exception as a failure if
        // it leaves the test body, so a catch of std::exception in the code under test would hide
        // it.
        throw std::logic_error(std::string("unexpected call of ") + name);
    }
};

// To mock another method, add a MOCK_METHOD with the exact signature, which then overrides the
// throwing version. If the method has overloads in UnusedResultSet, add a using line as well,
// because a declaration in this class hides the inherited overloads of the same name for calls
// made on a MockResultSet.
class MockResultSet : public UnusedResultSet {
public:
    // Without an action GoogleMock returns false, so a loop over next() ends before its first row.
    // For two rows a test supplies true, true, false; with three WillOnce actions and no Times, a
    // fourth call fails.
    MOCK_METHOD(bool, next, (), (override));
    MOCK_METHOD(int, getColumnCount, (), (override));
    MOCK_METHOD(std::wstring, getColumnName, (int column), (override));
    MOCK_METHOD(int, getColumnType, (int column), (override));
    MOCK_METHOD(std::wstring, getColumnTypeName, (int column), (override));
    MOCK_METHOD(int, getColumnSize, (int column), (override));
    // Return() sets only the pointer, so the test must keep the bytes alive while they are read.
    // The three references stay unchanged unless an action sets them, for example SetArgReferee<1>
    // for length, as column is argument 0.
    MOCK_METHOD(const void*, getRawData, (int column, unsigned& length, int& type, int& indicator), (override));
    // By default this returns 0 and leaves buffer untouched. An action that fills buffer must
    // write no more than size bytes.
    MOCK_METHOD(unsigned, getn, (int column, unsigned char* buffer, unsigned size), (override));
    using UnusedResultSet::getColumnSize;
    using UnusedResultSet::getColumnType;
    using UnusedResultSet::getColumnTypeName;
};

} // namespace odx::test
