/*
 * Implements the storage clause of a LOB column and the cache-mode names shared by the partition
 * classes. A LOBStorage owns an optional index and an optional partitioning; copying clones both,
 * and the setters replace them.
 */
#include "schema/LOBStorage.h"

#include "schema/Index.h"
#include "schema/LOBPartitioning.h"

namespace orvo::schema {

namespace {

// Indexed by the lobcache codes, so the order must follow them. The null entry ends the list for
// callers who walk it.
constexpr const wchar_t* kCacheNames[] = {L"UNDEFINED", L"NOT CACHED", L"CACHED", L"CACHE READS", nullptr};

} // namespace

const wchar_t* lobCacheText(int mode)
{
    // The check keeps the index within the four names: 3 gives "CACHE READS", while 4 would reach
    // the null end and gives "UNDEFINED" instead.
    if (mode < lobcache::kUndefined || mode > lobcache::kCacheReads)
        return kCacheNames[lobcache::kUndefined];
    return kCacheNames[mode];
}

const wchar_t* const* lobCacheTypeNames()
{
    return kCacheNames;
}

LOBStorage::LOBStorage() = default;

LOBStorage::LOBStorage(const LOBStorage& other)
    : columnName_(other.columnName_), segmentName_(other.segmentName_), generatedName_(other.generatedName_),
      chunk_(other.chunk_), pctVersion_(other.pctVersion_), retention_(other.retention_), freePools_(other.freePools_),
      cacheType_(other.cacheType_), logging_(other.logging_), inRow_(other.inRow_),
      index_(other.index_ ? other.index_->clone() : nullptr),
      partitioning_(other.partitioning_ ? other.partitioning_->clone() : nullptr)
{
}

LOBStorage::~LOBStorage() = default;

std::unique_ptr<LOBStorage> LOBStorage::clone() const
{
    return std::make_unique<LOBStorage>(*this);
}

const sql::Identifier& LOBStorage::getNameSegment(int depth) const
{
    return columnName_.getNameSegment(depth);
}

int LOBStorage::getNameSegmentCount() const
{
    // The column itself is the extra segment: 2 members give 3 segments, at depths 0 to 2.
    return static_cast<int>(columnName_.getMemberCount()) + 1;
}

void LOBStorage::setIndex(Index* index)
{
    // Resetting to the pointer already held would delete the object and leave index_ dangling, so
    // that case does nothing.
    if (index != index_.get())
        index_.reset(index);
}

void LOBStorage::setLobPartitioning(LOBPartitioning* partitioning)
{
    // Guards against the same self-reset as setIndex().
    if (partitioning != partitioning_.get())
        partitioning_.reset(partitioning);
}

} // namespace orvo::schema
