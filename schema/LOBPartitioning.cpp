/*
 * Implements the LOB storage of a partitioned table as two independent owned lists, partitions and
 * subpartition templates, beside table-level settings. Entries are appended through raw pointers
 * that the lists take over and are read back by 1-based position. Copying clones both lists entry
 * by entry through cloneAll().
 */
#include "schema/LOBPartitioning.h"

#include "schema/LOBPartition.h"
#include "schema/LOBPartitionTemplate.h"
#include "schema/LOBStorage.h"

#include <stdexcept>

namespace orvo::schema {

namespace {

// Works for an element type whose clone() returns a unique_ptr to it. Null entries are kept, so
// positions in the copy match those in the source.
template <typename T> std::vector<std::unique_ptr<T>> cloneAll(const std::vector<std::unique_ptr<T>>& source)
{
    std::vector<std::unique_ptr<T>> copy;
    copy.reserve(source.size());
    for (const auto& element : source)
        copy.push_back(element ? element->clone() : nullptr);
    return copy;
}

} // namespace

LOBPartitioning::LOBPartitioning() = default;

LOBPartitioning::LOBPartitioning(const LOBPartitioning& other)
    : partitions_(cloneAll(other.partitions_)), templates_(cloneAll(other.templates_)), chunk_(other.chunk_),
      pctVersion_(other.pctVersion_), cacheMode_(other.cacheMode_), inRow_(other.inRow_), logging_(other.logging_),
      segmentAttributes_(other.segmentAttributes_)
{
}

// Both element types are complete here, as their unique_ptr deleters require; the header only
// forward-declares them.
LOBPartitioning::~LOBPartitioning() = default;

std::unique_ptr<LOBPartitioning> LOBPartitioning::clone() const
{
    return std::make_unique<LOBPartitioning>(*this);
}

void LOBPartitioning::addLobPartition(LOBPartition* partition)
{
    partitions_.emplace_back(partition);
}

void LOBPartitioning::addLobPartitionTemplate(LOBPartitionTemplate* partitionTemplate)
{
    templates_.emplace_back(partitionTemplate);
}

LOBPartition* LOBPartitioning::getLobPartition(unsigned pos)
{
    // Checking 0 first keeps pos - 1 from wrapping. With 2 partitions, positions 1 and 2 read
    // indexes 0 and 1, and 3 throws.
    if (pos == 0 || pos > partitions_.size())
        throw std::range_error("LOBPartitioning::getLobPartition(pos): 'pos' is out of range");
    return partitions_[pos - 1].get();
}

const LOBPartition* LOBPartitioning::getLobPartition(unsigned pos) const
{
    return const_cast<LOBPartitioning*>(this)->getLobPartition(pos);
}

LOBPartitionTemplate* LOBPartitioning::getLobPartitionTemplate(unsigned pos)
{
    // The bound is the template list's own size, which need not equal the number of partitions.
    if (pos == 0 || pos > templates_.size())
        throw std::range_error("LOBPartitioning::getLobPartitionTemplate(pos): 'pos' is out of range");
    return templates_[pos - 1].get();
}

const LOBPartitionTemplate* LOBPartitioning::getLobPartitionTemplate(unsigned pos) const
{
    // Casting away const is harmless here, since the called overload only checks the position and
    // reads the list.
    return const_cast<LOBPartitioning*>(this)->getLobPartitionTemplate(pos);
}

const wchar_t* LOBPartitioning::getCacheText() const
{
    return lobCacheText(cacheMode_);
}

} // namespace orvo::schema
