// The clauses of DDL that came with a release: a profile before it refuses them as its server does, whose SQL
// Reference does not have them.
#include "oraemu/sql/DictionaryDdl.h"

namespace oraemu {

namespace {

constexpr int kRelease9_2 = 10;  ///< RENAME COLUMN of a table
constexpr int kRelease10_1 = 12; ///< DROP ... PURGE, DROP MATERIALIZED VIEW ... PRESERVE TABLE, BINARY_FLOAT

} // namespace

void DictionaryDdl::refuseLaterClauses(const NodeList& nodes) const
{
    const int serverType = context_.catalog->serverType();
    if (serverType >= kRelease10_1 || nodes.empty())
        return;
    const bool alterTable = isWord(nodes[0], "ALTER") && wordAt(nodes, 1, "TABLE");
    const bool createTable = isWord(nodes[0], "CREATE") && [&] {
        for (std::size_t at = 1; at < nodes.size() && at < 4; ++at) {
            if (isWord(nodes[at], "TABLE"))
                return true;
        }
        return false;
    }();
    if (isWord(nodes[0], "DROP")) {
        const bool table = wordAt(nodes, 1, "TABLE");
        const bool materialized =
            (wordAt(nodes, 1, "MATERIALIZED") && wordAt(nodes, 2, "VIEW")) || wordAt(nodes, 1, "SNAPSHOT");
        for (std::size_t at = 2; at < nodes.size(); ++at) {
            if ((table && isWord(nodes[at], "PURGE")) ||
                (materialized && isWord(nodes[at], "PRESERVE") && wordAt(nodes, at + 1, "TABLE")))
                fail(ora::kNotProperlyEnded, nodes[at]);
        }
    }
    if (alterTable && serverType < kRelease9_2) {
        for (std::size_t at = 2; at + 1 < nodes.size(); ++at) {
            if (isWord(nodes[at], "RENAME") && isWord(nodes[at + 1], "COLUMN"))
                fail(14155, nodes[at + 1]); // missing PARTITION or SUBPARTITION keyword
        }
    }
    if (alterTable || createTable) {
        // The binary floating-point types, at any depth of the column list.
        std::vector<const NodeList*> pending{&nodes};
        while (!pending.empty()) {
            const NodeList* list = pending.back();
            pending.pop_back();
            for (const SqlNode& node : *list) {
                if (node.kind == SqlNode::Kind::Group)
                    pending.push_back(&node.children);
                else if (isWord(node, "BINARY_FLOAT") || isWord(node, "BINARY_DOUBLE"))
                    fail(902, node); // invalid datatype
            }
        }
    }
}

} // namespace oraemu
