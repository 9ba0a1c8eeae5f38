/*
 * Holds the storage settings of a heap table and owns its optional partitioning. Cloning copies
 * the settings by value and the partitioning through its own clone(), so two organisations never
 * delete the same object.
 */
#include "schema/TableOrgHeap.h"

#include "schema/TablePartitioning.h"

namespace orvo::schema {

TableOrgHeap::TableOrgHeap() : TableOrg(tableorg::kHeap) {}

TableOrgHeap::TableOrgHeap(const TableOrgHeap& other)
    : TableOrg(other), monitoring_(other.monitoring_), partitioned_(other.partitioned_),
      rowMovement_(other.rowMovement_), logging_(other.logging_), compression_(other.compression_),
      cached_(other.cached_), parallel_(other.parallel_), segmentAttributes_(other.segmentAttributes_),
      partitioning_(other.partitioning_ ? other.partitioning_->clone() : nullptr)
{
}

// Defined here, where TablePartitioning is a complete type, as the unique_ptr needs that to delete
// it.
TableOrgHeap::~TableOrgHeap() = default;

std::unique_ptr<TableOrg> TableOrgHeap::clone() const
{
    return std::make_unique<TableOrgHeap>(*this);
}

const wchar_t* TableOrgHeap::getTypeName() const
{
    return L"HEAP";
}

void TableOrgHeap::setPartitioning(TablePartitioning* partitioning)
{
    // Resetting to the pointer already held would delete it and leave it dangling. The
    // partitioned_ flag is separate and is not updated here.
    if (partitioning != partitioning_.get())
        partitioning_.reset(partitioning);
}

} // namespace orvo::schema
