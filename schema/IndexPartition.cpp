/*
 * Copies an index partition, hands out its subpartitions and puts its status into words. Copying
 * clones the subpartitions, so source and copy can be changed and destroyed separately. Callers
 * count positions from 1, and the non-const getter alone turns them into vector indexes.
 */
#include "schema/IndexPartition.h"

#include "schema/CodeName.h"
#include "schema/IndexSubpartition.h"

#include <stdexcept>

namespace orvo::schema {

namespace {

// Indexed by status code, so the order must follow the kStatus constants: code 3 gives UNUSABLE.
constexpr const wchar_t* kStatusNames[] = {L"NOT APPLICABLE", L"USABLE", L"IN PROGRESS", L"UNUSABLE"};

} // namespace

IndexPartition::IndexPartition() = default;

IndexPartition::IndexPartition(const IndexPartition& other)
    : name_(other.name_), generated_(other.generated_), status_(other.status_), highValue_(other.highValue_),
      composite_(other.composite_), compression_(other.compression_), parameters_(other.parameters_),
      logging_(other.logging_), segmentAttributes_(other.segmentAttributes_)
{
    subpartitions_.reserve(other.subpartitions_.size());
    // A null entry is kept as null, so later subpartitions hold the same positions in the copy.
    for (const auto& subpartition : other.subpartitions_)
        subpartitions_.push_back(subpartition ? subpartition->clone() : nullptr);
}

IndexPartition::~IndexPartition() = default;

std::unique_ptr<IndexPartition> IndexPartition::clone() const
{
    return std::make_unique<IndexPartition>(*this);
}

void IndexPartition::addIndexSubpartition(IndexSubpartition* subpartition)
{
    subpartitions_.emplace_back(subpartition);
}

IndexSubpartition* IndexPartition::getIndexSubpartition(unsigned pos)
{
    // Zero is refused separately because pos - 1 would wrap around in unsigned arithmetic.
    if (pos == 0 || pos > subpartitions_.size())
        throw std::range_error("IndexSubpartitioning::getIndexSubpartitioning(pos): 'pos' is out of range");
    return subpartitions_[pos - 1].get();
}

const IndexSubpartition* IndexPartition::getIndexSubpartition(unsigned pos) const
{
    // The non-const overload only reads, so the cast changes nothing and the range check stays in
    // one place.
    return const_cast<IndexPartition*>(this)->getIndexSubpartition(pos);
}

const wchar_t* IndexPartition::getStatusText() const
{
    return codeName(kStatusNames, status_);
}

} // namespace orvo::schema
