// CREATE TABLE: columns and constraints, physical attributes, organisation, LOB storage, clusters,
// partitioning, and a table made from a query.
#include "oraemu/sql/DictionaryDdl.h"

#include "oraemu/SqliteStatement.h"
#include "oraemu/sql/DictionaryDdlInternal.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace oraemu {

// Reads CREATE TABLE into builder structures and queues the function that writes the table to the
// dictionary. createTable drives it: readTableElements fills the columns and constraints, the
// clause loop hands LOB storage and partitioning to their own readers, and a function pushed to
// result_.dictionaryChanges then does the writing. That function needs its order: column types are
// completed first, then come the table, its LOBs, its partitions and its constraints, and last the
// top index of an index-organised table. The readers share an index passed by reference, which
// each leaves behind what it has read.
bool isLobType(const std::string& type)
{
    // Compares without regard to spaces or ASCII case, so "clob " counts as CLOB. The type must
    // match as a whole: a type with a length in parentheses is not a LOB here.
    std::string upper;
    for (char ch : type) {
        if (ch != ' ')
            upper += static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
    }
    return upper == "CLOB" || upper == "BLOB" || upper == "NCLOB";
}

namespace {

using B = DictionaryBuilder;

/// Makes the primary key's index the top index of an index-organised table, with its threshold and INCLUDING column.
void setTopIndex(B& builder, const std::string& owner, const std::string& table, const std::string& includeColumn,
                 int pctThreshold, int offset)
{
    // The table and its primary key must already be in the dictionary, since the UPDATE below
    // finds the index through them.
    const int number = builder.objectNumber(owner, table, 2);
    int include = 0;
    if (!includeColumn.empty()) {
        const auto names = builder.columnNames(number);
        const auto found = std::find(names.begin(), names.end(), includeColumn);
        if (found == names.end())
            throw OraError(ora::kInvalidIdentifier, "\"" + includeColumn + "\"", offset);
        // The position counts from 1 in the order of the table's columns: with columns A, B, C,
        // INCLUDING B gives 2. Zero is left to mean that no column was named.
        include = static_cast<int>(found - names.begin()) + 1;
    }
    // The primary key's row in CDEF$ carries the number of its index in ENABLED, and that number
    // selects the row of IND$. Without an INCLUDING column TRUNCCNT is bound as NULL, not as 0.
    builder.runStatement("UPDATE \"IND$\" SET \"TYPE#\" = 4, \"PCTTHRES$\" = ?2, \"TRUNCCNT\" = ?3 WHERE"
                         " \"BO#\" = ?1 AND \"OBJ#\" IN (SELECT \"ENABLED\" FROM \"CDEF$\" WHERE \"OBJ#\" = ?1"
                         " AND \"TYPE#\" = 2)",
                         {B::Value(std::int64_t{number}), B::Value(std::int64_t{pctThreshold}),
                          include != 0 ? B::Value(std::int64_t{include}) : B::Value()});
}

} // namespace

