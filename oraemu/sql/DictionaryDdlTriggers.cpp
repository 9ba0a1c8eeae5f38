// ALTER TRIGGER: ENABLE and DISABLE set the trigger's status; COMPILE reads its stored body again, which decides
// whether it is valid, and keeps its status.
#include "oraemu/OraError.h"
#include "oraemu/sql/DictionaryDdl.h"

namespace oraemu {

void DictionaryDdl::alterTrigger(const NodeList& nodes)
{
    std::size_t at = 2;
    const Name name = readName(nodes, at);
    if (name.owner != context_.user && context_.user != "SYS" &&
        !context_.catalog->hasSystemPrivilege("ALTER ANY TRIGGER"))
        throw OraError(ora::kInsufficientPrivileges, {}, name.offset);
    if (at >= nodes.size())
        failAtEnd(922);
    enum class Action { Enable, Disable, Compile } action = Action::Compile;
    if (isWord(nodes[at], "ENABLE")) {
        action = Action::Enable;
        ++at;
    } else if (isWord(nodes[at], "DISABLE")) {
        action = Action::Disable;
        ++at;
    } else if (isWord(nodes[at], "COMPILE")) {
        ++at;
        // COMPILE [DEBUG] [name = value ...] [REUSE SETTINGS]: the settings change nothing kept here.
        if (wordAt(nodes, at, "DEBUG"))
            ++at;
        while (at + 2 < nodes.size() && isAnyWord(nodes[at]) && isSymbol(nodes[at + 1], "=") &&
               !wordAt(nodes, at, "REUSE"))
            at += 3;
        if (wordAt(nodes, at, "REUSE") && wordAt(nodes, at + 1, "SETTINGS"))
            at += 2;
    } else {
        fail(922, nodes[at]); // missing or invalid option
    }
    if (at < nodes.size())
        fail(ora::kNotProperlyEnded, nodes[at]);
    const std::string owner = name.owner;
    const std::string trigger = name.object;
    const int offset = name.offset;
    result_.dictionaryChanges.push_back([=](B& builder) {
        const auto number = builder.findObject(owner, trigger, 12);
        if (!number)
            throw OraError(4080, trigger, offset); // trigger does not exist
        const B::Value object(std::int64_t{*number});
        if (action != Action::Compile) {
            builder.runStatement("UPDATE \"TRIGGER$\" SET \"ENABLED\" = ?2 WHERE \"OBJ#\" = ?1",
                                 {object, B::Value(std::int64_t{action == Action::Enable ? 1 : 0})});
            return;
        }
        // A unit is valid unless its text is empty, as at CREATE.
        const char* body = builder.profile().serverType() < 5 ? "\"ACTION\"" : "\"ACTION#\"";
        const auto valid = builder.queryIntegers(
            std::string("SELECT ifnull(length(") + body + "), 0) > 0 FROM \"TRIGGER$\" WHERE \"OBJ#\" = ?1", {*number});
        const bool isValid = !valid.empty() && valid[0][0] != 0;
        builder.runStatement("UPDATE \"OBJ$\" SET \"STATUS\" = ?2 WHERE \"OBJ#\" = ?1",
                             {object, B::Value(std::int64_t{isValid ? 1 : 5})});
    });
}

} // namespace oraemu
