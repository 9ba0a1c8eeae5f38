#include "snapshot/TextElt.h"

#include "foundation/xml/EltEntry.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/HandlerSupport.h"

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

void TextElt::characters(XmlSaxParser::Parser& parser, const wchar_t* text, int length)
{
    if (length <= 0)
        return;
    const auto count = static_cast<std::size_t>(length);
    const std::size_t size = text_.size();
    if (count > kMaxTextLength - size)
        failInElement(parser, L"Text longer than " + std::to_wstring(kMaxTextLength) + L" characters within element ",
                      getEltEntry()->getTag());
    if (size == 0 && text_.capacity() < kFirstPieceReserve)
        text_.reserve(kFirstPieceReserve);
    text_.append(text, count);
}

} // namespace orvo::schema
