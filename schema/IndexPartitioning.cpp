/*
 * Builds and copies the description of how an index is partitioned and translates its codes into
 * text. Key columns arrive either as objects or as text; both ways end in addKeyColumn(), which
 * hands ownership to the key list. Partitions are owned as well, are cloned when the description
 * is copied, and are reached by positions counted from 1.
 */
#include "schema/IndexPartitioning.h"

#include "schema/CodeName.h"
#include "schema/IndexPartition.h"
#include "schema/NestedColumnNameObject.h"

#include <stdexcept>

namespace orvo::schema {

namespace {

// Each table is indexed by its own set of constants, so entries must stay in the order of the
// codes.
constexpr const wchar_t* kTypeNames[] = {L"UNKNOWN", L"RANGE", L"HASH", L"SYSTEM", L"LIST"};
// Not interchangeable with the type table: HASH is code 1 here but 2 there, and LIST is 3 here but
// 4 there.
constexpr const wchar_t* kSubtypeNames[] = {L"NONE", L"HASH", L"SYSTEM", L"LIST"};
constexpr const wchar_t* kLocalityNames[] = {L"GLOBAL", L"LOCAL"};
constexpr const wchar_t* kAlignmentNames[] = {L"NONE", L"NON-PREFIXED", L"PREFIXED"};

// The column is passed by reference so that the caller still owns it if the list throws; after
// success the caller's pointer is empty.
void addKeyColumn(NestedColumnNameList& key, std::unique_ptr<NestedColumnNameObject>& column)
{
    // The order matters: releasing before the call would leave the column without an owner if
    // addColumn() threw.
    key.addColumn(column.get());
    column.release();
}

} // namespace

IndexPartitioning::IndexPartitioning() = default;

IndexPartitioning::IndexPartitioning(const IndexPartitioning& other)
    : partitioningKey_(other.partitioningKey_), subpartitioningKey_(other.subpartitioningKey_),
      partitioningType_(other.partitioningType_), subpartitioningType_(other.subpartitioningType_),
      locality_(other.locality_), defaultSubpartitionCount_(other.defaultSubpartitionCount_),
      parameters_(other.parameters_), alignment_(other.alignment_), logging_(other.logging_),
      segmentAttributes_(other.segmentAttributes_)
{
    partitions_.reserve(other.partitions_.size());
    // Null entries are carried over, which keeps the partition count and every position equal to
    // the source.
    for (const auto& partition : other.partitions_)
        partitions_.push_back(partition ? partition->clone() : nullptr);
}

// Defined here rather than in the header because destroying the partitions needs the complete
// IndexPartition type.
IndexPartitioning::~IndexPartitioning() = default;

std::unique_ptr<IndexPartitioning> IndexPartitioning::clone() const
{
    return std::make_unique<IndexPartitioning>(*this);
}

void IndexPartitioning::addPartitioningKeyColumn(std::unique_ptr<NestedColumnNameObject>& column)
{
    addKeyColumn(partitioningKey_, column);
}

void IndexPartitioning::addSubpartitioningKeyColumn(std::unique_ptr<NestedColumnNameObject>& column)
{
    addKeyColumn(subpartitioningKey_, column);
}

void IndexPartitioning::addPartitioningKeyColumn(const std::wstring& column)
{
    auto object = std::make_unique<NestedColumnNameObject>(column);
    // On success the local pointer is empty and deletes nothing; if adding fails, it frees the new
    // column on the way out.
    addKeyColumn(partitioningKey_, object);
}

void IndexPartitioning::addSubpartitioningKeyColumn(const std::wstring& column)
{
    auto object = std::make_unique<NestedColumnNameObject>(column);
    addKeyColumn(subpartitioningKey_, object);
}

const NestedColumnNameObject* IndexPartitioning::getPartitioningKeyColumn(unsigned id) const
{
    // The key lists hold NestedColumnNameObject only.
    return static_cast<const NestedColumnNameObject*>(partitioningKey_.getColumn(id));
}

const NestedColumnNameObject* IndexPartitioning::getSubpartitioningKeyColumn(unsigned id) const
{
    // The downcast is unchecked and relies on the subpartitioning key being filled only through
    // addKeyColumn(), which accepts no other column type.
    return static_cast<const NestedColumnNameObject*>(subpartitioningKey_.getColumn(id));
}

void IndexPartitioning::addPartition(IndexPartition* partition)
{
    // The vector takes ownership, so the caller must pass an object made with new and must not
    // delete it afterwards.
    partitions_.emplace_back(partition);
}

IndexPartition* IndexPartitioning::getIndexPartitioning(unsigned pos)
{
    // With three partitions, positions 1 to 3 pass and map to indexes 0 to 2; 0 and 4 throw.
    if (pos == 0 || pos > partitions_.size())
        throw std::range_error("IndexPartitioning::getIndexPartitioning(pos): 'pos' is out of range");
    return partitions_[pos - 1].get();
}

const IndexPartition* IndexPartitioning::getIndexPartitioning(unsigned pos) const
{
    // Shares the range check of the non-const overload, which modifies nothing.
    return const_cast<IndexPartitioning*>(this)->getIndexPartitioning(pos);
}

const wchar_t* IndexPartitioning::getPartitioningTypeText() const
{
    return codeName(kTypeNames, partitioningType_);
}

const wchar_t* IndexPartitioning::getSubpartitioningTypeText() const
{
    return codeName(kSubtypeNames, subpartitioningType_);
}

const wchar_t* IndexPartitioning::getLocalityText() const
{
    return codeName(kLocalityNames, locality_);
}

const wchar_t* IndexPartitioning::getAlignmentText() const
{
    return codeName(kAlignmentNames, alignment_);
}

} // namespace orvo::schema
