// The canonical form of SQL expression texts, compared by exact string equality.
#pragma once

#include "foundation/sql/Identifier.h"
#include "foundation/util/TextRange.h"

#include <string>

namespace orvo::delta {

/// Drops layout and comments, upper-cases unquoted words and unquotes names that need no quotes.
/// With `renames`, quoted names, and unquoted words when `mapWords` is true, are replaced by the
/// name they map to. Pass the map for the reference-side text only.
std::wstring normalizeSqlText(const std::wstring& text, bool mapWords, const IdentMap* renames);

/// Not empty, an upper-case letter first, then upper-case letters, decimal digits, "_", "$" or "#".
bool isSimpleName(util::TextRange name) noexcept;

/// A simple name bare (after a blank unless `glued`), then `glued` false; any other name in
/// double quotes, then `glued` true.
void appendNameToken(bool& glued, std::wstring& out, util::TextRange name);
void appendNameToken(bool& glued, std::wstring& out, const sql::Identifier& name);

} // namespace orvo::delta
