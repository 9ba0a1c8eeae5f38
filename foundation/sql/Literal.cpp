/*
 * Quotes text as SQL literals, into a string or straight into a stream buffer, and flattens SQL
 * text to one line. The quoting overloads all end in the two that take a pointer and a length, so
 * a NUL inside a counted text is kept.
 */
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
    // Null text gives the empty literal, two quotes.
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
        // For it's the first run writes it' and the next one starts at the same quote and writes
        // 's, which doubles it without a copy of the text.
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

// Scans once, being in a quote, in a comment or in neither. A doubled quote closes and reopens the
// literal, so it needs no case of its own. The text may have been changed even when the result is
// false.
bool putOnOneLine(std::wstring& text)
{
    wchar_t quote = 0;
    bool inComment = false;
    bool single = true;
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        wchar_t& ch = text[pos];
        const bool breaks = ch == L'\r' || ch == L'\n' || ch == L'\t';
        if (quote != 0) {
            if (ch == quote)
                quote = 0;
            else if (breaks)
                single = false;
        } else if (inComment) {
            if (ch == L'*' && pos + 1 < text.size() && text[pos + 1] == L'/') {
                inComment = false;
                ++pos;
            } else if (breaks) {
                ch = L' ';
            }
        } else if (ch == L'\'' || ch == L'"') {
            quote = ch;
        } else if (breaks) {
            ch = L' ';
        } else if (ch == L'/' && pos + 1 < text.size() && text[pos + 1] == L'*') {
            inComment = true;
            ++pos;
        } else if (ch == L'-' && pos + 1 < text.size() && text[pos + 1] == L'-') {
            single = false;
        }
    }
    return single;
}

} // namespace orvo::sql
