// Splits a PL/SQL text into tokens with their lines and columns.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace oraemu::plsql {

enum class PlsqlTokenKind : std::uint8_t {
    Word,   ///< keyword or unquoted identifier; value upper-cased
    Quoted, ///< "Name"; value between the quotes
    String, ///< 'text'; value unescaped
    Number, ///< numeric literal as written
    Bind,   ///< :name; value upper-cased without the colon
    Symbol, ///< operator or punctuation
    End,
};

struct PlsqlToken {
    PlsqlTokenKind kind = PlsqlTokenKind::End;
    std::uint32_t offset = 0; ///< byte offset in the block text
    std::uint32_t length = 0;
    int line = 1;   ///< from 1
    int column = 1; ///< from 1, in characters
    std::string value;

    bool isWord(std::string_view word) const { return kind == PlsqlTokenKind::Word && value == word; }
    bool isSymbol(std::string_view symbol) const { return kind == PlsqlTokenKind::Symbol && value == symbol; }
    bool isName() const { return kind == PlsqlTokenKind::Word || kind == PlsqlTokenKind::Quoted; }
};

class PlsqlLexer {
public:
    /// The tokens of the text, ending with an End token. Raises OraError 6550 (PLS-00103 or PLS-00112) at a
    /// character or literal it cannot read.
    static std::vector<PlsqlToken> tokenize(std::string_view text);
};

} // namespace oraemu::plsql
