// CREATE of stored program units and types: their source lines, status and dependencies.
#include "oraemu/sql/DictionaryDdl.h"

#include "oraemu/sql/DictionaryDdlInternal.h"

namespace oraemu {

namespace {

using B = DictionaryBuilder;

/// Lines as SOURCE$ keeps them: each with its line feed, the last one without when the text has none.
std::vector<std::string> sourceLines(const std::string& text)
{
    // Text "a\nb" gives "a\n" and "b", while "a\n" gives one line, since start then equals the
    // size. Empty text gives no lines.
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end + 1 - start));
        start = end + 1;
    }
    return lines;
}

} // namespace

// Cuts the source from the raw statement instead of rebuilding it from nodes, so its layout and
// comments survive, then queues the change that stores it. A kind word must stand before the name,
// because the node at kindAt - 1 is read without a further check.
void DictionaryDdl::createUnit(const NodeList& nodes, std::size_t at, B::UnitKind kind, bool replace)
{
    // readName moves at past the name, but its first node is still needed to find the kind word
    // and to cut out the owner.
    const std::size_t nameAt = at;
    const Name name = readName(nodes, at);
    const std::string owner =
        ownerFor(name, {kind == B::UnitKind::Type || kind == B::UnitKind::TypeBody ? "CREATE ANY TYPE"
                                                                                   : "CREATE ANY PROCEDURE"});
    // The source as the dictionary keeps it: from the unit's kind word on, the owner left out.
    std::size_t kindAt = nameAt;
    // Walks back over words such as BODY. In CREATE OR REPLACE PACKAGE BODY S.P the name is node
    // 5, and the walk stops with kindAt at 4, so the text starts at PACKAGE, node 3.
    while (kindAt > 0 && !isAny(nodes[kindAt - 1], {"PROCEDURE", "FUNCTION", "PACKAGE", "TYPE"}))
        --kindAt;
    std::string text = std::string(sql_.substr(static_cast<std::size_t>(offsetOf(nodes[kindAt - 1]))));
    if (name.qualified) {
        // Both offsets are relative to the kind word, where text now begins. For PROCEDURE S.P IS,
        // from is 10 and to is 12, which leaves PROCEDURE P IS.
        const std::size_t from =
            static_cast<std::size_t>(offsetOf(nodes[nameAt])) - static_cast<std::size_t>(offsetOf(nodes[kindAt - 1]));
        const std::size_t to = static_cast<std::size_t>(offsetOf(nodes[nameAt + 2])) -
                               static_cast<std::size_t>(offsetOf(nodes[kindAt - 1]));
        text.erase(from, to - from);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\r' || text.back() == '\t'))
        text.pop_back();
    const int offset = name.offset;
    const int type = static_cast<int>(kind);
    result_.dictionaryChanges.push_back([=](B& builder) {
        if (auto existing = builder.findObject(owner, name.object, type)) {
            // Without OR REPLACE a unit of the same type and name is an error; with it, the old
            // entry is dropped before the new one is written.
            if (!replace)
                throw OraError(ora::kNameInUse, {}, offset);
            builder.dropObject(*existing);
        } else if (type != 11 && type != 14 && typeOf(builder, owner, name.object, {2, 4, 5, 6, 7, 8, 9, 13}) != 0) {
            // An object of another type holding the name is an error even with OR REPLACE. Types
            // 11 and 14 skip this test because a body shares the name of its specification.
            throw OraError(ora::kNameInUse, {}, offset);
        }
        // A type specification is stored through addObjectType, so its SOURCE$ rows are written
        // here, numbered from 1. The other kinds hand their lines to addProgramUnit.
        if (type == 13) {
            builder.addObjectType(owner, name.object,
                                  text.find(" TABLE OF ") != std::string::npos ||
                                      text.find(" VARRAY") != std::string::npos);
            // The number can be asked for only after addObjectType has made the object.
            const int number = builder.objectNumber(owner, name.object, 13);
            const std::vector<std::string> lines = sourceLines(text);
            for (std::size_t i = 0; i < lines.size(); ++i)
                builder.runStatement(
                    "INSERT INTO \"SOURCE$\" (\"OBJ#\", \"LINE\", \"SOURCE\") VALUES (?1, ?2, ?3)",
                    {B::Value(std::int64_t{number}), B::Value(static_cast<std::int64_t>(i + 1)), B::Value(lines[i])});
            addDependencies(builder, owner, name.object, type, text, {});
            return;
        }
        builder.addProgramUnit(owner, name.object, kind, sourceLines(text), !text.empty());
        // A body depends on its specification first.
        std::vector<B::Dependency> leading;
        // Package body 11 goes with package 9 and type body 14 with type 13; 0 means there is no
        // specification. A body whose specification is absent is still created, just without this
        // dependency.
        const int specification = type == 11 ? 9 : type == 14 ? 13 : 0;
        if (specification != 0 && builder.findObject(owner, name.object, specification))
            leading.push_back({owner, name.object, type, owner, name.object, specification, false, {}});
        addDependencies(builder, owner, name.object, type, text, leading);
    });
}

} // namespace oraemu
