/*
 * Reads and edits the text of a character-data node by UTF-16 offsets, although the wide strings
 * here hold one code point per element. The partial edits work on the whole text:
 * detail::nodeText() fetches it, indexOfUnits() or rangeOf() turns units into string indices, and
 * detail::setLiteralText() stores the result. A bad offset makes substringData() fail, whereas the
 * insert, delete and replace calls then leave the node as it was.
 */
#include "foundation/xml/dom/XMLDOMCharacterData.h"

#include "foundation/util/Utf16.h"
#include "foundation/xml/dom/DomSupport.h"

#include <optional>

namespace bcb_xmldom {

namespace {

// The index of the code point at a UTF-16 offset; none when the offset lies past the end. An
// offset inside a surrogate pair moves to the end of the pair.
std::optional<std::size_t> indexOfUnits(const std::wstring& text, std::int32_t units)
{
    if (units < 0)
        return std::nullopt;
    std::size_t index = 0;
    std::int64_t consumed = 0;
    // In a text of a, one supplementary character and b, offset 3 gives index 2, and offset 4, the
    // full length, gives index 3, so insertion at the end works. Offset 5 runs out of text with 4
    // units consumed and yields none.
    while (consumed < units && index < text.size())
        consumed += orvo::util::isSupplementary(text[index++]) ? 2 : 1;
    if (consumed < units)
        return std::nullopt;
    return index;
}

// The range [first, last) of a UTF-16 offset and count; none when either is invalid.
std::optional<std::pair<std::size_t, std::size_t>> rangeOf(const std::wstring& text, std::int32_t offset,
                                                           std::int32_t count)
{
    const std::optional<std::size_t> first = indexOfUnits(text, offset);
    if (!first || count < 0)
        return std::nullopt;
    std::size_t last = *first;
    // Counted in 64 bits, so adding 2 for a pair cannot overflow near the largest count. A count
    // that ends inside a pair takes the whole pair, and one beyond the end stops there: offset 1
    // and count 10 in "abc" give [1, 3).
    std::int64_t consumed = 0;
    while (consumed < count && last < text.size())
        consumed += orvo::util::isSupplementary(text[last++]) ? 2 : 1;
    return std::make_pair(*first, last);
}

} // namespace

XMLDOMCharacterData::XMLDOMCharacterData(const XMLDOMCharacterData& other)
    : XMLDOMNode(IXMLDOMNodePtr(other.characterData_)), characterData_(other.characterData_)
{
}

XMLDOMCharacterData::XMLDOMCharacterData(IXMLDOMCharacterDataPtr characterData)
    : XMLDOMNode(IXMLDOMNodePtr(characterData)), characterData_(std::move(characterData))
{
}

XMLDOMCharacterData::~XMLDOMCharacterData() = default;

IXMLDOMNodePtr XMLDOMCharacterData::getInterface() const
{
    return characterData_;
}

void XMLDOMCharacterData::assign(const XMLDOMNode* other)
{
    XMLDOMNode::assign(other);
    if (dynamic_cast<const XMLDOMCharacterData*>(other) != nullptr) {
        characterData_.reset();
        characterData_ = IXMLDOMCharacterDataPtr(other->getInterface());
    }
}

std::wstring XMLDOMCharacterData::getData() const
{
    return detail::nodeText(detail::require(characterData_, "get_data"));
}

void XMLDOMCharacterData::setData(const std::wstring& text) const
{
    detail::setLiteralText(detail::require(characterData_, "put_data"), text);
}

std::int32_t XMLDOMCharacterData::getLength() const
{
    const std::wstring data = detail::nodeText(detail::require(characterData_, "get_length"));
    // A supplementary character is one element of data but counts 2 here, so the result can exceed
    // data.size().
    return static_cast<std::int32_t>(orvo::util::utf16Length(data));
}

std::wstring XMLDOMCharacterData::substringData(std::int32_t offset, std::int32_t count) const
{
    const std::wstring data = detail::nodeText(detail::require(characterData_, "substringData"));
    const auto range = rangeOf(data, offset, count);
    if (!range)
        detail::fail("substringData", L"The offset or count is out of range");
    return data.substr(range->first, range->second - range->first);
}

void XMLDOMCharacterData::appendData(const std::wstring& text) const
{
    xmlNode* node = detail::require(characterData_, "appendData");
    detail::setLiteralText(node, detail::nodeText(node) + text);
}

void XMLDOMCharacterData::insertData(std::int32_t offset, const std::wstring& text) const
{
    xmlNode* node = detail::require(characterData_, "insertData");
    std::wstring data = detail::nodeText(node);
    if (const auto index = indexOfUnits(data, offset)) {
        data.insert(*index, text);
        detail::setLiteralText(node, data);
    }
}

void XMLDOMCharacterData::deleteData(std::int32_t offset, std::int32_t count) const
{
    // Deleting is replacing the range with nothing, so the rules of replaceData() for offset and
    // count apply.
    replaceData(offset, count, std::wstring());
}

void XMLDOMCharacterData::replaceData(std::int32_t offset, std::int32_t count, const std::wstring& text) const
{
    xmlNode* node = detail::require(characterData_, "replaceData");
    std::wstring data = detail::nodeText(node);
    if (const auto range = rangeOf(data, offset, count)) {
        data.replace(range->first, range->second - range->first, text);
        detail::setLiteralText(node, data);
    }
}

} // namespace bcb_xmldom
