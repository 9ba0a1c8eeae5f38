// SPLIT and DROP PARTITION on a table's dictionary rows, the partitions of its LOCAL indexes following.
#include "oraemu/dictionary/DictionaryBuilder.h"

#include <sqlite3.h>

#include <stdexcept>

namespace oraemu {

namespace {

using Value = DictionaryBuilder::Value;

/// A nullable column read as text (NULL as nullopt).
std::optional<std::string> textAt(sqlite3_stmt* stmt, int column)
{
    if (sqlite3_column_type(stmt, column) == SQLITE_NULL)
        return std::nullopt;
    // The text is fetched before its length, since sqlite3_column_bytes then counts the UTF-8 form
    // just made; the explicit length keeps embedded zero bytes.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
}

/// Rows of a query with integer parameters, every column as nullable text.
std::vector<std::vector<std::optional<std::string>>> textRows(sqlite3* db, const std::string& sql,
                                                              const std::vector<std::int64_t>& parameters)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        // After a failed prepare the handle is null and finalizing it does nothing, so
        // sqlite3_errmsg still reports the prepare error.
        sqlite3_finalize(stmt);
        throw std::runtime_error(sqlite3_errmsg(db));
    }
    // SQLite numbers parameters from 1, so parameters[0] binds to ?1.
    for (std::size_t i = 0; i < parameters.size(); ++i)
        sqlite3_bind_int64(stmt, static_cast<int>(i) + 1, parameters[i]);
    std::vector<std::vector<std::optional<std::string>>> rows;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        std::vector<std::optional<std::string>> row;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            row.push_back(textAt(stmt, c));
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(stmt);
    return rows;
}

// Turns a nullable column into an integer, a NULL giving the caller's fallback; text that does not
// start with a number makes std::stoll throw.
std::int64_t number(const std::optional<std::string>& text, std::int64_t fallback = 0)
{
    return text ? std::stoll(*text) : fallback;
}

} // namespace

// Joins each partition row to OBJ$ because the name is stored there as SUBNAME. A table without
// partition rows gives an empty list.
std::vector<DictionaryBuilder::PartitionEntry> DictionaryBuilder::tablePartitions(int tableNumber) const
{
    std::vector<PartitionEntry> entries;
    for (const auto& row :
         textRows(db_,
                  "SELECT p.\"OBJ#\", p.\"PART#\", o.\"SUBNAME\", p.\"HIBOUNDVAL\" FROM \"ORAEMU_TAB_PARTITIONS$\" p"
                  " JOIN \"OBJ$\" o ON o.\"OBJ#\" = p.\"OBJ#\" WHERE p.\"BO#\" = ?1 ORDER BY p.\"PART#\"",
                  {tableNumber}))
        entries.push_back({static_cast<int>(number(row[0])), static_cast<int>(number(row[1])), row[2].value_or(""),
                           row[3].value_or("")});
    return entries;
}

