// A statement that answers nothing: the base of the scripted statements of the archive tests.
#pragma once

#include "dbi/Statement.h"

#include <cstdint>
#include <string>

namespace orvo::delta::test {

/// Every operation does nothing and returns an empty value; close leaves the object to its owner.
class StubStatement : public dbi::Statement {
public:
    // Stays empty even after prepare() or execute() was given a text, since neither keeps it.
    std::wstring getSQL() override { return {}; }
    int getRowCount() override { return 0; }
    // Not linked to its setter: after setFetchRows(50) this still returns 0. The same goes for
    // getMaxLongSize().
    int getFetchRows() override { return 0; }
    int getMaxLongSize() override { return 0; }
    // Answering false means that a derived statement which overrides only a getter has its values
    // taken as present. To deliver a null it has to override this too, in the form, by position or
    // by name, that the code under test calls.
    bool isNull(unsigned) override { return false; }
    bool isNull(const std::wstring&) override { return false; }
    bool getBoolean(unsigned) override { return false; }
    bool getBoolean(const std::wstring&) override { return false; }
    short getShort(unsigned) override { return 0; }
    short getShort(const std::wstring&) override { return 0; }
    unsigned short getUShort(unsigned) override { return 0; }
    unsigned short getUShort(const std::wstring&) override { return 0; }
    // The forms by position and by name are independent; neither calls the other. A derived class
    // that overrides just one also hides the other for calls made through the derived type, though
    // not for calls through dbi::Statement.
    int getInt(unsigned) override { return 0; }
    int getInt(const std::wstring&) override { return 0; }
    unsigned getUInt(unsigned) override { return 0; }
    unsigned getUInt(const std::wstring&) override { return 0; }
    std::int32_t getLong(unsigned) override { return 0; }
    std::int32_t getLong(const std::wstring&) override { return 0; }
    std::uint32_t getULong(unsigned) override { return 0; }
    std::uint32_t getULong(const std::wstring&) override { return 0; }
    double getDouble(unsigned) override { return 0; }
    double getDouble(const std::wstring&) override { return 0; }
    // An empty pair of braces yields a default-constructed object, so what the value means is up
    // to the default constructor of its type.
    dbi::Number getNumber(unsigned) override { return {}; }
    dbi::Number getNumber(const std::wstring&) override { return {}; }
    std::wstring getString(unsigned) override { return {}; }
    std::wstring getString(const std::wstring&) override { return {}; }
    dbi::Date getDate(unsigned) override { return {}; }
    dbi::Date getDate(const std::wstring&) override { return {}; }
    dbi::Timestamp getTimestamp(unsigned) override { return {}; }
    dbi::Timestamp getTimestamp(const std::wstring&) override { return {}; }
    std::string getData(unsigned) override { return {}; }
    std::string getData(const std::wstring&) override { return {}; }
    void setFetchRows(int) override {}
    void setMaxLongSize(int) override {}
    // There is nothing to clear, as the setters below drop their values.
    void clearParameters() override {}
    void setNull(unsigned, int, int) override {}
    void setNull(const std::wstring&, int, int) override {}
    void setBoolean(unsigned, bool) override {}
    void setBoolean(const std::wstring&, bool) override {}
    // One overload per number type. A derived class that records bound values has to override the
    // very type its caller passes; the override keyword turns a mismatch into a compile error.
    void setNumber(unsigned, short) override {}
    void setNumber(const std::wstring&, short) override {}
    void setNumber(unsigned, unsigned short) override {}
    void setNumber(const std::wstring&, unsigned short) override {}
    void setNumber(unsigned, std::int32_t) override {}
    void setNumber(const std::wstring&, std::int32_t) override {}
    void setNumber(unsigned, std::uint32_t) override {}
    void setNumber(const std::wstring&, std::uint32_t) override {}
    void setNumber(unsigned, double) override {}
    void setNumber(const std::wstring&, double) override {}
    void setNumber(unsigned, const dbi::Number&) override {}
    void setNumber(const std::wstring&, const dbi::Number&) override {}
    void setString(unsigned, const std::wstring&, int) override {}
    void setString(const std::wstring&, const std::wstring&, int) override {}
    // Separate from the std::wstring form above and not forwarded to it, so a statement that
    // records texts may need both.
    void setString(unsigned, const wchar_t*, int) override {}
    void setString(const std::wstring&, const wchar_t*, int) override {}
    void setDate(unsigned, const dbi::Date&) override {}
    void setDate(const std::wstring&, const dbi::Date&) override {}
    void setDate(unsigned, const dbi::Timestamp&) override {}
    void setDate(const std::wstring&, const dbi::Timestamp&) override {}
    void setData(unsigned, const std::string&, int) override {}
    void setData(const std::wstring&, const std::string&, int) override {}
    // The text is dropped, so a derived statement that answers according to its SQL has to store
    // it here or in the execute forms that take one.
    void prepare(const wchar_t*, bool) override {}
    void prepare(const std::wstring&, bool) override {}
    void execute() override {}
    void execute(const wchar_t*) override {}
    void execute(const std::wstring&) override {}
    // Null and not an empty result set: a derived statement has to override the form in use before
    // running code that reads rows from the result.
    dbi::ResultSet* executeQuery() override { return nullptr; }
    dbi::ResultSet* executeQuery(const wchar_t*) override { return nullptr; }
    // Holds no state, so it may be called repeatedly, and the object can still be used afterwards.
    void close() override {}
    int cancel() override { return 0; }
};

} // namespace orvo::delta::test
