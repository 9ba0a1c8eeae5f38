/*
 * Describes the partitions of an index that is already in the dictionary. addIndexPartitioning
 * confirms that the index is marked as partitioned, checks the whole list, stores the partitioning
 * object and then hands each partition with its position to addIndexPartition. There a partition
 * takes one of three shapes: a plain one with its own segment, a composite one whose subpartitions
 * hold the segments, or a domain one that has parameters and no segment. Partitions and
 * subpartitions alike get their OBJ$ entry from addSubobject, and its number links the rows of the
 * other tables.
 */
#include "oraemu/dictionary/DictionaryBuilder.h"

#include <sqlite3.h>

#include <stdexcept>

namespace oraemu {

namespace {

using Value = DictionaryBuilder::Value;

Value integer(std::int64_t value)
{
    return Value(value);
}

/// A high value as indpart$ keeps it: its text and length, both NULL when there is none.
std::pair<Value, Value> highValue(const std::string& text)
{
    if (text.empty())
        return {Value(), Value()};
    // The length is the byte count of the text, so the bound 100 is kept as 3 and "100".
    return {integer(static_cast<std::int64_t>(text.size())), Value(text)};
}

} // namespace

// Adds the OBJ$ entry of a partition or subpartition under the index's own name, with the subname
// telling it apart. An empty subname gets a generated one, made of the prefix and the next object
// number: with nextObject_ at 512 and the prefix SYS_P it is SYS_P512. Flag 4 marks such names.
int DictionaryBuilder::addSubobject(const std::string& owner, const std::string& name, int typeNumber,
                                    const std::string& subname, const char* prefix, bool segment)
{
    const bool generated = subname.empty();
    const int number = addObject(owner, name, typeNumber, true,
                                 generated ? std::string(prefix) + std::to_string(nextObject_) : subname);
    if (generated)
        setObjectFlags(number, 4);
    // Without a segment there is no data object, so DATAOBJ# must be NULL. This holds for
    // composite and domain partitions.
    if (!segment)
        run("UPDATE \"OBJ$\" SET \"DATAOBJ#\" = NULL WHERE \"OBJ#\" = ?1", {integer(number)});
    return number;
}

// Throws when a partition uses something the server type lacks, or mixes parameters with
// subpartitions. It writes nothing, so it can run over a whole list before the first row is
// inserted.
void DictionaryBuilder::checkIndexPartition(const IndexPartition& partition) const
{
    const int type = profile_.serverType();
    if (!partition.parameters.empty() && type < 9)
        throw std::invalid_argument("domain index partition parameters exist from 9.0");
    if (!partition.parameters.empty() && !partition.subpartitions.empty())
        throw std::invalid_argument("a domain index partition has no subpartitions");
    for (const IndexSubpartition& subpartition : partition.subpartitions) {
        if (!subpartition.highValue.empty() && type < 10)
            throw std::invalid_argument("list subpartitions exist from 9.2");
    }
}

int DictionaryBuilder::addIndexPartition(const std::string& owner, const std::string& index, int indexNumber,
                                         int position, const IndexPartition& partition, const char* prefix,
                                         const char* subprefix)
{
    const int type = profile_.serverType();
    // At most one of the two is true, since checkIndexPartition rejects a partition with both;
    // with neither, it is a plain partition.
    const bool composite = !partition.subpartitions.empty();
    const bool domain = !partition.parameters.empty();
    checkIndexPartition(partition);
    const int number = addSubobject(owner, index, 20, partition.name, prefix, !composite && !domain);
    const auto [length, bound] = highValue(partition.highValue);
    // The state is packed into bits: an unusable, compressed partition without logging gets 1 + 4
    // + 1024 = 1029, while a usable, logged and uncompressed one gets 0.
    const int flags = (partition.status == IndexPartitionStatus::Unusable ? 1 : 0) | (partition.logging ? 0 : 4) |
                      (partition.compressed ? 1024 : 0) |
                      (partition.status == IndexPartitionStatus::InProgress ? 4096 : 0);
    const Segment& segment = partition.segment;
    if (composite) {
        const int ts = tablespaceFor(owner, segment.tablespace);
        const auto blockSize = blockSizes_.find(ts);
        // An unknown or zero block size falls back to 8192, which also keeps the divisions below
        // from dividing by zero.
        const std::int64_t block = blockSize != blockSizes_.end() && blockSize->second > 0 ? blockSize->second : 8192;
        // A composite partition stores only defaults, with sizes in blocks rounded up: an initial
        // size of 20000 bytes with 8192-byte blocks gives (20000 + 8191) / 8192 = 3. Of the flags
        // only the compression bit is kept, and logging goes to DEFLOGGING as 1 or 2.
        run("INSERT INTO \"INDCOMPART$\" (\"OBJ#\", \"BO#\", \"PART#\", \"HIBOUNDLEN\", \"HIBOUNDVAL\", \"SUBPARTCNT\","
            " \"FLAGS\", \"DEFTS#\", \"DEFPCTFREE\", \"DEFINITRANS\", \"DEFMAXTRANS\", \"DEFINIEXTS\", \"DEFEXTSIZE\","
            " \"DEFMINEXTS\", \"DEFMAXEXTS\", \"DEFEXTPCT\", \"DEFLISTS\", \"DEFGROUPS\", \"DEFLOGGING\", "
            "\"DEFBUFPOOL\")"
            " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20)",
            {integer(number),
             integer(indexNumber),
             integer(position),
             length,
             bound,
             integer(static_cast<std::int64_t>(partition.subpartitions.size())),
             integer(flags & 1024),
             integer(ts),
             integer(segment.pctFree),
             integer(segment.iniTrans),
             integer(segment.maxTrans),
             integer((segment.initial + block - 1) / block),
             integer((segment.next + block - 1) / block),
             integer(segment.minExtents),
             integer(segment.maxExtents),
             integer(segment.pctIncrease),
             integer(segment.freeLists),
             integer(segment.freeListGroups),
             integer(partition.logging ? 1 : 2),
             integer(static_cast<int>(segment.bufferPool))});
        int subposition = 1;
        for (const IndexSubpartition& subpartition : partition.subpartitions) {
            const int sub = addSubobject(owner, index, 35, subpartition.name, subprefix, true);
            // The place is the tablespace, file and block of the new segment, in the order in
            // which the TS#, FILE# and BLOCK# values take it.
            const std::array<int, 3> place = addSegment(owner, subpartition.segment, false);
            const int subflags =
                (subpartition.unusable ? 1 : 0) | (subpartition.logging ? 0 : 4) | (subpartition.compressed ? 1024 : 0);
            std::string sql = "INSERT INTO \"INDSUBPART$\" (\"OBJ#\", \"DATAOBJ#\", \"POBJ#\", \"SUBPART#\", \"FLAGS\","
                              " \"TS#\", \"FILE#\", \"BLOCK#\", \"PCTFREE$\", \"INITRANS\", \"MAXTRANS\"";
            // POBJ# ties the row to the partition, not to the index, and SUBPART# starts again at
            // 1 in each partition.
            std::vector<Value> values{integer(sub),
                                      integer(sub),
                                      integer(number),
                                      integer(subposition++),
                                      integer(subflags),
                                      integer(place[0]),
                                      integer(place[1]),
                                      integer(place[2]),
                                      integer(subpartition.segment.pctFree),
                                      integer(subpartition.segment.iniTrans),
                                      integer(subpartition.segment.maxTrans)};
            std::string marks = "?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11";
            // The bound columns are named only from server type 10. Nothing is lost below that, as
            // checkIndexPartition has already refused a subpartition with a high value there.
            // Names, marks and values must grow together, because the marks are numbered by
            // position.
            if (type >= 10) {
                const auto [sublength, subbound] = highValue(subpartition.highValue);
                sql += ", \"HIBOUNDLEN\", \"HIBOUNDVAL\"";
                marks += ", ?12, ?13";
                values.push_back(sublength);
                values.push_back(subbound);
            }
            run(sql + ") VALUES (" + marks + ")", values);
        }
        return number;
    }
    std::array<int, 3> place{0, 0, 0};
    // A domain partition gets no segment, so its data object and place go into INDPART$ as NULL,
    // not as the zeros set here.
    if (!domain)
        place = addSegment(owner, segment, false);
    run("INSERT INTO \"INDPART$\" (\"OBJ#\", \"DATAOBJ#\", \"BO#\", \"PART#\", \"HIBOUNDLEN\", \"HIBOUNDVAL\", \"TS#\","
        " \"FILE#\", \"BLOCK#\", \"PCTFREE$\", \"INITRANS\", \"MAXTRANS\", \"FLAGS\")"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)",
        {integer(number), domain ? Value() : integer(number), integer(indexNumber), integer(position), length, bound,
         domain ? Value() : integer(place[0]), domain ? Value() : integer(place[1]),
         domain ? Value() : integer(place[2]), integer(segment.pctFree), integer(segment.iniTrans),
         integer(segment.maxTrans), integer(flags)});
    if (domain)
        run("INSERT INTO \"INDPART_PARAM$\" (\"OBJ#\", \"PARAMETERS\") VALUES (?1, ?2)",
            {integer(number), Value(partition.parameters)});
    return number;
}

