/*
 * Implements the DES block transform and the padding around it. The constructor turns the
 * hexadecimal key into sixteen round keys. desBlock runs the sixteen rounds over one block, taking
 * those keys in rising or falling order. desScramble and desUnscramble cut a byte string into
 * 8-byte blocks and pass each through desBlock on its own, so no state carries from block to
 * block. Both must be given a schedule built from the same key for one to undo the other.
 */
#include "foundation/util/DesKeySchedule.h"

#include <stdexcept>

namespace orvo::util {

namespace {

// Tables of FIPS 46-3; bit 1 is the most significant bit of the input.
// clang-format off
constexpr std::uint8_t kInitialPermutation[64] = {
    58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4, 62, 54, 46, 38, 30, 22,
    14, 6,  64, 56, 48, 40, 32, 24, 16, 8, 57, 49, 41, 33, 25, 17, 9,  1,  59, 51, 43, 35,
    27, 19, 11, 3,  61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};

// Inverse of the initial permutation: that table moves bit 58 to place 1, and entry 58 here is 1,
// which moves it back.
constexpr std::uint8_t kFinalPermutation[64] = {
    40, 8,  48, 16, 56, 24, 64, 32, 39, 7,  47, 15, 55, 23, 63, 31, 38, 6,  46, 14, 54, 22,
    62, 30, 37, 5,  45, 13, 53, 21, 61, 29, 36, 4,  44, 12, 52, 20, 60, 28, 35, 3,  43, 11,
    51, 19, 59, 27, 34, 2,  42, 10, 50, 18, 58, 26, 33, 1,  41, 9,  49, 17, 57, 25};

// Widens 32 bits to 48 by giving each group of four its neighbours on both sides: the first six
// entries are 32, 1, 2, 3, 4, 5.
constexpr std::uint8_t kExpansion[48] = {32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9,  10, 11,
                                         12, 13, 12, 13, 14, 15, 16, 17, 16, 17, 18, 19, 20, 21, 20, 21,
                                         22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};

constexpr std::uint8_t kPermutation[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                                           2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};

// Positions 8, 16 and so on to 64 are absent, which is how the parity bits drop out. The first 28
// entries form half C, the other 28 half D.
constexpr std::uint8_t kPermutedChoice1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18,
                                               10, 2,  59, 51, 43, 35, 27, 19, 11, 3,  60, 52, 44, 36,
                                               63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22,
                                               14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};

// Keeps 48 of the 56 bits: the first 24 entries come from C (1 to 28), the last 24 from D (29 to
// 56).
constexpr std::uint8_t kPermutedChoice2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10,
                                               23, 19, 12, 4,  26, 8,  16, 7,  27, 20, 13, 2,
                                               41, 52, 31, 37, 47, 55, 30, 40, 51, 45, 33, 48,
                                               44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};

