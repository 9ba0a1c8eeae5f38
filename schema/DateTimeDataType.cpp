/*
 * Builds, prints and compares the date-time types. The constructor settles code and precision, and
 * the other methods rely on that pair.
 */
#include "schema/DateTimeDataType.h"

#include "foundation/util/NumberText.h"

#include <stdexcept>

namespace orvo::schema {

DateTimeDataType::DateTimeDataType(int code, const bdt::NInteger& precision)
{
    // Keeps the member defaults, kDate and a null precision, so a DATE built here matches a
    // default-constructed one whatever precision was passed.
    if (code == datatype::kDate)
        return;
    // Relies on the time and timestamp codes lying in one unbroken range.
    if (code < datatype::kTime || code > datatype::kTimestampLtz)
        throw std::runtime_error("DateTimeDataType(): Data type " + nameForMessage(code) +
                                 " is not a valid date-time datatype.");
    code_ = code;
    // A null precision with kTimestamp therefore prints as "TIMESTAMP (6)".
    precision_ = precision.isNull() ? bdt::NInteger(6) : precision;
}

std::unique_ptr<DataType> DateTimeDataType::clone() const
{
    return std::make_unique<DateTimeDataType>(*this);
}

// The texts say "TIME ZONE" where the code names say "TIMEZONE".
std::wstring DateTimeDataType::getText() const
{
    // Goes unused for DATE, whose precision is null.
    const std::wstring p = util::decimalText(precision_.raw());
    switch (code_) {
    case datatype::kTime:
        return L"TIME (" + p + L")";
    case datatype::kTimeTz:
        return L"TIME (" + p + L") WITH TIME ZONE";
    case datatype::kTimestamp:
        return L"TIMESTAMP (" + p + L")";
    case datatype::kTimestampTz:
        return L"TIMESTAMP (" + p + L") WITH TIME ZONE";
    case datatype::kTimestampLtz:
        return L"TIMESTAMP (" + p + L") WITH LOCAL TIME ZONE";
    default:
        return L"DATE";
    }
}

bool DateTimeDataType::equals(const DataType* other) const
{
    // The cast yields null both for a null pointer and for another class, so either compares as
    // unequal.
    const auto* that = dynamic_cast<const DateTimeDataType*>(other);
    return that && code_ == that->code_ && precision_ == that->precision_;
}

} // namespace orvo::schema
