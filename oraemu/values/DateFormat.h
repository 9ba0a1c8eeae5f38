// Oracle date format models, for TO_CHAR, TO_DATE and the default text of dates.
#pragma once

#include "oraemu/values/OracleDateTime.h"

#include <string>
#include <string_view>

namespace oraemu {

class DateFormat {
public:
    static constexpr std::string_view kDefaultDate = "DD-MON-RR";
    static constexpr std::string_view kDefaultTimestamp = "DD-MON-RR HH.MI.SSXFF AM";
    static constexpr std::string_view kDefaultTimestampTz = "DD-MON-RR HH.MI.SSXFF AM TZR";

    /// The value written by the model. Raises OraError 1821 for an element it does not know.
    static std::string format(const DateTimeValue& value, std::string_view model);
    /// The value read by the model; fields the model lacks take the first day of the current month
    /// at midnight. Raises the Oracle errors of a text that does not match (1861, 1843, 1847 ...).
    static DateTimeValue parse(std::string_view text, std::string_view model, int currentYear, int currentMonth);
};

} // namespace oraemu
