/*
 * Carries a failed value's position, name and data text on top of the base error, and builds such
 * a text from raw bytes. formatDataDump() writes a type and length header, then the bytes through
 * appendNumber().
 */
#include "dbi/SQLDataException.h"

#include <charconv>

namespace dbi {

SQLDataException::SQLDataException(const std::wstring& message, int errorCode, const std::wstring& sql, int position,
                                   const std::wstring& name, const std::wstring& data)
    : SQLException(message, errorCode, sql), position_(position), name_(name), data_(data)
{
}

SQLDataException::~SQLDataException() = default;

std::unique_ptr<SQLException> SQLDataException::clone() const
{
    return std::make_unique<SQLDataException>(*this);
}

namespace {

constexpr unsigned kMaxDumpBytes = 256;

template <typename Int> void appendNumber(std::wstring& text, Int value, int base, int minDigits)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, base);
    // Zeros go in before the digits, so byte 10 in hex with two digits becomes 0a.
    for (auto digits = result.ptr - buffer; digits < minDigits; ++digits)
        text.push_back(L'0');
    text.append(buffer, result.ptr);
}

} // namespace

std::wstring formatDataDump(int type, const unsigned char* data, unsigned length, bool hex)
{
    std::wstring text = L"Typ=";
    appendNumber(text, type, 10, 0);
    text += L" Len=";
    appendNumber(text, length, 10, 0);
    text += hex ? L" Hex: " : L": ";
    const wchar_t separator = hex ? L' ' : L',';
    // Null data lists no bytes, yet the header still shows the given length.
    const unsigned count = data ? (length < kMaxDumpBytes ? length : kMaxDumpBytes) : 0;
    for (unsigned idx = 0; idx < count; ++idx) {
        if (idx > 0)
            text.push_back(separator);
        appendNumber(text, unsigned{data[idx]}, hex ? 16 : 10, hex ? 2 : 0);
    }
    // The separator is skipped when no byte was written, as with null data and length 300.
    if (length > kMaxDumpBytes) {
        if (count > 0)
            text.push_back(separator);
        text += L"...";
    }
    return text;
}

} // namespace dbi