// Rebuilds a Segment from its SEG$ row so that a replacement partition can be created with the
// same storage. The row is found by tablespace, file and block number. Without a matching row only
// the tablespace name is filled in and the other members keep their initial values.
DictionaryBuilder::Segment DictionaryBuilder::segmentAt(std::int64_t ts, std::int64_t file, std::int64_t block) const
{
    Segment segment;
    for (const auto& [name, tsNumber] : tablespaces_) {
        if (tsNumber == ts)
            segment.tablespace = name;
    }
    const auto size = blockSizes_.find(static_cast<int>(ts));
    // SEG$ holds extent sizes in blocks while Segment holds bytes; with 8192-byte blocks, INIEXTS
    // 8 becomes 65536 and a NULL EXTSIZE, read as 128, becomes 1048576.
    const std::int64_t bytes = size != blockSizes_.end() && size->second > 0 ? size->second : 8192;
    // CACHEHINT is read only from server type 5; the literal 0 keeps eight columns in the result,
    // so row[7] exists either way.
    const bool buffered = profile_.serverType() >= 5;
    const auto rows = textRows(db_,
                               std::string("SELECT \"INIEXTS\", \"EXTSIZE\", \"MINEXTS\", \"MAXEXTS\", \"EXTPCT\","
                                           " \"LISTS\", \"GROUPS\", ") +
                                   (buffered ? "\"CACHEHINT\"" : "0") +
                                   " FROM \"SEG$\" WHERE \"TS#\" = ?1 AND \"FILE#\" = ?2 AND \"BLOCK#\" = ?3",
                               {ts, file, block});
    if (rows.empty())
        return segment;
    const auto& row = rows[0];
    segment.initial = number(row[0], 8) * bytes;
    segment.next = number(row[1], 128) * bytes;
    segment.minExtents = static_cast<int>(number(row[2], 1));
    segment.maxExtents = number(row[3], 2147483645);
    segment.pctIncrease = static_cast<int>(number(row[4]));
    segment.freeLists = static_cast<int>(number(row[5], 1));
    segment.freeListGroups = static_cast<int>(number(row[6], 1));
    segment.bufferPool = static_cast<BufferPool>(number(row[7]));
    return segment;
}

// Deletes a table or index partition by object number together with its subpartitions, segments
// and OBJ$ rows. Segments and subpartitions are found through the partition rows, so those rows
// are deleted only after they have served the lookup. PART# of the remaining partitions and
// PARTCNT are left alone; the callers adjust both.
void DictionaryBuilder::removePartitionRows(int partitionNumber, bool index)
{
    const std::string parts = index ? "\"INDPART$\"" : "\"ORAEMU_TAB_PARTITIONS$\"";
    const std::string subparts = index ? "\"INDSUBPART$\"" : "\"ORAEMU_TAB_SUBPARTITIONS$\"";
    // Subpartitions exist from 8.1.
    const bool composites = profile_.serverType() >= 6;
    std::vector<std::int64_t> numbers{partitionNumber};
    // Deletes the SEG$ rows that rows of the given table point to. A composite table partition has
    // NULL FILE# and BLOCK#, which equal nothing, so it removes no segment.
    const auto segments = [&](const std::string& table, const char* key) {
        run("DELETE FROM \"SEG$\" WHERE EXISTS (SELECT 1 FROM " + table + " t WHERE t." + key +
                " = ?1 AND t.\"TS#\" = \"SEG$\".\"TS#\" AND t.\"FILE#\" = \"SEG$\".\"FILE#\" AND t.\"BLOCK#\" ="
                " \"SEG$\".\"BLOCK#\")",
            {Value(std::int64_t{partitionNumber})});
    };
    segments(parts, "\"OBJ#\"");
    if (composites) {
        // The subpartition numbers are collected before their rows go, as the OBJ$ rows are
        // deleted by number at the end.
        for (const auto& row :
             integerRows("SELECT \"OBJ#\" FROM " + subparts + " WHERE \"POBJ#\" = ?1", {partitionNumber}))
            numbers.push_back(row[0]);
        segments(subparts, "\"POBJ#\"");
        run("DELETE FROM " + subparts + " WHERE \"POBJ#\" = ?1", {Value(std::int64_t{partitionNumber})});
    }
    run("DELETE FROM " + parts + " WHERE \"OBJ#\" = ?1", {Value(std::int64_t{partitionNumber})});
    // An index partition sits in INDPART$ or, when composite, in INDCOMPART$. The caller need not
    // know which, as a delete that finds no row does nothing.
    if (index && composites)
        run("DELETE FROM \"INDCOMPART$\" WHERE \"OBJ#\" = ?1", {Value(std::int64_t{partitionNumber})});
    for (std::int64_t object : numbers)
        run("DELETE FROM \"OBJ$\" WHERE \"OBJ#\" = ?1", {Value(object)});
}

