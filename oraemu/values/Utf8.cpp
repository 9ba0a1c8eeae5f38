/*
 * Steps through UTF-8 text one code point at a time on top of the shared codec. Validation,
 * counting, offsets and case mapping all run on decode, which moves a single byte past a fault so
 * that a loop can carry on after it; boundaryPrefix looks at the bytes alone.
 */
#include "oraemu/values/Utf8.h"

#include "foundation/transcode/Utf8Codec.h"
#include "foundation/util/CharClass.h"

namespace oraemu::utf8 {

char32_t decode(std::string_view text, std::size_t& pos) noexcept
{
    // pos must not exceed text.size(), or the unsigned subtraction wraps to a huge length.
    const transcode::Utf8Sequence sequence =
        transcode::decodeUtf8(reinterpret_cast<const unsigned char*>(text.data()) + pos, text.size() - pos);
    if (sequence.fault != transcode::Utf8Fault::None) {
        ++pos;
        return kInvalid;
    }
    pos += sequence.length;
    return sequence.codePoint;
}

void append(std::string& out, char32_t cp)
{
    transcode::appendUtf8(out, cp);
}

bool isValid(std::string_view text) noexcept
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (decode(text, pos) == kInvalid)
            return false;
    }
    return true;
}

std::size_t length(std::string_view text) noexcept
{
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++count)
        decode(text, pos);
    return count;
}

std::size_t offsetOfChar(std::string_view text, std::size_t charIndex) noexcept
{
    std::size_t pos = 0;
    for (std::size_t i = 0; i < charIndex && pos < text.size(); ++i)
        decode(text, pos);
    return pos;
}

std::size_t boundaryPrefix(std::string_view text, std::size_t maxBytes) noexcept
{
    if (maxBytes >= text.size())
        return text.size();
    // With "aé" (61 C3 A9) and maxBytes 2, text[2] is a continuation byte, so the cut moves back
    // to 1 and "a" remains.
    std::size_t cut = maxBytes;
    // Step back over continuation bytes so the cut lands before a lead byte.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

namespace {

template <typename Map> std::string mapCase(std::string_view text, Map map)
{
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const char32_t cp = decode(text, pos);
        if (cp == kInvalid) {
            out.append(text.substr(start, pos - start));
            continue;
        }
        // A code point above 0xFFFF would not fit a 16-bit wchar_t, as on Windows, so it passes
        // unmapped.
        append(out, cp < 0x10000 ? static_cast<char32_t>(map(static_cast<wchar_t>(cp))) : cp);
    }
    return out;
}

} // namespace

std::string toUpper(std::string_view text)
{
    return mapCase(text, orvo::util::toUpper);
}

std::string toLower(std::string_view text)
{
    return mapCase(text, orvo::util::toLower);
}

} // namespace oraemu::utf8
