/*
 * Converts between wide text and UTF-8, putting U+FFFD in place of bad input instead of reporting
 * an error.
 */
#include "foundation/transcode/LenientUtf8.h"

#include "foundation/transcode/Utf8Codec.h"

#include <cstdint>

namespace transcode {

namespace {

constexpr wchar_t kReplacement = 0xFFFD;

} // namespace

std::string toUtf8Lenient(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const wchar_t ch : text) {
        auto cp = static_cast<char32_t>(ch);
        if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            cp = kReplacement;
        appendUtf8(out, cp);
    }
    return out;
}

wchar_t* fromUtf8Lenient(const unsigned char* pos, const unsigned char* end, wchar_t* out) noexcept
{
    while (pos < end) {
        if (*pos < 0x80) { // the common case, kept out of the general step
            *out++ = static_cast<wchar_t>(*pos++);
            continue;
        }
        const Utf8Sequence sequence = decodeUtf8(pos, static_cast<std::size_t>(end - pos));
        if (sequence.fault == Utf8Fault::None) {
            *out++ = static_cast<wchar_t>(sequence.codePoint);
            pos += sequence.length;
        } else {
            *out++ = kReplacement;
            // Only one byte is skipped, so the rest of a bad sequence is tried again: E2 82 41
            // gives U+FFFD for E2, U+FFFD for the now stray 82, then "A".
            ++pos;
        }
    }
    return out;
}

std::wstring fromUtf8Lenient(std::string_view text)
{
    std::wstring out(text.size(), L'\0');
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    // A sequence yields one character from at least one byte, so text.size() characters are
    // enough; the returned end gives the length to cut to.
    out.resize(static_cast<std::size_t>(fromUtf8Lenient(bytes, bytes + text.size(), out.data()) - out.data()));
    return out;
}

} // namespace transcode
