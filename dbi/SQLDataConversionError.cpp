/*
 * Gives the conversion error its copying and cloning; clone() returns a caller-owned heap copy
 * that keeps the derived type.
 */
#include "dbi/SQLDataConversionError.h"

namespace dbi {

SQLDataConversionError::SQLDataConversionError(const SQLDataConversionError& other) = default;

SQLDataConversionError::~SQLDataConversionError() = default;

std::unique_ptr<SQLException> SQLDataConversionError::clone() const
{
    return std::make_unique<SQLDataConversionError>(*this);
}

} // namespace dbi
