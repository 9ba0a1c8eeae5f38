/*
 * Writes the dictionary rows that describe how a table or index is partitioned.
 * addTablePartitioning drives the work for a table: it checks the request, has
 * addPartitioningObject write the PARTOBJ$ row and key columns, stores subpartition templates,
 * then calls addTablePartitionRow for each partition and, with that partition's number as parent,
 * for its subpartitions. Checks against profile_.serverType() reject features the emulated version
 * lacks. The table must already be in the dictionary and marked as partitioned, because its object
 * number and columns_ entries are used throughout.
 */
#include "oraemu/dictionary/DictionaryBuilder.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace oraemu {

namespace {

// An unset option becomes NULL, so the dictionary can tell it apart from an explicit 0.
DictionaryBuilder::Value optionalValue(const std::optional<std::int64_t>& value)
{
    return value ? DictionaryBuilder::Value(*value) : DictionaryBuilder::Value();
}

// Widened to 64 bits, the integer type the other values here are built from.
DictionaryBuilder::Value optionalValue(const std::optional<int>& value)
{
    return value ? DictionaryBuilder::Value(std::int64_t{*value}) : DictionaryBuilder::Value();
}

} // namespace

// Gives the owner of the object and the table its key columns belong to. For an index that table
// is BO# of IND$; for a table the LEFT JOIN finds no index row and ifnull falls back to the
// object's own number. users_ maps names to numbers, so the owner is found by scanning it, and
// stays empty if no user has that number.
std::pair<std::string, int> DictionaryBuilder::partitionedBase(int objectNumber)
{
    const auto rows = integerRows("SELECT o.\"OWNER#\", ifnull(i.\"BO#\", o.\"OBJ#\") FROM \"OBJ$\" o LEFT JOIN"
                                  " \"IND$\" i ON i.\"OBJ#\" = o.\"OBJ#\" WHERE o.\"OBJ#\" = ?1",
                                  {objectNumber});
    if (rows.empty())
        throw std::invalid_argument("unknown object number " + std::to_string(objectNumber));
    std::string owner;
    for (const auto& [name, number] : users_) {
        if (number == rows[0][0])
            owner = name;
    }
    return {owner, static_cast<int>(rows[0][1])};
}

// Rounds a size up to whole blocks: 100000 bytes at 8192 give 108191 / 8192 = 13, and 0 bytes give
// 0. The tablespace's own block size is used when known and positive, else 8192.
std::int64_t DictionaryBuilder::blocksOf(const std::string& tablespace, std::int64_t bytes) const
{
    std::int64_t block = 8192;
    if (!tablespace.empty()) {
        const auto found = blockSizes_.find(tablespaceNumber(tablespace));
        if (found != blockSizes_.end() && found->second > 0)
            block = found->second;
    }
    return (bytes + block - 1) / block;
}

