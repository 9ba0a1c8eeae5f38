/*
 * Records the partitioning of a LOB column in the emulated dictionary: the defaults of the whole
 * LOB, its index as a local partitioned index, and one LOB fragment for each table partition or
 * subpartition. The LOB, the partitioned table and its fragments must already be recorded, because
 * their object numbers are read back from the dictionary tables through integerRows. Simple
 * partitions go straight to LOBFRAG$, while partitions of a composite table get a LOBCOMPPART$ row
 * that holds defaults, and their subpartitions become the fragments. Storage falls back step by
 * step, from subpartition to partition to the LOB's own defaults.
 */
#include "oraemu/dictionary/DictionaryBuilder.h"

#include <sqlite3.h>

#include <stdexcept>

namespace oraemu {

namespace {

using Value = DictionaryBuilder::Value;
using LobCache = DictionaryBuilder::LobCache;

Value integer(std::int64_t value)
{
    return Value(value);
}

// Tests whether a value is present, not whether it is zero: an optional holding 0 yields integer
// 0, and only an absent one yields the empty Value.
template <typename T> Value optional(const std::optional<T>& value)
{
    return value ? Value(static_cast<std::int64_t>(*value)) : Value();
}

/// The cache bits of lob$.flags: NOCACHE 1 (2 nologging), CACHE READS 8 (16 nologging), CACHE 0.
int cacheFlags(LobCache cache, bool logging)
{
    if (cache == LobCache::NoCache)
        return logging ? 1 : 2;
    if (cache == LobCache::CacheReads)
        return logging ? 8 : 16;
    return 0;
}

/// The default flags of partlob$ and lobcomppart$: the cache bits, and 4 when LOGGING is given.
int defaultFlags(LobCache cache, const std::optional<bool>& logging)
{
    // An absent logging choice counts as logging for the cache bits but leaves bit 4 clear. With
    // NOCACHE that gives 1 when absent, 1 | 4 = 5 for LOGGING and 2 for NOLOGGING.
    return cacheFlags(cache, logging.value_or(true)) | (logging.value_or(false) ? 4 : 0);
}

} // namespace

// Runs a query and returns its rows as integers, in the order the statement delivers them. A NULL
// column arrives as 0, so a caller that must tell the two apart has to do so in the SQL. No
// matching row gives an empty result, not an exception.
std::vector<std::vector<std::int64_t>> DictionaryBuilder::integerRows(const std::string& sql,
                                                                      const std::vector<std::int64_t>& parameters) const
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        // The message is copied before the statement is finalized, since later SQLite calls may
        // overwrite the connection's error text.
        const std::string message = sqlite3_errmsg(db_);
        sqlite3_finalize(stmt);
        throw std::runtime_error("cannot prepare \"" + sql + "\": " + message);
    }
    // SQLite numbers parameters from 1, so parameters[0] fills ?1.
    for (std::size_t i = 0; i < parameters.size(); ++i)
        sqlite3_bind_int64(stmt, static_cast<int>(i) + 1, parameters[i]);
    std::vector<std::vector<std::int64_t>> rows;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        std::vector<std::int64_t> row;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i)
            row.push_back(sqlite3_column_int64(stmt, i));
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(stmt);
    return rows;
}

