/*
 * Turns a PL/SQL text into tokens in one forward pass over its bytes. Each turn of the loop in
 * tokenize skips a blank or a comment, appends one token, or throws a compile error at the start
 * of the piece it cannot read. The order of the tests carries meaning: comments come before
 * operators, prefixed strings before words, and two-character symbols before single ones. Lines
 * and columns come from one shared counter that moves only forward, so tokens have to be pushed in
 * text order.
 */
#include "oraemu/plsql/PlsqlLexer.h"

#include "foundation/util/CharClass.h"
#include "oraemu/Ascii.h"
#include "oraemu/plsql/PlsqlErrors.h"
#include "oraemu/values/Utf8.h"

namespace oraemu::plsql {

namespace {

// A name begins with a letter; digits, '_', '$' and '#' count only in isIdentifierPart.
bool isIdentifierStart(char32_t cp)
{
    if (cp < 0x80)
        return ascii::isAlpha(static_cast<char>(cp));
    // Code points above 0xFFFF are refused before the cast, which would cut them to another
    // character where wchar_t has 16 bits, as on Windows.
    return cp != utf8::kInvalid && cp < 0x10000 && orvo::util::isLetter(static_cast<wchar_t>(cp));
}

bool isIdentifierPart(char32_t cp)
{
    if (cp < 0x80) {
        const char ch = static_cast<char>(cp);
        return ascii::isAlpha(ch) || ascii::isDigit(ch) || ch == '_' || ch == '$' || ch == '#';
    }
    return cp != utf8::kInvalid && cp < 0x10000 &&
           (orvo::util::isLetter(static_cast<wchar_t>(cp)) || orvo::util::isDigit(static_cast<wchar_t>(cp)));
}

/// Line and column of byte offsets, read forward once.
class Positions {
public:
    explicit Positions(std::string_view text) : text_(text) {}

