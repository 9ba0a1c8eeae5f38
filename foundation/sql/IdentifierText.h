// The check that a name read from outside is safe to quote in generated SQL, and its display in messages.
#pragma once

#include <string>

namespace orvo::sql {

class Identifier;

/// True when the text holds no double quote and no control character (below U+0020 or
/// U+007F to U+009F).
bool isValidIdentifierText(const wchar_t* text) noexcept;
/// The same for a range, which may hold NUL characters (refused as control characters).
bool isValidIdentifierText(const wchar_t* begin, const wchar_t* end) noexcept;
bool isValidIdentifierText(const Identifier& ident) noexcept;

/// The rule of a column named by the SQL text of its path: a text that starts with a double quote (quoted names
/// joined by ".", none of which can hold a quote) holds no control character; any other is a name, as above.
bool isValidColumnPathText(const wchar_t* text) noexcept;

/// The name with each control character shown as its code point ("<U+000A>"), for a message.
std::wstring shownName(const std::wstring& name);
std::wstring shownName(const Identifier& name);

} // namespace orvo::sql
