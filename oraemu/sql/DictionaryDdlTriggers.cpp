// CREATE TRIGGER; ALTER TRIGGER: ENABLE and DISABLE set the trigger's status; COMPILE reads its stored body
// again, which decides whether it is valid, and keeps its status.
#include "oraemu/OraError.h"
#include "oraemu/sql/DictionaryDdl.h"

#include <algorithm>
#include <stdexcept>

namespace oraemu {

// Reads the whole statement first and queues a single dictionary change. Privilege and syntax
// errors are thrown here, while a trigger that does not exist is reported only when the queued
// change runs against the builder.
void DictionaryDdl::alterTrigger(const NodeList& nodes)
{
    std::size_t at = 2;
    const Name name = readName(nodes, at);
    // One's own trigger needs no privilege. Another owner's trigger needs SYS as the user or ALTER
    // ANY TRIGGER.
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
        // Each setting takes three nodes. For ALTER TRIGGER T COMPILE DEBUG X = 1 REUSE SETTINGS,
        // at moves from 5 to 8 here and then to 10, the end of the list.
        while (at + 2 < nodes.size() && isAnyWord(nodes[at]) && isSymbol(nodes[at + 1], "=") &&
               !wordAt(nodes, at, "REUSE"))
            at += 3;
        if (wordAt(nodes, at, "REUSE") && wordAt(nodes, at + 1, "SETTINGS"))
            at += 2;
    } else {
        fail(922, nodes[at]); // missing or invalid option
    }
    // Whatever the chosen action did not consume is an error, so a second action in the same
    // statement is refused.
    if (at < nodes.size())
        fail(ora::kNotProperlyEnded, nodes[at]);
    // The change is stored in result_ and can run after this call has returned, so it captures
    // copies rather than references to nodes or name.
    const std::string owner = name.owner;
    const std::string trigger = name.object;
    const int offset = name.offset;
    result_.dictionaryChanges.push_back([=](B& builder) {
        // 12 is the type number under which triggers are looked up, here and in createTrigger.
        const auto number = builder.findObject(owner, trigger, 12);
        if (!number)
            throw OraError(4080, trigger, offset); // trigger does not exist
        const B::Value object(std::int64_t{*number});
        // ENABLE and DISABLE return before the status is computed, so an invalid trigger that is
        // enabled stays invalid.
        if (action != Action::Compile) {
            builder.runStatement("UPDATE \"TRIGGER$\" SET \"ENABLED\" = ?2 WHERE \"OBJ#\" = ?1",
                                 {object, B::Value(std::int64_t{action == Action::Enable ? 1 : 0})});
            return;
        }
        // A unit is valid unless its text is empty, as at CREATE.
        const char* body = builder.profile().serverType() < 5 ? "\"ACTION\"" : "\"ACTION#\"";
        // A null body counts as length 0 through ifnull and gives 0. A missing row gives an empty
        // result, which is also taken as invalid. The status written is then 1 for valid and 5 for
        // invalid.
        const auto valid = builder.queryIntegers(
            std::string("SELECT ifnull(length(") + body + "), 0) > 0 FROM \"TRIGGER$\" WHERE \"OBJ#\" = ?1", {*number});
        const bool isValid = !valid.empty() && valid[0][0] != 0;
        builder.runStatement("UPDATE \"OBJ$\" SET \"STATUS\" = ?2 WHERE \"OBJ#\" = ?1",
                             {object, B::Value(std::int64_t{isValid ? 1 : 5})});
    });
}

