/*
 * Turns the text of an Oracle statement into a flat list of tokens that closes with an End token.
 * A single loop tries the forms in a fixed order at each position: space, comments, strings,
 * quoted names, numbers, words, binds and symbols, so a form that shares its first character with
 * a later one must come earlier. Comments are gathered in one buffer and handed to the next token.
 * Malformed text throws an OraError carrying the byte offset where the bad piece starts.
 */
#include "oraemu/sql/SqlTokenizer.h"

#include "foundation/util/CharClass.h"
#include "oraemu/Ascii.h"
#include "oraemu/OraError.h"
#include "oraemu/values/Utf8.h"

namespace oraemu {

namespace {

bool isIdentifierStart(char32_t cp)
{
    // ASCII is classified by the ascii helpers, the rest as a single wchar_t. Code points from
    // 0x10000 up do not fit a 16-bit wchar_t and count as no letter.
    if (cp < 0x80)
        return ascii::isAlpha(static_cast<char>(cp));
    return cp < 0x10000 && orvo::util::isLetter(static_cast<wchar_t>(cp));
}

bool isIdentifierPart(char32_t cp)
{
    if (cp < 0x80) {
        const char ch = static_cast<char>(cp);
        // Digits, _, $ and # may continue a name but not start one: emp$1 is one word, while _a is
        // an invalid character.
        return ascii::isAlpha(ch) || ascii::isDigit(ch) || ch == '_' || ch == '$' || ch == '#';
    }
    return cp < 0x10000 &&
           (orvo::util::isLetter(static_cast<wchar_t>(cp)) || orvo::util::isDigit(static_cast<wchar_t>(cp)));
}

bool isSpaceAt(std::string_view sql, std::size_t pos, std::size_t& next)
{
    // Works on a copy of the position, so the caller moves forward only when a space was found.
    next = pos;
    const char32_t cp = utf8::decode(sql, next);
    if (cp == utf8::kInvalid)
        return false;
    if (cp < 0x80)
        return ascii::isSpace(static_cast<char>(cp));
    return cp < 0x10000 && orvo::util::isSpace(static_cast<wchar_t>(cp));
}

/// Closing delimiter of a q'<delim>...<delim>' literal.
char closingQuoteDelimiter(char open)
{
    // Only the four bracket kinds have a partner; any other delimiter closes itself, as in
    // q'!text!'.
    switch (open) {
    case '[':
        return ']';
    case '{':
        return '}';
    case '(':
        return ')';
    case '<':
        return '>';
    default:
        return open;
    }
}

} // namespace

std::vector<SqlToken> SqlTokenizer::tokenize(std::string_view sql)
{
    // The largest size_t can't be exceeded by the depth, so this overload reads the whole text.
    return tokenize(sql, static_cast<std::size_t>(-1));
}

std::vector<SqlToken> SqlTokenizer::tokenize(std::string_view sql, std::size_t maxDepth)
{
    std::vector<SqlToken> tokens;
    // Unclosed opening parentheses; a closing one past them counts for nothing, as the tree's builder has it.
    std::size_t depth = 0;
    std::string leading;
    std::size_t pos = 0;
    // Reads '\0' past the end, so looking ahead needs no bounds checks.
    const auto at = [&](std::size_t i) { return i < sql.size() ? sql[i] : '\0'; };
    const auto push = [&](TokenKind kind, std::size_t start, std::size_t end, std::string value) {
        SqlToken token;
        token.kind = kind;
        token.offset = static_cast<std::uint32_t>(start);
        token.length = static_cast<std::uint32_t>(end - start);
        token.value = std::move(value);
        // Hands the gathered comments to this token. The clear is needed because a moved-from
        // string has no guaranteed content.
        token.leading = std::move(leading);
        leading.clear();
        tokens.push_back(std::move(token));
    };
    while (pos < sql.size()) {
        std::size_t next = pos;
        if (isSpaceAt(sql, pos, next)) {
            pos = next;
            continue;
        }
        const char ch = sql[pos];
        const std::size_t start = pos;
        if (ch == '-' && at(pos + 1) == '-') {
            std::size_t end = sql.find('\n', pos);
            end = end == std::string_view::npos ? sql.size() : end;
            leading.append(sql.substr(pos, end - pos));
            // The line break is part of what is kept: without it the next token, emitted after the
            // comment, would be commented out.
            leading += '\n';
            pos = end;
            continue;
        }
        if (ch == '/' && at(pos + 1) == '*') {
            const std::size_t close = sql.find("*/", pos + 2);
            if (close == std::string_view::npos)
                throw OraError(ora::kUnterminatedComment, {}, static_cast<int>(start));
            const std::size_t end = close + 2;
            leading.append(sql.substr(pos, end - pos));
            leading += ' ';
            pos = end;
            continue;
        }
        // String literals, with the national and alternative-quote prefixes.
        std::size_t quote = std::string_view::npos;
        bool alternative = false;
        // Tested before words, because n and q also start ordinary names; only a quote directly
        // after the prefix makes it a literal.
        if (ch == '\'') {
            quote = pos;
        } else if ((ch == 'n' || ch == 'N') && at(pos + 1) == '\'') {
            quote = pos + 1;
        } else if ((ch == 'q' || ch == 'Q') && at(pos + 1) == '\'') {
            quote = pos + 1;
            alternative = true;
        } else if ((ch == 'n' || ch == 'N') && (at(pos + 1) == 'q' || at(pos + 1) == 'Q') && at(pos + 2) == '\'') {
            quote = pos + 2;
            alternative = true;
        }
        if (quote != std::string_view::npos) {
            std::string value;
            if (alternative) {
                const char open = at(quote + 1);
                if (open == '\0' || open == ' ' || open == '\t' || open == '\n')
                    throw OraError(ora::kUnterminatedString, {}, static_cast<int>(start));
                const char close = closingQuoteDelimiter(open);
                std::size_t i = quote + 2;
                // Only the closing delimiter followed by a quote ends the text, so single quotes
                // inside need no doubling. In q'[it's]' the quote is at 1, the text starts at 3
                // and the closing bracket is at 7, so 7 - 1 - 2 = 4 characters are taken.
                while (i + 1 < sql.size() && !(sql[i] == close && sql[i + 1] == '\''))
                    ++i;
                if (i + 1 >= sql.size())
                    throw OraError(ora::kUnterminatedString, {}, static_cast<int>(start));
                value.assign(sql.substr(quote + 2, i - quote - 2));
                pos = i + 2;
            } else {
                std::size_t i = quote + 1;
                for (;;) {
                    if (i >= sql.size())
                        throw OraError(ora::kUnterminatedString, {}, static_cast<int>(start));
                    if (sql[i] == '\'') {
                        // A doubled quote stands for one quote and the literal goes on: 'it''s'
                        // has the value it's.
                        if (at(i + 1) == '\'') {
                            value += '\'';
                            i += 2;
                            continue;
                        }
                        break;
                    }
                    value += sql[i];
                    ++i;
                }
                pos = i + 1;
            }
            push(TokenKind::String, start, pos, std::move(value));
            continue;
        }
        if (ch == '"') {
            const std::size_t end = sql.find('"', pos + 1);
            // A quoted name cannot be empty and runs to the very next double quote; there is no
            // escape for one.
            if (end == std::string_view::npos || end == pos + 1)
                throw OraError(ora::kMissingDoubleQuote, {}, static_cast<int>(start));
            pos = end + 1;
            push(TokenKind::QuotedIdentifier, start, pos, std::string(sql.substr(start + 1, end - start - 1)));
            continue;
        }
        if (ascii::isDigit(ch) || (ch == '.' && ascii::isDigit(at(pos + 1)))) {
            std::size_t i = pos;
            while (ascii::isDigit(at(i)))
                ++i;
            // A dot followed by a second dot is left out of the number, so 1.. gives the number 1.
            if (at(i) == '.' && at(i + 1) != '.') {
                ++i;
                while (ascii::isDigit(at(i)))
                    ++i;
            }
            // The exponent needs a digit, after a sign or directly; otherwise the e starts the
            // next word. The step of 2 covers the e and the sign or first digit.
            if ((at(i) == 'e' || at(i) == 'E') &&
                (ascii::isDigit(at(i + 1)) || ((at(i + 1) == '+' || at(i + 1) == '-') && ascii::isDigit(at(i + 2))))) {
                i += 2;
                while (ascii::isDigit(at(i)))
                    ++i;
            }
            std::string value(sql.substr(pos, i - pos));
            // An f or d suffix counts toward the token's length but not its value, and only if no
            // name character follows: 1d is one number, while 1day is the number 1 and the word
            // DAY.
            if (at(i) == 'f' || at(i) == 'F' || at(i) == 'd' || at(i) == 'D') {
                std::size_t after = i + 1;
                char32_t cp = after < sql.size() ? utf8::decode(sql, after) : 0;
                if (!isIdentifierPart(cp))
                    ++i;
            }
            pos = i;
            push(TokenKind::Number, start, pos, std::move(value));
            continue;
        }
        {
            std::size_t after = pos;
            const char32_t cp = utf8::decode(sql, after);
            if (cp != utf8::kInvalid && isIdentifierStart(cp)) {
                std::size_t i = after;
                while (i < sql.size()) {
                    std::size_t following = i;
                    const char32_t part = utf8::decode(sql, following);
                    if (part == utf8::kInvalid || !isIdentifierPart(part))
                        break;
                    i = following;
                }
                pos = i;
                // The value is upper-cased while offset and length still describe the text as
                // written.
                push(TokenKind::Word, start, pos, utf8::toUpper(sql.substr(start, pos - start)));
                continue;
            }
        }
        // The first character may be a digit here, so :1 is a bind. A colon with no name after it
        // matches no symbol below and ends as an invalid character.
        if (ch == ':') {
            std::size_t i = pos + 1;
            while (i < sql.size()) {
                std::size_t following = i;
                const char32_t part = utf8::decode(sql, following);
                if (part == utf8::kInvalid || !isIdentifierPart(part))
                    break;
                i = following;
            }
            if (i > pos + 1) {
                pos = i;
                push(TokenKind::Bind, start, pos, utf8::toUpper(sql.substr(start + 1, pos - start - 1)));
                continue;
            }
        }
        // Pairs are tried before single characters, or <= would be read as < and =. The characters
        // |, !, ^ and ~ are accepted only as part of a pair.
        static constexpr const char* kTwoCharacterSymbols[] = {"||", "<=", ">=", "<>", "!=", "^=", "~=", "=>"};
        bool matched = false;
        for (const char* symbol : kTwoCharacterSymbols) {
            if (ch == symbol[0] && at(pos + 1) == symbol[1]) {
                pos += 2;
                push(TokenKind::Symbol, start, pos, symbol);
                matched = true;
                break;
            }
        }
        if (matched)
            continue;
        static constexpr std::string_view kOneCharacterSymbols = "(),.;+-*/=<>@%";
        if (kOneCharacterSymbols.find(ch) != std::string_view::npos) {
            ++pos;
            push(TokenKind::Symbol, start, pos, std::string(1, ch));
            // Stops the scan at the first parenthesis that is too deep and still closes the list
            // with End. With a limit of 2, the text (((x gives three parentheses and End, and
            // errors in the text after them are not reported.
            if (ch == '(' && ++depth > maxDepth) {
                push(TokenKind::End, pos, pos, {});
                return tokens;
            }
            // The depth is unsigned, so a stray closing parenthesis must not take it below zero,
            // where it would wrap to a huge value.
            if (ch == ')' && depth > 0)
                --depth;
            continue;
        }
        throw OraError(ora::kInvalidCharacter, {}, static_cast<int>(start));
    }
    push(TokenKind::End, sql.size(), sql.size(), {});
    return tokens;
}

} // namespace oraemu