// Finds a key column by name; a dotted name such as ADDR.CITY means an attribute of an object
// column. ATTRCOL$ links such an attribute to a hidden column, which is created on first use. The
// method can therefore write to the dictionary, and it throws when the column itself is unknown.
DictionaryBuilder::ColumnNumbers DictionaryBuilder::partitionKeyColumn(int tableNumber, const std::string& owner,
                                                                       const std::string& name)
{
    const std::size_t dot = name.find('.');
    // Without a dot, find gives npos and substr keeps the whole name.
    const std::string column = name.substr(0, dot);
    const ColumnNumbers* found = nullptr;
    for (const ColumnNumbers& entry : columns_[tableNumber]) {
        if (entry.name == column)
            found = &entry;
    }
    if (found == nullptr)
        throw std::invalid_argument("unknown partition key column " + name);
    if (dot == std::string::npos)
        return *found;
    // An attribute of an object column: a hidden column named through attrcol$.
    const std::string attribute = "\"" + column + "\".\"" + name.substr(dot + 1) + "\"";
    // ADDR.CITY is looked up as "ADDR"."CITY", quotes included, and the same text is stored below
    // so that a later call finds it.
    sqlite3_stmt* stmt = nullptr;
    int internal = 0;
    if (sqlite3_prepare_v2(db_, "SELECT \"INTCOL#\" FROM \"ATTRCOL$\" WHERE \"OBJ#\" = ?1 AND \"NAME\" = ?2", -1, &stmt,
                           nullptr) == SQLITE_OK) {
        sqlite3_bind_int64(stmt, 1, tableNumber);
        sqlite3_bind_text(stmt, 2, attribute.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW)
            internal = sqlite3_column_int(stmt, 0);
    }
    sqlite3_finalize(stmt);
    if (internal == 0) {
        // Takes the next internal number: in a table of 7 columns the hidden one is 8 and is
        // called SYS_NC00008$.
        internal = static_cast<int>(columns_[tableNumber].size()) + 1;
        char hidden[32];
        std::snprintf(hidden, sizeof hidden, "SYS_NC%05d$", internal);
        addColumn(tableNumber, owner, {hidden, "VARCHAR2(30)", true, {}, true}, 0, internal, 1);
        // Without this row a second request for the attribute, say as a subpartition key, would
        // add another hidden column.
        run("INSERT INTO \"ATTRCOL$\" (\"OBJ#\", \"INTCOL#\", \"NAME\") VALUES (?1, ?2, ?3)",
            {Value(std::int64_t{tableNumber}), Value(std::int64_t{internal}), Value(attribute)});
    }
    // Searched afresh by internal number, which relies on addColumn having entered the new column
    // in columns_.
    for (const ColumnNumbers& entry : columns_[tableNumber]) {
        if (entry.internal == internal)
            return entry;
    }
    throw std::invalid_argument("unknown partition key column " + name);
}

