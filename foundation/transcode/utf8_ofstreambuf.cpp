#include "foundation/transcode/utf8_ofstreambuf.h"

#include "foundation/transcode/UtfConversion.h"

#include <cwchar>
#include <stdexcept>

namespace transcode {

namespace {

// A full put area, or a full translation area, never needs more than this on top of a block.
constexpr std::size_t kPlainCapacity = 20480;
constexpr std::size_t kTranslatingCapacity = 24576;
constexpr std::size_t kMaxBytesPerChar = 4;

} // namespace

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
    // The lines are encoded as they stand and the line ends written as bytes, with no translated copy.
    while (begin != end) {
        const wchar_t* const feed = std::wmemchr(begin, L'\n', static_cast<std::size_t>(end - begin));
        const wchar_t* const runEnd = feed != nullptr ? feed : end;
        if (runEnd != begin) {
            lastWasCr = runEnd[-1] == L'\r';
            encode(begin, runEnd);
        }
        if (feed == nullptr)
            return;
        if (byteRoom() < 2)
            throw std::logic_error("utf8_ofstreambuf: byte buffer too small");
        char* const out = byteEnd();
        std::size_t count = 0;
        if (!lastWasCr)
            out[count++] = '\r';
        out[count++] = '\n';
        bytesAdded(count);
        lastWasCr = false;
        begin = feed + 1;
    }
}

} // namespace transcode
