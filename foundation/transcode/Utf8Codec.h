// One UTF-8 sequence read or one code point written. What becomes of a bad sequence (a replacement character,
// an error, a count) is the caller's choice: the decoder only says what is wrong with it.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>

namespace transcode {

/// What keeps the bytes at a position from being one well-formed UTF-8 sequence.
enum class Utf8Fault : std::uint8_t {
    None,
    StrayContinuation, ///< a byte 10xxxxxx where a sequence starts
    BadLead,           ///< 0xFE or 0xFF
    Truncated,         ///< the bytes end inside the sequence
    BadContinuation,   ///< a following byte is not 10xxxxxx
    Overlong,          ///< more bytes than the code point needs
    AboveMaximum,      ///< above U+10FFFF, the old five- and six-byte forms included
    Surrogate,         ///< U+D800 to U+DFFF
};

struct Utf8Sequence {
    /// The value the bytes spell; also set for Overlong, AboveMaximum and Surrogate, 0 for the other faults.
    char32_t codePoint;
    /// Bytes of the sequence; for Truncated and BadContinuation the bytes before the fault (lead byte included),
    /// 1 for StrayContinuation and BadLead.
    std::uint32_t length;
    Utf8Fault fault;
};

/// Bytes of the sequence that the lead byte starts: 1 for ASCII, 2 to 6 for 0xC0 to 0xFD, 0 for a byte that
/// starts none (10xxxxxx, 0xFE, 0xFF).
constexpr std::uint32_t utf8SequenceLength(unsigned char lead) noexcept
{
    const int ones = std::countl_one(lead);
    return ones == 0 ? 1 : ones == 1 || ones > 6 ? 0 : static_cast<std::uint32_t>(ones);
}

/// The sequence at pos, reading at most `available` bytes (at least one). A following byte that is not
/// 10xxxxxx ends the sequence, so NUL-terminated text may pass SIZE_MAX and is never read past its NUL.
inline Utf8Sequence decodeUtf8(const unsigned char* pos, std::size_t available) noexcept
{
    const unsigned char lead = *pos;
    if (lead < 0x80)
        return {lead, 1, Utf8Fault::None};
    const std::uint32_t length = utf8SequenceLength(lead);
    if (length == 0)
        return {0, 1, lead < 0xC0 ? Utf8Fault::StrayContinuation : Utf8Fault::BadLead};
    char32_t cp = lead & (0x7Fu >> length);
    for (std::uint32_t idx = 1; idx < length; ++idx) {
        if (idx >= available)
            return {0, idx, Utf8Fault::Truncated};
        const unsigned char next = pos[idx];
        if ((next & 0xC0) != 0x80)
            return {0, idx, Utf8Fault::BadContinuation};
        cp = (cp << 6) | (next & 0x3Fu);
    }
    constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000, 0x200000, 0x4000000};
    if (cp < kMinimum[length])
        return {cp, length, Utf8Fault::Overlong};
    if (cp > 0x10FFFF)
        return {cp, length, Utf8Fault::AboveMaximum};
    if (cp >= 0xD800 && cp <= 0xDFFF)
        return {cp, length, Utf8Fault::Surrogate};
    return {cp, length, Utf8Fault::None};
}

/// Bytes that encodeUtf8 writes for the code point: 1 to 4.
constexpr std::uint32_t utf8Length(char32_t cp) noexcept
{
    return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

/// Writes the code point's bytes at out and returns their number. A surrogate is written as it stands; a value
/// above U+10FFFF is the caller's to refuse or replace first.
inline std::uint32_t encodeUtf8(char32_t cp, char* out) noexcept
{
    const std::uint32_t length = utf8Length(cp);
    if (length == 1) {
        out[0] = static_cast<char>(cp);
        return 1;
    }
    // Each following byte carries six bits, the last byte the lowest; the lead byte is `length` ones, a zero
    // and the top bits.
    constexpr unsigned char kLeadMark[] = {0, 0, 0xC0, 0xE0, 0xF0};
    switch (length) {
    case 4:
        out[3] = static_cast<char>(0x80 | (cp & 0x3F));
        cp >>= 6;
        [[fallthrough]];
    case 3:
        out[2] = static_cast<char>(0x80 | (cp & 0x3F));
        cp >>= 6;
        [[fallthrough]];
    default:
        out[1] = static_cast<char>(0x80 | (cp & 0x3F));
        out[0] = static_cast<char>(kLeadMark[length] | (cp >> 6));
    }
    return length;
}

/// Bytes that encodeUtf8Extended writes for the value: 1 to 6.
constexpr std::uint32_t utf8LengthExtended(char32_t value) noexcept
{
    return value < 0x200000 ? utf8Length(value) : value < 0x4000000 ? 5 : 6;
}

/// Writes any value up to 0x7FFFFFFF in the extended form of the first UTF-8 (surrogates in three bytes, values
/// above U+10FFFF in four to six) and returns the number of bytes; decodeUtf8 reads them back as the same value,
/// with the fault that names it.
inline std::uint32_t encodeUtf8Extended(char32_t value, char* out) noexcept
{
    const std::uint32_t length = utf8LengthExtended(value);
    if (length <= 4)
        return encodeUtf8(value, out);
    for (std::uint32_t idx = length - 1; idx > 0; --idx) {
        out[idx] = static_cast<char>(0x80 | (value & 0x3F));
        value >>= 6;
    }
    out[0] = static_cast<char>((length == 5 ? 0xF8 : 0xFC) | value);
    return length;
}

inline void appendUtf8(std::string& out, char32_t cp)
{
    char bytes[4];
    out.append(bytes, encodeUtf8(cp, bytes));
}

} // namespace transcode