// The sum is 28, so C and D are back at their starting values after round 16.
constexpr std::uint8_t kRotations[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

// Each box is four rows of 16 values laid end to end, and each value fits in four bits.
constexpr std::uint8_t kSBoxes[8][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8,  3,  10, 6,  12, 5,  9,  0, 7,  0, 15, 7,  4,  14, 2,
     13, 1,  10, 6, 12, 11, 9,  5,  3,  8,  4,  1,  14, 8,  13, 6, 2,  11, 15, 12, 9,  7,
     3,  10, 5,  0, 15, 12, 8,  2,  4,  9,  1,  7,  5,  11, 3,  14, 10, 0,  6,  13},
    {15, 1,  8,  14, 6,  11, 3,  4,  9,  7, 2,  13, 12, 0, 5,  10, 3,  13, 4, 7,  15, 2,
     8,  14, 12, 0,  1,  10, 6,  9,  11, 5, 0,  14, 7,  11, 10, 4,  13, 1,  5, 8,  12, 6,
     9,  3,  2,  15, 13, 8,  10, 1,  3,  15, 4, 2,  11, 6,  7,  12, 0,  5,  14, 9},
    {10, 0,  9,  14, 6, 3,  15, 5,  1,  13, 12, 7,  11, 4,  2,  8,  13, 7,  0,  9,  3,  4,
     6,  10, 2,  8,  5, 14, 12, 11, 15, 1,  13, 6,  4,  9,  8,  15, 3,  0,  11, 1,  2,  12,
     5,  10, 14, 7,  1, 10, 13, 0,  6,  9,  8,  7,  4,  15, 14, 3,  11, 5,  2,  12},
    {7,  13, 14, 3, 0,  6,  9,  10, 1,  2, 8,  5,  11, 12, 4,  15, 13, 8,  11, 5, 6,  15,
     0,  3,  4,  7, 2,  12, 1,  10, 14, 9, 10, 6,  9,  0,  12, 11, 7,  13, 15, 1, 3,  14,
     5,  2,  8,  4, 3,  15, 0,  6,  10, 1, 13, 8,  9,  4,  5,  11, 12, 7,  2,  14},
    {2,  12, 4,  1,  7,  10, 11, 6, 8,  5,  3,  15, 13, 0,  14, 9, 14, 11, 2,  12, 4,  7,
     13, 1,  5,  0,  15, 10, 3,  9, 8,  6,  4,  2,  1,  11, 10, 13, 7, 8,  15, 9,  12, 5,
     6,  3,  0,  14, 11, 8,  12, 7, 1,  14, 2,  13, 6,  15, 0,  9,  10, 4, 5,  3},
    {12, 1,  10, 15, 9,  2,  6,  8, 0,  13, 3, 4,  14, 7,  5,  11, 10, 15, 4,  2, 7,  12,
     9,  5,  6,  1,  13, 14, 0,  11, 3,  8,  9, 14, 15, 5,  2,  8,  12, 3,  7,  0, 4,  10,
     1,  13, 11, 6,  4,  3,  2,  12, 9,  5,  15, 10, 11, 14, 1,  7,  6,  0,  8,  13},
    {4,  11, 2,  14, 15, 0, 8,  13, 3,  12, 9,  7,  5,  10, 6,  1,  13, 0, 11, 7,  4,  9,
     1,  10, 14, 3,  5,  12, 2,  15, 8,  6,  1,  4,  11, 13, 12, 3, 7,  14, 10, 15, 6,  8,
     0,  5,  9,  2,  6,  11, 13, 8,  1,  4,  10, 7,  9,  5,  0,  15, 14, 2, 3,  12},
    {13, 2,  8,  4,  6,  15, 11, 1,  10, 9, 3,  14, 5, 0,  12, 7,  1,  15, 13, 8, 10, 3,
     7,  4,  12, 5,  6,  11, 0,  14, 9,  2, 7,  11, 4, 1,  9,  12, 14, 2,  0,  6, 10, 13,
     15, 3,  5,  8,  2,  1,  14, 7,  4,  10, 8, 13, 15, 12, 9,  0,  3,  5,  6,  11}};
// clang-format on

template <std::size_t N>
std::uint64_t permute(std::uint64_t input, int inputBits, const std::uint8_t (&table)[N]) noexcept
{
    std::uint64_t output = 0;
    // Positions count from 1 at the most significant end, so position 1 of a 32-bit input needs a
    // shift of 31. Output is built by shifting left, which makes the first table entry the top bit
    // of an N-bit result.
    for (const std::uint8_t position : table)
        output = (output << 1) | ((input >> (inputBits - position)) & 1);
    return output;
}

