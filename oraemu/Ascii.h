// ASCII character tests for SQL syntax characters (never the C library's locale-dependent ones).
#pragma once

namespace oraemu::ascii {

constexpr bool isDigit(char ch) noexcept
{
    return ch >= '0' && ch <= '9';
}

constexpr bool isAlpha(char ch) noexcept
{
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

constexpr bool isSpace(char ch) noexcept
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f' || ch == '\v';
}

constexpr char toUpper(char ch) noexcept
{
    return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
}

constexpr char toLower(char ch) noexcept
{
    return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

} // namespace oraemu::ascii