void DictionaryBuilder::addIndexPartitioning(const std::string& owner, const std::string& index,
                                             PartitioningObject partitioning,
                                             const std::vector<IndexPartition>& partitions)
{
    if (profile_.serverType() < 6)
        throw std::invalid_argument("partitioned indexes are described here from 8.1");
    const int number = objectNumber(owner, index, 1);
    sqlite3_stmt* stmt = nullptr;
    // Stays 0 when the query cannot be prepared or finds no row, so both cases end in the "not
    // partitioned" error below.
    std::int64_t property = 0;
    if (sqlite3_prepare_v2(db_, "SELECT \"PROPERTY\" FROM \"IND$\" WHERE \"OBJ#\" = ?1", -1, &stmt, nullptr) ==
        SQLITE_OK) {
        sqlite3_bind_int64(stmt, 1, number);
        if (sqlite3_step(stmt) == SQLITE_ROW)
            property = sqlite3_column_int64(stmt, 0);
    }
    sqlite3_finalize(stmt);
    if ((property & 2) == 0)
        throw std::invalid_argument("the index " + owner + "." + index + " is not partitioned");
    // The whole list is checked before the first write, so a bad third partition does not leave
    // the first two behind. addIndexPartition checks again for its own sake.
    for (const IndexPartition& partition : partitions)
        checkIndexPartition(partition);
    // A count of 0 means "as many as listed"; any other count is stored as given, even if it
    // differs from the list.
    if (partitioning.partitionCount == 0)
        partitioning.partitionCount = static_cast<int>(partitions.size());
    addPartitioningObject(number, partitioning);
    int position = 1;
    for (const IndexPartition& partition : partitions)
        addIndexPartition(owner, index, number, position++, partition, "SYS_P", "SYS_SUBP");
}

} // namespace oraemu
