// CREATE INDEX and ALTER INDEX: the index's columns or expressions, its physical attributes and its partitioning.
#include "oraemu/sql/DictionaryDdl.h"

#include "oraemu/SqliteStatement.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace oraemu {

namespace {

using B = DictionaryBuilder;

/// The subpartitioning of a local index's composite table, into the index's partitioning; false when the table
/// has none.
bool readLocalSubpartitioning(B& builder, int tableObject, B::PartitioningObject& object)
{
    const auto rows = builder.queryIntegers("SELECT \"SPARE2\" FROM \"PARTOBJ$\" WHERE \"OBJ#\" = ?1", {tableObject});
    // SPARE2 packs two values: the low byte is the subpartitioning method and the 16 bits from bit
    // 16 up are the default number of subpartitions. For example, 262146 is 4 * 65536 + 2, which
    // gives method 2 and a count of 4. A missing row counts as 0 and so as not composite.
    const std::int64_t spare = rows.empty() ? 0 : rows[0][0];
    if ((spare & 0xff) == 0)
        return false;
    object.subpartitionMethod = static_cast<B::PartitionMethod>(spare & 0xff);
    object.defaultSubpartitionCount = static_cast<int>((spare >> 16) & 0xffff);
    // POS# gives the order of the key columns, which has to be kept; INTCOL# links each of them to
    // its name in COL$.
    SqliteStatement keys(builder.connection(),
                         "SELECT c.\"NAME\" FROM \"SUBPARTCOL$\" p JOIN \"COL$\" c ON c.\"OBJ#\" = p.\"OBJ#\" AND"
                         " c.\"INTCOL#\" = p.\"INTCOL#\" WHERE p.\"OBJ#\" = ?1 ORDER BY p.\"POS#\"");
    keys.bind(1, static_cast<long long>(tableObject));
    while (keys.step())
        object.subpartitionKeyColumns.push_back(keys.text(0));
    return true;
}

/// The subpartitions of a local index's partition, one per subpartition of the table partition: its name unless
/// generated, its bound, and its tablespace unless the index names one.
std::vector<B::IndexSubpartition> localSubpartitions(B& builder, std::int64_t tablePartition,
                                                     const std::string& indexTablespace)
{
    std::vector<B::IndexSubpartition> list;
    // The tablespace is joined with LEFT JOIN, so that a subpartition without a matching TS$ row
    // still appears in the list. SUBPART# keeps the list in the order of the table's
    // subpartitions.
    SqliteStatement subparts(builder.connection(),
                             "SELECT o.\"SUBNAME\", o.\"FLAGS\", s.\"HIBOUNDVAL\", t.\"NAME\" FROM"
                             " \"ORAEMU_TAB_SUBPARTITIONS$\" s JOIN \"OBJ$\" o ON o.\"OBJ#\" = s.\"OBJ#\" LEFT JOIN"
                             " \"TS$\" t ON t.\"TS#\" = s.\"TS#\" WHERE s.\"POBJ#\" = ?1 ORDER BY s.\"SUBPART#\"");
    subparts.bind(1, static_cast<long long>(tablePartition));
    while (subparts.step()) {
        B::IndexSubpartition subpartition;
        // Bit 4 of FLAGS marks a generated name. It is not copied, and the name stays empty.
        if ((subparts.integer(1) & 4) == 0)
            subpartition.name = subparts.text(0);
        if (!subparts.isNull(2))
            subpartition.highValue = subparts.text(2);
        // The index's tablespace comes first. If it is empty, the table subpartition's is used,
        // and if that is null as well, the result is empty.
        subpartition.segment.tablespace =
            !indexTablespace.empty() || subparts.isNull(3) ? indexTablespace : subparts.text(3);
        list.push_back(subpartition);
    }
    return list;
}

} // namespace

