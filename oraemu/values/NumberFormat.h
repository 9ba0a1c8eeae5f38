// Oracle number format models for TO_CHAR(number, model).
#pragma once

#include "oraemu/values/OracleNumber.h"

#include <string>
#include <string_view>

namespace oraemu {

class NumberFormat {
public:
    /// The number written by the model (9 0 , G . D S MI FM X); '#' characters when it does not fit.
    /// Raises OraError 1481 for a model it does not know.
    static std::string format(const OracleNumber& number, std::string_view model);
};

} // namespace oraemu
