#include "foundation/sql/Literal.h"

#include "foundation/sql/Identifier.h"

#include <cwchar>
#include <ostream>

namespace orvo::sql {

std::wstring quoteLiteral(const wchar_t* text, std::size_t length)
{
    std::wstring result;
    result.reserve(length + 2);
    result.push_back(L'\'');
    for (std::size_t idx = 0; idx < length; ++idx) {
        if (text[idx] == L'\'')
            result.push_back(L'\'');
        result.push_back(text[idx]);
    }
    result.push_back(L'\'');
    return result;
}

std::wstring quoteLiteral(const wchar_t* text)
{
    return quoteLiteral(text, text ? std::wcslen(text) : 0);
}

std::wstring quoteLiteral(const std::wstring& text)
{
    return quoteLiteral(text.data(), text.size());
}

std::wstring quoteLiteral(const Identifier& text)
{
    return quoteLiteral(text.data(), text.size());
}

void writeQuotedLiteral(std::wostream& os, const wchar_t* text, std::size_t length)
{
    const std::wostream::sentry guard(os);
    std::wstreambuf* buf = os.rdbuf();
    if (!guard || buf == nullptr)
        return;
    buf->sputc(L'\'');
    const wchar_t* run = text;
    const wchar_t* end = text + length;
    for (const wchar_t* pos = text; pos != end; ++pos) {
        if (*pos == L'\'') {
            // Write up to and including the quote; the next run starts at it again.
            buf->sputn(run, pos - run + 1);
            run = pos;
        }
    }
    buf->sputn(run, end - run);
    buf->sputc(L'\'');
}

void writeQuotedLiteral(std::wostream& os, const std::wstring& text)
{
    writeQuotedLiteral(os, text.data(), text.size());
}

} // namespace orvo::sql
