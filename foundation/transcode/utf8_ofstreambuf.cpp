/*
 * Turns wide text into UTF-8, either straight into the stream buffer's own bytes or, through an
 * encoder that another thread can use, into a separate EncodedText. Both paths share two
 * conversion functions, one plain and one that also puts a CR before line feeds, and both allow
 * four bytes per character. With translation, lastWasCr links one call to the next, so consecutive
 * pieces must be encoded in order.
 */
#include "foundation/transcode/utf8_ofstreambuf.h"

#include "foundation/transcode/EncodedText.h"
#include "foundation/transcode/UtfConversion.h"

#include <stdexcept>

namespace transcode {

namespace {

// A full put area, or a full translation area (two put areas), never needs more than this on top of a block.
constexpr std::size_t kMaxBytesPerChar = 4;
constexpr std::size_t kPlainCapacity =
    utf16_ofstreambuf::kBlockSize + kMaxBytesPerChar * utf16_ofstreambuf::kPutAreaSize;
// 16384 + 2 * 4 * 4096 = 49152 bytes, against 32768 without translation.
constexpr std::size_t kTranslatingCapacity =
    utf16_ofstreambuf::kBlockSize + 2 * kMaxBytesPerChar * utf16_ofstreambuf::kPutAreaSize;

class Utf8Encoder final : public TextEncoder {
public:
    Utf8Encoder(const utf16_ofstreambuf& owner, bool translateLineFeeds) : TextEncoder(owner, translateLineFeeds, 1) {}

private:
    bool encode(EncodedText& text, const wchar_t* begin, const wchar_t* end, bool& lastWasCr) override
    {
        const auto count = static_cast<std::size_t>(end - begin);
        // Four bytes per character also cover translation, since a line feed grows only to the two
        // bytes CR LF.
        char* dest = room(text, count * kMaxBytesPerChar);
        if (translatesLineFeeds()) {
            std::size_t written = 0;
            utf16ToUtf8Crlf(dest, begin, count, lastWasCr, written);
            bytesAdded(text, written);
        } else {
            bytesAdded(text, utf16ToUtf8(dest, begin, count));
        }
        return false;
    }
};

} // namespace

std::unique_ptr<TextEncoder> utf8_ofstreambuf::makeEncoder() const
{
    return std::make_unique<Utf8Encoder>(*this, translatesLineFeeds());
}

utf8_ofstreambuf::utf8_ofstreambuf(bool translateLineFeeds) : utf16_ofstreambuf(translateLineFeeds)
{
    setByteCapacity(translateLineFeeds ? kTranslatingCapacity : kPlainCapacity);
}

utf8_ofstreambuf::~utf8_ofstreambuf()
{
    closeOnDestruction();
}

void utf8_ofstreambuf::encode(const wchar_t* begin, const wchar_t* end)
{
    const auto count = static_cast<std::size_t>(end - begin);
    if (count * kMaxBytesPerChar > byteRoom())
        throw std::logic_error("utf8_ofstreambuf: byte buffer too small");
    try {
        bytesAdded(utf16ToUtf8(byteEnd(), begin, count));
    } catch (const std::exception&) {
        // Keep the characters before the bad one, then raise the same error again.
        std::size_t idx = 0;
        // The failed call never reached bytesAdded, so this pass starts at the same byteEnd again.
        // A high surrogate is taken with its successor, so that a pair is not split; a bad
        // character met here raises its error directly from this loop.
        while (idx < count) {
            const bool pair = begin[idx] >= 0xD800 && begin[idx] <= 0xDBFF && idx + 1 < count;
            const std::size_t take = pair ? 2 : 1;
            bytesAdded(utf16ToUtf8(byteEnd(), begin + idx, take));
            idx += take;
        }
        throw;
    }
}

void utf8_ofstreambuf::encodeTranslated(const wchar_t* begin, const wchar_t* end, bool& lastWasCr)
{
    // Encoded and translated in one pass; the line ends need no separate search.
    const auto count = static_cast<std::size_t>(end - begin);
    if (count * kMaxBytesPerChar > byteRoom())
        throw std::logic_error("utf8_ofstreambuf: byte buffer too small");
    std::size_t written = 0;
    try {
        utf16ToUtf8Crlf(byteEnd(), begin, count, lastWasCr, written);
    } catch (const std::exception&) {
        // The count comes back by reference, so bytes converted before the failure can still be
        // kept.
        bytesAdded(written);
        throw;
    }
    bytesAdded(written);
}

} // namespace transcode
