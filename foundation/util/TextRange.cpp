/*
 * Narrows and compares wide-character ranges given as pointer pairs. Trimming moves the ends
 * inward over white space and NUL characters, so a trimmed range points into the caller's text and
 * is valid only as long as that text; trimRight returns a string of its own instead. The
 * comparisons check the lengths first and look at characters only when those agree.
 */
#include "foundation/util/TextRange.h"

#include "foundation/util/CharClass.h"

#include <cwchar>

namespace orvo::util {

namespace {

bool isTrimmed(wchar_t ch) noexcept
{
    return ch == L'\0' || isSpace(ch);
}

// Static storage keeps the range that trimRange returns for a null begin valid after the call.
constexpr wchar_t kEmptyText[] = L"";

} // namespace

TextRange::TextRange(const wchar_t* text) noexcept
    : begin(text), end(text == nullptr ? nullptr : text + std::wcslen(text))
{
}

std::wstring trimRight(const std::wstring& text)
{
    return trimRight(text.data(), text.size());
}

std::wstring trimRight(const wchar_t* text, std::size_t length)
{
    if (text == nullptr)
        return std::wstring();
    while (length > 0 && isTrimmed(text[length - 1]))
        --length;
    return std::wstring(text, length);
}

TextRange trimRange(const wchar_t* begin, const wchar_t* end) noexcept
{
    if (begin == nullptr)
        return TextRange(kEmptyText, kEmptyText);
    while (begin != end && isTrimmed(*begin))
        ++begin;
    // For a text of blanks only, the first loop has already moved begin to end, so nothing is read
    // here.
    while (end != begin && isTrimmed(end[-1]))
        --end;
    return TextRange(begin, end);
}

TextRange trimmedRange(const std::wstring& text) noexcept
{
    return trimRange(text.data(), text.data() + text.size());
}

bool rangesEqual(const wchar_t* begin1, const wchar_t* end1, const wchar_t* begin2, const wchar_t* end2) noexcept
{
    const auto length = end1 - begin1;
    if (length != end2 - begin2)
        return false;
    // Two empty ranges may hold null pointers, which must not reach wmemcmp.
    return length == 0 || std::wmemcmp(begin1, begin2, static_cast<std::size_t>(length)) == 0;
}

bool rangesEqualIgnoreCase(const wchar_t* begin1, const wchar_t* end1, const wchar_t* begin2,
                           const wchar_t* end2) noexcept
{
    if (end1 - begin1 != end2 - begin2)
        return false;
    for (; begin1 != end1; ++begin1, ++begin2)
        if (toUpper(*begin1) != toUpper(*begin2))
            return false;
    return true;
}

} // namespace orvo::util