// Works in two phases. The first reads the statement and raises what can be told from its text
// alone; the second, in the queued function, checks names against the dictionary and writes. Keep
// checks that need a builder in the second phase.
void DictionaryDdl::createTable(const NodeList& nodes, std::size_t at, bool temporary)
{
    const Name name = readName(nodes, at);
    const std::string owner = ownerFor(name, {"CREATE ANY TABLE"});
    B::Table table;
    table.owner = owner;
    table.name = name.object;
    if (temporary)
        table.kind = B::TableKind::Temporary;
    std::vector<ConstraintText> constraints;
    std::vector<std::pair<std::string, int>> notNulls; // column, and the constraint index or -1
    bool asQuery = false;
    // The column list is optional, because CREATE TABLE ... AS may go without one.
    if (at < nodes.size() && nodes[at].kind == SqlNode::Kind::Group) {
        const NodeList& elements = nodes[at].children;
        ++at;
        readTableElements(elements, table, constraints);
    }
    // Physical attributes, organisation, LOB storage, cluster, temporary rows, partitioning, AS.
    Physical physical;
    std::vector<B::Lob> lobs;
    std::optional<B::TablePartitioning> partitioning;
    std::string includeColumn;
    int pctThreshold = 50;
    while (at < nodes.size()) {
        // Remembers whether readPhysical moves in this turn. In TABLESPACE X FOO the first turn
        // passes TABLESPACE X and lets FOO be; the second moves nowhere and fails on FOO. So a
        // turn either gets further or ends the loop, and an unknown word cannot make it spin.
        const std::size_t before = at;
        readPhysical(nodes, at, physical);
        if (at >= nodes.size())
            break;
        const SqlNode& node = nodes[at];
        if (isWord(node, "ORGANIZATION")) {
            ++at;
            if (wordAt(nodes, at, "INDEX"))
                table.kind = B::TableKind::IndexOrganized;
            else if (!wordAt(nodes, at, "HEAP"))
                failAt(ora::kInvalidSqlStatement, nodes, at);
            ++at;
        } else if (isWord(node, "PCTTHRESHOLD")) {
            // The increment passes the keyword, and at itself is handed over so that reading goes
            // on behind the number.
            pctThreshold = static_cast<int>(readInteger(nodes, ++at));
        } else if (isWord(node, "INCLUDING")) {
            ++at;
            includeColumn = readSimpleName(nodes, at);
        } else if (isWord(node, "OVERFLOW")) {
            ++at;
            // Attributes after OVERFLOW go into a structure of their own. In TABLESPACE A OVERFLOW
            // TABLESPACE B the table keeps A and the overflow segment gets B.
            Physical overflow;
            readPhysical(nodes, at, overflow);
            table.overflow = overflow.segment;
        } else if (isWord(node, "MAPPING") && wordAt(nodes, at + 1, "TABLE")) {
            table.mappingTable = true;
            at += 2;
        } else if (isWord(node, "LOB")) {
            readLobStorage(nodes, at, lobs);
        } else if (isWord(node, "CLUSTER")) {
            ++at;
            const Name cluster = readName(nodes, at);
            table.cluster = cluster.object;
            // The owner may be empty here; the queued function then takes the table's owner.
            table.clusterOwner = cluster.owner;
            if (at >= nodes.size() || nodes[at].kind != SqlNode::Kind::Group)
                failAt(ora::kMissingLeftParenthesis, nodes, at);
            table.clusterColumns = nameList(nodes[at++]);
        } else if (isWord(node, "ON") && wordAt(nodes, at + 1, "COMMIT")) {
            // The clause has four words, ON COMMIT PRESERVE ROWS or ON COMMIT DELETE ROWS, and
            // only the third decides.
            table.preserveRows = wordAt(nodes, at + 2, "PRESERVE");
            at += 4;
        } else if (isWord(node, "PARTITION") && wordAt(nodes, at + 1, "BY")) {
            partitioning = readTablePartitioning(nodes, at);
            table.partitioned = true;
        } else if (isWord(node, "AS")) {
            // The query itself is not read here. The loop stops, and the queued function takes the
            // columns from the table SQLite has made.
            asQuery = true;
            break;
        } else if (at == before) {
            fail(ora::kInvalidSqlStatement, node, "near " + textOf(node));
        }
    }
    // Copied after the loop because physical attributes may stand before, between or after the
    // other clauses and are gathered in one structure. Logging is on unless a clause says
    // otherwise.
    table.segment = physical.segment;
    table.logging = physical.logging.value_or(true);
    table.compressed = physical.compressed;
    table.cache = physical.cache;
    table.degree = physical.degree;
    table.rowMovement = physical.rowMovement;
    table.monitoring = physical.monitoring;
    table.rowDependencies = physical.rowDependencies;
    // A primary key written at a column and one written as a table constraint both end up in
    // constraints, so one search covers them.
    if (table.kind == B::TableKind::IndexOrganized) {
        if (std::none_of(constraints.begin(), constraints.end(),
                         [](const ConstraintText& c) { return c.constraint.kind == B::ConstraintKind::Primary; }))
            throw OraError(25175, {}, name.offset); // no PRIMARY KEY constraint found
    }
    const std::string stored = context_.catalog->storedNameFor(owner, name.object);
    const int offset = name.offset;
    result_.checkedTables.emplace_back(owner, name.object);
    // The function is mutable because it completes its own copies of the table, the partitioning
    // and the constraints before it passes them to the builder.
    result_.dictionaryChanges.push_back([=](B& builder) mutable {
        if (builder.findObject(owner, table.name, 2) || typeOf(builder, owner, table.name, {4, 5, 6, 3, 42}) != 0)
            throw OraError(ora::kNameInUse, {}, offset);
        // A LOB segment named as one of another table is refused.
        for (const B::Lob& lob : lobs) {
            // A segment without a written name is not looked up, as there is nothing it could
            // clash with yet.
            if (!lob.segmentName.empty() && builder.findObject(owner, lob.segmentName, 21))
                throw OraError(ora::kNameInUse, {}, offset);
        }
        // Relies on SQLite having created the table before this function is called. A column list
        // in the statement adds only its NOT NULL marks, matched by name; the types come from the
        // query's result.
        if (asQuery) {
            // The columns of a table made from a query are those SQLite made, typed as declared.
            SqliteStatement columns(builder.connection(), "SELECT name, type FROM pragma_table_info(?1, 'sys')");
            columns.bind(1, stored);
            std::vector<B::Column> made;
            while (columns.step()) {
                B::Column column;
                column.name = columns.text(0);
                for (const B::Column& written : table.columns) {
                    if (written.name == column.name)
                        column.nullable = written.nullable;
                }
                column.type = oracleTypeText(columns.text(1));
                made.push_back(column);
            }
            table.columns = made;
        }
        for (B::Column& column : table.columns) {
            if (!column.isVirtual)
                continue;
            // Virtual columns came with 11.1; one without a type has its expression's, as SQLite keeps it.
            if (builder.profile().serverType() < 14)
                throw OraError(907, {}, offset); // missing right parenthesis
            if (column.type.empty()) {
                // table_xinfo is needed here because SQLite's table_info leaves generated columns
                // out.
                SqliteStatement type(builder.connection(),
                                     "SELECT type FROM pragma_table_xinfo(?1, 'sys') WHERE name = ?2");
                type.bind(1, stored).bind(2, column.name);
                if (type.step())
                    column.type = oracleTypeText(type.text(0));
            }
        }
        // Comes after both steps that can fill in a type. A column still without one, as in CREATE
        // TABLE T (A) with no query, is an error.
        for (const B::Column& column : table.columns) {
            if (column.type.empty())
                throw OraError(902, {}, offset);
        }
        // A cluster named without an owner is sought in the table's schema, and the owner found is
        // written back so that addTable gets the full name.
        if (!table.cluster.empty()) {
            const std::string clusterOwner = table.clusterOwner.empty() ? owner : table.clusterOwner;
            if (!builder.findObject(clusterOwner, table.cluster, 3))
                throw OraError(943, {}, offset); // cluster does not exist
            table.clusterOwner = clusterOwner;
        }
        builder.ensureTablespace();
        try {
            builder.addTable(table);
        } catch (const std::invalid_argument& error) {
            // The builder reports bad input by exception, and the error number depends on the
            // wording of its message. A change to the phrase "unknown column type" there would
            // turn error 902 into 922.
            const std::string what = error.what();
            throw OraError(what.find("unknown column type") != std::string::npos ? 902 : 922, {}, offset);
        }
        // LOB columns have their segment, as written or by default in the table's tablespace.
        for (const B::Column& column : table.columns) {
            if (!isLobType(column.type))
                continue;
            B::Lob lob;
            lob.tablespace = table.segment.tablespace;
            for (const B::Lob& written : lobs) {
                if (written.column == column.name)
                    lob = written;
            }
            // Set after the copy above, since an entry from readLobStorage has a column but
            // neither owner nor table. Profiles below 5 get no LOB entry at all.
            lob.owner = owner;
            lob.table = table.name;
            lob.column = column.name;
            if (builder.profile().serverType() >= 5)
                builder.addLob(lob);
        }
        if (partitioning) {
            for (B::TablePartition& partition : partitioning->partitions) {
                if (partition.segment.tablespace.empty())
                    partition.segment.tablespace = partitioning->object.defaults.tablespace;
                if (!partition.logging)
                    partition.logging = table.logging;
                // Unspecified means that the partition had no compression clause. In a compressed
                // table such a partition becomes Enabled, while one written with NOCOMPRESS is
                // already Disabled and keeps that.
                if (partition.compression == B::PartitionCompression::Unspecified)
                    partition.compression =
                        table.compressed ? B::PartitionCompression::Enabled : B::PartitionCompression::Disabled;
            }
            if (partitioning->object.defaults.tablespace.empty())
                partitioning->object.defaults.tablespace = table.segment.tablespace;
            try {
                builder.addTablePartitioning(owner, table.name, *partitioning);
            } catch (const std::invalid_argument&) {
                throw OraError(14020, {}, offset); // this physical attribute may not be specified
            }
        }
        // A foreign key on the table's own key comes after that key.
        const auto selfReference = [&](const ConstraintText& constraint) {
            // A reference without an owner means the table's own schema, so REFERENCES T inside T
            // counts as a self-reference just as OWNER.T does.
            return constraint.constraint.kind == B::ConstraintKind::Foreign && constraint.refTable == table.name &&
                   (constraint.refOwner.empty() || constraint.refOwner == owner);
        };
        // The first pass adds everything but the self-references, the second only those. With
        // PARENT REFERENCES T written before ID PRIMARY KEY, the key is added in the first pass
        // and the reference finds it in the second.
        for (bool late : {false, true}) {
            for (ConstraintText& constraint : constraints) {
                if (selfReference(constraint) != late)
                    continue;
                if (constraint.constraint.kind == B::ConstraintKind::NotNull)
                    constraint.constraint.columns.resize(1);
                addConstraint(builder, owner, table.name, constraint);
            }
        }
        // Last, because the index it changes exists only once the primary key has been added.
        if (table.kind == B::TableKind::IndexOrganized)
            setTopIndex(builder, owner, table.name, includeColumn, pctThreshold, offset);
    });
}

