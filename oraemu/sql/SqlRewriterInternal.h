// Look-ups shared by the files of the rewriter (SqlRewriter*.cpp).
#pragma once

#include <string_view>

namespace oraemu {

/// Whether a word starts or continues an ANSI join: JOIN, LEFT, OUTER ...
bool isJoinWord(std::string_view word);

/// Pseudo-columns that become calls: SYSDATE, USER ...
struct PseudoColumn {
    std::string_view word;
    std::string_view call;
    int typeCode;
};

const PseudoColumn* findPseudoColumn(std::string_view word);

} // namespace oraemu
