// CREATE CLUSTER and ALTER CLUSTER.
#include "oraemu/sql/DictionaryDdl.h"

#include "oraemu/sql/DictionaryDdlInternal.h"

#include <stdexcept>

namespace oraemu {

// Turns CREATE CLUSTER and ALTER CLUSTER into queued changes to the dictionary. Both methods first
// read the name, work out the owner with the privilege that another schema calls for, and parse
// the clauses, so syntax errors come up before anything is queued. CREATE gathers columns and
// attributes in one B::Cluster, which the change hands to the builder after testing that the name
// is free. ALTER keeps just the cache setting and the degree, and its change writes straight to
// the CLU$ row, whose columns depend on the server type.
void DictionaryDdl::createCluster(const NodeList& nodes, std::size_t at)
{
    const Name name = readName(nodes, at);
    B::Cluster cluster;
    cluster.owner = ownerFor(name, {"CREATE ANY CLUSTER"});
    cluster.name = name.object;
    if (at >= nodes.size() || nodes[at].kind != SqlNode::Kind::Group)
        failAt(ora::kMissingLeftParenthesis, nodes, at);
    {
        const NodeList& columns = nodes[at++].children;
        const std::vector<std::size_t> separators = commas(columns);
        std::size_t start = 0;
        for (std::size_t part = 0; part <= separators.size(); ++part) {
            // The columns are the spans between commas, so n commas give n + 1 columns. In (A
            // NUMBER(2), B DATE) the parenthesis is one node and the comma is node 3: the first
            // column covers nodes 0 to 2, the second starts at 4 and ends at the size of the list.
            const std::size_t end = part < separators.size() ? separators[part] : columns.size();
            std::size_t k = start;
            start = end + 1;
            B::Column column;
            column.name = readSimpleName(columns, k);
            std::size_t typeEnd = k;
            // The type is all that follows the name up to SORT or the end of this column, so SORT
            // does not get into the type text.
            while (typeEnd < end && !isWord(columns[typeEnd], "SORT"))
                ++typeEnd;
            column.type = textOf(columns, k, typeEnd);
            cluster.columns.push_back(column);
        }
    }
    Physical physical;
    // Clauses may come in any order: a pass reads the physical attributes at hand and then at most
    // one cluster clause. physical lives outside the loop, so attributes from separate passes add
    // up.
    while (at < nodes.size()) {
        const std::size_t before = at;
        readPhysical(nodes, at, physical);
        if (wordAt(nodes, at, "SIZE")) {
            cluster.keySize = readSize(nodes, ++at);
        } else if (wordAt(nodes, at, "HASHKEYS")) {
            // HASHKEYS is the word that makes this a hash cluster; HASH IS below stores the
            // expression and leaves the kind alone.
            cluster.kind = B::ClusterKind::Hash;
            cluster.hashKeys = readInteger(nodes, ++at);
        } else if (wordAt(nodes, at, "HASH") && wordAt(nodes, at + 1, "IS")) {
            at += 2;
            const std::size_t from = at;
            // The expression has no closing mark, so it runs to the next clause word or the end.
            // That word is not consumed and is read by the next pass.
            while (at < nodes.size() && !isAny(nodes[at], {"HASHKEYS", "SIZE", "PCTFREE", "TABLESPACE", "STORAGE"}))
                ++at;
            cluster.hashExpression = textOf(nodes, from, at);
        } else if (wordAt(nodes, at, "SINGLE") && wordAt(nodes, at + 1, "TABLE")) {
            cluster.singleTable = true;
            at += 2;
        } else if (wordAt(nodes, at, "INDEX")) {
            ++at;
        } else if (at == before && at < nodes.size()) {
            // Reached when a whole pass consumed nothing; without the exception the loop would
            // stay on this node for good.
            fail(ora::kInvalidSqlStatement, nodes[at], "near " + textOf(nodes[at]));
        }
    }
    cluster.segment = physical.segment;
    cluster.cache = physical.cache;
    cluster.degree = physical.degree;
    const int offset = name.offset;
    result_.dictionaryChanges.push_back([=](B& builder) {
        // The listed object types share one set of names within a schema, so any of them blocks
        // the new cluster.
        if (typeOf(builder, cluster.owner, cluster.name, {2, 3, 4, 5, 6}) != 0)
            throw OraError(ora::kNameInUse, {}, offset);
        builder.ensureTablespace();
        try {
            // A definition the builder rejects comes out as std::invalid_argument and is reported
            // as an Oracle error at the position of the name.
            builder.addCluster(cluster);
        } catch (const std::invalid_argument&) {
            throw OraError(ora::kMissingKeyword, {}, offset);
        }
    });
}

void DictionaryDdl::alterCluster(const NodeList& nodes)
{
    // Skips the words ALTER and CLUSTER.
    std::size_t at = 2;
    const Name name = readName(nodes, at);
    const std::string owner = ownerFor(name, {"ALTER ANY CLUSTER"});
    const int offset = name.offset;
    // CACHE, NOCACHE and the degree of parallelism are kept; the other physical attributes are taken as written.
    std::optional<bool> cache;
    bool parallel = false;
    // Looks ahead without moving at, as readPhysical below parses the same nodes. If CACHE and
    // NOCACHE are both written, the later one counts.
    for (std::size_t i = at; i < nodes.size(); ++i) {
        if (isWord(nodes[i], "CACHE") || isWord(nodes[i], "NOCACHE"))
            cache = isWord(nodes[i], "CACHE");
        parallel = parallel || isWord(nodes[i], "PARALLEL") || isWord(nodes[i], "NOPARALLEL");
    }
    Physical physical;
    readPhysical(nodes, at, physical);
    if (at < nodes.size())
        fail(ora::kInvalidSqlStatement, nodes[at], "ALTER CLUSTER ... " + textOf(nodes[at]));
    // Two levels of optional: the outer one is empty if no parallel clause was written, and the
    // column is then left alone; the inner one is empty if the clause came without a degree.
    // PARALLEL 4 gives 4 in both.
    const std::optional<std::optional<int>> degree =
        parallel ? std::optional<std::optional<int>>(physical.degree) : std::nullopt;
    result_.dictionaryChanges.push_back([=](B& builder) {
        const auto number = builder.findObject(owner, name.object, 3);
        if (!number)
            throw OraError(943, {}, offset);
        const B::Value object(std::int64_t{*number});
        const bool old = builder.profile().serverType() < 5;
        if (cache) {
            // Below server type 5 the setting is kept as 65536 on top of the lower part of SPARE6.
            // The remainder removes it first, so repeating CACHE does not add up: 65541 becomes 5
            // and then 65541 again, while NOCACHE stops at 5. Later types use bit 8 of FLAGS.
            if (old)
                builder.runStatement(std::string("UPDATE \"CLU$\" SET \"SPARE6\" = \"SPARE6\" % 65536") +
                                         (*cache ? " + 65536" : "") + " WHERE \"OBJ#\" = ?1",
                                     {object});
            else
                builder.runStatement(std::string("UPDATE \"CLU$\" SET \"FLAGS\" = \"FLAGS\" ") +
                                         (*cache ? "| 8" : "& ~8") + " WHERE \"OBJ#\" = ?1",
                                     {object});
        }
        if (degree) {
            // A clause without a degree is stored as 32767.
            const B::Value value = *degree ? B::Value(std::int64_t{**degree}) : B::Value(std::int64_t{32767});
            builder.runStatement(std::string("UPDATE \"CLU$\" SET ") + (old ? "\"SPARE5\"" : "\"DEGREE\"") +
                                     " = ?2 WHERE \"OBJ#\" = ?1",
                                 {object, value});
        }
    });
}

} // namespace oraemu