// Expects at on the index's name, after the words that gave unique and bitmap. The statement is
// read completely into index, partitioning and partitions; the closure then checks them against
// the dictionary and fills in what a cluster index or a local index takes from its cluster or
// table.
void DictionaryDdl::createIndex(const NodeList& nodes, std::size_t at, bool unique, bool bitmap)
{
    const Name name = readName(nodes, at);
    const std::string owner = ownerFor(name, {"CREATE ANY INDEX"});
    if (!wordAt(nodes, at, "ON"))
        failAt(ora::kMissingKeyword, nodes, at);
    ++at;
    B::Index index;
    index.owner = owner;
    index.name = name.object;
    index.unique = unique;
    if (bitmap)
        index.kind = B::IndexKind::Bitmap;
    if (wordAt(nodes, at, "CLUSTER")) {
        ++at;
        // A cluster index has no column list in the statement. Its columns stay empty here and are
        // filled in by the closure from the cluster's.
        index.kind = B::IndexKind::Cluster;
    }
    const Name table = readName(nodes, at);
    index.tableOwner = table.owner;
    index.table = table.object;
    if (index.kind != B::IndexKind::Cluster) {
        if (at >= nodes.size() || nodes[at].kind != SqlNode::Kind::Group)
            failAt(ora::kMissingLeftParenthesis, nodes, at);
        const NodeList& columns = nodes[at++].children;
        const std::vector<std::size_t> separators = commas(columns);
        std::size_t start = 0;
        // Runs once more than there are commas, as the last column has none after it. For A DESC,
        // B the comma is node 2, so the parts are nodes 0 to 1 and node 3.
        for (std::size_t part = 0; part <= separators.size(); ++part) {
            std::size_t end = part < separators.size() ? separators[part] : columns.size();
            const std::size_t from = start;
            // Has to be set before DESC or ASC is cut off below. In A DESC, B the next part starts
            // at 3; worked out from the shortened end it would be 2, the comma itself.
            start = end + 1;
            B::IndexColumn column;
            if (end > from && (isWord(columns[end - 1], "DESC") || isWord(columns[end - 1], "ASC"))) {
                column.descending = isWord(columns[end - 1], "DESC");
                --end;
            }
            // Catches an empty list, two commas in a row, and a part that held nothing but ASC or
            // DESC.
            if (end == from)
                failAt(ora::kMissingExpression, columns, from);
            // A single plain or quoted word is a column name. Anything longer, such as
            // UPPER(ENAME), or a single token of another kind, such as a number, is kept as the
            // text of an expression.
            if (end == from + 1 && token(columns[from]) != nullptr &&
                (token(columns[from])->kind == TokenKind::Word ||
                 token(columns[from])->kind == TokenKind::QuotedIdentifier))
                column.column = nameOf(columns[from]);
            else
                column.expression = textOf(columns, from, end);
            index.columns.push_back(column);
        }
    }
    Physical physical;
    std::optional<B::PartitioningObject> partitioning;
    std::vector<B::IndexPartition> partitions;
    // Attributes and the partitioning clause may come in any order. Each round has to move at
    // forward; a round that takes nothing has met a word that does not belong here and ends in the
    // error below, which also keeps the loop from running forever.
    while (at < nodes.size()) {
        const std::size_t before = at;
        readPhysical(nodes, at, physical);
        if (wordAt(nodes, at, "LOCAL") || (wordAt(nodes, at, "GLOBAL") && wordAt(nodes, at + 1, "PARTITION"))) {
            B::PartitioningObject object;
            object.local = wordAt(nodes, at, "LOCAL");
            ++at;
            if (!object.local) {
                // at stands on PARTITION after GLOBAL was passed, so two steps lead to the
                // method's word.
                at += 2; // PARTITION BY
                object.method = wordAt(nodes, at, "HASH") ? B::PartitionMethod::Hash : B::PartitionMethod::Range;
                ++at;
                if (at < nodes.size() && nodes[at].kind == SqlNode::Kind::Group)
                    object.keyColumns = nameList(nodes[at++]);
            }
            // This list is optional. For a local index without one, partitions stays empty and the
            // closure makes as many as the table has.
            if (at < nodes.size() && nodes[at].kind == SqlNode::Kind::Group) {
                const NodeList& group = nodes[at++].children;
                for (const NodeList& slice : split(NodeList(group), commas(group))) {
                    std::size_t k = 0;
                    if (!wordAt(slice, k, "PARTITION"))
                        failAt(ora::kMissingKeyword, slice, k);
                    ++k;
                    B::IndexPartition partition;
                    if (k < slice.size() && isName(slice[k]))
                        partition.name = nameOf(slice[k++]);
                    if (wordAt(slice, k, "VALUES")) {
                        // Steps over VALUES LESS THAN to the group with the bound, whose text is
                        // kept without its parentheses.
                        k += 3;
                        if (k < slice.size() && slice[k].kind == SqlNode::Kind::Group) {
                            partition.highValue = textOf(slice[k].children, 0, slice[k].children.size());
                            ++k;
                        }
                    }
                    Physical attributes;
                    // Emptied so that after readPhysical an empty tablespace means that none was
                    // written for this partition. The closure relies on that when it chooses
                    // between the index's tablespace and the table partition's.
                    attributes.segment.tablespace.clear();
                    readPhysical(slice, k, attributes);
                    partition.segment = attributes.segment;
                    partition.logging = attributes.logging.value_or(true);
                    partitions.push_back(partition);
                }
            }
            partitioning = object;
        } else if (at == before) {
            if (at < nodes.size())
                fail(ora::kInvalidSqlStatement, nodes[at], "near " + textOf(nodes[at]));
            break;
        }
    }
    // Copied only after the loop, because attributes may also follow the partitioning clause.
    index.segment = physical.segment;
    index.logging = physical.logging.value_or(true);
    index.prefixLength = physical.prefixLength;
    index.reverse = physical.reverse;
    index.degree = physical.degree;
    index.partitioned = partitioning.has_value();
    const int offset = name.offset;
    const int tableOffset = table.offset;
    // The closure is mutable because it completes its own copies of index and partitions. It is
    // good for one run: a second one would add a cluster's columns to index.columns again.
    result_.dictionaryChanges.push_back([=](B& builder) mutable {
        if (builder.findObject(owner, index.name, 1))
            throw OraError(ora::kNameInUse, {}, offset);
        // The same name is looked for as a cluster (3) or a table (2), depending on the kind of
        // index, and the error for a missing one follows that choice.
        const int type = index.kind == B::IndexKind::Cluster ? 3 : 2;
        if (!builder.findObject(index.tableOwner, index.table, type))
            throw OraError(index.kind == B::IndexKind::Cluster ? 943 : ora::kTableNotFound, {}, tableOffset);
        const int tableObject = builder.objectNumber(index.tableOwner, index.table, type);
        // The server type is tested before the query, so PARTOBJ$ is not read for types below 6.
        // alterIndex keeps the same order.
        if (index.kind == B::IndexKind::Bitmap && !(partitioning && partitioning->local) &&
            builder.profile().serverType() >= 6 &&
            !builder.queryIntegers("SELECT 1 FROM \"PARTOBJ$\" WHERE \"OBJ#\" = ?1", {tableObject}).empty())
            throw OraError(25122, {}, offset); // only LOCAL bitmap indexes are permitted on partitioned tables
        const auto names = builder.columnNames(tableObject);
        if (index.kind == B::IndexKind::Cluster) {
            // A cluster index keys the cluster's columns.
            for (const std::string& column : names)
                index.columns.push_back({column, {}, false, {}});
        }
        for (const B::IndexColumn& column : index.columns) {
            // An expression leaves column empty and is passed over; only plain column names are
            // compared with the table's.
            if (!column.column.empty() && std::find(names.begin(), names.end(), column.column) == names.end())
                throw OraError(ora::kInvalidIdentifier, "\"" + column.column + "\"", offset);
        }
        builder.ensureTablespace();
        // The index has to exist before addIndexPartitioning below, which refers to it by owner
        // and name.
        builder.addIndex(index);
        if (partitioning) {
            B::PartitioningObject object = *partitioning;
            if (object.local) {
                // A local index is partitioned as its table: method, keys and the partitions' names.
                const auto rows = builder.queryIntegers("SELECT \"PARTTYPE\", \"PARTCNT\" FROM \"PARTOBJ$\" WHERE"
                                                        " \"OBJ#\" = ?1",
                                                        {tableObject});
                if (rows.empty())
                    throw OraError(14016, {},
                                   offset); // underlying table of a LOCAL partitioned index must be partitioned
                object.method = static_cast<B::PartitionMethod>(rows[0][0]);
                SqliteStatement keys(
                    builder.connection(),
                    "SELECT c.\"NAME\" FROM \"PARTCOL$\" p JOIN \"COL$\" c ON c.\"OBJ#\" = p.\"OBJ#\" AND"
                    " c.\"INTCOL#\" = p.\"INTCOL#\" WHERE p.\"OBJ#\" = ?1 ORDER BY p.\"POS#\"");
                keys.bind(1, static_cast<long long>(tableObject));
                while (keys.step())
                    object.keyColumns.push_back(keys.text(0));
                // Compares only the first column with the first partition key. For a table
                // partitioned by DEPTNO, an index on (DEPTNO, ENAME) is prefixed and one on
                // (ENAME, DEPTNO) is not; neither is one that starts with an expression, as its
                // column is empty.
                object.prefixed = !object.keyColumns.empty() && !index.columns.empty() &&
                                  index.columns[0].column == object.keyColumns[0];
                // Without a written list, the index gets one blank partition for each of the
                // table's (PARTCNT), and the loop below fills them in.
                if (partitions.empty())
                    partitions.resize(static_cast<std::size_t>(rows[0][1]));
                // Each partition follows its table partition: the name unless written, the bound, and the
                // tablespace unless written (the index's own first); the index's default is the table's.
                // A composite table makes a composite index: the subpartitioning and each partition's
                // subpartitions follow the table's.
                const bool composite = readLocalSubpartitioning(builder, tableObject, object);
                SqliteStatement tableParts(
                    builder.connection(),
                    "SELECT o.\"SUBNAME\", o.\"FLAGS\", p.\"HIBOUNDVAL\", t.\"NAME\", p.\"OBJ#\" FROM"
                    " \"ORAEMU_TAB_PARTITIONS$\" p JOIN \"OBJ$\" o ON o.\"OBJ#\" = p.\"OBJ#\" LEFT JOIN \"TS$\" t ON"
                    " t.\"TS#\" = p.\"TS#\" WHERE p.\"BO#\" = ?1 ORDER BY p.\"PART#\"");
                tableParts.bind(1, static_cast<long long>(tableObject));
                // Partitions are paired by position: the first one written goes with the table
                // partition of lowest PART#, whatever their names. The loop ends with the shorter
                // of the two lists.
                for (std::size_t k = 0; k < partitions.size() && tableParts.step(); ++k) {
                    B::IndexPartition& partition = partitions[k];
                    if (composite && partition.subpartitions.empty())
                        partition.subpartitions =
                            localSubpartitions(builder, tableParts.integer(4), index.segment.tablespace);
                    // A table partition's generated name (bit 4 of FLAGS) is not taken over, so
                    // the index partition's name stays empty.
                    if (partition.name.empty() && (tableParts.integer(1) & 4) == 0)
                        partition.name = tableParts.text(0);
                    if (partition.highValue.empty() && !tableParts.isNull(2))
                        partition.highValue = tableParts.text(2);
                    // The order is the partition's own tablespace, then the index's, then the
                    // table partition's. With none written and the table partition in TS1, the
                    // result is TS1; if the index names TS2, it is TS2.
                    if (partition.segment.tablespace.empty())
                        partition.segment.tablespace = !index.segment.tablespace.empty() || tableParts.isNull(3)
                                                           ? index.segment.tablespace
                                                           : tableParts.text(3);
                }
                // Only an index without a tablespace of its own takes the table's default, found
                // through DEFTS#.
                if (index.segment.tablespace.empty()) {
                    SqliteStatement defaults(builder.connection(),
                                             "SELECT t.\"NAME\" FROM \"PARTOBJ$\" p JOIN \"TS$\" t ON t.\"TS#\" ="
                                             " p.\"DEFTS#\" WHERE p.\"OBJ#\" = ?1");
                    defaults.bind(1, static_cast<long long>(tableObject));
                    if (defaults.step())
                        object.defaults.tablespace = defaults.text(0);
                }
            }
            // Covers a global index as well as a local one whose default was not set above.
            if (object.defaults.tablespace.empty())
                object.defaults.tablespace = index.segment.tablespace;
            try {
                builder.addIndexPartitioning(owner, index.name, object, partitions);
            } catch (const std::invalid_argument&) {
                throw OraError(14020, {}, offset);
            }
        }
    });
}