// Finds the partitioned indexes whose PARTOBJ$ FLAGS has the bit of value 1, which
// addPartitioningObject sets for local ones. The index owner's name is returned too, since it may
// differ from the owner of the table.
std::vector<std::pair<int, std::string>> DictionaryBuilder::localIndexes(int tableNumber) const
{
    std::vector<std::pair<int, std::string>> indexes;
    for (const auto& row :
         textRows(db_,
                  "SELECT i.\"OBJ#\", u.\"NAME\" FROM \"IND$\" i JOIN \"PARTOBJ$\" po ON po.\"OBJ#\" ="
                  " i.\"OBJ#\" JOIN \"OBJ$\" o ON o.\"OBJ#\" = i.\"OBJ#\" JOIN \"USER$\" u ON"
                  " u.\"USER#\" = o.\"OWNER#\" WHERE i.\"BO#\" = ?1 AND po.\"FLAGS\" & 1"
                  " ORDER BY i.\"OBJ#\"",
                  {tableNumber}))
        indexes.emplace_back(static_cast<int>(number(row[0])), row[1].value_or(""));
    return indexes;
}

// Replaces one partition by two that inherit its storage, then does the same in each local index.
// The old attributes are copied into base before removePartitionRows erases them, and the checks
// made here come before the first write. The first part takes the old position and the second the
// one after. made carries the new names, bounds and subpartitions from the table to the indexes.
void DictionaryBuilder::splitTablePartition(int tableNumber, const std::string& partition, const SplitPartition& first,
                                            const SplitPartition& second, bool unusableIndexes)
{
    const auto key = objectKey(tableNumber);
    if (!key)
        throw std::invalid_argument("unknown table number " + std::to_string(tableNumber));
    const std::string& owner = std::get<0>(*key);
    const std::string& table = std::get<1>(*key);
    // Nothing below rewrites LOB partition rows, so a table that has them is refused while it is
    // still unchanged.
    if (!integerRows("SELECT 1 FROM \"PARTLOB$\" WHERE \"TABOBJ#\" = ?1", {tableNumber}).empty())
        throw std::invalid_argument("the LOB partitions of " + table + " do not follow a split");
    const auto rows =
        textRows(db_,
                 "SELECT p.\"OBJ#\", p.\"PART#\", p.\"TS#\", p.\"FILE#\", p.\"BLOCK#\", p.\"PCTFREE$\", p.\"PCTUSED$\","
                 " p.\"INITRANS\", p.\"MAXTRANS\", p.\"LOGGING\", p.\"COMPRESSION\", p.\"MAXSIZE\", p.\"SUBPARTCNT\","
                 " o.\"SUBNAME\" FROM \"ORAEMU_TAB_PARTITIONS$\" p JOIN \"OBJ$\" o ON o.\"OBJ#\" = p.\"OBJ#\" WHERE"
                 " p.\"BO#\" = ?1",
                 {tableNumber});
    // Points into rows, which stays unchanged until the method returns. A NULL SUBNAME compares
    // unequal to any name.
    const std::vector<std::optional<std::string>>* found = nullptr;
    for (const auto& row : rows) {
        if (row[13] == partition)
            found = &row;
    }
    if (found == nullptr)
        throw std::invalid_argument("unknown partition " + partition);
    const auto& row = *found;
    const int old = static_cast<int>(number(row[0]));
    const int position = static_cast<int>(number(row[1]));
    // Holds what both parts inherit. NULL columns fall back to 10, 40, 1 and 255 for the four
    // block settings.
    TableSubpartition base;
    base.segment = segmentAt(number(row[2]), number(row[3]), number(row[4]));
    base.segment.pctFree = static_cast<int>(number(row[5], 10));
    base.segment.pctUsed = static_cast<int>(number(row[6], 40));
    base.segment.iniTrans = static_cast<int>(number(row[7], 1));
    base.segment.maxTrans = static_cast<int>(number(row[8], 255));
    // A NULL stays unset rather than turning into false, so the new row gets NULL as well unless
    // the part brings its own logging.
    base.logging = row[9] ? std::optional<bool>(number(row[9]) != 0) : std::nullopt;
    base.compression = static_cast<PartitionCompression>(number(row[10]));
    base.maxSize = row[11] ? std::optional<std::int64_t>(number(row[11])) : std::nullopt;
    // SUBPARTCNT is above zero exactly when addTablePartitionRow made the partition composite.
    const bool composite = number(row[12]) > 0;

    // The subpartitions of a new composite partition: the template's, else the default count.
    struct Template {
        std::string name;
        std::string highValue;
        std::string tablespace;
    };
    std::vector<Template> templates;
    if (composite) {
        if (profile_.serverType() >= 10) {
            // The LEFT JOIN keeps template entries whose TS# is NULL; their tablespace reads as
            // empty and the partition's own is used later.
            for (const auto& entry : textRows(db_,
                                              "SELECT d.\"SPART_NAME\", d.\"HIBOUNDVAL\", ts.\"NAME\" FROM"
                                              " \"DEFSUBPART$\" d LEFT JOIN \"TS$\" ts ON ts.\"TS#\" = d.\"TS#\""
                                              " WHERE d.\"BO#\" = ?1 ORDER BY d.\"SPART_POSITION\"",
                                              {tableNumber}))
                templates.push_back({entry[0].value_or(""), entry[1].value_or(""), entry[2].value_or("")});
        }
        if (templates.empty()) {
            const auto spare = integerRows("SELECT \"SPARE2\" FROM \"PARTOBJ$\" WHERE \"OBJ#\" = ?1", {tableNumber});
            // addPartitioningObject packs the default count into bits 16 to 31 of SPARE2. A count
            // of 4 is stored as 262144, which the shift turns back into 4, and the mask drops the
            // compression stored from bit 32. Zero or a missing row still gives one subpartition.
            const std::int64_t count = spare.empty() ? 1 : std::max<std::int64_t>(1, (spare[0][0] >> 16) & 65535);
            // Blank entries lead to generated names, empty bounds and the tablespace of the
            // partition.
            templates.resize(static_cast<std::size_t>(count));
        }
    }

    // One new table partition as the index pass needs it, with the names as stored, generated ones
    // included.
    struct Made {
        int number;
        std::string name;
        std::string highValue;
        std::vector<std::pair<std::string, std::string>> subpartitions; ///< name, high value
    };
    std::vector<Made> made;
    removePartitionRows(old, false);
    // Makes room for one more partition. Splitting position 2 of 4 moves 3 and 4 to 4 and 5, and
    // the new parts take 2 and 3.
    run("UPDATE \"ORAEMU_TAB_PARTITIONS$\" SET \"PART#\" = \"PART#\" + 1 WHERE \"BO#\" = ?1 AND \"PART#\" > ?2",
        {Value(std::int64_t{tableNumber}), Value(std::int64_t{position})});
    int at = position;
    for (const SplitPartition* part : {&first, &second}) {
        TableSubpartition partitionRow = base;
        partitionRow.name = part->name;
        partitionRow.highValue = part->highValue;
        if (!part->tablespace.empty())
            partitionRow.segment.tablespace = part->tablespace;
        if (part->logging)
            partitionRow.logging = part->logging;
        // The empty default tablespace has no effect while the segment names one. The template
        // count decides whether the row becomes composite; zero gives a partition with a segment
        // of its own.
        const int madeNumber = addTablePartitionRow(owner, table, tableNumber, 0, at, partitionRow, {},
                                                    static_cast<int>(templates.size()));
        // Only the number is returned, so a generated name is put together again here; prefix and
        // number must match what addTablePartitionRow stored.
        const std::string name = part->name.empty() ? "SYS_P" + std::to_string(madeNumber) : part->name;
        Made entry{madeNumber, name, part->highValue, {}};
        int subposition = 1;
        for (const Template& source : templates) {
            TableSubpartition sub;
            sub.name = source.name.empty() ? std::string() : name + "_" + source.name;
            sub.highValue = source.highValue;
            // Starts from the partition's storage, and a tablespace in the template overrides it.
            sub.segment = partitionRow.segment;
            if (!source.tablespace.empty())
                sub.segment.tablespace = source.tablespace;
            sub.logging = partitionRow.logging;
            const int subNumber = addTablePartitionRow(owner, table, tableNumber, madeNumber, subposition++, sub,
                                                       partitionRow.segment.tablespace, 0);
            entry.subpartitions.emplace_back(sub.name.empty() ? "SYS_SUBP" + std::to_string(subNumber) : sub.name,
                                             sub.highValue);
        }
        made.push_back(std::move(entry));
        ++at;
    }
    // Two partitions replaced one, so the count grows by 1.
    run("UPDATE \"PARTOBJ$\" SET \"PARTCNT\" = \"PARTCNT\" + 1 WHERE \"OBJ#\" = ?1",
        {Value(std::int64_t{tableNumber})});

    // Partitioned indexes are described from 8.1.
    if (profile_.serverType() < 6)
        return;
    for (const auto& [index, indexOwner] : localIndexes(tableNumber)) {
        const auto indexKey = objectKey(index);
        if (!indexKey)
            continue;
        const std::string& indexName = std::get<1>(*indexKey);
        // An index partition is in one of two tables, so the query brings both to one shape: the
        // last column tells a composite row, FILE# and BLOCK# are NULL for it, and DEFLOGGING 2 is
        // turned into the flag value 4 that the plain rows use for no logging.
        const auto partRows =
            textRows(db_,
                     "SELECT \"OBJ#\", \"TS#\", \"FILE#\", \"BLOCK#\", \"PCTFREE$\", \"INITRANS\", \"MAXTRANS\","
                     " \"FLAGS\", 0 FROM \"INDPART$\" WHERE \"BO#\" = ?1 AND \"PART#\" = ?2 UNION ALL SELECT"
                     " \"OBJ#\", \"DEFTS#\", NULL, NULL, \"DEFPCTFREE\", \"DEFINITRANS\", \"DEFMAXTRANS\","
                     " \"FLAGS\" | CASE \"DEFLOGGING\" WHEN 2 THEN 4 ELSE 0 END, 1 FROM \"INDCOMPART$\" WHERE"
                     " \"BO#\" = ?1 AND \"PART#\" = ?2",
                     {index, position});
        // Without an index row at this position the new index partitions keep these default
        // attributes and follow the table in being composite or not.
        IndexPartition source;
        bool compositeIndex = composite;
        if (!partRows.empty()) {
            const auto& part = partRows[0];
            source.segment = segmentAt(number(part[1]), number(part[2]), number(part[3]));
            source.segment.pctFree = static_cast<int>(number(part[4], 10));
            source.segment.iniTrans = static_cast<int>(number(part[5], 2));
            source.segment.maxTrans = static_cast<int>(number(part[6], 255));
            const std::int64_t flags = number(part[7]);
            source.logging = (flags & 4) == 0;
            source.compressed = (flags & 1024) != 0;
            compositeIndex = number(part[8]) != 0;
            // Has to come before the name check below: with the OBJ$ row of the old partition
            // gone, a new part may take over its name.
            removePartitionRows(static_cast<int>(number(part[0])), true);
        }
        // The index partitions are renumbered like the table's, since a local index partition is
        // matched to its table partition by PART#.
        for (const char* parts : {"\"INDPART$\"", "\"INDCOMPART$\""})
            run(std::string("UPDATE ") + parts + " SET \"PART#\" = \"PART#\" + 1 WHERE \"BO#\" = ?1 AND \"PART#\" > ?2",
                {Value(std::int64_t{index}), Value(std::int64_t{position})});
        int indexAt = position;
        for (const Made& entry : made) {
            IndexPartition partitionRow = source;
            partitionRow.name = entry.name;
            // A name the index already uses for another partition is generated instead.
            sqlite3_stmt* stmt = nullptr;
            // Owner and name are taken from the index's own OBJ$ row, so the same partition name
            // in another index does not count as used.
            if (sqlite3_prepare_v2(db_,
                                   "SELECT 1 FROM \"OBJ$\" WHERE \"OWNER#\" = (SELECT \"OWNER#\" FROM \"OBJ$\" WHERE"
                                   " \"OBJ#\" = ?1) AND \"NAME\" = (SELECT \"NAME\" FROM \"OBJ$\" WHERE \"OBJ#\" = ?1)"
                                   " AND \"TYPE#\" = 20 AND \"SUBNAME\" = ?2",
                                   -1, &stmt, nullptr) == SQLITE_OK) {
                sqlite3_bind_int64(stmt, 1, index);
                sqlite3_bind_text(stmt, 2, entry.name.c_str(), -1, SQLITE_TRANSIENT);
                if (sqlite3_step(stmt) == SQLITE_ROW)
                    partitionRow.name.clear();
            }
            sqlite3_finalize(stmt);
            partitionRow.highValue = entry.highValue;
            partitionRow.status = unusableIndexes ? IndexPartitionStatus::Unusable : IndexPartitionStatus::Usable;
            // Each index subpartition mirrors a table subpartition in name and bound, while its
            // storage and logging come from the old index partition.
            if (compositeIndex) {
                for (const auto& [subname, subHigh] : entry.subpartitions) {
                    IndexSubpartition sub;
                    sub.name = subname;
                    sub.highValue = subHigh;
                    sub.segment = source.segment;
                    sub.unusable = unusableIndexes;
                    sub.logging = source.logging;
                    partitionRow.subpartitions.push_back(sub);
                }
            }
            addIndexPartition(indexOwner, indexName, index, indexAt++, partitionRow, "SYS_P", "SYS_SUBP");
        }
        run("UPDATE \"PARTOBJ$\" SET \"PARTCNT\" = \"PARTCNT\" + 1 WHERE \"OBJ#\" = ?1", {Value(std::int64_t{index})});
    }
}

