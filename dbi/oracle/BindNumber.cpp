/*
 * Keeps a number in Oracle's internal form in one buffer bound at construction. The native setters
 * convert to Number and end in setNumber(const Number&); the getters start from getNumber, and the
 * short forms add their own range check to getLong or getULong. An integer outside the target
 * range raises SQLDataConversionError with the SQL text and the parameter name.
 */
#include "dbi/oracle/BindNumber.h"

#include "dbi/SQLDataConversionError.h"
#include "dbi/oracle/Oracle7Statement.h"

#include <stdexcept>

namespace dbi {

BindNumber::BindNumber(Oracle7Statement* statement, const std::wstring& name) : BindVal(statement, name)
{
    bind(buffer_, Number::kMaxLength, 2, &length_);
}

BindNumber::~BindNumber() = default;

void BindNumber::setNumber(short value)
{
    setNumber(Number(static_cast<std::int32_t>(value)));
}

void BindNumber::setNumber(unsigned short value)
{
    // Even 65535 fits a signed 32-bit value, so the cast loses nothing.
    setNumber(Number(static_cast<std::int32_t>(value)));
}

void BindNumber::setNumber(std::int32_t value)
{
    setNumber(Number(value));
}

void BindNumber::setNumber(std::uint32_t value)
{
    setNumber(Number(value));
}

void BindNumber::setNumber(double value)
{
    setNumber(Number(value));
}

void BindNumber::setNumber(const Number& value)
{
    if (value.isNull()) {
        indicator_ = -1;
        length_ = 0;
        return;
    }
    length_ = static_cast<ub2>(value.getData(buffer_));
    indicator_ = 0;
}

Number BindNumber::getNumber()
{
    // Stays as constructed when the indicator says NULL; otherwise only the length_ bytes in use
    // are decoded.
    Number number;
    if (indicator_ != -1)
        number.setData(buffer_, length_);
    return number;
}

double BindNumber::getDouble()
{
    return getNumber().toDouble();
}

void BindNumber::raiseRange(const std::wstring& message) const
{
    throw SQLDataConversionError(message, 0, statement_->getSQL(), 0, getName(), std::wstring());
}

std::int32_t BindNumber::getLong()
{
    const Number number = getNumber();
    try {
        return number.toLong();
    } catch (const std::range_error&) {
        raiseRange(L"DBI: Numeric range error on conversion to long integer. Must be between -2147483648 and "
                   L"2147483647.");
    }
}

int BindNumber::getInt()
{
    return getLong();
}

std::uint32_t BindNumber::getULong()
{
    const Number number = getNumber();
    const auto outOfRange = [this] {
        raiseRange(L"DBI: Numeric range error on conversion to unsigned long integer. Must be between 0 and "
                   L"4294967295.");
    };
    // Negative values are refused before toULong is called; a null number skips the comparison.
    if (!number.isNull() && number < Number(std::int32_t{0}))
        outOfRange();
    try {
        return number.toULong();
    } catch (const std::range_error&) {
        outOfRange();
    }
    // Not reached, because raiseRange throws, but the lambda does not carry its [[noreturn]].
    return 0;
}

unsigned BindNumber::getUInt()
{
    return getULong();
}

short BindNumber::getShort()
{
    // The range is checked in two steps: 3000000000 fails in getLong, while 40000 passes there and
    // fails below.
    const std::int32_t value = getLong();
    if (value < -32768 || value > 32767)
        raiseRange(L"DBI: Numeric range error on conversion to short integer. Must be between -32768 and 32767.");
    return static_cast<short>(value);
}

unsigned short BindNumber::getUShort()
{
    const std::uint32_t value = getULong();
    // A negative value has already failed in getULong, so only the upper bound is left to test.
    if (value > 65535)
        raiseRange(L"DBI: Numeric range error on conversion to unsigned short integer. Must be between 0 and 65535.");
    return static_cast<unsigned short>(value);
}

} // namespace dbi
