/*
 * Converts between wide text and UTF-8 in both directions and builds the text of conversion
 * errors. Encoding replaces what UTF-8 cannot hold and carries on, while decoding stops at the
 * first fault and raises, so a caller gets the whole decoded text or none of it. Both work on
 * pointer ranges and keep no state between calls.
 */
#include "foundation/transcode/Win32Text.h"

#include "foundation/transcode/Utf8Codec.h"

#include <cstring>
#include <cwchar>

namespace Win32 {

transcode::TranscodeError conversionError(const wchar_t* function, ConversionFailure failure)
{
    // Stays in place for Unknown and for a number outside the enumerators.
    const wchar_t* reason = L"Unknown transcode error";
    switch (failure) {
    case ConversionFailure::InvalidParameter:
        reason = L"Invalid parameter";
        break;
    case ConversionFailure::InsufficientBuffer:
        reason = L"Insufficient buffer";
        break;
    case ConversionFailure::InvalidFlags:
        reason = L"Invalid flags";
        break;
    case ConversionFailure::NoUnicodeTranslation:
        reason = L"No Unicode Translation";
        break;
    case ConversionFailure::Unknown:
        break;
    }
    return transcode::TranscodeError(std::wstring(function) + L": " + reason);
}

namespace {

[[noreturn]] void noTranslation()
{
    throw conversionError(L"Win32::MultiByteToWideChar()", ConversionFailure::NoUnicodeTranslation);
}

} // namespace

std::string WideCharToMultiByte(const wchar_t* begin, const wchar_t* end)
{
    std::string out;
    if (begin == nullptr)
        return out;
    if (end == nullptr)
        end = begin + std::wcslen(begin);
    // One byte per element is exact for ASCII; other text makes the string grow.
    out.reserve(static_cast<std::size_t>(end - begin));
    for (const wchar_t* pos = begin; pos != end; ++pos) {
        auto cp = static_cast<char32_t>(*pos);
        // A surrogate pair held in two elements is one character.
        if (cp >= 0xD800 && cp <= 0xDBFF && pos + 1 != end && pos[1] >= 0xDC00 && pos[1] <= 0xDFFF) {
            // Each half gives ten bits: D83D DE00 is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp & 0x3FF) << 10) + (static_cast<char32_t>(pos[1]) & 0x3FF);
            ++pos;
        } else if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
            cp = 0xFFFD;
        }
        transcode::appendUtf8(out, cp);
    }
    return out;
}

std::string WideCharToMultiByte(const std::wstring& text)
{
    // The explicit end keeps NULs inside the text, which a search for the terminator would cut
    // off.
    return WideCharToMultiByte(text.data(), text.data() + text.size());
}

std::wstring MultiByteToWideChar(const char* begin, const char* end)
{
    std::wstring out;
    if (begin == nullptr)
        return out;
    if (end == nullptr)
        end = begin + std::strlen(begin);
    const auto* pos = reinterpret_cast<const unsigned char*>(begin);
    const auto* last = reinterpret_cast<const unsigned char*>(end);
    while (pos != last) {
        const transcode::Utf8Sequence sequence = transcode::decodeUtf8(pos, static_cast<std::size_t>(last - pos));
        if (sequence.fault != transcode::Utf8Fault::None)
            noTranslation();
        out += static_cast<wchar_t>(sequence.codePoint);
        pos += sequence.length;
    }
    return out;
}

} // namespace Win32
