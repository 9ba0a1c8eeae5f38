/*
 * Copies and clones the truncation error; clone() hands the caller a new object of this type.
 */
#include "dbi/SQLDataTruncation.h"

namespace dbi {

SQLDataTruncation::SQLDataTruncation(const SQLDataTruncation& other) = default;

SQLDataTruncation::~SQLDataTruncation() = default;

std::unique_ptr<SQLException> SQLDataTruncation::clone() const
{
    return std::make_unique<SQLDataTruncation>(*this);
}

} // namespace dbi
