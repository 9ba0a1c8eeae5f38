#include "snapshot/TextElt.h"

#include "foundation/xml/EltEntry.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/HandlerSupport.h"

#include <algorithm>

namespace orvo::schema {

namespace {

// Room taken at the first piece of a text that announced no length: the parser hands over a text in pieces (each
// reference apart), and a short text would otherwise grow two or three times.
constexpr std::size_t kFirstPieceReserve = 64;

// Above this length a text grows eight times at once rather than twice. Each growth copies the text into memory
// touched for the first time, which costs more than the copy: growing eightfold copies a long text about once
// more in all rather than twice, and the room never written costs no memory.
constexpr std::size_t kLongText = std::size_t{1} << 20;

} // namespace

TextElt::TextElt() : maxLength_(kMaxLongTextLength) {}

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
    // Counted before the piece is held, so that an overlong text is refused as it arrives.
    if (count > maxLength_ - size)
        failInElement(parser, L"Text longer than " + std::to_wstring(maxLength_) + L" characters within element ",
                      getEltEntry()->getTag());
    if (text_.capacity() - size < count) {
        const std::size_t capacity = text_.capacity();
        const std::size_t grown =
            capacity < kLongText ? std::max(capacity * 2, kFirstPieceReserve) : std::min(capacity * 8, maxLength_);
        text_.reserve(std::max(size + count, grown));
    }
    text_.append(text, count);
}

} // namespace orvo::schema
