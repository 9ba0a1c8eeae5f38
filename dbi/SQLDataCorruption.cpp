/*
 * Copies and clones the corruption error, so a copy held through the base pointer keeps its type.
 */
#include "dbi/SQLDataCorruption.h"

namespace dbi {

SQLDataCorruption::SQLDataCorruption(const SQLDataCorruption& other) = default;

SQLDataCorruption::~SQLDataCorruption() = default;

std::unique_ptr<SQLException> SQLDataCorruption::clone() const
{
    return std::make_unique<SQLDataCorruption>(*this);
}

} // namespace dbi
