#include "snapshot/TextElt.h"

#include "snapshot/EltAttributes.h"

namespace orvo::schema {

void TextElt::beginElement(XmlSaxParser::Parser&, const wchar_t*, XmlSaxParser::AttributeList& attributes)
{
    text_.reserve(getTextReserve(attributes));
}

void TextElt::characters(XmlSaxParser::Parser&, const wchar_t* text, int length)
{
    if (length > 0)
        text_.append(text, static_cast<std::size_t>(length));
}

} // namespace orvo::schema
