// A named statement parameter: the buffer bound to the cursor and its conversions.
#pragma once

#include "dbi/oracle/oci7.h"

#include <cstdint>
#include <memory>
#include <string>

namespace dbi {

class Date;
class Number;
class Oracle7Statement;
class Timestamp;

/// Every setter and getter raises the type-incompatibility error unless the kind overrides it.
/// One 32-bit form of setNumber (std::int32_t, std::uint32_t) takes int and long values alike, a long
/// being a 32-bit value in this layer. Declaration order is the slot order.
class BindVal {
public:
    BindVal(Oracle7Statement* statement, const std::wstring& name);
    BindVal(const BindVal&) = delete;
    BindVal& operator=(const BindVal&) = delete;
    virtual ~BindVal();

    virtual void setBoolean(bool value);
    virtual void setNumber(short value);
    virtual void setNumber(unsigned short value);
    virtual void setNumber(std::int32_t value);
    virtual void setNumber(std::uint32_t value);
    virtual void setNumber(double value);
    virtual void setNumber(const Number& value);
    virtual void setDate(const Date& value);
    virtual void setDate(const Timestamp& value);
    virtual void setString(const wchar_t* chars, unsigned count);
    virtual void setData(const unsigned char* bytes, unsigned count);
    virtual bool getBoolean();
    virtual short getShort();
    virtual int getInt();
    virtual std::int32_t getLong();
    virtual unsigned short getUShort();
    virtual unsigned getUInt();
    virtual std::uint32_t getULong();
    virtual double getDouble();
    virtual Number getNumber();
    virtual std::wstring getString();
    virtual Date getDate();
    virtual Timestamp getTimestamp();

    /// -1 means NULL.
    sb2 getIndicator() const noexcept { return indicator_; }
    void setNull() noexcept { indicator_ = -1; }
    std::wstring getName() const;

protected:
    /// obndra of the buffer under the parameter's name; raises the cursor's error on failure.
    void bind(void* buffer, std::int32_t length, int externalType, ub2* lengthWord);
    [[noreturn]] void raiseIncompatible(const char* operation) const;
    /// An SQLException of the layer (code 0) with the statement's SQL text.
    [[noreturn]] void raise(const std::wstring& message) const;

    Oracle7Statement* statement_;
    std::unique_ptr<char[]> name_;
    std::size_t nameLength_;
    sb2 indicator_ = -1;
};

/// The parameter factory: the kind for the SqlType code; binds it to the statement's cursor.
BindVal* createBindVal(Oracle7Statement* statement, const std::wstring& name, int sqlType, int maxSize);

} // namespace dbi