std::uint32_t feistel(std::uint32_t half, std::uint64_t roundKey) noexcept
{
    const std::uint64_t mixed = permute(half, 32, kExpansion) ^ roundKey;
    std::uint32_t substituted = 0;
    for (int box = 0; box < 8; ++box) {
        // Box 0 takes the top six of the 48 bits (shift 42) and box 7 the lowest six (shift 0).
        const auto six = static_cast<unsigned>((mixed >> (42 - 6 * box)) & 0x3F);
        // The outer two bits choose the row and the middle four the column. For 011011 in box 0,
        // row is 1 and column 13, so entry 29 gives 5.
        const unsigned row = ((six & 0x20) >> 4) | (six & 1);
        const unsigned column = (six >> 1) & 0xF;
        substituted = (substituted << 4) | kSBoxes[box][row * 16 + column];
    }
    return static_cast<std::uint32_t>(permute(substituted, 32, kPermutation));
}

std::uint8_t reverseBits(std::uint8_t byte) noexcept
{
    std::uint8_t reversed = 0;
    // The lowest bit is taken first and ends up highest, so 0x01 becomes 0x80.
    for (int bit = 0; bit < 8; ++bit)
        reversed = static_cast<std::uint8_t>((reversed << 1) | ((byte >> bit) & 1));
    return reversed;
}

/// Bytes 4 to 7 then 0 to 3, each bit-reversed, read as a 64-bit value; its own inverse.
std::uint64_t fromBlock(const DesBlockBytes& block) noexcept
{
    std::uint64_t value = 0;
    for (int idx = 0; idx < 8; ++idx)
        value = (value << 8) | reverseBits(block[(idx + 4) % 8]);
    return value;
}

// Undoes fromBlock by using the same index mapping: the top byte of value lands in block[4], the
// lowest in block[3].
DesBlockBytes toBlock(std::uint64_t value) noexcept
{
    DesBlockBytes block{};
    for (int idx = 0; idx < 8; ++idx)
        block[(idx + 4) % 8] = reverseBits(static_cast<std::uint8_t>(value >> (56 - 8 * idx)));
    return block;
}

// Accepts ASCII digits and letters only, unlike isXDigit, because the subtraction gives a right
// value only for those.
int hexValue(wchar_t ch) noexcept
{
    if (ch >= L'0' && ch <= L'9')
        return ch - L'0';
    if (ch >= L'a' && ch <= L'f')
        return ch - L'a' + 10;
    if (ch >= L'A' && ch <= L'F')
        return ch - L'A' + 10;
    return -1;
}

} // namespace

DesKeySchedule::DesKeySchedule(std::wstring_view keyText)
{
    // The message never repeats the key text: it is a secret.
    if (keyText.size() != 16)
        throw std::invalid_argument("The password key must be 16 hexadecimal digits");
    std::uint64_t key = 0;
    for (const wchar_t ch : keyText) {
        const int digit = hexValue(ch);
        if (digit < 0)
            throw std::invalid_argument("The password key must be 16 hexadecimal digits");
        // Sixteen digits of four bits fill the 64-bit key exactly, with the first digit in the top
        // four bits.
        key = (key << 4) | static_cast<unsigned>(digit);
    }
    const std::uint64_t halves = permute(key, 64, kPermutedChoice1);
    auto c = static_cast<std::uint32_t>(halves >> 28);
    auto d = static_cast<std::uint32_t>(halves & 0x0FFFFFFF);
    // The rotations accumulate: each round turns the C and D left by the round before, so the
    // rounds must run in order.
    for (int round = 1; round <= 16; ++round) {
        const int rotation = kRotations[round - 1];
        // A rotation within 28 bits: the right shift brings the top bits round to the bottom, and
        // the mask drops what went past bit 27. 0x8000000 rotated by 1 gives 1.
        c = ((c << rotation) | (c >> (28 - rotation))) & 0x0FFFFFFF;
        d = ((d << rotation) | (d >> (28 - rotation))) & 0x0FFFFFFF;
        const std::uint64_t roundKey = permute((std::uint64_t{c} << 28) | d, 56, kPermutedChoice2);
        // The casts keep the low 16 bits of each shifted value, so the words hold bits 47 to 32,
        // 31 to 16 and 15 to 0. roundKey() joins them again.
        keys_[round][0] = static_cast<std::uint16_t>(roundKey >> 32);
        keys_[round][1] = static_cast<std::uint16_t>(roundKey >> 16);
        keys_[round][2] = static_cast<std::uint16_t>(roundKey);
    }
}

