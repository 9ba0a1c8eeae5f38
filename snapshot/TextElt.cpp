#include "snapshot/TextElt.h"

#include "snapshot/EltAttributes.h"

namespace orvo::schema {

namespace {

// Room taken at the first piece of a text that announced no length: the parser hands over a text in pieces (each
// reference apart), and a short text would otherwise grow two or three times.
constexpr std::size_t kFirstPieceReserve = 64;

} // namespace

void TextElt::beginElement(XmlSaxParser::Parser&, const wchar_t*, XmlSaxParser::AttributeList& attributes)
{
    text_.reserve(getTextReserve(attributes));
}

void TextElt::characters(XmlSaxParser::Parser&, const wchar_t* text, int length)
{
    if (length <= 0)
        return;
    if (text_.empty() && text_.capacity() < kFirstPieceReserve)
        text_.reserve(kFirstPieceReserve);
    text_.append(text, static_cast<std::size_t>(length));
}

} // namespace orvo::schema