// Writes the PARTOBJ$ row and the key column rows of a table or index. It adds no partitions:
// partitionCount is stored as given and has to agree with the partitions the caller adds.
void DictionaryBuilder::addPartitioningObject(int objectNumber, const PartitioningObject& partitioning)
{
    // The messages below show how the numbers map: 5 is 8.0, 6 is 8.1, 9 is 9.0, 10 is 9.2 and 14
    // is 11.1. The checks come first so that a refused request leaves no partitioning rows.
    const int type = profile_.serverType();
    if (type < 5)
        throw std::invalid_argument("partitioning exists from 8.0");
    const bool composite = partitioning.subpartitionMethod != PartitionMethod::None;
    if (composite && type < 6)
        throw std::invalid_argument("composite partitioning exists from 8.1");
    if ((partitioning.method == PartitionMethod::List || partitioning.subpartitionMethod == PartitionMethod::List) &&
        type < 9)
        throw std::invalid_argument("list partitioning exists from 9.0");
    if ((partitioning.method == PartitionMethod::Reference || partitioning.method == PartitionMethod::System ||
         !partitioning.interval.empty()) &&
        type < 14)
        throw std::invalid_argument("reference, system and interval partitioning exist from 11.1");
    const PartitionDefaults& defaults = partitioning.defaults;
    if (defaults.compression != PartitionCompression::Unspecified && type < 10)
        throw std::invalid_argument("table compression exists from 9.2");
    if (defaults.compression == PartitionCompression::ForAllOperations && type < 14)
        throw std::invalid_argument("compression for all operations exists from 11.1");
    // The upper limits come from the packing in spare2 below, where the key column count has 8
    // bits and the subpartition count 16; a larger value would spill into its neighbour.
    if (partitioning.partitionCount < 0 || partitioning.defaultSubpartitionCount < 0 ||
        partitioning.defaultSubpartitionCount > 65535 || partitioning.subpartitionKeyColumns.size() > 255)
        throw std::invalid_argument("partition counts out of range");

    const std::pair<std::string, int> baseInfo = partitionedBase(objectNumber);
    const std::string& owner = baseInfo.first;
    const int base = baseInfo.second;
    // Key columns are resolved before anything is written.
    std::vector<ColumnNumbers> keyColumns;
    std::vector<ColumnNumbers> subpartitionKeyColumns;
    for (const std::string& name : partitioning.keyColumns)
        keyColumns.push_back(partitionKeyColumn(base, owner, name));
    for (const std::string& name : partitioning.subpartitionKeyColumns)
        subpartitionKeyColumns.push_back(partitionKeyColumn(base, owner, name));
    // Bits 0 to 7 hold the subpartitioning method, 8 to 15 its key column count, 16 to 31 the
    // default subpartition count, and compression starts at bit 32. Two key columns and a default
    // of 4 give 512 + 262144 plus the method. The operands are widened before shifting, as a
    // 32-bit value cannot be shifted by 32.
    const std::int64_t spare2 = static_cast<std::int64_t>(partitioning.subpartitionMethod) |
                                static_cast<std::int64_t>(partitioning.subpartitionKeyColumns.size()) << 8 |
                                std::int64_t{partitioning.defaultSubpartitionCount} << 16 |
                                static_cast<std::int64_t>(defaults.compression) << 32;
    // Extent sizes are kept in blocks of the default tablespace; an unset size stays NULL.
    const auto blocks = [&](const std::optional<std::int64_t>& bytes) {
        return bytes ? Value(blocksOf(defaults.tablespace, *bytes)) : Value();
    };
    // The names here and the values below must stay in the same order, as nothing else ties them
    // together; an addition has to go into both lists.
    std::string columns = "\"OBJ#\", \"PARTTYPE\", \"PARTCNT\", \"PARTKEYCOLS\", \"FLAGS\", \"DEFTS#\", \"DEFPCTFREE\","
                          " \"DEFPCTUSED\", \"DEFINITRANS\", \"DEFMAXTRANS\", \"DEFTINIEXTS\", \"DEFEXTSIZE\","
                          " \"DEFMINEXTS\", \"DEFMAXEXTS\", \"DEFEXTPCT\", \"DEFLISTS\", \"DEFGROUPS\", \"DEFLOGGING\","
                          " \"SPARE1\", \"SPARE2\"";
    // FLAGS adds 1 for local and 2 for prefixed, so a local prefixed index gets 3. DEFLOGGING has
    // three states: 0 unset, 1 logging, 2 no logging.
    std::vector<Value> values{Value(std::int64_t{objectNumber}),
                              Value(static_cast<std::int64_t>(partitioning.method)),
                              Value(std::int64_t{partitioning.partitionCount}),
                              Value(static_cast<std::int64_t>(partitioning.keyColumns.size())),
                              Value(std::int64_t{(partitioning.local ? 1 : 0) | (partitioning.prefixed ? 2 : 0)}),
                              defaults.tablespace.empty() ? Value()
                                                          : Value(std::int64_t{tablespaceNumber(defaults.tablespace)}),
                              Value(std::int64_t{defaults.pctFree}),
                              Value(std::int64_t{defaults.pctUsed}),
                              Value(std::int64_t{defaults.iniTrans}),
                              Value(std::int64_t{defaults.maxTrans}),
                              blocks(defaults.initial),
                              blocks(defaults.next),
                              optionalValue(defaults.minExtents),
                              optionalValue(defaults.maxExtents),
                              optionalValue(defaults.pctIncrease),
                              optionalValue(defaults.freeLists),
                              optionalValue(defaults.freeListGroups),
                              Value(std::int64_t{!defaults.logging   ? 0
                                                 : *defaults.logging ? 1
                                                                     : 2}),
                              Value(static_cast<std::int64_t>(defaults.bufferPool)),
                              Value(spare2)};
    // The next columns are named only for the server types given, which takes the 20 values to 21
    // and then to 23.
    if (type >= 9) {
        columns += ", \"PARAMETERS\"";
        values.push_back(Value(partitioning.parameters));
    }
    if (type >= 14) {
        columns += ", \"DEFMAXSIZE\", \"INTERVAL_STR\"";
        values.push_back(optionalValue(defaults.maxSize));
        values.push_back(Value(partitioning.interval));
    }
    // Built from the number of values, so the placeholders follow the version-dependent columns:
    // ?1, ?2 and so on.
    std::string marks;
    for (std::size_t i = 1; i <= values.size(); ++i)
        marks += (i == 1 ? "?" : ", ?") + std::to_string(i);
    run("INSERT INTO \"PARTOBJ$\" (" + columns + ") VALUES (" + marks + ")", values);

    // Writes one row per key column, with POS# counted from 1 so that the key order of the request
    // is kept. An empty list writes nothing.
    const auto keys = [&](const char* table, const std::vector<ColumnNumbers>& columns) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const ColumnNumbers& column = columns[i];
            run(std::string("INSERT INTO \"") + table +
                    "\" (\"OBJ#\", \"INTCOL#\", \"COL#\", \"POS#\") VALUES (?1, ?2, ?3, ?4)",
                {Value(std::int64_t{objectNumber}), Value(std::int64_t{column.internal}),
                 Value(std::int64_t{column.column}), Value(static_cast<std::int64_t>(i + 1))});
        }
    };
    keys("PARTCOL$", keyColumns);
    keys("SUBPARTCOL$", subpartitionKeyColumns);
}

