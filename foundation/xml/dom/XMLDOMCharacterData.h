// Wrapper of a DOM character-data node: text, CDATA section or comment.
#pragma once

#include "foundation/xml/dom/XMLDOMNode.h"

#include <cstdint>

namespace bcb_xmldom {

/// Lengths and offsets count UTF-16 code units.
class XMLDOMCharacterData : public XMLDOMNode {
public:
    XMLDOMCharacterData() = default;
    XMLDOMCharacterData(const XMLDOMCharacterData& other);
    XMLDOMCharacterData(IXMLDOMCharacterDataPtr characterData);
    XMLDOMCharacterData& operator=(const XMLDOMCharacterData& other) = default;
    ~XMLDOMCharacterData() override;

    IXMLDOMNodePtr getInterface() const override;
    void assign(const XMLDOMNode* other) override;

    std::wstring getData() const;
    void setData(const std::wstring& text) const;
    std::int32_t getLength() const;
    /// Throws when offset lies past the end; count is cut at the end.
    std::wstring substringData(std::int32_t offset, std::int32_t count) const;
    void appendData(const std::wstring& text) const;
    void insertData(std::int32_t offset, const std::wstring& text) const;
    void deleteData(std::int32_t offset, std::int32_t count) const;
    void replaceData(std::int32_t offset, std::int32_t count, const std::wstring& text) const;

private:
    IXMLDOMCharacterDataPtr characterData_;
};

} // namespace bcb_xmldom