// Throws std::invalid_argument when the server type is too low, the column has no LOB, or the
// table has no recorded partitions. These checks come before the first insert, so a call they
// reject adds no rows here.
void DictionaryBuilder::addLobPartitioning(const LobPartitioning& lob)
{
    const int type = profile_.serverType();
    if (type < 6)
        throw std::invalid_argument("partitioned LOBs are described here from 8.1");
    const int table = objectNumber(lob.owner, lob.table, 2);
    // Stays 0 when the column name is not found; the lookup in LOB$ then decides whether the call
    // can go on.
    int internal = 0;
    for (const ColumnNumbers& entry : columns_[table]) {
        if (entry.name == lob.column)
            internal = entry.internal;
    }
    const auto found = integerRows("SELECT \"LOBJ#\", \"IND#\" FROM \"LOB$\" WHERE \"OBJ#\" = ?1 AND \"INTCOL#\" = ?2",
                                   {table, internal});
    if (found.empty())
        throw std::invalid_argument("no LOB of the column " + lob.column + " of " + lob.table);
    const int lobNumber = static_cast<int>(found[0][0]);
    const int indexNumber = static_cast<int>(found[0][1]);
    // The low byte of SPARE2 is the subpartition method and 0 means none: 258 % 256 = 2 marks a
    // composite table, 256 % 256 = 0 a simple one. ifnull makes a missing value count as simple.
    const auto partitioning =
        integerRows("SELECT \"PARTTYPE\", ifnull(\"SPARE2\", 0) % 256 FROM \"PARTOBJ$\" WHERE \"OBJ#\" = ?1", {table});
    // The order by PART# matters, because the loop below pairs the i-th row with lob.partitions[i]
    // and derives the position from i.
    const auto tablePartitions =
        integerRows("SELECT \"OBJ#\" FROM \"ORAEMU_TAB_PARTITIONS$\" WHERE \"BO#\" = ?1 ORDER BY \"PART#\"", {table});
    if (partitioning.empty() || tablePartitions.empty())
        throw std::invalid_argument("the table " + lob.owner + "." + lob.table + " has no partitions");
    const bool composite = partitioning[0][1] != 0;
    // CACHE READS may be asked for at any of the three levels, so all are gathered before the
    // single version check.
    bool cacheReads = lob.cache == LobCache::CacheReads;
    for (const LobFragment& partition : lob.partitions)
        cacheReads = cacheReads || partition.cache == LobCache::CacheReads;
    for (const std::vector<LobFragment>& subpartitions : lob.subpartitions) {
        for (const LobFragment& subpartition : subpartitions)
            cacheReads = cacheReads || subpartition.cache == LobCache::CacheReads;
    }
    if (type < 7 && cacheReads)
        throw std::invalid_argument("CACHE READS exists from 8.1.6");
    // objects_ is keyed by name and maps to the number, so finding the names of the LOB segment
    // and its index takes a scan over the values. Both names are needed to add the subobjects
    // below.
    std::string segmentName;
    std::string indexName;
    for (const auto& [key, number] : objects_) {
        if (number == lobNumber)
            segmentName = std::get<1>(key);
        if (number == indexNumber)
            indexName = std::get<1>(key);
    }

    const PartitionDefaults& defaults = lob.defaults;
    // Converts a default size to blocks but keeps an unspecified one empty, so the row can tell
    // "not given" from a real size.
    const auto blocks = [&](const std::optional<std::int64_t>& bytes) {
        return bytes ? integer(blocksOf(defaults.tablespace, *bytes)) : Value();
    };
    run("INSERT INTO \"PARTLOB$\" (\"LOBJ#\", \"TABOBJ#\", \"INTCOL#\", \"DEFTS#\", \"DEFCHUNK\", \"DEFPCTVER$\","
        " \"DEFFLAGS\", \"DEFPRO\", \"DEFINIEXTS\", \"DEFEXTSIZE\", \"DEFMINEXTS\", \"DEFMAXEXTS\", \"DEFEXTPCT\","
        " \"DEFLISTS\", \"DEFGROUPS\", \"DEFBUFPOOL\")"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)",
        {integer(lobNumber), integer(table), integer(internal),
         defaults.tablespace.empty() ? Value() : integer(tablespaceNumber(defaults.tablespace)),
         integer(blocksOf(defaults.tablespace, lob.chunk)), optional(lob.pctVersion),
         integer(defaultFlags(lob.cache, lob.logging)), integer(lob.inRow ? 2 : 0), blocks(defaults.initial),
         blocks(defaults.next), optional(defaults.minExtents), optional(defaults.maxExtents),
         optional(defaults.pctIncrease), optional(defaults.freeLists), optional(defaults.freeListGroups),
         integer(static_cast<int>(defaults.bufferPool))});

    // The LOB index is partitioned like the table, locally, without key columns of its own.
    run("UPDATE \"IND$\" SET \"PROPERTY\" = \"PROPERTY\" | 2 WHERE \"OBJ#\" = ?1", {integer(indexNumber)});
    PartitioningObject indexPartitioning;
    indexPartitioning.method = static_cast<PartitionMethod>(partitioning[0][0]);
    indexPartitioning.subpartitionMethod = static_cast<PartitionMethod>(partitioning[0][1]);
    indexPartitioning.partitionCount = static_cast<int>(tablePartitions.size());
    indexPartitioning.local = true;
    addPartitioningObject(indexNumber, indexPartitioning);

    // Stands in for partitions that lob.partitions does not reach. Its name is left unset, and an
    // unspecified logging choice becomes true here because a fragment holds a definite value.
    LobFragment byDefault;
    byDefault.segment.tablespace = defaults.tablespace;
    byDefault.chunk = lob.chunk;
    byDefault.pctVersion = lob.pctVersion;
    byDefault.cache = lob.cache;
    byDefault.logging = lob.logging.value_or(true);
    byDefault.inRow = lob.inRow;
    // Allocates a segment and writes its LOBFRAG$ row. The parent is the LOB itself for a
    // partition ("P") and the LOB partition for a subpartition ("S"). The array from addSegment
    // supplies the tablespace, file and block numbers in that order.
    const auto fragment = [&](int lobPart, int parent, int tableFragment, int indexFragment, int position,
                              const char* kind, const LobFragment& storage) {
        const std::array<int, 3> place = addSegment(lob.owner, storage.segment, false);
        const auto blockSize = blockSizes_.find(place[0]);
        // A tablespace without a known positive block size is treated as having 8192-byte blocks,
        // which also keeps the division below from dividing by zero. The chunk is rounded up:
        // 10000 bytes give (10000 + 8191) / 8192 = 2 blocks.
        const int block = blockSize != blockSizes_.end() && blockSize->second > 0 ? blockSize->second : 8192;
        run("INSERT INTO \"LOBFRAG$\" (\"FRAGOBJ#\", \"PARENTOBJ#\", \"TABFRAGOBJ#\", \"INDFRAGOBJ#\", \"FRAG#\","
            " \"FRAGTYPE$\", \"TS#\", \"FILE#\", \"BLOCK#\", \"CHUNK\", \"PCTVERSION$\", \"FRAGFLAGS\", \"FRAGPRO\")"
            " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)",
            {integer(lobPart), integer(parent), integer(tableFragment), integer(indexFragment), integer(position),
             Value(std::string(kind)), integer(place[0]), integer(place[1]), integer(place[2]),
             integer((storage.chunk + block - 1) / block), optional(storage.pctVersion),
             integer(cacheFlags(storage.cache, storage.logging)), integer(storage.inRow ? 2 : 0)});
    };
    for (std::size_t i = 0; i < tablePartitions.size(); ++i) {
        const int position = static_cast<int>(i) + 1;
        const int tablePart = static_cast<int>(tablePartitions[i][0]);
        // Matching is by position, not by name; a list shorter than the table's partitions leaves
        // the remaining ones to byDefault.
        const LobFragment& storage = i < lob.partitions.size() ? lob.partitions[i] : byDefault;
        const auto tableSubpartitions =
            integerRows("SELECT \"OBJ#\" FROM \"ORAEMU_TAB_SUBPARTITIONS$\" WHERE \"POBJ#\" = ?1 ORDER BY \"SUBPART#\"",
                        {tablePart});
        IndexPartition indexPartition;
        indexPartition.segment.tablespace = storage.segment.tablespace;
        // The index partition receives as many subpartitions as the table partition has, so that
        // they can be paired by position later. One without its own entry takes the partition's
        // tablespace.
        for (std::size_t j = 0; composite && j < tableSubpartitions.size(); ++j) {
            IndexSubpartition indexSubpartition;
            const bool own = i < lob.subpartitions.size() && j < lob.subpartitions[i].size();
            indexSubpartition.segment.tablespace =
                own ? lob.subpartitions[i][j].segment.tablespace : storage.segment.tablespace;
            indexPartition.subpartitions.push_back(indexSubpartition);
        }
        if (composite && tableSubpartitions.empty())
            throw std::invalid_argument("a partition of " + lob.table + " has no subpartitions");
        // The last argument is true just where fragment() will allocate a segment: for simple
        // partitions here and for subpartitions below, but not for a composite partition.
        const int lobPart = addSubobject(lob.owner, segmentName, 40, storage.name, "SYS_LOB_P", !composite);
        const int indexPart =
            addIndexPartition(lob.owner, indexName, indexNumber, position, indexPartition, "SYS_IL_P", "SYS_IL_SUBP");
        if (!composite) {
            fragment(lobPart, lobNumber, tablePart, indexPart, position, "P", storage);
            continue;
        }
        // A composite partition allocates no segment itself, so its storage is written only as
        // defaults for the subpartitions. Sizes are rounded up to whole blocks: 65536 bytes at
        // 8192 per block give 8.
        const Segment& segment = storage.segment;
        const int ts = tablespaceFor(lob.owner, segment.tablespace);
        const auto blockSize = blockSizes_.find(ts);
        const std::int64_t block = blockSize != blockSizes_.end() && blockSize->second > 0 ? blockSize->second : 8192;
        const auto inBlocks = [&](std::int64_t bytes) { return integer((bytes + block - 1) / block); };
        run("INSERT INTO \"LOBCOMPPART$\" (\"PARTOBJ#\", \"LOBJ#\", \"TABPARTOBJ#\", \"INDPARTOBJ#\", \"PART#\","
            " \"DEFTS#\", \"DEFCHUNK\", \"DEFPCTVER$\", \"DEFFLAGS\", \"DEFPRO\", \"DEFINIEXTS\", \"DEFEXTSIZE\","
            " \"DEFMINEXTS\", \"DEFMAXEXTS\", \"DEFEXTPCT\", \"DEFLISTS\", \"DEFGROUPS\", \"DEFBUFPOOL\")"
            " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18)",
            {integer(lobPart), integer(lobNumber), integer(tablePart), integer(indexPart), integer(position),
             integer(ts), inBlocks(storage.chunk), optional(storage.pctVersion),
             integer(defaultFlags(storage.cache, storage.logging)), integer(storage.inRow ? 2 : 0),
             inBlocks(segment.initial), inBlocks(segment.next), integer(segment.minExtents),
             integer(segment.maxExtents), integer(segment.pctIncrease), integer(segment.freeLists),
             integer(segment.freeListGroups), integer(static_cast<int>(segment.bufferPool))});
        // addIndexPartition returns only the partition's number, so the numbers of its
        // subpartitions are read back, in the same order as the table's. The at(j) below throws if
        // there are fewer of them than table subpartitions.
        const auto indexSubpartitions =
            integerRows("SELECT \"OBJ#\" FROM \"INDSUBPART$\" WHERE \"POBJ#\" = ?1 ORDER BY \"SUBPART#\"", {indexPart});
        for (std::size_t j = 0; j < tableSubpartitions.size(); ++j) {
            const bool own = i < lob.subpartitions.size() && j < lob.subpartitions[i].size();
            const LobFragment& substorage = own ? lob.subpartitions[i][j] : storage;
            // A subpartition that inherits its storage passes an empty name, so the partition's
            // name is not reused for it.
            const int lobSub =
                addSubobject(lob.owner, segmentName, 41, own ? substorage.name : std::string(), "SYS_LOB_SUBP", true);
            fragment(lobSub, lobPart, static_cast<int>(tableSubpartitions[j][0]),
                     static_cast<int>(indexSubpartitions.at(j)[0]), static_cast<int>(j) + 1, "S", substorage);
        }
    }
}

} // namespace oraemu
