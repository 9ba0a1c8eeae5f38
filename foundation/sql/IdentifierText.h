// The check that a name read from outside is safe to quote in generated SQL.
#pragma once

namespace orvo::sql {

class Identifier;

/// True when the text holds no double quote and no control character (below U+0020 or
/// U+007F to U+009F).
bool isValidIdentifierText(const wchar_t* text) noexcept;
/// The same for a range, which may hold NUL characters (refused as control characters).
bool isValidIdentifierText(const wchar_t* begin, const wchar_t* end) noexcept;
bool isValidIdentifierText(const Identifier& ident) noexcept;

} // namespace orvo::sql
