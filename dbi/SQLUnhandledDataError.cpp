/*
 * Copies and clones the unhandled-data error; the override of clone() prevents slicing to a base
 * class.
 */
#include "dbi/SQLUnhandledDataError.h"

namespace dbi {

SQLUnhandledDataError::SQLUnhandledDataError(const SQLUnhandledDataError& other) = default;

SQLUnhandledDataError::~SQLUnhandledDataError() = default;

std::unique_ptr<SQLException> SQLUnhandledDataError::clone() const
{
    return std::make_unique<SQLUnhandledDataError>(*this);
}

} // namespace dbi