// Adds one partition, or with a nonzero parent one subpartition of it, and returns its object
// number. The caller passes that number back as parent, so a partition has to be added before its
// subpartitions. The subpartitions count is used only when parent is 0. The row goes in last,
// after the object and segment whose numbers it needs.
int DictionaryBuilder::addTablePartitionRow(const std::string& owner, const std::string& table, int tableNumber,
                                            int parent, int position, const TableSubpartition& partition,
                                            const std::string& defaultTablespace, int subpartitions)
{
    const int type = profile_.serverType();
    // Disabled passes on old servers too, unlike in addPartitioningObject, where anything but
    // Unspecified is refused below server type 10.
    if (partition.compression != PartitionCompression::Disabled &&
        partition.compression != PartitionCompression::Unspecified && type < 10)
        throw std::invalid_argument("table compression exists from 9.2");
    if (partition.compression == PartitionCompression::ForAllOperations && type < 14)
        throw std::invalid_argument("compression for all operations exists from 11.1");
    const bool composite = parent == 0 && subpartitions > 0;
    const bool generated = partition.name.empty();
    // nextObject_ must be read before addObject runs. The name matches the returned number only if
    // addObject hands out that very value, and callers that rebuild the name count on it.
    const std::string name =
        generated ? (parent == 0 ? "SYS_P" : "SYS_SUBP") + std::to_string(nextObject_) : partition.name;
    // 19 is the OBJ$ type of a partition and 34 that of a subpartition; the object goes under the
    // table's name, with the partition name as its subname.
    const int number = addObject(owner, table, parent == 0 ? 19 : 34, true, name);
    // Flag 4 tells a generated name from one that was given.
    if (generated)
        setObjectFlags(number, 4);
    Segment segment = partition.segment;
    // A name that is still empty after this is left to tablespaceFor or addSegment, which are
    // given the owner.
    if (segment.tablespace.empty())
        segment.tablespace = defaultTablespace;
    const bool compressed = partition.compression == PartitionCompression::Enabled ||
                            partition.compression == PartitionCompression::ForAllOperations;
    // These start as NULL, which is what FILE# and BLOCK# keep for a composite partition;
    // removePartitionRows then finds no segment to delete.
    Value ts;
    Value file;
    Value block;
    if (composite) {
        // A composite partition only holds defaults: no segment, no data object.
        ts = Value(std::int64_t{tablespaceFor(owner, segment.tablespace)});
        run("UPDATE \"OBJ$\" SET \"DATAOBJ#\" = NULL WHERE \"OBJ#\" = ?1", {Value(std::int64_t{number})});
    } else {
        const std::array<int, 3> place = addSegment(owner, segment, compressed);
        ts = Value(std::int64_t{place[0]});
        file = Value(std::int64_t{place[1]});
        block = Value(std::int64_t{place[2]});
    }
    // One list serves two tables. For a partition ?2 is the table and ?3 the subpartition count;
    // for a subpartition ?2 is the parent partition and ?3 the table. The column lists below
    // differ in the same places.
    const std::vector<Value> values{Value(std::int64_t{number}),
                                    parent == 0 ? Value(std::int64_t{tableNumber}) : Value(std::int64_t{parent}),
                                    Value(std::int64_t{parent == 0 ? subpartitions : tableNumber}),
                                    Value(std::int64_t{position}),
                                    Value(static_cast<std::int64_t>(partition.highValue.size())),
                                    Value(partition.highValue),
                                    ts,
                                    file,
                                    block,
                                    Value(std::int64_t{segment.pctFree}),
                                    Value(std::int64_t{segment.pctUsed}),
                                    Value(std::int64_t{segment.iniTrans}),
                                    Value(std::int64_t{segment.maxTrans}),
                                    partition.logging ? Value(std::int64_t{*partition.logging ? 1 : 0}) : Value(),
                                    Value(static_cast<std::int64_t>(partition.compression)),
                                    optionalValue(partition.maxSize)};
    const std::string rest = "\"HIBOUNDLEN\", \"HIBOUNDVAL\", \"TS#\", \"FILE#\", \"BLOCK#\", \"PCTFREE$\","
                             " \"PCTUSED$\", \"INITRANS\", \"MAXTRANS\", \"LOGGING\", \"COMPRESSION\", \"MAXSIZE\")"
                             " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)";
    if (parent == 0)
        run("INSERT INTO \"ORAEMU_TAB_PARTITIONS$\" (\"OBJ#\", \"BO#\", \"SUBPARTCNT\", \"PART#\", " + rest, values);
    else
        run("INSERT INTO \"ORAEMU_TAB_SUBPARTITIONS$\" (\"OBJ#\", \"POBJ#\", \"BO#\", \"SUBPART#\", " + rest, values);
    return number;
}

