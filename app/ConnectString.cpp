/*
 * Cuts a login text at its first "/" or "@" and trims each part; parts that are not given stay
 * empty.
 */
#include "app/ConnectString.h"

#include "foundation/util/CharClass.h"

namespace orvo {

namespace {

bool isBlank(wchar_t ch)
{
    // A null character counts as blank too, so trailing ones are dropped.
    return ch == L'\0' || util::isSpace(ch);
}

std::wstring trimmed(const std::wstring& text, std::size_t begin, std::size_t end)
{
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

} // namespace

ConnectString parseConnectString(const std::wstring& text)
{
    ConnectString parts;
    const std::size_t end = text.size();
    const std::size_t separator = text.find_first_of(L"/@");
    if (separator == std::wstring::npos) {
        parts.user = trimmed(text, 0, end);
        return parts;
    }
    parts.user = trimmed(text, 0, separator);
    std::size_t at = separator;
    if (text[separator] == L'/') {
        // The first "@" after the slash ends the password: "u/a/b@x/y@z" gives "u", "a/b" and
        // "x/y@z".
        at = text.find(L'@', separator + 1);
        parts.password = trimmed(text, separator + 1, at == std::wstring::npos ? end : at);
        if (at == std::wstring::npos)
            return parts;
    }
    // With nothing after the "@", the range is empty and so is the database.
    parts.database = trimmed(text, at + 1, end);
    return parts;
}

} // namespace orvo
