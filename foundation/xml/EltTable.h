// The declared elements, children and attributes of one document type.
#pragma once

#include "foundation/xml/EltEntry.h"

#include <map>
#include <memory>

namespace XmlSaxParser {

/// Element record of a static table; the array ends at the first record without a tag.
struct EltDef {
    int id;
    const wchar_t* tag;
    unsigned handlerSize;
    EltEntry::CreateFunction create;
};

/// Child record of a static table; the array ends at the record (0, 0).
struct ChildDef {
    int parentId;
    int childId;
};

/// Attribute record of a static table; the array ends at the first record without a name.
struct AttrDef {
    int eltId;
    const wchar_t* name;
    int kind;
    const wchar_t* defaultValue;
    const wchar_t* const* values; ///< null-terminated, or null
};

class EltTable {
public:
    EltTable();
    EltTable(const EltDef* elements, const ChildDef* children, const AttrDef* attributes);
    virtual ~EltTable();

    EltTable(const EltTable&) = delete;
    EltTable& operator=(const EltTable&) = delete;

    void addElements(const EltDef* elements);
    void addElement(int id, const wchar_t* tag, unsigned handlerSize, EltEntry::CreateFunction create);
    void addChildren(const ChildDef* children);
    void addChild(int parentId, int childId);
    void addAttributes(const AttrDef* attributes);
    void addAttribute(int eltId, const wchar_t* name, int kind, const wchar_t* defaultValue,
                      const wchar_t* const* values);

    /// Null when absent.
    const EltEntry* getEntry(int id) const noexcept;
    /// The size of the largest handler of all elements.
    unsigned getMaxHandlerSize() const noexcept { return maxHandlerSize_; }
    /// True while no element has been added.
    bool isEmpty() const noexcept { return entries_.empty(); }

private:
    std::map<int, std::unique_ptr<EltEntry>> entries_;
    unsigned maxHandlerSize_ = 0;
};

} // namespace XmlSaxParser
