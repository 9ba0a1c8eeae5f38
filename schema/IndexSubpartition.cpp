/*
 * Gives a subpartition its copying and cloning; memberwise copying is enough because the class
 * itself holds no owning pointers.
 */
#include "schema/IndexSubpartition.h"

namespace orvo::schema {

IndexSubpartition::IndexSubpartition() = default;

IndexSubpartition::IndexSubpartition(const IndexSubpartition& other) = default;

IndexSubpartition::~IndexSubpartition() = default;

std::unique_ptr<IndexSubpartition> IndexSubpartition::clone() const
{
    return std::make_unique<IndexSubpartition>(*this);
}

} // namespace orvo::schema
