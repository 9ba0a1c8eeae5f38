/*
 * Reduces one line of SQL to a form in which lines differing only in spacing, unquoted letter case
 * or the spelling of an exponent come out equal. normalize() first finishes a token left open by
 * the line before, then takes the rest token by token; the helpers append to the same output and
 * report a token still open through `state`. The state returned for one line has to be passed in
 * for the next, as stateAfter() does over a run of lines. Scanning ends at the line feed and no
 * length is checked, so the line feed must exist.
 */
#include "delta/diff/SqlLineScanner.h"

#include "foundation/util/CharClass.h"

namespace diff {

namespace {

using orvo::util::isDigit;
using orvo::util::isLetter;
using orvo::util::isLower;
using orvo::util::isSpace;
using orvo::util::isUpper;
using orvo::util::toAsciiDigit;
using orvo::util::toUpper;

// Each step below starts at a unit of the line and returns the first unit after what it took;
// it stops at the line feed with `state` set to the token still open there.

const wchar_t* literalRest(const wchar_t* p, std::wstring& out, int& state)
{
    while (*p != L'\n') {
        if (*p == L'\'') {
            // A doubled quote belongs to the literal, so 'a''b' is one literal. Reading p[1] stays
            // within the line, since at worst it is the line feed.
            if (p[1] == L'\'') {
                out.append(2, L'\'');
                p += 2;
                continue;
            }
            out.push_back(L'\'');
            state = SqlLineScanner::kOutside;
            return p + 1;
        }
        out.push_back(*p++);
    }
    state = SqlLineScanner::kInLiteral;
    return p;
}

const wchar_t* quotedIdentifierRest(const wchar_t* p, std::wstring& out, int& state)
{
    while (*p != L'\n') {
        if (*p == L'"') {
            // The closing quote is not written. The opening quote equals kWordMarker, so abc and
            // "ABC" both give "ABC with no quote at the end, while "abc" keeps its small letters
            // and differs.
            state = SqlLineScanner::kOutside;
            return p + 1;
        }
        out.push_back(*p++);
    }
    state = SqlLineScanner::kInQuotedIdentifier;
    return p;
}

const wchar_t* blockCommentRest(const wchar_t* p, bool ignoreComments, std::wstring& out, int& state)
{
    while (*p != L'\n') {
        if (p[0] == L'*' && p[1] == L'/') {
            if (!ignoreComments)
                out.append(L"*/");
            state = SqlLineScanner::kOutside;
            return p + 2;
        }
        if (!ignoreComments)
            out.push_back(*p);
        ++p;
    }
    state = SqlLineScanner::kInBlockComment;
    return p;
}

bool isWordPart(wchar_t ch)
{
    return isUpper(ch) || isLower(ch) || isDigit(ch) || ch == L'_' || ch == L'$' || ch == L'#';
}

const wchar_t* digits(const wchar_t* p, std::wstring& out)
{
    while (isDigit(*p))
        out.push_back(toAsciiDigit(*p++));
    return p;
}

const wchar_t* number(const wchar_t* p, std::wstring& out)
{
    // The marker keeps a number apart from digits that end a word: a1 and a 1 would otherwise both
    // give "A1.
    out.push_back(SqlLineScanner::kNumberMarker);
    p = digits(p, out);
    if (*p == L'.') {
        out.push_back(L'.');
        p = digits(p + 1, out);
    }
    if (*p == L'e' || *p == L'E') {
        out.push_back(L'E');
        ++p;
        // A plus sign is dropped, so 1e+5 and 1E5 get the same form.
        if (*p == L'+') {
            ++p;
        } else if (*p == L'-') {
            // "--" after the exponent letter starts a line comment instead.
            if (p[1] == L'-')
                return p;
            out.push_back(L'-');
            ++p;
        }
        p = digits(p, out);
    }
    return p;
}

} // namespace

int SqlLineScanner::normalize(const wchar_t* line, int state, bool ignoreComments, std::wstring& out)
{
    out.clear();
    const wchar_t* p = line;
    switch (state) {
    case kInQuotedIdentifier:
        p = quotedIdentifierRest(p, out, state);
        break;
    case kInLiteral:
        p = literalRest(p, out, state);
        break;
    case kInBlockComment:
        p = blockCommentRest(p, ignoreComments, out, state);
        break;
    default:
        state = kOutside;
        break;
    }
    while (*p != L'\n') {
        const wchar_t ch = *p;
        // Dropping blanks cannot join two words, because each word brings its marker: a b gives
        // "A"B, but ab gives "AB.
        if (isSpace(ch)) {
            ++p;
        } else if (ch == L'-') {
            if (p[1] != L'-') {
                out.push_back(ch);
                ++p;
                continue;
            }
            if (!ignoreComments) {
                while (*p != L'\n')
                    out.push_back(*p++);
            }
            // A line comment ends with its line, so `state` is still kOutside here.
            break;
        } else if (ch == L'/') {
            if (p[1] != L'*') {
                out.push_back(ch);
                ++p;
                continue;
            }
            p = blockCommentRest(p + 2, ignoreComments, out, state);
        } else if (ch == L'\'') {
            out.push_back(ch);
            p = literalRest(p + 1, out, state);
        } else if (ch == L'"') {
            out.push_back(ch);
            p = quotedIdentifierRest(p + 1, out, state);
        } else if (isLetter(ch)) {
            out.push_back(kWordMarker);
            out.push_back(isLower(ch) ? toUpper(ch) : ch);
            for (++p; isWordPart(*p); ++p)
                out.push_back(isLower(*p) ? toUpper(*p) : *p);
        } else if (isDigit(ch)) {
            p = number(p, out);
        } else {
            out.push_back(ch);
            ++p;
        }
    }
    return state;
}

int SqlLineScanner::stateAfter(const wchar_t* begin, const wchar_t* end, int state, bool ignoreComments)
{
    std::wstring form;
    // Only the state is wanted; `form` is overwritten for each line.
    for (const wchar_t* line = begin; line < end;) {
        state = normalize(line, state, ignoreComments, form);
        while (*line != L'\n')
            ++line;
        ++line;
    }
    return state;
}

} // namespace diff