// Starts after the words ALTER INDEX. RENAME TO is handled apart and returns; the other clauses
// are gathered into action, partition and physical, and a second closure turns them into updates
// of FLAGS.
void DictionaryDdl::alterIndex(const NodeList& nodes)
{
    std::size_t at = 2;
    const Name name = readName(nodes, at);
    const std::string owner = ownerFor(name, {"ALTER ANY INDEX"});
    const int offset = name.offset;
    if (wordAt(nodes, at, "RENAME") && wordAt(nodes, at + 1, "TO")) {
        at += 2;
        const std::string newName = readSimpleName(nodes, at);
        result_.dictionaryChanges.push_back([=](B& builder) {
            const auto number = builder.findObject(owner, name.object, 1);
            if (!number)
                throw OraError(1418, {}, offset);
            // Renaming an index to its own name ends here too, since the old name is still in
            // place at this point.
            if (builder.findObject(owner, newName, 1))
                throw OraError(ora::kNameInUse, {}, offset);
            builder.renameObject(*number, newName);
            // SQLite renames no index: the stored one (of plain columns) is made again under the new name.
            const std::string from = owner + "." + name.object;
            const std::string to = owner + "." + newName;
            std::string sql;
            {
                SqliteStatement stored(builder.connection(), "SELECT sql FROM sys.sqlite_master WHERE type = 'index'"
                                                             " AND name = ?1 AND sql IS NOT NULL");
                stored.bind(1, from);
                if (stored.step())
                    sql = stored.text(0);
            }
            const std::string quotedFrom = SqlEmitter::quoted(from);
            // The index's name comes before the table's in the text, so the first match is the
            // right one. CREATE INDEX "S.I1" ON "S.T"("A") becomes CREATE INDEX sys."S.I2" ON
            // "S.T"("A"). The stored text has no schema, so sys. is added. If no stored index was
            // found, sql is empty, nothing matches, and only the dictionary changes.
            const std::size_t at = sql.find(quotedFrom);
            if (at != std::string::npos) {
                sql.replace(at, quotedFrom.size(), "sys." + SqlEmitter::quoted(to));
                builder.execute("DROP INDEX sys." + quotedFrom);
                builder.execute(sql);
            }
        });
        return;
    }
    // UNUSABLE; REBUILD [PARTITION p | SUBPARTITION s], LOGGING, physical attributes.
    enum class Action { None, Unusable, Rebuild };
    Action action = Action::None;
    std::string partition;
    bool subpartition = false;
    Physical physical;
    // Each round takes one clause and the attributes after it. If several clauses set action, the
    // last one counts.
    while (at < nodes.size()) {
        const std::size_t before = at;
        if (wordAt(nodes, at, "UNUSABLE")) {
            action = Action::Unusable;
            ++at;
        } else if (wordAt(nodes, at, "MODIFY") &&
                   (wordAt(nodes, at + 1, "PARTITION") || wordAt(nodes, at + 1, "SUBPARTITION"))) {
            // MODIFY [SUB]PARTITION p UNUSABLE: that partition alone (of a composite one, its subpartitions).
            subpartition = wordAt(nodes, at + 1, "SUBPARTITION");
            at += 2;
            partition = readSimpleName(nodes, at);
            if (!wordAt(nodes, at, "UNUSABLE"))
                failAt(ora::kInvalidSqlStatement, nodes, at);
            action = Action::Unusable;
            ++at;
        } else if (wordAt(nodes, at, "REBUILD")) {
            action = Action::Rebuild;
            ++at;
            // Without a partition, the name stays empty, and the closure reads that as a rebuild
            // of the whole index.
            if (wordAt(nodes, at, "PARTITION") || wordAt(nodes, at, "SUBPARTITION")) {
                subpartition = wordAt(nodes, at, "SUBPARTITION");
                ++at;
                partition = readSimpleName(nodes, at);
            }
        }
        readPhysical(nodes, at, physical);
        // Neither a clause nor an attribute was taken, so the word is unknown; without this error
        // the loop would not end.
        if (at == before)
            fail(ora::kInvalidSqlStatement, nodes[at], "ALTER INDEX ... " + textOf(nodes[at]));
    }
    result_.dictionaryChanges.push_back([=](B& builder) {
        const auto number = builder.findObject(owner, name.object, 1);
        if (!number)
            throw OraError(1418, {}, offset);
        const B::Value index(std::int64_t{*number});
        // The server type is tested first, so PARTOBJ$ is queried only from type 6 up; below that
        // the index counts as not partitioned.
        const bool partitioned =
            builder.profile().serverType() >= 6 &&
            !builder.queryIntegers("SELECT 1 FROM \"PARTOBJ$\" WHERE \"OBJ#\" = ?1", {*number}).empty();
        // The partition or subpartition named, of this index.
        const auto partitionNamed = [&]() -> std::int64_t {
            if (!partitioned)
                throw OraError(14501, {}, offset); // object is not partitioned
            // A partition is an OBJ$ row with the same owner and name as its index, told apart by
            // SUBNAME. The type, 20 for a partition and 35 for a subpartition, keeps the two
            // levels from being mixed up. This lookup runs only in the branches where a partition
            // was named.
            SqliteStatement part(builder.connection(),
                                 "SELECT o.\"OBJ#\" FROM \"OBJ$\" o JOIN \"OBJ$\" p ON p.\"OWNER#\" = o.\"OWNER#\""
                                 " AND p.\"NAME\" = o.\"NAME\" WHERE p.\"OBJ#\" = ?1 AND o.\"SUBNAME\" = ?2 AND"
                                 " o.\"TYPE#\" = ?3");
            part.bind(1, static_cast<long long>(*number));
            part.bind(2, partition);
            part.bind(3, subpartition ? 35LL : 20LL);
            if (!part.step())
                throw OraError(subpartition ? 14251 : 2149, {}, offset); // specified (sub)partition does not exist
            return part.integer(0);
        };
        // Bit 1 of FLAGS means unusable: the UNUSABLE branches set it with | 1 and the REBUILD
        // branches clear it with & ~1, leaving the other bits as they are.
        if (action == Action::Unusable && !partition.empty()) {
            const B::Value part(partitionNamed());
            if (subpartition) {
                builder.runStatement("UPDATE \"INDSUBPART$\" SET \"FLAGS\" = \"FLAGS\" | 1 WHERE \"OBJ#\" = ?1",
                                     {part});
            } else {
                builder.runStatement("UPDATE \"INDPART$\" SET \"FLAGS\" = \"FLAGS\" | 1 WHERE \"OBJ#\" = ?1", {part});
                // The second update reaches the subpartitions of a composite partition through
                // their parent's number, POBJ#. For a partition without subpartitions it changes
                // nothing.
                builder.runStatement("UPDATE \"INDSUBPART$\" SET \"FLAGS\" = \"FLAGS\" | 1 WHERE \"POBJ#\" = ?1",
                                     {part});
            }
        } else if (action == Action::Unusable) {
            // Every partition and subpartition of a partitioned index; a plain one in ind$.
            if (partitioned) {
                builder.runStatement("UPDATE \"INDPART$\" SET \"FLAGS\" = \"FLAGS\" | 1 WHERE \"BO#\" = ?1", {index});
                builder.runStatement("UPDATE \"INDSUBPART$\" SET \"FLAGS\" = \"FLAGS\" | 1 WHERE \"POBJ#\" IN"
                                     " (SELECT \"OBJ#\" FROM \"INDCOMPART$\" WHERE \"BO#\" = ?1)",
                                     {index});
            } else {
                // A null FLAGS has to become 0 first, because NULL | 1 is NULL in SQL and the mark
                // would be lost. Clearing the bit in the REBUILD branch needs no such step: a null
                // has no bit set.
                builder.runStatement("UPDATE \"IND$\" SET \"FLAGS\" = ifnull(\"FLAGS\", 0) | 1 WHERE \"OBJ#\" = ?1",
                                     {index});
            }
        } else if (action == Action::Rebuild && partition.empty()) {
            if (partitioned)
                throw OraError(14086, {}, offset); // a partitioned index may not be rebuilt as a whole
            builder.runStatement("UPDATE \"IND$\" SET \"FLAGS\" = \"FLAGS\" & ~1 WHERE \"OBJ#\" = ?1", {index});
        } else if (action == Action::Rebuild) {
            const std::int64_t found = partitionNamed();
            const B::Value part(found);
            if (subpartition) {
                builder.runStatement("UPDATE \"INDSUBPART$\" SET \"FLAGS\" = \"FLAGS\" & ~1 WHERE \"OBJ#\" = ?1",
                                     {part});
            } else {
                // A partition listed in INDCOMPART$ is made of subpartitions, which have to be
                // rebuilt one by one.
                if (!builder.queryIntegers("SELECT 1 FROM \"INDCOMPART$\" WHERE \"OBJ#\" = ?1", {found}).empty())
                    throw OraError(14287, {}, offset); // cannot REBUILD a partition of a composite index
                builder.runStatement("UPDATE \"INDPART$\" SET \"FLAGS\" = \"FLAGS\" & ~1 WHERE \"OBJ#\" = ?1", {part});
            }
        }
        // Runs in addition to the action above, but only for the index as a whole. Bit 4 means no
        // logging: REBUILD NOLOGGING on FLAGS 1 first gives 0 and then 4. If neither LOGGING nor
        // NOLOGGING was written, the optional is empty and the bit keeps its value.
        if (physical.logging && partition.empty())
            builder.runStatement(std::string("UPDATE \"IND$\" SET \"FLAGS\" = \"FLAGS\" ") +
                                     (*physical.logging ? "& ~4" : "| 4") + " WHERE \"OBJ#\" = ?1",
                                 {index});
    });
}

} // namespace oraemu