// Removes one partition and closes the gap in PART#, in the table first and then at the same
// position of each local index. The position is looked up before anything is deleted, as the index
// steps need it after the table row is gone.
void DictionaryBuilder::dropTablePartition(int tableNumber, const std::string& partition)
{
    if (!integerRows("SELECT 1 FROM \"PARTLOB$\" WHERE \"TABOBJ#\" = ?1", {tableNumber}).empty())
        throw std::invalid_argument("the LOB partitions of a table do not follow a dropped partition");
    // Stays 0 when no name matches, which the check below takes as an unknown partition.
    int old = 0;
    int position = 0;
    for (const PartitionEntry& entry : tablePartitions(tableNumber)) {
        if (entry.name == partition) {
            old = entry.number;
            position = entry.position;
        }
    }
    if (old == 0)
        throw std::invalid_argument("unknown partition " + partition);
    removePartitionRows(old, false);
    // Dropping position 2 of 4 moves 3 and 4 down to 2 and 3.
    run("UPDATE \"ORAEMU_TAB_PARTITIONS$\" SET \"PART#\" = \"PART#\" - 1 WHERE \"BO#\" = ?1 AND \"PART#\" > ?2",
        {Value(std::int64_t{tableNumber}), Value(std::int64_t{position})});
    run("UPDATE \"PARTOBJ$\" SET \"PARTCNT\" = \"PARTCNT\" - 1 WHERE \"OBJ#\" = ?1",
        {Value(std::int64_t{tableNumber})});
    if (profile_.serverType() < 6)
        return;
    for (const auto& local : localIndexes(tableNumber)) {
        const int index = local.first;
        // The delete must come before the renumbering: afterwards the next partition would also
        // have this PART#, and the query would select it too.
        for (const auto& part :
             integerRows("SELECT \"OBJ#\" FROM \"INDPART$\" WHERE \"BO#\" = ?1 AND \"PART#\" = ?2 UNION ALL SELECT"
                         " \"OBJ#\" FROM \"INDCOMPART$\" WHERE \"BO#\" = ?1 AND \"PART#\" = ?2",
                         {index, position}))
            removePartitionRows(static_cast<int>(part[0]), true);
        for (const char* parts : {"\"INDPART$\"", "\"INDCOMPART$\""})
            run(std::string("UPDATE ") + parts + " SET \"PART#\" = \"PART#\" - 1 WHERE \"BO#\" = ?1 AND \"PART#\" > ?2",
                {Value(std::int64_t{index}), Value(std::int64_t{position})});
        run("UPDATE \"PARTOBJ$\" SET \"PARTCNT\" = \"PARTCNT\" - 1 WHERE \"OBJ#\" = ?1", {Value(std::int64_t{index})});
    }
}

