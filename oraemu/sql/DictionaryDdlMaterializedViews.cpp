// ALTER MATERIALIZED VIEW ... COMPILE: the view's query compiled as its owner's makes it valid again.
#include "oraemu/sql/DictionaryDdl.h"

#include "oraemu/sql/DictionaryDdlInternal.h"
#include "oraemu/sql/SqlTranslator.h"

namespace oraemu {

void DictionaryDdl::alterMaterializedView(const NodeList& nodes, std::size_t at)
{
    const Name name = readName(nodes, at);
    if (!wordAt(nodes, at, "COMPILE"))
        fail(ora::kInvalidSqlStatement, at < nodes.size() ? nodes[at] : nodes[0],
             "ALTER MATERIALIZED VIEW ... " + (at < nodes.size() ? textOf(nodes[at]) : std::string()));
    ++at;
    if (at < nodes.size())
        fail(ora::kNotProperlyEnded, nodes[at]);
    const std::string owner = ownerFor(name, {"ALTER ANY MATERIALIZED VIEW", "ALTER ANY SNAPSHOT"});
    const std::string missing = "\"" + owner + "\".\"" + name.object + "\"";
    const std::optional<std::string> query = context_.catalog->materializedViewQuery(owner, name.object);
    if (!query)
        throw OraError(12003, missing, name.offset); // materialized view does not exist
    // A query that no longer compiles (a master dropped) leaves the view invalid; the statement itself succeeds.
    TranslationContext nested = context_;
    nested.user = owner;
    nested.currentSchema = owner;
    struct SchemaGuard {
        TranslationCatalog* catalog;
        std::string before;
        ~SchemaGuard() { catalog->swapCurrentSchema(before); }
    } guard{context_.catalog, context_.catalog->swapCurrentSchema(owner)};
    bool compiles = true;
    try {
        SqlTranslator(nested).translate(*query);
    } catch (const OraError&) {
        compiles = false;
    }
    const int offset = name.offset;
    result_.dictionaryChanges.push_back([=](DictionaryBuilder& builder) {
        const auto number = builder.findObject(owner, name.object, 42);
        if (!number)
            throw OraError(12003, missing, offset);
        builder.setMaterializedViewValid(*number, compiles);
    });
}

} // namespace oraemu
