/*
 * Converts byte strings to Base64 wide text and back. Base64Encode cuts its input into pieces for
 * Base64EncodeBlock, which pads the end of whatever it is given, so a piece before the last must
 * be a multiple of 3 bytes long. Base64Decode gathers symbol values into 24-bit groups and keeps
 * no state between calls.
 */
#include "foundation/util/Base64.h"

namespace orvo::util {

namespace {

// Indexed by 6-bit value; symbolValue spells out the inverse, so the two must change together.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Divisible by 3, so no padding lands inside a text; a full piece gives 4096 characters.
constexpr std::size_t kPieceBytes = 3072;

/// 0 to 63 for a symbol, 64 for "=", -1 for anything else.
int symbolValue(wchar_t ch) noexcept
{
    if (ch >= L'A' && ch <= L'Z')
        return ch - L'A';
    if (ch >= L'a' && ch <= L'z')
        return ch - L'a' + 26;
    if (ch >= L'0' && ch <= L'9')
        return ch - L'0' + 52;
    if (ch == L'+')
        return 62;
    if (ch == L'/')
        return 63;
    if (ch == L'=')
        return 64;
    return -1;
}

} // namespace

// The caller provides room for (count + 2) / 3 * 4 characters; no NUL is added.
std::size_t Base64EncodeBlock(wchar_t* out, const unsigned char* bytes, std::size_t count)
{
    wchar_t* pos = out;
    std::size_t idx = 0;
    for (; idx + 3 <= count; idx += 3) {
        // The bytes 4D 61 6E form 0x4D616E, which splits into 19, 22, 5, 46: "TWFu".
        const unsigned group = (unsigned{bytes[idx]} << 16) | (unsigned{bytes[idx + 1]} << 8) | bytes[idx + 2];
        *pos++ = static_cast<wchar_t>(kAlphabet[group >> 18]);
        *pos++ = static_cast<wchar_t>(kAlphabet[(group >> 12) & 0x3F]);
        *pos++ = static_cast<wchar_t>(kAlphabet[(group >> 6) & 0x3F]);
        *pos++ = static_cast<wchar_t>(kAlphabet[group & 0x3F]);
    }
    if (idx < count) {
        const bool two = idx + 2 == count;
        // Absent bytes count as zero bits: a lone 4D gives 19, 16 and two pads, "TQ==".
        const unsigned group = (unsigned{bytes[idx]} << 16) | (two ? unsigned{bytes[idx + 1]} << 8 : 0u);
        *pos++ = static_cast<wchar_t>(kAlphabet[group >> 18]);
        *pos++ = static_cast<wchar_t>(kAlphabet[(group >> 12) & 0x3F]);
        *pos++ = two ? static_cast<wchar_t>(kAlphabet[(group >> 6) & 0x3F]) : L'=';
        *pos++ = L'=';
    }
    return static_cast<std::size_t>(pos - out);
}

std::wstring Base64Encode(const std::string& bytes)
{
    std::wstring text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    wchar_t piece[kPieceBytes / 3 * 4];
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t offset = 0; offset < bytes.size(); offset += kPieceBytes) {
        const std::size_t count = bytes.size() - offset < kPieceBytes ? bytes.size() - offset : kPieceBytes;
        text.append(piece, Base64EncodeBlock(piece, data + offset, count));
    }
    return text;
}

std::string Base64Decode(const std::wstring& text)
{
    std::string bytes;
    // The 2 covers an unpadded final group: 7 symbols give at most 5 bytes.
    bytes.reserve(text.size() / 4 * 3 + 2);
    unsigned group = 0;
    int symbols = 0;
    for (const wchar_t ch : text) {
        const int value = symbolValue(ch);
        if (value < 0)
            continue;
        if (value == 64)
            break;
        group = (group << 6) | static_cast<unsigned>(value);
        if (++symbols == 4) {
            // Each cast keeps the low 8 bits of the shifted group.
            bytes += static_cast<char>(group >> 16);
            bytes += static_cast<char>(group >> 8);
            bytes += static_cast<char>(group);
            group = 0;
            symbols = 0;
        }
    }
    // A final group of two or three symbols holds one or two bytes; one symbol holds none.
    if (symbols == 2) {
        // Of 12 bits the low 4 are dropped unchecked: "TQ" is 0x4D0, giving 4D.
        bytes += static_cast<char>(group >> 4);
    } else if (symbols == 3) {
        // Of 18 bits the low 2 are dropped likewise.
        bytes += static_cast<char>(group >> 10);
        bytes += static_cast<char>(group >> 2);
    }
    return bytes;
}

} // namespace orvo::util
