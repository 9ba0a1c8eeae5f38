// The flag bits that select the physical attribute clauses, and the table clauses above them.
#pragma once

namespace orvo::schema {

namespace physflag {

// Block attributes.
inline constexpr unsigned kPctFree = 0x1;
inline constexpr unsigned kPctUsed = 0x2;
inline constexpr unsigned kIniTrans = 0x4;
inline constexpr unsigned kMaxTrans = 0x8;
inline constexpr unsigned kBlockAttributes = kPctFree | kPctUsed | kIniTrans | kMaxTrans;
static_assert(kBlockAttributes == 0xF);

// Items of the STORAGE clause.
inline constexpr unsigned kInitial = 0x10;
inline constexpr unsigned kNext = 0x20;
inline constexpr unsigned kPctIncrease = 0x40;
inline constexpr unsigned kMinExtents = 0x80;
inline constexpr unsigned kMaxExtents = 0x100;
inline constexpr unsigned kFreeLists = 0x200;
inline constexpr unsigned kFreeListGroups = 0x400;
inline constexpr unsigned kBufferPool = 0x800;
/// In the storage group, but set by no caller and read by no writer.
inline constexpr unsigned kStorageSpare = 0x1000;
/// The items the STORAGE clause writes.
inline constexpr unsigned kStorageItems =
    kInitial | kNext | kPctIncrease | kMinExtents | kMaxExtents | kFreeLists | kFreeListGroups | kBufferPool;
static_assert(kStorageItems == 0xFF0);
inline constexpr unsigned kStorage = kStorageItems | kStorageSpare;
static_assert(kStorage == 0x1FF0);

/// Block attributes and storage: what an ALTER can change.
inline constexpr unsigned kSegmentAttributes = kBlockAttributes | kStorage;
static_assert(kSegmentAttributes == 0x1FFF);
inline constexpr unsigned kTablespace = 0x2000;
/// Every physical attribute clause.
inline constexpr unsigned kAll = kSegmentAttributes | kTablespace;
static_assert(kAll == 0x3FFF);

// Above the attribute bits.
/// The partitioning clause of a table or an index.
inline constexpr unsigned kPartitioning = 0x10000;
/// The column defaults of CREATE TABLE.
inline constexpr unsigned kColumnDefaults = 0x20000;
/// The LOB storage clauses of CREATE TABLE.
inline constexpr unsigned kLobStorage = 0x40000;

// The clauses of CREATE INDEX at the top of the word.
inline constexpr unsigned kComputeStatistics = 0x20000000;
/// Written only for an index that is not reversed.
inline constexpr unsigned kNoSort = 0x40000000;
inline constexpr unsigned kOnline = 0x80000000;

// The attributes whose change rebuilds the segment instead of altering it.
/// Of a table or a cluster: the tablespace and the storage items without the buffer pool.
inline constexpr unsigned kRebuildAttributes =
    kTablespace | kInitial | kNext | kPctIncrease | kMinExtents | kMaxExtents | kFreeLists | kFreeListGroups;
static_assert(kRebuildAttributes == 0x27F0);
/// Of an index: PCTFREE and PCTUSED as well.
inline constexpr unsigned kIndexRebuildAttributes = kRebuildAttributes | kPctFree | kPctUsed;
static_assert(kIndexRebuildAttributes == 0x27F3);
/// Of the top index of an index-organised table: INITRANS as well.
inline constexpr unsigned kIotTopRebuildAttributes = kIndexRebuildAttributes | kIniTrans;
static_assert(kIotTopRebuildAttributes == 0x27F7);

} // namespace physflag

/// The table clauses that an ALTER TABLE of the changeable attributes writes above the physical attribute bits
/// (DdlGenerator::writeAlterTableAttributes); an external table reads the same bits as its parameters (extparam).
namespace alterflag {

inline constexpr unsigned kMonitoring = 0x10000;
inline constexpr unsigned kLogging = 0x20000;
inline constexpr unsigned kParallel = 0x40000;
inline constexpr unsigned kCache = 0x80000;
static_assert((kMonitoring | kLogging | kParallel | kCache) == 0xF0000);
/// The logging and parallel clauses of an index-organised table's top index; set by no caller.
inline constexpr unsigned kKeyIndexLogging = 0x100000;
inline constexpr unsigned kKeyIndexParallel = 0x200000;

} // namespace alterflag

/// The clauses of an ALTER INDEX (DdlGenerator::writeAlterIndex) above the physical attribute bits.
namespace indexalter {

/// REBUILD with the index's reverse, logging, storage, parallel and statistics clauses.
inline constexpr unsigned kRebuild = 0x10000;
/// Set with kRebuild; the writer reads the rebuild alone.
inline constexpr unsigned kReverse = 0x20000;
/// Set with kRebuild; the writer reads the rebuild alone.
inline constexpr unsigned kPartitioning = 0x40000;
/// The parameters of a domain index.
inline constexpr unsigned kParameters = 0x80000;
/// Read without kRebuild: the rebuild writes the clause anyway.
inline constexpr unsigned kLogging = 0x100000;
/// Read without kRebuild: the rebuild writes the clause anyway.
inline constexpr unsigned kParallel = 0x200000;
/// Key compression; read with kRebuild only.
inline constexpr unsigned kCompression = 0x400000;
static_assert((kRebuild | kReverse | kPartitioning | kParameters | kLogging | kParallel | kCompression) == 0x7F0000);

} // namespace indexalter

/// The clauses of an ALTER CLUSTER (DdlGenerator::writeAlterCluster) above the physical attribute bits.
namespace clusteralter {

inline constexpr unsigned kSize = 0x10000;
inline constexpr unsigned kParallel = 0x20000;
inline constexpr unsigned kCache = 0x40000;
static_assert((kSize | kParallel | kCache) == 0x70000);

} // namespace clusteralter

/// The parts of an external organisation that a mask selects.
namespace extparam {

inline constexpr unsigned kType = 0x10000;
inline constexpr unsigned kDefaultDirectory = 0x20000;
inline constexpr unsigned kAccessParameters = 0x40000;
inline constexpr unsigned kLocations = 0x80000;
inline constexpr unsigned kRejectLimit = 0x100000;
inline constexpr unsigned kAll = kType | kDefaultDirectory | kAccessParameters | kLocations | kRejectLimit;
static_assert(kAll == 0x1F0000);

} // namespace extparam

} // namespace orvo::schema
