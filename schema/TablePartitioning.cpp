/*
 * Turns partitioning and compression codes into text and manages the description of how a table is
 * partitioned. That description owns its partitions and subpartition templates through unique_ptr
 * vectors, filled by the add methods and read back by 1-based position. Copying is deep: the copy
 * constructor runs cloneAll over both vectors, and clone() is built on that constructor. The text
 * lookups are free functions, so partitions and subpartitions use the same compression table.
 */
#include "schema/TablePartitioning.h"

#include "schema/SubpartTemplate.h"
#include "schema/TablePartition.h"

#include <stdexcept>

namespace orvo::schema {

namespace {

// The index is the method code, so the order must not change: code 7 gives "RANGE-HASH". The null
// at index 15 ends the list for callers that walk it without a count.
constexpr const wchar_t* kPartitioningTypeNames[] = {
    L"NONE",        L"RANGE",      L"HASH",       L"SYSTEM",     L"LIST",      L"REFERENCE",
    L"RANGE-RANGE", L"RANGE-HASH", L"RANGE-LIST", L"HASH-RANGE", L"HASH-HASH", L"HASH-LIST",
    L"LIST-RANGE",  L"LIST-HASH",  L"LIST-LIST",  nullptr,
};
// Index of the last real name, not of the closing null; it has to grow with the table.
constexpr int kLastPartitioningType = 14;

constexpr const wchar_t* kCompressionTypeNames[] = {
    L"NONE", L"BASIC", L"OLTP", L"QUERY LOW", L"QUERY HIGH", L"ARCHIVE LOW", L"ARCHIVE HIGH", nullptr,
};
constexpr int kLastCompressionType = 6;

// Null elements are kept rather than dropped, so every position in the copy matches the source.
template <typename T> std::vector<std::unique_ptr<T>> cloneAll(const std::vector<std::unique_ptr<T>>& source)
{
    std::vector<std::unique_ptr<T>> copy;
    copy.reserve(source.size());
    for (const auto& element : source)
        copy.push_back(element ? element->clone() : nullptr);
    return copy;
}

} // namespace

// Codes above the tables are not produced by capture or the snapshot reader; they read as unknown.
const wchar_t* partitioningTypeText(int type)
{
    if (type < 0 || type > kLastPartitioningType)
        return L"UNKNOWN";
    return kPartitioningTypeNames[type];
}

const wchar_t* compressionTypeText(int compression)
{
    if (compression < 0 || compression > kLastCompressionType)
        return L"UNSPECIFIED";
    return kCompressionTypeNames[compression];
}

const wchar_t* const* partitioningTypeNames()
{
    return kPartitioningTypeNames;
}

const wchar_t* const* compressionTypeNames()
{
    return kCompressionTypeNames;
}

TablePartitioning::TablePartitioning() = default;

// Every member has to be named here; one that is forgotten would start from its default in the
// copy.
TablePartitioning::TablePartitioning(const TablePartitioning& other)
    : partitionKeyColumns_(other.partitionKeyColumns_), subpartitionKeyColumns_(other.subpartitionKeyColumns_),
      partitions_(cloneAll(other.partitions_)), templates_(cloneAll(other.templates_)), type_(other.type_),
      defaultSubpartCount_(other.defaultSubpartCount_), partitioningKeyCount_(other.partitioningKeyCount_),
      subpartitioningKeyCount_(other.subpartitioningKeyCount_), defaultMaxSize_(other.defaultMaxSize_),
      defaultCompression_(other.defaultCompression_), defaultLogging_(other.defaultLogging_), valid_(other.valid_),
      refPtnConstraintName_(other.refPtnConstraintName_), interval_(other.interval_),
      segmentAttributes_(other.segmentAttributes_)
{
}

// Defined here, where the partition and template types are complete, because unique_ptr needs that
// to delete them.
TablePartitioning::~TablePartitioning() = default;

std::unique_ptr<TablePartitioning> TablePartitioning::clone() const
{
    return std::make_unique<TablePartitioning>(*this);
}

const ColumnObject* TablePartitioning::getPartitionKeyColumn(unsigned id) const
{
    return partitionKeyColumns_.getColumn(id);
}

const ColumnObject* TablePartitioning::getSubpartitionKeyColumn(unsigned id) const
{
    return subpartitionKeyColumns_.getColumn(id);
}

// The raw pointer goes straight into a unique_ptr, so the caller must not delete it or add it
// twice. A null is stored and counted too.
void TablePartitioning::addPartition(TablePartition* partition)
{
    partitions_.emplace_back(partition);
}

TablePartition* TablePartitioning::getTablePartitioning(unsigned pos)
{
    // With three partitions, position 3 reads index 2, while 0 and 4 throw.
    if (pos == 0 || pos > partitions_.size())
        throw std::range_error("TablePartitioning::getTablePartitioning(pos): 'pos' is out of range");
    return partitions_[pos - 1].get();
}

const TablePartition* TablePartitioning::getTablePartitioning(unsigned pos) const
{
    // The cast is only there to reuse the range check; the other overload changes nothing.
    return const_cast<TablePartitioning*>(this)->getTablePartitioning(pos);
}

void TablePartitioning::addSubpartTemplate(SubpartTemplate* subpartTemplate)
{
    templates_.emplace_back(subpartTemplate);
}

SubpartTemplate* TablePartitioning::getSubpartTemplate(unsigned pos)
{
    if (pos == 0 || pos > templates_.size())
        throw std::range_error("TablePartitioning::getSubpartTemplate(pos): 'pos' is out of range");
    return templates_[pos - 1].get();
}

const SubpartTemplate* TablePartitioning::getSubpartTemplate(unsigned pos) const
{
    return const_cast<TablePartitioning*>(this)->getSubpartTemplate(pos);
}

} // namespace orvo::schema
