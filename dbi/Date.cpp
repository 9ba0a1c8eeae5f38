/*
 * Gives the constructor and setDay one range check; it rejects negative days, so neither can make
 * a null date.
 */
#include "dbi/Date.h"

#include "dbi/SQLException.h"

namespace dbi {

namespace {

std::int32_t checkedDay(std::int32_t day)
{
    if (day < 0 || day > Date::kMaxDay)
        throw SQLException(L"Julian day is outside of supported range.", 0, std::wstring());
    return day;
}

} // namespace

Date::Date(std::int32_t day) : day_(checkedDay(day)) {}

void Date::setDay(std::int32_t day)
{
    day_ = checkedDay(day);
}

} // namespace dbi
