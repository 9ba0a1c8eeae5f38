// Reads the text of an anonymous PL/SQL block into its tree.
#pragma once

#include "oraemu/plsql/PlsqlAst.h"

#include <memory>
#include <string_view>

namespace oraemu::plsql {

class PlsqlParser {
public:
    /// Blocks nest and expressions group at most this deep.
    static constexpr int kMaxNesting = 255;

    /// The block; raises OraError 6550 with the line and column of the first thing it cannot read.
    static std::unique_ptr<Block> parse(std::string_view text);
    /// Whether a statement text is an anonymous block: it starts with DECLARE, BEGIN or a <<label>>.
    static bool isBlock(std::string_view text);
};

} // namespace oraemu::plsql