// Sets the bit of value 1 in FLAGS. Plain indexes are picked by PROPERTY without the bit of value
// 2, partitioned ones by PARTOBJ$ FLAGS without the local bit. In SQLite & binds tighter than =,
// unlike in C++, so PROPERTY & 2 = 0 tests the masked value. ifnull is needed because NULL | 1 is
// NULL.
void DictionaryBuilder::markGlobalIndexesUnusable(int tableNumber)
{
    // A partitioned global index shows its state per partition; a plain index in ind$.
    run("UPDATE \"IND$\" SET \"FLAGS\" = ifnull(\"FLAGS\", 0) | 1 WHERE \"BO#\" = ?1 AND \"PROPERTY\" & 2 = 0",
        {Value(std::int64_t{tableNumber})});
    if (profile_.serverType() >= 6)
        run("UPDATE \"INDPART$\" SET \"FLAGS\" = \"FLAGS\" | 1 WHERE \"BO#\" IN (SELECT i.\"OBJ#\" FROM \"IND$\" i JOIN"
            " \"PARTOBJ$\" po ON po.\"OBJ#\" = i.\"OBJ#\" WHERE i.\"BO#\" = ?1 AND po.\"FLAGS\" & 1 = 0)",
            {Value(std::int64_t{tableNumber})});
}