// Splits the parenthesised list at its commas and reads each piece as a table constraint or as a
// column. A NUMBER, B DATE has its comma at 2 and gives the pieces 0 to 2 and 3 to 5, the end not
// included. Commas inside a type, as in NUMBER(10,2), lie in a nested group and do not split the
// list.
void DictionaryDdl::readTableElements(const NodeList& elements, B::Table& table,
                                      std::vector<ConstraintText>& constraints)
{
    std::size_t start = 0;
    const std::vector<std::size_t> separators = commas(elements);
    for (std::size_t part = 0; part <= separators.size(); ++part) {
        const std::size_t end = part < separators.size() ? separators[part] : elements.size();
        std::size_t k = start;
        start = end + 1;
        // An empty list, a doubled comma or a comma at the end leaves a piece with nothing in it.
        if (k >= end)
            failAt(904, elements, k);
        std::string constraintName;
        if (wordAt(elements, k, "CONSTRAINT")) {
            ++k;
            constraintName = readSimpleName(elements, k);
        }
        if (isAny(elements[k], {"PRIMARY", "UNIQUE", "CHECK", "FOREIGN"})) {
            // readConstraint gets a copy that ends with this piece, so it cannot read on into the
            // next column. The condition of a check is kept a second time in the form meant for
            // SQLite.
            const NodeList slice(elements.begin() + static_cast<std::ptrdiff_t>(k),
                                 elements.begin() + static_cast<std::ptrdiff_t>(end));
            std::size_t j = 0;
            constraints.push_back(readConstraint(slice, j, constraintName));
            if (constraints.back().constraint.kind == B::ConstraintKind::Check)
                constraints.back().sqliteCondition = sqliteCheckCondition(slice);
            continue;
        }
        // A column: name, type (absent in CREATE TABLE AS), default, constraints.
        B::Column column;
        column.name = readSimpleName(elements, k);
        // The type is whatever stands between the name and the first clause word, so types of
        // several words need no list of their own. It comes out empty when a clause or the end
        // follows the name directly.
        const std::size_t typeStart = k;
        while (k < end && !isAny(elements[k], {"DEFAULT", "CONSTRAINT", "NOT", "NULL", "PRIMARY", "UNIQUE", "CHECK",
                                               "REFERENCES", "ENABLE", "DISABLE", "SORT", "GENERATED", "AS"}))
            ++k;
        column.type = textOf(elements, typeStart, k);
        while (k < end) {
            // GENERATED ALWAYS AS has three words and the short form AS has one; either way k
            // arrives at the parenthesis with the expression.
            if (isAny(elements[k], {"GENERATED", "AS"})) {
                // A virtual column keeps its expression where a default would be.
                k += wordAt(elements, k, "GENERATED") ? 3 : 1;
                if (k < end && elements[k].kind == SqlNode::Kind::Group) {
                    column.isVirtual = true;
                    column.defaultText = textOf(elements[k].children, 0, elements[k].children.size());
                    ++k;
                }
                if (wordAt(elements, k, "VIRTUAL"))
                    ++k;
                continue;
            }
            if (wordAt(elements, k, "DEFAULT")) {
                const std::size_t from = ++k;
                // The first word is the expression's: DEFAULT NULL [NOT] NULL.
                if (k < end)
                    ++k;
                // For DEFAULT NULL NOT NULL the first NULL has been passed above, so this loop
                // stops at NOT. The default becomes NULL, and the outer loop then reads NOT NULL
                // as a constraint.
                while (k < end && !isAny(elements[k], {"CONSTRAINT", "NOT", "NULL", "PRIMARY", "UNIQUE", "CHECK",
                                                       "REFERENCES", "ENABLE", "DISABLE"}))
                    ++k;
                column.defaultText = textOf(elements, from, k);
                continue;
            }
            if (wordAt(elements, k, "SORT")) {
                ++k;
                continue;
            }
            std::string inlineName;
            if (wordAt(elements, k, "CONSTRAINT")) {
                ++k;
                inlineName = readSimpleName(elements, k);
            }
            ConstraintText text;
            // Saved so that an error found when the constraint is added can point at its place in
            // the statement.
            text.offset = k < end ? offsetOf(elements[k]) : static_cast<int>(sql_.size());
            text.constraint.name = inlineName;
            text.constraint.columns = {column.name};
            if (wordAt(elements, k, "NOT") && wordAt(elements, k + 1, "NULL")) {
                k += 2;
                text.constraint.kind = B::ConstraintKind::NotNull;
            } else if (wordAt(elements, k, "NULL")) {
                // A plain NULL states the default and makes no constraint, so the text prepared
                // above is dropped.
                ++k;
                continue;
            } else if (wordAt(elements, k, "PRIMARY") && wordAt(elements, k + 1, "KEY")) {
                k += 2;
                text.constraint.kind = B::ConstraintKind::Primary;
            } else if (wordAt(elements, k, "UNIQUE")) {
                ++k;
                text.constraint.kind = B::ConstraintKind::Unique;
            } else if (wordAt(elements, k, "CHECK") && k + 1 < end && elements[k + 1].kind == SqlNode::Kind::Group) {
                text.constraint.kind = B::ConstraintKind::Check;
                // A check is recorded by its condition, not by the column it happens to stand at.
                text.constraint.columns.clear();
                text.constraint.condition = textOf(elements[k + 1].children, 0, elements[k + 1].children.size());
                // The copy holds two nodes, the word CHECK and its parenthesis, the same form in
                // which a table-level check is passed.
                text.sqliteCondition =
                    sqliteCheckCondition(NodeList(elements.begin() + static_cast<std::ptrdiff_t>(k),
                                                  elements.begin() + static_cast<std::ptrdiff_t>(k + 2)));
                k += 2;
            } else if (wordAt(elements, k, "REFERENCES")) {
                ++k;
                text.constraint.kind = B::ConstraintKind::Foreign;
                const Name parent = readName(elements, k);
                text.refOwner = parent.owner;
                text.refTable = parent.object;
                // The parent's columns are optional; refColumns stays empty when they are not
                // written.
                if (k < end && elements[k].kind == SqlNode::Kind::Group)
                    text.refColumns = nameList(elements[k++]);
                if (wordAt(elements, k, "ON") && wordAt(elements, k + 1, "DELETE")) {
                    k += 2;
                    if (wordAt(elements, k, "CASCADE")) {
                        text.constraint.deleteRule = B::DeleteRule::Cascade;
                        ++k;
                    } else {
                        // Whatever is not CASCADE is taken as SET NULL, which has two words.
                        text.constraint.deleteRule = B::DeleteRule::SetNull;
                        k += 2;
                    }
                }
            } else if (isAny(elements[k], {"ENABLE", "DISABLE"})) {
                // A state after NULL: ignored as the server ignores it.
                ++k;
                continue;
            } else {
                fail(907, elements[k]); // missing right parenthesis
            }
            // The state words that may follow are read from a copy ending with this column. j then
            // tells how many were used, and k moves on by that many.
            const NodeList rest(elements.begin() + static_cast<std::ptrdiff_t>(k),
                                elements.begin() + static_cast<std::ptrdiff_t>(end));
            std::size_t j = 0;
            readConstraintState(rest, j, text);
            k += j;
            // A NOT NULL that is unnamed and enabled becomes a mark on the column. CONSTRAINT A_NN
            // NOT NULL, or a disabled one, stays in the list because its name or state would be
            // lost in the mark.
            if (text.constraint.kind == B::ConstraintKind::NotNull && text.constraint.name.empty() &&
                text.constraint.enabled) {
                column.nullable = false;
            } else {
                constraints.push_back(text);
            }
        }
        if (column.type.empty())
            column.type = {};
        table.columns.push_back(column);
    }
}

