/*
 * Keeps encoded pieces as one growing byte array with a cumulative record per piece. append adds
 * the record first, lets the virtual encode fill in bytes through room and bytesAdded, then
 * completes the record; any failure on the way only marks the text unusable.
 */
#include "foundation/transcode/EncodedText.h"

#include <algorithm>
#include <cstring>

namespace transcode {

namespace {

constexpr std::size_t kMinCapacity = 4096;

bool isHighSurrogate(wchar_t ch) noexcept
{
    return ch >= 0xD800 && ch <= 0xDBFF;
}

bool isLowSurrogate(wchar_t ch) noexcept
{
    return ch >= 0xDC00 && ch <= 0xDFFF;
}

} // namespace

void EncodedText::clear() noexcept
{
    owner_ = nullptr;
    size_ = 0;
    ends_.clear();
    leadingCr_ = 0;
    usable_ = true;
}

// Growing replaces the array, so pointers returned earlier become invalid. With 4096 bytes all
// used, a request for 10 allocates max(4096, 8192, 4106) = 8192. size_ does not move here.
char* EncodedText::room(std::size_t count)
{
    if (capacity_ - size_ < count) {
        const std::size_t capacity = std::max({kMinCapacity, 2 * capacity_, size_ + count});
        auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
        if (size_ != 0)
            std::memcpy(bytes.get(), bytes_.get(), size_);
        bytes_ = std::move(bytes);
        capacity_ = capacity;
    }
    return bytes_.get() + size_;
}

TextEncoder::TextEncoder(const utf16_ofstreambuf& owner, bool translateLineFeeds, std::size_t crBytes)
    : owner_(owner), translate_(translateLineFeeds), crBytes_(crBytes)
{
}

void TextEncoder::append(EncodedText& text, const wchar_t* begin, const wchar_t* end) noexcept
{
    if (text.ends_.empty())
        text.owner_ = &owner_;
    else if (text.owner_ != &owner_)
        text.usable_ = false;
    const EncodedText::PieceEnd before =
        text.ends_.empty() ? EncodedText::PieceEnd{0, false, false, false} : text.ends_.back();
    try {
        // Repeats the previous totals, so an empty or failed piece still counts in pieceCount and
        // adds no bytes to its record.
        text.ends_.push_back(before);
    } catch (...) {
        text.usable_ = false;
        return;
    }
    if (!text.usable_ || begin == end)
        return;
    // The stream encodes a pair split here whole; apart, each half would be encoded alone.
    if (isLowSurrogate(*begin) || isHighSurrogate(end[-1])) {
        text.usable_ = false;
        return;
    }
    bool wasCr = before.endsWithCr;
    bool unmappable = false;
    try {
        unmappable = encode(text, begin, end, wasCr);
    } catch (...) {
        text.usable_ = false;
        return;
    }
    // Empty pieces leave anyText false, so a line feed opening the second piece still counts as
    // leading when the first was empty.
    if (translate_ && !before.anyText && *begin == L'\n')
        text.leadingCr_ = crBytes_;
    text.ends_.back() = {text.size_, true, end[-1] == L'\r', before.unmappable || unmappable};
}

} // namespace transcode