    void at(std::size_t offset, int& line, int& column)
    {
        while (pos_ < offset && pos_ < text_.size()) {
            if (text_[pos_] == '\n') {
                ++line_;
                column_ = 1;
                ++pos_;
            } else {
                // Steps over a whole UTF-8 character, so a letter of two bytes moves the column by
                // one.
                utf8::decode(text_, pos_);
                ++column_;
            }
        }
        line = line_;
        column = column_;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int column_ = 1;
};

} // namespace

std::vector<PlsqlToken> PlsqlLexer::tokenize(std::string_view text)
{
    std::vector<PlsqlToken> tokens;
    Positions positions(text);
    std::size_t pos = 0;
    // Reads as '\0' past the end, which lets the tests look ahead without checking the length.
    const auto at = [&](std::size_t i) { return i < text.size() ? text[i] : '\0'; };
    const auto push = [&](PlsqlTokenKind kind, std::size_t start, std::size_t end, std::string value) {
        PlsqlToken token;
        token.kind = kind;
        token.offset = static_cast<std::uint32_t>(start);
        token.length = static_cast<std::uint32_t>(end - start);
        positions.at(start, token.line, token.column);
        token.value = std::move(value);
        tokens.push_back(std::move(token));
    };
    // Throws in every case, so code after a failed check can rely on the position it found.
    const auto fail = [&](std::size_t start, std::string_view what) {
        int line = 1;
        int column = 1;
        positions.at(start, line, column);
        throw compileError(line, column, what, static_cast<int>(start));
    };
    while (pos < text.size()) {
        const char ch = text[pos];
        if (ascii::isSpace(ch)) {
            ++pos;
            continue;
        }
        const std::size_t start = pos;
        if (ch == '-' && at(pos + 1) == '-') {
            // The line break stays in the text and is then skipped as a blank.
            const std::size_t end = text.find('\n', pos);
            pos = end == std::string_view::npos ? text.size() : end;
            continue;
        }
        if (ch == '/' && at(pos + 1) == '*') {
            const std::size_t close = text.find("*/", pos + 2);
            if (close == std::string_view::npos)
                fail(start, "PLS-00110: comment not terminated");
            pos = close + 2;
            continue;
        }
        // Index of the opening quote, or npos when no string starts here. An n prefix is dropped;
        // a q prefix selects a custom delimiter.
        std::size_t quote = std::string_view::npos;
        bool alternative = false;
        if (ch == '\'') {
            quote = pos;
        } else if ((ch == 'n' || ch == 'N') && at(pos + 1) == '\'') {
            quote = pos + 1;
        } else if ((ch == 'q' || ch == 'Q') && at(pos + 1) == '\'') {
            quote = pos + 1;
            alternative = true;
        }
        if (quote != std::string_view::npos) {
            std::string value;
            if (alternative) {
                const char open = at(quote + 1);
                const char close = open == '[' ? ']' : open == '{' ? '}' : open == '(' ? ')' : open == '<' ? '>' : open;
                std::size_t i = quote + 2;
                // The text ends only where the closing delimiter stands right before a quote, so
                // q'[it's]' yields it's: the inner quote follows a t, not ']'.
                while (i + 1 < text.size() && !(text[i] == close && text[i + 1] == '\''))
                    ++i;
                if (open == '\0' || ascii::isSpace(open) || i + 1 >= text.size())
                    fail(start, "PLS-00103: Encountered the symbol \"end-of-file\" in a quoted string");
                value.assign(text.substr(quote + 2, i - quote - 2));
                pos = i + 2;
            } else {
                std::size_t i = quote + 1;
                for (;;) {
                    if (i >= text.size())
                        fail(start, "PLS-00103: Encountered the symbol \"end-of-file\" in a quoted string");
                    if (text[i] == '\'') {
                        // Two quotes in a row stand for one, so 'it''s' yields it's.
                        if (at(i + 1) == '\'') {
                            value += '\'';
                            i += 2;
                            continue;
                        }
                        break;
                    }
                    value += text[i];
                    ++i;
                }
                pos = i + 1;
            }
            push(PlsqlTokenKind::String, start, pos, std::move(value));
            continue;
        }
        if (ch == '"') {
            const std::size_t end = text.find('"', pos + 1);
            // An empty name is refused, so a Quoted token has a value; the parser relies on that
            // when it takes an empty label for none.
            if (end == std::string_view::npos || end == pos + 1)
                fail(start, "PLS-00112: end-of-line in quoted identifier");
            pos = end + 1;
            push(PlsqlTokenKind::Quoted, start, pos, std::string(text.substr(start + 1, end - start - 1)));
            continue;
        }
        if (ascii::isDigit(ch) || (ch == '.' && ascii::isDigit(at(pos + 1)))) {
            std::size_t i = pos;
            while (ascii::isDigit(at(i)))
                ++i;
            // "1..10" is a range: the point after the digits belongs to "..".
            if (at(i) == '.' && at(i + 1) != '.') {
                ++i;
                while (ascii::isDigit(at(i)))
                    ++i;
            }
            // An exponent counts only when a digit follows, so 1else is read as 1 and ELSE. The
            // step of two passes the e with either the sign or the first digit.
            if ((at(i) == 'e' || at(i) == 'E') &&
                (ascii::isDigit(at(i + 1)) || ((at(i + 1) == '+' || at(i + 1) == '-') && ascii::isDigit(at(i + 2))))) {
                i += 2;
                while (ascii::isDigit(at(i)))
                    ++i;
            }
            pos = i;
            push(PlsqlTokenKind::Number, start, pos, std::string(text.substr(start, pos - start)));
            continue;
        }
        {
            // Decoding moves a copy, so pos still points at the character if it starts no name.
            std::size_t after = pos;
            const char32_t cp = utf8::decode(text, after);
            if (isIdentifierStart(cp)) {
                std::size_t i = after;
                while (i < text.size()) {
                    std::size_t following = i;
                    if (!isIdentifierPart(utf8::decode(text, following)))
                        break;
                    i = following;
                }
                pos = i;
                push(PlsqlTokenKind::Word, start, pos, utf8::toUpper(text.substr(start, pos - start)));
                continue;
            }
        }
        // A colon before '=' is left for ":=". The name may start with a digit here, so :1 is a
        // Bind token with the value 1.
        if (ch == ':' && at(pos + 1) != '=') {
            std::size_t i = pos + 1;
            while (i < text.size()) {
                std::size_t following = i;
                if (!isIdentifierPart(utf8::decode(text, following)))
                    break;
                i = following;
            }
            if (i > pos + 1) {
                pos = i;
                push(PlsqlTokenKind::Bind, start, pos, utf8::toUpper(text.substr(start + 1, pos - start - 1)));
                continue;
            }
        }
        // Tried before the single characters; otherwise "<=" would come out as '<' and '='.
        static constexpr const char* kTwoCharacterSymbols[] = {
            ":=", "..", "||", "<=", ">=", "<>", "!=", "^=", "~=", "=>", "**", "<<", ">>"};
        bool matched = false;
        for (const char* symbol : kTwoCharacterSymbols) {
            if (ch == symbol[0] && at(pos + 1) == symbol[1]) {
                pos += 2;
                push(PlsqlTokenKind::Symbol, start, pos, symbol);
                matched = true;
                break;
            }
        }
        if (matched)
            continue;
        static constexpr std::string_view kOneCharacterSymbols = "(),.;+-*/=<>@%:";
        if (kOneCharacterSymbols.find(ch) != std::string_view::npos) {
            ++pos;
            push(PlsqlTokenKind::Symbol, start, pos, std::string(1, ch));
            continue;
        }
        // Finds the end of the UTF-8 character, so the message shows it whole and not just its
        // first byte.
        std::size_t after = pos;
        utf8::decode(text, after);
        fail(start, "PLS-00103: Encountered the symbol \"" + std::string(text.substr(start, after - start)) +
                        "\" when expecting one of the following:\n\n   begin declare");
    }
    // The parser needs this token: its look-ahead stops there, and its offset marks the end of the
    // text.
    push(PlsqlTokenKind::End, text.size(), text.size(), {});
    return tokens;
}

} // namespace oraemu::plsql