// The nodes hold the header only; the body is cut from the raw statement text after the last
// header token. Name conflicts and the base table are checked in the queued change, because they
// depend on the dictionary as it is when that change runs.
void DictionaryDdl::createTrigger(const NodeList& nodes, std::size_t at, bool replace)
{
    const Name name = readName(nodes, at);
    B::Trigger trigger;
    trigger.owner = ownerFor(name, {"CREATE ANY TRIGGER"});
    trigger.name = name.object;
    // Kept because at moves on through the clauses; the description is later rebuilt from this
    // node.
    const std::size_t headerStart = at;
    if (wordAt(nodes, at, "BEFORE")) {
        trigger.timing = B::TriggerTiming::Before;
        ++at;
    } else if (wordAt(nodes, at, "AFTER")) {
        trigger.timing = B::TriggerTiming::After;
        ++at;
    } else if (wordAt(nodes, at, "INSTEAD") && wordAt(nodes, at + 1, "OF")) {
        trigger.timing = B::TriggerTiming::InsteadOf;
        // The name after ON is read the same way for a table and a view, and that branch leaves
        // base alone, so the timing has to settle it here.
        trigger.base = B::TriggerBase::View;
        at += 2;
    } else {
        failAt(969, nodes, at); // missing ON keyword
    }
    // INSERT OR UPDATE OF A, B ON T gives the events INSERT and UPDATE and the update columns A
    // and B.
    while (at < nodes.size() && !isWord(nodes[at], "ON")) {
        if (isAny(nodes[at], {"INSERT", "UPDATE", "DELETE"})) {
            trigger.events.push_back(nameOf(nodes[at++]));
            if (trigger.events.back() == "UPDATE" && wordAt(nodes, at, "OF")) {
                ++at;
                // Stops at OR as well as ON, so that in UPDATE OF A OR DELETE the word DELETE goes
                // back to the outer loop as an event and is not taken for a column.
                while (at < nodes.size() && !isWord(nodes[at], "ON") && !isWord(nodes[at], "OR")) {
                    if (!isSymbol(nodes[at], ","))
                        trigger.updateColumns.push_back(nameOf(nodes[at]));
                    ++at;
                }
            }
        } else if (isWord(nodes[at], "OR")) {
            ++at;
        } else if (isAnyWord(nodes[at])) {
            // Any other word is taken as an event name of one word, which lets system events
            // through without a list of them.
            trigger.events.push_back(nameOf(nodes[at++]));
        } else {
            fail(969, nodes[at]);
        }
    }
    if (!wordAt(nodes, at, "ON"))
        failAt(969, nodes, at);
    ++at;
    if (wordAt(nodes, at, "DATABASE")) {
        trigger.base = B::TriggerBase::Database;
        ++at;
    } else if (wordAt(nodes, at, "SCHEMA") || (at + 2 < nodes.size() && isWord(nodes[at + 2], "SCHEMA"))) {
        // SCHEMA stands alone, or after an owner and a dot, so one or three nodes are consumed.
        // Only the longer form sets baseOwner.
        trigger.base = B::TriggerBase::Schema;
        if (!wordAt(nodes, at, "SCHEMA"))
            trigger.baseOwner = nameOf(nodes[at]);
        at += wordAt(nodes, at, "SCHEMA") ? 1 : 3;
    } else {
        const Name base = readName(nodes, at);
        trigger.baseOwner = base.owner;
        trigger.baseName = base.object;
    }
    if (wordAt(nodes, at, "REFERENCING")) {
        ++at;
        // AS is optional: NEW AS N puts the alias two nodes on, OLD O puts it one node on. The
        // bound at + 2 keeps both positions inside the list.
        while (at + 2 < nodes.size() && isAny(nodes[at], {"NEW", "OLD", "PARENT"})) {
            const std::string which = nameOf(nodes[at]);
            const std::size_t alias = wordAt(nodes, at + 1, "AS") ? at + 2 : at + 1;
            const std::string value = nameOf(nodes[alias]);
            if (which == "NEW")
                trigger.newName = value;
            else if (which == "OLD")
                trigger.oldName = value;
            else
                trigger.parentName = value;
            at = alias + 1;
        }
    }
    if (wordAt(nodes, at, "FOR") && wordAt(nodes, at + 1, "EACH") && wordAt(nodes, at + 2, "ROW")) {
        trigger.eachRow = true;
        at += 3;
    }
    if (wordAt(nodes, at, "ENABLE") || wordAt(nodes, at, "DISABLE")) {
        trigger.enabled = wordAt(nodes, at, "ENABLE");
        ++at;
    }
    // Only the text inside the parentheses is kept. WHEN and its group are the last two nodes of a
    // header, which is how the description finds them at at - 2 and leaves them out.
    if (wordAt(nodes, at, "WHEN") && at + 1 < nodes.size() && nodes[at + 1].kind == SqlNode::Kind::Group) {
        trigger.when = textOf(nodes[at + 1].children, 0, nodes[at + 1].children.size());
        at += 2;
    }
    // The optional clauses are accepted only in the order read above; one out of place ends up
    // here.
    if (at < nodes.size())
        fail(ora::kNotProperlyEnded, nodes[at]);
    // The body follows the header that was read as SQL.
    std::size_t bodyStart = 0;
    // Finds where the last header token ends in sql_. The End token is skipped because it stands
    // for no header text.
    for (const SqlToken& t : tokens_) {
        if (t.kind != TokenKind::End)
            bodyStart = std::max<std::size_t>(bodyStart, t.offset + t.length);
    }
    // The min keeps substr from throwing when the computed start lies beyond the text.
    std::string body = std::string(sql_.substr(std::min(bodyStart, sql_.size())));
    while (!body.empty() &&
           (body.front() == ' ' || body.front() == '\n' || body.front() == '\r' || body.front() == '\t'))
        body.erase(0, 1);
    while (!body.empty() && (body.back() == ' ' || body.back() == '\n' || body.back() == '\r'))
        body.pop_back();
    if (body.empty())
        failAtEnd(ora::kUnexpectedEnd);
    // CALL P(1) is stored as P(1) with the call flag set. The word must be all upper or all lower
    // case and followed by one space.
    if (body.size() > 5 && (body.compare(0, 5, "CALL ") == 0 || body.compare(0, 5, "call ") == 0)) {
        trigger.call = true;
        body = body.substr(5);
    }
    trigger.body = body;
    // The description is the header from the name on, as the server keeps it.
    trigger.description = (name.qualified ? name.owner + "." : std::string()) + name.object + "\n" +
                          textOf(nodes, headerStart, wordAt(nodes, at - 2, "WHEN") ? at - 2 : at) + "\n";
    const int offset = name.offset;
    result_.dictionaryChanges.push_back([=](B& builder) {
        // An existing trigger is dropped before the new one is added, and only with OR REPLACE;
        // otherwise its name is in use.
        if (auto existing = builder.findObject(trigger.owner, trigger.name, 12)) {
            if (!replace)
                throw OraError(ora::kNameInUse, {}, offset);
            builder.dropObject(*existing);
        }
        if (trigger.base == B::TriggerBase::Table) {
            // A base name written without an owner belongs to the trigger's owner, not to the
            // current user.
            const std::string owner = trigger.baseOwner.empty() ? trigger.owner : trigger.baseOwner;
            if (!builder.findObject(owner, trigger.baseName, 2))
                throw OraError(ora::kTableNotFound, {}, offset);
        }
        // The builder reports a combination it cannot store as invalid_argument; it becomes an
        // Oracle error at the trigger's name.
        try {
            builder.addTrigger(trigger);
        } catch (const std::invalid_argument&) {
            throw OraError(4079, {}, offset); // invalid trigger specification
        }
        // A trigger depends on the table or view it fires on, then on what its body names.
        std::vector<B::Dependency> leading;
        const std::string baseOwner = trigger.baseOwner.empty() ? trigger.owner : trigger.baseOwner;
        // Looks for a table (2) first and a view (4) second. Once one is found, leading is no
        // longer empty, so at most one base dependency is recorded. DATABASE and SCHEMA triggers
        // get none.
        for (int baseType : {2, 4}) {
            if ((trigger.base == B::TriggerBase::Table || trigger.base == B::TriggerBase::View) && leading.empty() &&
                builder.findObject(baseOwner, trigger.baseName, baseType))
                leading.push_back({trigger.owner, trigger.name, 12, baseOwner, trigger.baseName, baseType, false, {}});
        }
        addDependencies(builder, trigger.owner, trigger.name, 12, trigger.body, leading);
    });
}

} // namespace oraemu