// Reads LOB (columns) STORE AS with an optional segment name and parameters, starting at the word
// LOB. It adds one entry per column, and createTable later fills in the owner and the table.
void DictionaryDdl::readLobStorage(const NodeList& nodes, std::size_t& at, std::vector<B::Lob>& lobs) const
{
    ++at;
    if (at >= nodes.size() || nodes[at].kind != SqlNode::Kind::Group)
        failAt(ora::kMissingLeftParenthesis, nodes, at);
    const std::vector<std::string> columns = nameList(nodes[at++]);
    if (!wordAt(nodes, at, "STORE") || !wordAt(nodes, at + 1, "AS"))
        failAt(ora::kMissingKeyword, nodes, at);
    at += 2;
    B::Lob lob;
    if (wordAt(nodes, at, "SECUREFILE") || wordAt(nodes, at, "BASICFILE"))
        ++at;
    if (at < nodes.size() && isName(nodes[at]))
        lob.segmentName = nameOf(nodes[at++]);
    if (at < nodes.size() && nodes[at].kind == SqlNode::Kind::Group) {
        const NodeList& parameters = nodes[at++].children;
        std::size_t k = 0;
        while (k < parameters.size()) {
            if (wordAt(parameters, k, "TABLESPACE")) {
                ++k;
                lob.tablespace = readSimpleName(parameters, k);
            } else if ((wordAt(parameters, k, "ENABLE") || wordAt(parameters, k, "DISABLE")) &&
                       wordAt(parameters, k + 1, "STORAGE")) {
                // ENABLE STORAGE IN ROW and its DISABLE form have four words, and only the first
                // one matters.
                lob.inRow = wordAt(parameters, k, "ENABLE");
                k += 4;
            } else if (wordAt(parameters, k, "CHUNK")) {
                lob.chunk = static_cast<int>(readSize(parameters, ++k));
            } else if (wordAt(parameters, k, "PCTVERSION")) {
                lob.pctVersion = static_cast<int>(readInteger(parameters, ++k));
            } else if (wordAt(parameters, k, "RETENTION")) {
                // RETENTION takes the place of PCTVERSION, so a percentage read before it is
                // cleared.
                lob.retention = 0;
                lob.pctVersion = std::nullopt;
                ++k;
            } else if (wordAt(parameters, k, "FREEPOOLS")) {
                lob.freePools = static_cast<int>(readInteger(parameters, ++k));
            } else if (wordAt(parameters, k, "CACHE") && wordAt(parameters, k + 1, "READS")) {
                // This branch must stay ahead of the one for CACHE alone, which would match first
                // and leave READS to fail as an unknown word.
                lob.cache = B::LobCache::CacheReads;
                k += 2;
            } else if (wordAt(parameters, k, "CACHE")) {
                lob.cache = B::LobCache::Cache;
                ++k;
            } else if (wordAt(parameters, k, "NOCACHE")) {
                lob.cache = B::LobCache::NoCache;
                ++k;
            } else if (wordAt(parameters, k, "LOGGING") || wordAt(parameters, k, "NOLOGGING")) {
                lob.logging = wordAt(parameters, k, "LOGGING");
                ++k;
            } else if (wordAt(parameters, k, "STORAGE") && k + 1 < parameters.size()) {
                // Read only to get past the clause; the values are thrown away.
                B::Segment ignored;
                readStorage(parameters[k + 1], ignored);
                k += 2;
            } else if (wordAt(parameters, k, "INDEX")) {
                ++k;
                if (k < parameters.size() && isName(parameters[k]))
                    lob.indexName = nameOf(parameters[k++]);
                if (k < parameters.size() && parameters[k].kind == SqlNode::Kind::Group)
                    ++k;
            } else if (isAny(parameters[k],
                             {"ENCRYPT", "DECRYPT", "COMPRESS", "NOCOMPRESS", "DEDUPLICATE", "KEEP_DUPLICATES"})) {
                // Accepted without effect: nothing of these options is kept in the entry.
                ++k;
            } else {
                fail(922, parameters[k]);
            }
        }
    }
    for (const std::string& column : columns) {
        B::Lob entry = lob;
        entry.column = column;
        // One segment name cannot serve several columns. LOB (A, B) STORE AS S gives two entries
        // without a name, while LOB (A) STORE AS S keeps S.
        if (columns.size() > 1)
            entry.segmentName.clear();
        lobs.push_back(entry);
    }
}