std::uint64_t DesKeySchedule::roundKey(int round) const noexcept
{
    // round indexes keys_ directly and must be 1 to 16, a range that both formulas in desBlock
    // keep to.
    return (std::uint64_t{keys_[round][0]} << 32) | (std::uint64_t{keys_[round][1]} << 16) | keys_[round][2];
}

DesBlockBytes desBlock(const DesKeySchedule& schedule, DesDirection direction, const DesBlockBytes& block)
{
    const std::uint64_t permuted = permute(fromBlock(block), 64, kInitialPermutation);
    auto left = static_cast<std::uint32_t>(permuted >> 32);
    auto right = static_cast<std::uint32_t>(permuted);
    for (int step = 0; step < 16; ++step) {
        // Step 0 uses round key 1 for Unscramble and 16 for Scramble. The key order is the sole
        // difference between the directions, and reversing it is what makes one undo the other.
        const int round = direction == DesDirection::Unscramble ? step + 1 : 16 - step;
        // Computed before left is overwritten, since the new right half needs the old left one.
        const std::uint32_t next = left ^ feistel(right, schedule.roundKey(round));
        left = right;
        right = next;
    }
    // The halves swap before the final permutation.
    return toBlock(permute((std::uint64_t{right} << 32) | left, 64, kFinalPermutation));
}

std::string desScramble(const std::string& bytes, const DesKeySchedule& schedule)
{
    std::string out;
    // Padding always adds at least one byte, so 7 bytes need one block but 8 bytes need two.
    out.reserve((bytes.size() / 8 + 1) * 8);
    DesBlockBytes block{};
    std::size_t offset = 0;
    for (; offset + 8 <= bytes.size(); offset += 8) {
        for (int idx = 0; idx < 8; ++idx)
            block[idx] = static_cast<std::uint8_t>(bytes[offset + idx]);
        const DesBlockBytes result = desBlock(schedule, DesDirection::Scramble, block);
        out.append(reinterpret_cast<const char*>(result.data()), result.size());
    }
    // The block still holds the last whole block's bytes, which would otherwise end up in the
    // padding.
    block.fill(0);
    const std::size_t rest = bytes.size() - offset;
    for (std::size_t idx = 0; idx < rest; ++idx)
        block[idx] = static_cast<std::uint8_t>(bytes[offset + idx]);
    // The loop above left 0 to 7 bytes, so this index is in range. With none left, including for
    // empty input, a block of 0x04 and seven zeros is still written, so the marker is always there
    // to be found.
    block[rest] = 0x04;
    const DesBlockBytes result = desBlock(schedule, DesDirection::Scramble, block);
    out.append(reinterpret_cast<const char*>(result.data()), result.size());
    return out;
}

std::string desUnscramble(const std::string& bytes, const DesKeySchedule& schedule)
{
    if (bytes.size() % 8 != 0)
        throw std::invalid_argument("The enciphered password is not a whole number of 8-byte blocks");
    std::string out;
    out.reserve(bytes.size());
    DesBlockBytes block{};
    for (std::size_t offset = 0; offset < bytes.size(); offset += 8) {
        for (int idx = 0; idx < 8; ++idx)
            block[idx] = static_cast<std::uint8_t>(bytes[offset + idx]);
        const DesBlockBytes result = desBlock(schedule, DesDirection::Unscramble, block);
        out.append(reinterpret_cast<const char*>(result.data()), result.size());
    }
    // Undoes the padding from the end: first the zeros, then the marker before them. "abc" comes
    // back from 61 62 63 04 00 00 00 00. Removing a single 0x04 keeps one that belonged to the
    // text, and zeros before the marker survive too.
    while (!out.empty() && out.back() == '\0')
        out.pop_back();
    if (!out.empty() && out.back() == '\x04')
        out.pop_back();
    return out;
}

} // namespace orvo::util
