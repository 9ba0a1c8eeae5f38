/*
 * Builds the element declarations that steer Parser, from static arrays or single calls, and
 * throws SAXException for records that don't fit together. A map keyed by id owns the entries,
 * while the links from parent to child are plain pointers; they hold because entries sit on the
 * heap and are not removed before the table goes. Elements must be added before the child and
 * attribute records that name their ids. Id 0 is the document element, whose handler Parser pushes
 * first.
 */
#include "foundation/xml/EltTable.h"

#include "foundation/xml/SAXException.h"

#include "foundation/util/NumberText.h"

#include <string>

namespace XmlSaxParser {

namespace {

std::wstring idText(int id)
{
    return orvo::util::decimalText(id);
}

} // namespace

EltTable::EltTable() = default;

EltTable::EltTable(const EltDef* elements, const ChildDef* children, const AttrDef* attributes)
{
    addElements(elements);
    addChildren(children);
    addAttributes(attributes);
}

EltTable::~EltTable() = default;

void EltTable::addElements(const EltDef* elements)
{
    for (const EltDef* def = elements; def && def->tag; ++def)
        addElement(def->id, def->tag, def->handlerSize, def->create);
}

void EltTable::addElement(int id, const wchar_t* tag, unsigned handlerSize, EltEntry::CreateFunction create)
{
    if (!tag)
        throw SAXException(SaxErrorCode::TableOrCall, 0,
                           L"EltTable::addElement(): NULL pointer passed for name of element (id=" + idText(id) +
                               L").");
    // Checked first because emplace() would silently keep the old entry and drop the new one.
    if (entries_.count(id) != 0)
        throw SAXException(SaxErrorCode::TableOrCall, 0,
                           L"EltTable::addElement(): Attempt to add element \"" + std::wstring(tag) +
                               L"\" with duplicate ID of " + idText(id) + L".");
    if (handlerSize == 0)
        throw SAXException(SaxErrorCode::TableOrCall, 0,
                           L"EltTable::addElement(): size of zero passed for element (id=" + idText(id) + L").");
    if (!create)
        throw SAXException(SaxErrorCode::TableOrCall, 0,
                           L"EltTable::addElement(): NULL address passed for create function for element (id=" +
                               idText(id) + L").");
    entries_.emplace(id, std::make_unique<EltEntry>(id, tag, handlerSize, create));
    // Parser copies this maximum as its slot size when constructed, and pushHandler() refuses a
    // larger handler, so add all elements before creating a Parser. Sizes 40, 96 and 64 give 96.
    if (handlerSize > maxHandlerSize_)
        maxHandlerSize_ = handlerSize;
}

void EltTable::addChildren(const ChildDef* children)
{
    // One zero id doesn't end the array: (0, 5) puts element 5 under the document, while (3, 0)
    // reaches addChild() and throws.
    for (const ChildDef* def = children; def && (def->parentId != 0 || def->childId != 0); ++def)
        addChild(def->parentId, def->childId);
}

void EltTable::addChild(int parentId, int childId)
{
    if (childId == 0)
        throw SAXException(SaxErrorCode::TableOrCall, 0,
                           L"EltTable::addChild(): Element (id=" + idText(parentId) +
                               L") cannot have the document element (id=0) as a child,");
    const auto parent = entries_.find(parentId);
    if (parent == entries_.end())
        throw SAXException(SaxErrorCode::TableOrCall, 0,
                           L"EltTable::addChild(): Parent element (id=" + idText(parentId) + L") does not exist.");
    const auto child = entries_.find(childId);
    if (child == entries_.end())
        throw SAXException(SaxErrorCode::TableOrCall, 0,
                           L"EltTable::addChild(): Child element (id=" + idText(childId) + L") does not exist.");
    parent->second->addChild(child->second.get());
}

void EltTable::addAttributes(const AttrDef* attributes)
{
    // A null array adds nothing. When a record throws, those before it stay in the table.
    for (const AttrDef* def = attributes; def && def->name; ++def)
        addAttribute(def->eltId, def->name, def->kind, def->defaultValue, def->values);
}

void EltTable::addAttribute(int eltId, const wchar_t* name, int kind, const wchar_t* defaultValue,
                            const wchar_t* const* values)
{
    const auto entry = entries_.find(eltId);
    if (entry == entries_.end())
        throw SAXException(SaxErrorCode::TableOrCall, 0,
                           L"EltTable::addAttribute(): Element (id=" + idText(eltId) + L") not found for attribute \"" +
                               std::wstring(name ? name : L"") + L"\"");
    entry->second->addAttributeDef(name, kind, defaultValue, values);
}

// Parser::startParse() asks for id 0 here and throws on null.
const EltEntry* EltTable::getEntry(int id) const noexcept
{
    const auto pos = entries_.find(id);
    return pos == entries_.end() ? nullptr : pos->second.get();
}

} // namespace XmlSaxParser