void DictionaryBuilder::addTablePartitioning(const std::string& owner, const std::string& table,
                                             const TablePartitioning& partitioning)
{
    const int type = profile_.serverType();
    const int tableNumber = objectNumber(owner, table, 2);
    // PROPERTY needs the bit of value 32, so the table has to be added as partitioned beforehand;
    // it is not turned into one here.
    const auto property = integerRows("SELECT \"PROPERTY\" FROM \"TAB$\" WHERE \"OBJ#\" = ?1", {tableNumber});
    if (property.empty() || (property[0][0] & 32) == 0)
        throw std::invalid_argument("the table " + owner + "." + table + " was not added as partitioned");
    const PartitioningObject& object = partitioning.object;
    const bool composite = object.subpartitionMethod != PartitionMethod::None;
    if (!partitioning.templates.empty() && (type < 10 || !composite))
        throw std::invalid_argument("subpartition templates exist from 9.2, for composite partitioning");
    if (object.method == PartitionMethod::Reference && partitioning.referenceConstraint.empty())
        throw std::invalid_argument("reference partitioning needs its foreign key");
    // Checked over the whole list before the first insert, so a stray subpartition does not leave
    // half a description behind.
    for (const TablePartition& partition : partitioning.partitions) {
        if (!composite && !partition.subpartitions.empty())
            throw std::invalid_argument("subpartitions of a table without subpartitioning");
    }
    // The count is taken from the list, whatever the caller set, so PARTCNT agrees with the rows
    // added below.
    PartitioningObject counted = object;
    counted.partitionCount = static_cast<int>(partitioning.partitions.size());
    addPartitioningObject(tableNumber, counted);

    // Marks the foreign key with the DEFER bit of value 512. TYPE# = 4 restricts the update to
    // foreign keys, so naming a constraint of another type changes no row. ifnull is needed since
    // NULL | 512 is NULL.
    if (!partitioning.referenceConstraint.empty()) {
        const auto found = constraints_.find({owner, partitioning.referenceConstraint});
        if (found == constraints_.end())
            throw std::invalid_argument("unknown constraint " + partitioning.referenceConstraint);
        run("UPDATE \"CDEF$\" SET \"DEFER\" = ifnull(\"DEFER\", 0) | 512 WHERE \"CON#\" = ?1 AND \"TYPE#\" = 4",
            {Value(std::int64_t{found->second})});
    }
    if (partitioning.unusable) {
        if (type < 6)
            throw std::invalid_argument("an unusable partitioned table is shown from 8.1");
        // 1073741824 is bit 30 of TRIGFLAG; the other bits are kept.
        run("UPDATE \"TAB$\" SET \"TRIGFLAG\" = ifnull(\"TRIGFLAG\", 0) | 1073741824 WHERE \"OBJ#\" = ?1",
            {Value(std::int64_t{tableNumber})});
    }
    // SPART_POSITION counts from 0, whereas PART# and SUBPART# count from 1.
    for (std::size_t i = 0; i < partitioning.templates.size(); ++i) {
        const SubpartitionTemplate& entry = partitioning.templates[i];
        // Stays NULL when the template names no tablespace; splitTablePartition reads this back as
        // an empty name and uses the tablespace of the partition.
        Value ts;
        if (!entry.tablespace.empty())
            ts = Value(std::int64_t{tablespaceNumber(entry.tablespace)});
        run("INSERT INTO \"DEFSUBPART$\" (\"BO#\", \"SPART_POSITION\", \"SPART_NAME\", \"TS#\", \"FLAGS\","
            " \"HIBOUNDLEN\", \"HIBOUNDVAL\") VALUES (?1, ?2, ?3, ?4, 0, ?5, ?6)",
            {Value(std::int64_t{tableNumber}), Value(static_cast<std::int64_t>(i)), Value(entry.name), ts,
             Value(static_cast<std::int64_t>(entry.highBound.size())), Value(entry.highBound)});
        // The key column lookup serves for LOB columns too, so an attribute of an object column is
        // accepted and may get its hidden column here.
        for (const SubpartitionTemplate::Lob& lob : entry.lobs) {
            const ColumnNumbers column = partitionKeyColumn(tableNumber, owner, lob.column);
            run("INSERT INTO \"DEFSUBPARTLOB$\" (\"BO#\", \"INTCOL#\", \"SPART_POSITION\", \"LOB_SPART_NAME\","
                " \"LOB_SPART_TS#\", \"FLAGS\") VALUES (?1, ?2, ?3, ?4, ?5, 0)",
                {Value(std::int64_t{tableNumber}), Value(std::int64_t{column.internal}),
                 Value(static_cast<std::int64_t>(i)), Value(lob.segmentName),
                 lob.tablespace.empty() ? Value() : Value(std::int64_t{tablespaceNumber(lob.tablespace)})});
        }
    }

    const std::string& defaultTablespace = object.defaults.tablespace;
    for (std::size_t i = 0; i < partitioning.partitions.size(); ++i) {
        const TablePartition& partition = partitioning.partitions[i];
        // A copy, because the list may be filled in: own subpartitions come first, then the
        // templates, then the default count, at least 1. With no list, no templates and a default
        // of 4, four unnamed entries result.
        std::vector<TableSubpartition> subpartitions = partition.subpartitions;
        const bool fromTemplate = composite && subpartitions.empty() && !partitioning.templates.empty();
        if (composite && subpartitions.empty() && !fromTemplate)
            subpartitions.resize(static_cast<std::size_t>(std::max(1, object.defaultSubpartitionCount)));
        // Only the number of entries is set here, as the partition row needs it; names and bounds
        // are filled in below once the partition name is known.
        if (fromTemplate)
            subpartitions.resize(partitioning.templates.size());
        const int number = addTablePartitionRow(owner, table, tableNumber, 0, static_cast<int>(i) + 1, partition,
                                                defaultTablespace, static_cast<int>(subpartitions.size()));
        // Rebuilt as addTablePartitionRow stores it, because template subpartitions take it as
        // their prefix.
        const std::string partitionName = partition.name.empty() ? "SYS_P" + std::to_string(number) : partition.name;
        // Passed to the subpartitions as their fallback: their own tablespace comes first, then
        // the partition's, then the table default.
        const std::string partitionTablespace =
            partition.segment.tablespace.empty() ? defaultTablespace : partition.segment.tablespace;
        for (std::size_t k = 0; k < subpartitions.size(); ++k) {
            TableSubpartition subpartition = subpartitions[k];
            if (fromTemplate) {
                // Subpartitions made from the template are named after their partition.
                const SubpartitionTemplate& entry = partitioning.templates[k];
                // Partition P1 and template S1 give P1_S1. An empty tablespace in the template
                // falls back to partitionTablespace.
                subpartition.name = partitionName + "_" + entry.name;
                subpartition.highValue = entry.highBound;
                subpartition.segment.tablespace = entry.tablespace;
            }
            // The nonzero parent makes this a subpartition row, and the last 0 has no effect for
            // it.
            addTablePartitionRow(owner, table, tableNumber, number, static_cast<int>(k) + 1, subpartition,
                                 partitionTablespace, 0);
        }
    }
}

} // namespace oraemu
