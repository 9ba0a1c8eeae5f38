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

/// Puts SQL text on one line: every CR, LF and tab outside quoted literals and names becomes a blank (inside a
/// `/* */` comment too). False when the text cannot stand on one line: a break inside a quote, which is kept,
/// or a "--" comment, which would swallow what follows.
bool putOnOneLine(std::wstring& text);

} // namespace orvo::sql
