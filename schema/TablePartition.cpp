/*
 * Builds, copies and reads one table partition and the subpartitions it owns. Subpartitions are
 * appended as raw pointers, held in unique_ptr and fetched by 1-based position. clone() relies on
 * the copy constructor, which clones each subpartition in turn, so a copy shares none of them with
 * its source.
 */
#include "schema/TablePartition.h"

#include "schema/TablePartitioning.h"
#include "schema/TableSubpartition.h"

#include <stdexcept>

namespace orvo::schema {

TablePartition::TablePartition() = default;

// Fields are listed by hand because the unique_ptr vector rules out a defaulted copy; a new field
// left out here would silently take its default in every clone.
TablePartition::TablePartition(const TablePartition& other)
    : name_(other.name_), generated_(other.generated_), highValue_(other.highValue_), composite_(other.composite_),
      compression_(other.compression_), maxSize_(other.maxSize_), logging_(other.logging_),
      segmentAttributes_(other.segmentAttributes_)
{
    subpartitions_.reserve(other.subpartitions_.size());
    for (const auto& subpartition : other.subpartitions_)
        subpartitions_.push_back(subpartition ? subpartition->clone() : nullptr);
}

TablePartition::~TablePartition() = default;

std::unique_ptr<TablePartition> TablePartition::clone() const
{
    return std::make_unique<TablePartition>(*this);
}

void TablePartition::addSubpartition(TableSubpartition* subpartition)
{
    subpartitions_.emplace_back(subpartition);
}

TableSubpartition* TablePartition::getTableSubpartitioning(unsigned pos)
{
    // Rejecting 0 first keeps pos - 1 from wrapping round.
    if (pos == 0 || pos > subpartitions_.size())
        throw std::range_error("TableSubpartitioning::getTableSubpartitioning(pos): 'pos' is out of range");
    return subpartitions_[pos - 1].get();
}

const TableSubpartition* TablePartition::getTableSubpartitioning(unsigned pos) const
{
    return const_cast<TablePartition*>(this)->getTableSubpartitioning(pos);
}

const wchar_t* TablePartition::getCompressionText() const
{
    return compressionTypeText(compression_);
}

} // namespace orvo::schema