// Reads from PARTITION BY to the end of the partition list: method and key, interval,
// subpartitioning with its template, then the partitions as a count or one by one. What a
// partition leaves out stays marked as unset, and createTable fills it in from the table.
B::TablePartitioning DictionaryDdl::readTablePartitioning(const NodeList& list, std::size_t& at) const
{
    B::TablePartitioning partitioning;
    at += 2;
    // Shared by the partition and the subpartition level; it stores the method in the field it is
    // given and steps past the word.
    const auto method = [&](B::PartitionMethod& out) {
        if (wordAt(list, at, "RANGE"))
            out = B::PartitionMethod::Range;
        else if (wordAt(list, at, "LIST"))
            out = B::PartitionMethod::List;
        else if (wordAt(list, at, "HASH"))
            out = B::PartitionMethod::Hash;
        else if (wordAt(list, at, "REFERENCE"))
            out = B::PartitionMethod::Reference;
        else
            failAt(ora::kMissingKeyword, list, at);
        ++at;
    };
    method(partitioning.object.method);
    if (at >= list.size() || list[at].kind != SqlNode::Kind::Group)
        failAt(ora::kMissingLeftParenthesis, list, at);
    // For REFERENCE the parenthesis holds the name of a foreign key constraint, not key columns.
    if (partitioning.object.method == B::PartitionMethod::Reference) {
        std::size_t k = 0;
        partitioning.referenceConstraint = readSimpleName(list[at].children, k);
    } else {
        partitioning.object.keyColumns = nameList(list[at]);
    }
    ++at;
    if (wordAt(list, at, "INTERVAL") && at + 1 < list.size()) {
        partitioning.object.interval = textOf(list[at + 1].children, 0, list[at + 1].children.size());
        at += 2;
    }
    if (wordAt(list, at, "SUBPARTITION") && wordAt(list, at + 1, "BY")) {
        at += 2;
        method(partitioning.object.subpartitionMethod);
        if (at >= list.size() || list[at].kind != SqlNode::Kind::Group)
            failAt(ora::kMissingLeftParenthesis, list, at);
        partitioning.object.subpartitionKeyColumns = nameList(list[at++]);
        if (wordAt(list, at, "SUBPARTITIONS")) {
            partitioning.object.defaultSubpartitionCount = static_cast<int>(readInteger(list, ++at));
            // A written count below 1 is raised to 1.
            partitioning.object.defaultSubpartitionCount = std::max(1, partitioning.object.defaultSubpartitionCount);
        }
        if (wordAt(list, at, "SUBPARTITION") && wordAt(list, at + 1, "TEMPLATE")) {
            at += 2;
            if (at < list.size() && list[at].kind == SqlNode::Kind::Group) {
                const NodeList& group = list[at++].children;
                const std::vector<std::size_t> separators = commas(group);
                std::size_t start = 0;
                for (std::size_t part = 0; part <= separators.size(); ++part) {
                    const std::size_t end = part < separators.size() ? separators[part] : group.size();
                    std::size_t k = start;
                    start = end + 1;
                    if (!wordAt(group, k, "SUBPARTITION"))
                        failAt(ora::kMissingKeyword, group, k);
                    ++k;
                    B::SubpartitionTemplate entry;
                    entry.name = readSimpleName(group, k);
                    if (wordAt(group, k, "VALUES")) {
                        ++k;
                        // Range bounds are written VALUES LESS THAN (...) and list values VALUES
                        // (...). Skipping the two words leaves k at the parenthesis in both forms.
                        if (wordAt(group, k, "LESS") && wordAt(group, k + 1, "THAN"))
                            k += 2;
                        if (k < end && group[k].kind == SqlNode::Kind::Group) {
                            entry.highBound = textOf(group[k].children, 0, group[k].children.size());
                            ++k;
                        }
                    }
                    if (wordAt(group, k, "TABLESPACE")) {
                        ++k;
                        entry.tablespace = readSimpleName(group, k);
                    }
                    partitioning.templates.push_back(entry);
                }
            } else {
                // Without a parenthesis the template is just a number of subpartitions.
                partitioning.object.defaultSubpartitionCount = static_cast<int>(readInteger(list, at));
            }
            // The count is never below the number of templates: SUBPARTITIONS 2 with three
            // templates gives 3.
            partitioning.object.defaultSubpartitionCount = std::max<int>(
                partitioning.object.defaultSubpartitionCount, static_cast<int>(partitioning.templates.size()));
        }
    }
    if (wordAt(list, at, "PARTITIONS")) {
        const int count = static_cast<int>(readInteger(list, ++at));
        // PARTITIONS 4 makes four entries without names or bounds. The tablespaces after STORE IN
        // are passed over: the two words and their parenthesis are the three nodes skipped.
        for (int i = 0; i < count; ++i)
            partitioning.partitions.emplace_back();
        if (wordAt(list, at, "STORE") && wordAt(list, at + 1, "IN"))
            at += 3;
        return partitioning;
    }
    // A method and key with no partitions listed is accepted and returns an empty list.
    if (at >= list.size() || list[at].kind != SqlNode::Kind::Group)
        return partitioning;
    const NodeList& group = list[at++].children;
    for (const NodeList& slice : split(NodeList(group), commas(group))) {
        std::size_t k = 0;
        if (!wordAt(slice, k, "PARTITION"))
            failAt(ora::kMissingKeyword, slice, k);
        ++k;
        B::TablePartition partition;
        // The name is optional, so PARTITION VALUES (...) leaves it empty.
        if (k < slice.size() && isName(slice[k]))
            partition.name = nameOf(slice[k++]);
        if (wordAt(slice, k, "VALUES")) {
            ++k;
            if (wordAt(slice, k, "LESS") && wordAt(slice, k + 1, "THAN"))
                k += 2;
            if (k >= slice.size() || slice[k].kind != SqlNode::Kind::Group)
                failAt(ora::kMissingLeftParenthesis, slice, k);
            partition.highValue = textOf(slice[k].children, 0, slice[k].children.size());
            ++k;
        }
        Physical physical;
        // Cleared so that an empty tablespace means none was written, which createTable tests for.
        physical.segment.tablespace.clear();
        const std::size_t attributes = k;
        readPhysical(slice, k, physical);
        partition.segment = physical.segment;
        // Without a clause of its own the partition takes the table's, when the table is made.
        partition.logging = physical.logging;
        partition.compression = B::PartitionCompression::Unspecified;
        // Goes over the words readPhysical has just taken, because the kind of compression matters
        // here. COMPRESS alone gives Enabled, COMPRESS FOR OLTP gives ForAllOperations, and the
        // last such word wins. The std::min keeps the look two words ahead inside the attributes
        // when COMPRESS stands near their end.
        for (std::size_t j = attributes; j < k; ++j) {
            if (isWord(slice[j], "NOCOMPRESS"))
                partition.compression = B::PartitionCompression::Disabled;
            else if (isWord(slice[j], "COMPRESS"))
                partition.compression =
                    wordAt(slice, j + 1, "FOR") && isAny(slice[std::min(j + 2, k - 1)], {"ALL", "OLTP"})
                        ? B::PartitionCompression::ForAllOperations
                        : B::PartitionCompression::Enabled;
        }
        if (k < slice.size() && slice[k].kind == SqlNode::Kind::Group) {
            // The partition's subpartitions.
            const NodeList& subs = slice[k].children;
            const std::vector<std::size_t> subSeparators = commas(subs);
            std::size_t subStart = 0;
            for (std::size_t s = 0; s <= subSeparators.size(); ++s) {
                const std::size_t subEnd = s < subSeparators.size() ? subSeparators[s] : subs.size();
                // j is checked against subEnd before a name or a bound is taken, so an entry does
                // not reach past its own comma.
                std::size_t j = subStart;
                subStart = subEnd + 1;
                if (!wordAt(subs, j, "SUBPARTITION"))
                    continue;
                ++j;
                B::TableSubpartition sub;
                if (j < subEnd && isName(subs[j]))
                    sub.name = nameOf(subs[j++]);
                if (wordAt(subs, j, "VALUES")) {
                    ++j;
                    if (wordAt(subs, j, "LESS") && wordAt(subs, j + 1, "THAN"))
                        j += 2;
                    if (j < subEnd && subs[j].kind == SqlNode::Kind::Group) {
                        sub.highValue = textOf(subs[j].children, 0, subs[j].children.size());
                        ++j;
                    }
                }
                if (wordAt(subs, j, "TABLESPACE")) {
                    ++j;
                    sub.segment.tablespace = readSimpleName(subs, j);
                }
                partition.subpartitions.push_back(sub);
            }
            ++k;
        } else if (wordAt(slice, k, "SUBPARTITIONS")) {
            // A bare count gives that many subpartitions without names, as PARTITIONS does one
            // level up.
            const int count = static_cast<int>(readInteger(slice, ++k));
            for (int i = 0; i < count; ++i)
                partition.subpartitions.emplace_back();
        }
        partitioning.partitions.push_back(partition);
    }
    return partitioning;
}

} // namespace oraemu
