// One declared element of a document type: its handler, children and attributes.
#pragma once

#include "foundation/xml/AttributeDef.h"
#include "foundation/xml/NameIndex.h"

#include <memory>
#include <string>
#include <vector>

namespace XmlSaxParser {

class EltHandler;

class EltEntry {
public:
    /// Constructs the element's handler in the memory given and returns it.
    using CreateFunction = EltHandler* (*)(void* memory);

    EltEntry(int id, const wchar_t* tag, unsigned handlerSize, CreateFunction create);
    ~EltEntry();

    EltEntry(const EltEntry&) = delete;
    EltEntry& operator=(const EltEntry&) = delete;

    /// Inserts the child at its place by tag; fails for a duplicate tag, and for a second
    /// child of the document entry. The child is not owned.
    void addChild(EltEntry* child);
    /// Inserts a new declaration at its place by name; fails for a duplicate name and for
    /// the document entry.
    void addAttributeDef(const wchar_t* name, int kind, const wchar_t* defaultValue, const wchar_t* const* values);

    /// Null when absent.
    const EltEntry* findChild(const wchar_t* tag) const noexcept;
    /// Null when absent.
    const AttributeDef* findAttributeDef(const wchar_t* name) const noexcept;

    int getId() const noexcept { return id_; }
    const wchar_t* getTag() const noexcept { return tag_.c_str(); }
    unsigned getHandlerSize() const noexcept { return handlerSize_; }
    CreateFunction getCreateFunction() const noexcept { return create_; }
    /// The number of #REQUIRED declarations.
    int getRequiredCount() const noexcept { return requiredCount_; }
    /// Sorted by tag.
    const std::vector<EltEntry*>& getChildren() const noexcept { return children_; }
    /// Sorted by name.
    const std::vector<std::unique_ptr<AttributeDef>>& getAttributeDefs() const noexcept { return attributeDefs_; }
    /// id=<id>, tag="<tag>", for messages.
    std::wstring getDescription() const;

private:
    int id_;
    std::wstring tag_;
    unsigned handlerSize_;
    CreateFunction create_;
    std::vector<EltEntry*> children_;
    std::vector<std::unique_ptr<AttributeDef>> attributeDefs_;
    // The same children and declarations by exact name, for the lookups of every start tag.
    NameIndex<EltEntry> childIndex_;
    NameIndex<AttributeDef> attributeIndex_;
    int requiredCount_ = 0;
};

} // namespace XmlSaxParser
