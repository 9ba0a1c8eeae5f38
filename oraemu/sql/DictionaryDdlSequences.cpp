// CREATE SEQUENCE and ALTER SEQUENCE.
#include "oraemu/sql/DictionaryDdl.h"

#include "oraemu/sql/DictionaryDdlInternal.h"

namespace oraemu {

// Turns CREATE SEQUENCE and ALTER SEQUENCE into changes to the emulated dictionary. Both methods
// walk the clauses with one index, at, and fail on the first word they do not know. Neither writes
// to the dictionary while it reads: the work goes into a function added to
// result_.dictionaryChanges, which holds copies of what was read and acts once it is called with a
// builder. The checks against existing objects sit in that function, so they see the dictionary as
// it is then, and report the position saved while reading.
void DictionaryDdl::createSequence(const NodeList& nodes, std::size_t at)
{
    const Name name = readName(nodes, at);
    B::Sequence sequence;
    sequence.owner = ownerFor(name, {"CREATE ANY SEQUENCE"});
    sequence.name = name.object;
    std::optional<std::string> start;
    bool descending = false;
    // Reads a number with an optional sign and steps past it. The value stays text, since a limit
    // of 27 digits does not fit a 64-bit integer. A plus sign is dropped: + 5 gives "5" and - 5
    // gives "-5".
    const auto number = [&]() {
        std::string text;
        if (at < nodes.size() && (isSymbol(nodes[at], "-") || isSymbol(nodes[at], "+"))) {
            if (isSymbol(nodes[at], "-"))
                text = "-";
            ++at;
        }
        const SqlToken* t = at < nodes.size() ? token(nodes[at]) : nullptr;
        if (t == nullptr || t->kind != TokenKind::Number)
            failAt(ora::kInvalidNumber, nodes, at);
        ++at;
        return text + t->value;
    };
    while (at < nodes.size()) {
        if (wordAt(nodes, at, "INCREMENT") && wordAt(nodes, at + 1, "BY")) {
            at += 2;
            sequence.incrementBy = number();
            // The direction comes from the sign in the text: INCREMENT BY -2 gives "-2" and so a
            // descending sequence.
            descending = !sequence.incrementBy.empty() && sequence.incrementBy[0] == '-';
        } else if (wordAt(nodes, at, "START") && wordAt(nodes, at + 1, "WITH")) {
            at += 2;
            start = number();
        } else if (wordAt(nodes, at, "MAXVALUE")) {
            ++at;
            sequence.maxValue = number();
        } else if (wordAt(nodes, at, "MINVALUE")) {
            ++at;
            sequence.minValue = number();
        } else if (wordAt(nodes, at, "NOMAXVALUE") || wordAt(nodes, at, "NOMINVALUE")) {
            ++at;
        } else if (wordAt(nodes, at, "CYCLE") || wordAt(nodes, at, "NOCYCLE")) {
            sequence.cycle = wordAt(nodes, at, "CYCLE");
            ++at;
        } else if (wordAt(nodes, at, "ORDER") || wordAt(nodes, at, "NOORDER")) {
            sequence.order = wordAt(nodes, at, "ORDER");
            ++at;
        } else if (wordAt(nodes, at, "CACHE")) {
            ++at;
            // The string number() returns lives to the end of this expression, so the pointer from
            // c_str() holds while strtol reads it.
            sequence.cache = static_cast<int>(std::strtol(number().c_str(), nullptr, 10));
        } else if (wordAt(nodes, at, "NOCACHE")) {
            sequence.cache = 0;
            ++at;
        } else {
            fail(ora::kInvalidSqlStatement, nodes[at], "near " + textOf(nodes[at]));
        }
    }
    // Done after the loop because the clauses come in any order: MAXVALUE may stand before the
    // INCREMENT BY that sets the direction. Limits still at the ascending defaults become the
    // descending ones.
    if (descending) {
        sequence.maxValue = sequence.maxValue == "999999999999999999999999999" ? "-1" : sequence.maxValue;
        sequence.minValue = sequence.minValue == "1" ? "-99999999999999999999999999" : sequence.minValue;
    }
    // Without START WITH an ascending sequence begins at its minimum and a descending one at its
    // maximum. INCREMENT BY -1 alone therefore starts at "-1".
    sequence.lastNumber = start.value_or(descending ? sequence.maxValue : sequence.minValue);
    const int offset = name.offset;
    result_.dictionaryChanges.push_back([=](B& builder) {
        if (typeOf(builder, sequence.owner, sequence.name, {2, 4, 5, 6, 7, 8, 9, 3, 42}) != 0)
            throw OraError(ora::kNameInUse, {}, offset);
        builder.addSequence(sequence);
    });
}

// Collects pairs of a SEQ$ column and its new value, then updates them one by one. START WITH has
// no branch here, so it ends in the error at the bottom of the loop.
void DictionaryDdl::alterSequence(const NodeList& nodes)
{
    std::size_t at = 2;
    const Name name = readName(nodes, at);
    const std::string owner = ownerFor(name, {"ALTER ANY SEQUENCE"});
    const int offset = name.offset;
    std::vector<std::pair<std::string, std::string>> changes; // column, value
    const auto number = [&]() {
        std::string text;
        if (at < nodes.size() && isSymbol(nodes[at], "-")) {
            text = "-";
            ++at;
        }
        const SqlToken* t = at < nodes.size() ? token(nodes[at]) : nullptr;
        if (t == nullptr || t->kind != TokenKind::Number)
            failAt(ora::kInvalidNumber, nodes, at);
        ++at;
        return text + t->value;
    };
    // The dictionary column for CYCLE has another name in profiles below 5, and the UPDATE must
    // use the one that exists.
    const bool old = context_.catalog->serverType() < 5;
    while (at < nodes.size()) {
        if (wordAt(nodes, at, "INCREMENT") && wordAt(nodes, at + 1, "BY")) {
            at += 2;
            changes.emplace_back("INCREMENT$", number());
        } else if (wordAt(nodes, at, "MAXVALUE")) {
            ++at;
            changes.emplace_back("MAXVALUE", number());
        } else if (wordAt(nodes, at, "MINVALUE")) {
            ++at;
            changes.emplace_back("MINVALUE", number());
        } else if (wordAt(nodes, at, "NOMAXVALUE")) {
            ++at;
            changes.emplace_back("MAXVALUE", "999999999999999999999999999");
        } else if (wordAt(nodes, at, "NOMINVALUE")) {
            ++at;
            changes.emplace_back("MINVALUE", "1");
        } else if (wordAt(nodes, at, "CYCLE") || wordAt(nodes, at, "NOCYCLE")) {
            changes.emplace_back(old ? "CYCLE" : "CYCLE#", wordAt(nodes, at, "CYCLE") ? "1" : "0");
            ++at;
        } else if (wordAt(nodes, at, "ORDER") || wordAt(nodes, at, "NOORDER")) {
            changes.emplace_back("ORDER$", wordAt(nodes, at, "ORDER") ? "1" : "0");
            ++at;
        } else if (wordAt(nodes, at, "CACHE")) {
            ++at;
            changes.emplace_back("CACHE", number());
        } else if (wordAt(nodes, at, "NOCACHE")) {
            changes.emplace_back("CACHE", "0");
            ++at;
        } else {
            fail(ora::kInvalidSqlStatement, nodes[at], "ALTER SEQUENCE ... " + textOf(nodes[at]));
        }
    }
    result_.dictionaryChanges.push_back([=](B& builder) {
        const auto object = builder.findObject(owner, name.object, 6);
        if (!object)
            throw OraError(2289, {}, offset); // sequence does not exist
        // The updates run in the order written, so the last of two equal clauses wins. Column
        // names are literals of this method and go into the text; values are bound. With no clause
        // read, only the existence check above takes place.
        for (const auto& [column, value] : changes)
            builder.runStatement("UPDATE \"SEQ$\" SET \"" + column + "\" = ?2 WHERE \"OBJ#\" = ?1",
                                 {B::Value(std::int64_t{*object}), B::Value(value)});
    });
}

} // namespace oraemu
