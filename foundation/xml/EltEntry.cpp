/*
 * Holds one element's tag, its child elements and its declared attributes. addChild and
 * addAttributeDef keep their vectors sorted by UTF-16 code units, refuse duplicates and rebuild
 * the matching index after an insertion; findChild and findAttributeDef ask only that index.
 * Children are plain pointers that the entry does not delete, while it owns its attribute
 * definitions.
 */
#include "foundation/xml/EltEntry.h"

#include "foundation/util/NumberText.h"
#include "foundation/xml/SAXException.h"

#include <algorithm>
#include <cstdint>

namespace XmlSaxParser {

namespace {

// The order of the UTF-16 code units: a code point above U+FFFF is a surrogate pair and
// sorts below U+E000..U+FFFF.
std::uint32_t unitOrderKey(wchar_t ch) noexcept
{
    const auto cp = static_cast<std::uint32_t>(ch);
    // Lifts this range above the last code point: U+E000 gets 0x11E000, while U+10FFFF keeps
    // 0x10FFFF. All other values keep their own order.
    return cp >= 0xE000 && cp <= 0xFFFF ? cp + 0x110000 : cp;
}

int compareUnits(const wchar_t* lhs, const wchar_t* rhs) noexcept
{
    // The NUL takes part in the comparison with the lowest key, so "ab" sorts before "abc" and
    // neither text is read past its end.
    for (;; ++lhs, ++rhs) {
        if (*lhs != *rhs)
            return unitOrderKey(*lhs) < unitOrderKey(*rhs) ? -1 : 1;
        if (*lhs == L'\0')
            return 0;
    }
}

std::wstring quoted(const wchar_t* text)
{
    return L"\"" + std::wstring(text) + L"\"";
}

} // namespace

EltEntry::EltEntry(int id, const wchar_t* tag, unsigned handlerSize, CreateFunction create)
    : id_(id), tag_(tag ? tag : L""), handlerSize_(handlerSize), create_(create)
{
}

EltEntry::~EltEntry() = default;

std::wstring EltEntry::getDescription() const
{
    return L"id=" + orvo::util::decimalText(id_) + L", tag=" + quoted(tag_.c_str());
}

void EltEntry::addChild(EltEntry* child)
{
    if (id_ == 0 && !children_.empty())
        throw SAXException(SaxErrorCode::TableOrCall, 0,
                           L"EltEntry::addChild(): The document (root) element (id=0) cannot have more than one "
                           L"element.");
    // The first child that does not sort below the new one marks the place that keeps the order,
    // and it is also the only place where an equal tag can stand.
    const auto pos =
        std::lower_bound(children_.begin(), children_.end(), child, [](const EltEntry* lhs, const EltEntry* rhs) {
            return compareUnits(lhs->getTag(), rhs->getTag()) < 0;
        });
    if (pos != children_.end() && compareUnits((*pos)->getTag(), child->getTag()) == 0)
        throw SAXException(SaxErrorCode::TableOrCall, 0,
                           L"EltEntry::addChild(): Duplicate element tag name found when adding child element (" +
                               child->getDescription() + L") to element (" + getDescription() + L").");
    // An insertion can invalidate pos, so the returned iterator is kept for taking the child out
    // again if the rebuild throws.
    const auto inserted = children_.insert(pos, child);
    try {
        childIndex_.rebuild(children_, [](const EltEntry* entry) { return entry->getTag(); });
    } catch (...) {
        children_.erase(inserted);
        throw;
    }
}

void EltEntry::addAttributeDef(const wchar_t* name, int kind, const wchar_t* defaultValue, const wchar_t* const* values)
{
    if (id_ == 0)
        throw SAXException(SaxErrorCode::TableOrCall, 0,
                           L"EltEntry::addAttributeDef(): The document (root) element (id=0) cannot have attributes.");
    // AttributeDef turns a null name into the empty one too, so the search key and the stored name
    // agree.
    const wchar_t* key = name ? name : L"";
    const auto pos = std::lower_bound(attributeDefs_.begin(), attributeDefs_.end(), key,
                                      [](const std::unique_ptr<AttributeDef>& def, const wchar_t* wanted) {
                                          return compareUnits(def->getName().c_str(), wanted) < 0;
                                      });
    if (pos != attributeDefs_.end() && compareUnits((*pos)->getName().c_str(), key) == 0)
        throw SAXException(SaxErrorCode::TableOrCall, 0,
                           L"EltEntry::addAttributeDef(): Attempt to add duplicate attribute " + quoted(key) +
                               L" to element (" + getDescription() + L").");
    // Built before the vector is touched: if this throws, the entry is unchanged.
    auto def = std::make_unique<AttributeDef>(name, kind, defaultValue, values);
    // Read now, because def is null after the move below.
    const bool required = def->getKind() == AttributeDef::kRequired;
    const auto inserted = attributeDefs_.insert(pos, std::move(def));
    try {
        attributeIndex_.rebuild(attributeDefs_,
                                [](const std::unique_ptr<AttributeDef>& each) { return each->getName().c_str(); });
    } catch (...) {
        attributeDefs_.erase(inserted);
        throw;
    }
    // Raised only after the steps that can throw, so a failed call leaves the count as it was.
    if (required)
        ++requiredCount_;
}

const EltEntry* EltEntry::findChild(const wchar_t* tag) const noexcept
{
    return childIndex_.find(tag);
}

const AttributeDef* EltEntry::findAttributeDef(const wchar_t* name) const noexcept
{
    return attributeIndex_.find(name);
}

} // namespace XmlSaxParser