// Sets or clears the unusable bit for one position across the local indexes, leaving the other
// bits alone: FLAGS 5 becomes 4 when made usable. A position that no index partition has changes
// nothing.
void DictionaryBuilder::setLocalIndexPartitionsUsable(int tableNumber, int position, bool usable)
{
    if (profile_.serverType() < 6)
        return;
    // The partition at the same place of every local index of the table, and of a composite one its
    // subpartitions.
    const std::string locals =
        "SELECT i.\"OBJ#\" FROM \"IND$\" i JOIN \"PARTOBJ$\" po ON po.\"OBJ#\" = i.\"OBJ#\" WHERE"
        " i.\"BO#\" = ?1 AND po.\"FLAGS\" & 1 = 1";
    const std::string flags = usable ? "\"FLAGS\" & ~1" : "\"FLAGS\" | 1";
    // Both statements number the table ?1 and the position ?2, so they share one list although ?2
    // comes first in the text.
    const std::vector<Value> values{Value(std::int64_t{tableNumber}), Value(std::int64_t{position})};
    run("UPDATE \"INDPART$\" SET \"FLAGS\" = " + flags + " WHERE \"PART#\" = ?2 AND \"BO#\" IN (" + locals + ")",
        values);
    // The position belongs to the parent row, so subpartitions are reached through POBJ# and
    // INDCOMPART$.
    run("UPDATE \"INDSUBPART$\" SET \"FLAGS\" = " + flags +
            " WHERE \"POBJ#\" IN (SELECT \"OBJ#\" FROM \"INDCOMPART$\" WHERE \"PART#\" = ?2 AND \"BO#\" IN (" + locals +
            "))",
        values);
}

} // namespace oraemu
