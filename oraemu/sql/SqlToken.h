// One token of an Oracle SQL text.
#pragma once

#include <cstdint>
#include <string>

namespace oraemu {

enum class TokenKind : std::uint8_t {
    Word,             ///< keyword or unquoted identifier; value upper-cased
    QuotedIdentifier, ///< "Name"; value is the text between the quotes
    String,           ///< 'text'; value unescaped
    Number,           ///< numeric literal; value as written without a type suffix
    Bind,             ///< :name or :1; value is the upper-cased name without the colon
    Symbol,           ///< operator or punctuation; value the symbol
    End,              ///< end of text; carries trailing comments
};

struct SqlToken {
    TokenKind kind = TokenKind::End;
    std::uint32_t offset = 0; ///< byte offset of the token in the statement text
    std::uint32_t length = 0; ///< bytes of the token in the statement text
    std::string value;
    /// Comments (optimizer hints included) that stand before the token, emitted unchanged.
    std::string leading;

    bool isWord(const char* word) const { return kind == TokenKind::Word && value == word; }
    bool isSymbol(const char* symbol) const { return kind == TokenKind::Symbol && value == symbol; }
};

} // namespace oraemu
