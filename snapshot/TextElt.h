// Base of the handlers whose element holds one text as its content.
#pragma once

#include "foundation/xml/EltHandler.h"

#include <string>

namespace orvo::schema {

class TextElt : public XmlSaxParser::EltHandler {
public:
    TextElt();
    /// Reserves room for the announced length.
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    /// Appends the piece as the XML layer delivers it: no trimming, no folding.
    void characters(XmlSaxParser::Parser& parser, const wchar_t* text, int length) override;

protected:
    /// The longest content the element takes; kMaxLongTextLength unless set.
    void setMaxLength(std::size_t length) noexcept { maxLength_ = length; }
    /// The character content collected so far.
    const std::wstring& getText() const noexcept { return text_; }
    /// The content, taken out of the handler: a long text is handed on rather than copied.
    std::wstring takeText() noexcept { return std::move(text_); }

private:
    std::wstring text_;
    std::size_t maxLength_;
};

} // namespace orvo::schema
