// SQL string literals: single-quoted, embedded quotes doubled.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>

namespace orvo::sql {

class Identifier;

std::wstring quoteLiteral(const wchar_t* text, std::size_t length);
std::wstring quoteLiteral(const wchar_t* text);
std::wstring quoteLiteral(const std::wstring& text);
std::wstring quoteLiteral(const Identifier& text);

/// Writes the literal straight into the stream buffer; nothing when the sentry fails.
void writeQuotedLiteral(std::wostream& os, const wchar_t* text, std::size_t length);
void writeQuotedLiteral(std::wostream& os, const std::wstring& text);

} // namespace orvo::sql
