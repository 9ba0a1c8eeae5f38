/*
 * Implements a partition's LOB storage, which owns its subpartitions through unique_ptr. Copying
 * is deep, so a clone and its source can be changed and destroyed independently of each other's
 * subpartitions. Lookup takes 1-based positions.
 */
#include "schema/LOBPartition.h"

#include "schema/LOBStorage.h"
#include "schema/LOBSubpartition.h"

#include <stdexcept>

namespace orvo::schema {

LOBPartition::LOBPartition() = default;

LOBPartition::LOBPartition(const LOBPartition& other)
    : name_(other.name_), generated_(other.generated_), composite_(other.composite_), chunk_(other.chunk_),
      pctVersion_(other.pctVersion_), cacheMode_(other.cacheMode_), inRow_(other.inRow_), logging_(other.logging_),
      segmentAttributes_(other.segmentAttributes_)
{
    subpartitions_.reserve(other.subpartitions_.size());
    for (const auto& subpartition : other.subpartitions_)
        subpartitions_.push_back(subpartition ? subpartition->clone() : nullptr);
}

// Defined here because the header only forward-declares LOBSubpartition, and unique_ptr needs the
// complete type to delete it.
LOBPartition::~LOBPartition() = default;

std::unique_ptr<LOBPartition> LOBPartition::clone() const
{
    return std::make_unique<LOBPartition>(*this);
}

void LOBPartition::addLobSubpartition(LOBSubpartition* subpartition)
{
    subpartitions_.emplace_back(subpartition);
}

LOBSubpartition* LOBPartition::getLobSubpartition(unsigned pos)
{
    // Zero is tested first because pos - 1 would wrap round for an unsigned 0. With 3
    // subpartitions, 3 reads index 2 and 4 throws.
    if (pos == 0 || pos > subpartitions_.size())
        throw std::range_error("LOBPartition::getLobSubpartition(pos): 'pos' is out of range");
    return subpartitions_[pos - 1].get();
}

const LOBSubpartition* LOBPartition::getLobSubpartition(unsigned pos) const
{
    // The cast only reuses the range check above; the non-const overload modifies nothing.
    return const_cast<LOBPartition*>(this)->getLobSubpartition(pos);
}

const wchar_t* LOBPartition::getCacheText() const
{
    return lobCacheText(cacheMode_);
}

} // namespace orvo::schema
