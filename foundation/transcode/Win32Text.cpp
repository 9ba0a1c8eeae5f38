#include "foundation/transcode/Win32Text.h"

#include <cstring>
#include <cwchar>

namespace Win32 {

transcode::TranscodeError conversionError(const wchar_t* function, ConversionFailure failure)
{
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

void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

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
    out.reserve(static_cast<std::size_t>(end - begin));
    for (const wchar_t* pos = begin; pos != end; ++pos) {
        auto cp = static_cast<char32_t>(*pos);
        // A surrogate pair held in two elements is one character.
        if (cp >= 0xD800 && cp <= 0xDBFF && pos + 1 != end && pos[1] >= 0xDC00 && pos[1] <= 0xDFFF) {
            cp = 0x10000 + ((cp & 0x3FF) << 10) + (static_cast<char32_t>(pos[1]) & 0x3FF);
            ++pos;
        } else if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
            cp = 0xFFFD;
        }
        appendUtf8(out, cp);
    }
    return out;
}

std::string WideCharToMultiByte(const std::wstring& text)
{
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
        const unsigned char lead = *pos++;
        if (lead < 0x80) {
            out += static_cast<wchar_t>(lead);
            continue;
        }
        int following;
        char32_t cp;
        char32_t minimum;
        if (lead >= 0xC2 && lead <= 0xDF) {
            following = 1;
            cp = lead & 0x1F;
            minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            following = 2;
            cp = lead & 0x0F;
            minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            following = 3;
            cp = lead & 0x07;
            minimum = 0x10000;
        } else {
            noTranslation();
        }
        if (last - pos < following)
            noTranslation();
        for (int idx = 0; idx < following; ++idx) {
            const unsigned char next = *pos++;
            if ((next & 0xC0) != 0x80)
                noTranslation();
            cp = (cp << 6) | (next & 0x3F);
        }
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            noTranslation();
        out += static_cast<wchar_t>(cp);
    }
    return out;
}

} // namespace Win32
