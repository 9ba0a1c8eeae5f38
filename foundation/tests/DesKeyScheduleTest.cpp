/*
 * Checks the DES routines that scramble and unscramble passwords, from single blocks up to whole
 * strings. Known answers are written as ordinary 64-bit DES values and converted by arranged()
 * into the byte layout desBlock works on. The string tests then cover padding, round trips, also
 * by way of Base64, and rejected input.
 */
#include "foundation/util/DesKeySchedule.h"
#include "foundation/util/Base64.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using orvo::util::DesBlockBytes;
using orvo::util::DesDirection;
using orvo::util::DesKeySchedule;

// Puts the most significant byte first: 0x0123456789ABCDEF gives 0x01 at index 0 and 0xEF at index
// 7.
DesBlockBytes bytesOf(std::uint64_t value)
{
    DesBlockBytes block{};
    for (int idx = 0; idx < 8; ++idx)
        block[idx] = static_cast<std::uint8_t>(value >> (56 - 8 * idx));
    return block;
}

std::uint8_t reversed(std::uint8_t byte)
{
    std::uint8_t out = 0;
    // Bit 0 moves to bit 7 and so on, so 0x01 becomes 0x80 and 0x89 becomes 0x91.
    for (int bit = 0; bit < 8; ++bit)
        if (byte & (1 << bit))
            out |= static_cast<std::uint8_t>(0x80 >> bit);
    return out;
}

/// The stored arrangement of a DES block: halves swapped, bit order of each byte reversed.
DesBlockBytes arranged(std::uint64_t desValue)
{
    const DesBlockBytes des = bytesOf(desValue);
    DesBlockBytes block{};
    // For 0x0123456789ABCDEF, block[0] takes des[4], 0x89, and stores 0x91, while block[4] takes
    // des[0], 0x01, and stores 0x80.
    for (int idx = 0; idx < 8; ++idx)
        block[idx] = reversed(des[(idx + 4) % 8]);
    return block;
}

// Published DES known answers (FIPS 81 and NIST SP 800-17 test keys, worked textbook example).
struct KnownAnswer {
    const wchar_t* key;
    std::uint64_t plain;
    std::uint64_t cipher;
};
constexpr KnownAnswer kKnownAnswers[] = {
    {L"133457799bbcdff1", 0x0123456789ABCDEF, 0x85E813540F0AB405},
    {L"0123456789abcdef", 0x4E6F772069732074, 0x3FA40E8A984D4815},
    {L"0101010101010101", 0x8000000000000000, 0x95F8A5E5DD31D900},
    {L"8001010101010101", 0x0000000000000000, 0x95A8D72813DAA94D},
    {L"0E329232EA6D0D73", 0x8787878787878787, 0x0000000000000000},
};

TEST(DesCipher, knownAnswersThroughTheByteArrangement)
{
    for (const auto& answer : kKnownAnswers) {
        const DesKeySchedule schedule(answer.key);
        // Unscrambling is DES encryption, scrambling DES decryption, both in the stored arrangement.
        EXPECT_EQ(desBlock(schedule, DesDirection::Unscramble, arranged(answer.plain)), arranged(answer.cipher))
            << answer.key;
        EXPECT_EQ(desBlock(schedule, DesDirection::Scramble, arranged(answer.cipher)), arranged(answer.plain))
            << answer.key;
    }
}

TEST(DesCipher, scramblesWithPaddingBlock)
{
    const DesKeySchedule schedule(L"0123456789abcdef");
    const std::string empty = desScramble("", schedule);
    ASSERT_EQ(empty.size(), 8u);
    // An empty password still fills one block, which starts with 0x04 and is zero after that.
    const DesBlockBytes padding{0x04, 0, 0, 0, 0, 0, 0, 0};
    const DesBlockBytes expected = desBlock(schedule, DesDirection::Scramble, padding);
    EXPECT_EQ(empty, std::string(reinterpret_cast<const char*>(expected.data()), 8));
    // Seven bytes leave room for the padding in the same block, but eight fill theirs and need a
    // second one.
    EXPECT_EQ(desScramble("1234567", schedule).size(), 8u);
    EXPECT_EQ(desScramble("12345678", schedule).size(), 16u);
    // The extra block equals the scrambled empty password, so the block before it has no influence
    // on it.
    EXPECT_EQ(desScramble("12345678", schedule).substr(8), empty);
}

TEST(DesCipher, unscrambleGivesThePasswordBack)
{
    const DesKeySchedule schedule(L"FEDCBA9876543210");
    for (const std::string password :
         {"", "a", "tiger", "1234567", "12345678", "p\xC3\xA4ssw\xC3\xB6rd with blanks!"}) {
        const std::string stored = desScramble(password, schedule);
        // An empty password is left out because substr(0, 0) is empty too and would always compare
        // equal.
        if (!password.empty()) {
            EXPECT_NE(stored.substr(0, password.size()), password);
        }
        EXPECT_EQ(desUnscramble(stored, schedule), password);
        EXPECT_EQ(desUnscramble(orvo::util::Base64Decode(orvo::util::Base64Encode(stored)), schedule), password);
    }
    // A wrong key must give a different text without throwing.
    EXPECT_NE(desUnscramble(desScramble("tiger", schedule), DesKeySchedule(L"0123456789abcdef")), "tiger");
}

TEST(DesCipher, refusesBadInput)
{
    // The keys are empty, one digit short, one digit long and one with a character that is not
    // hexadecimal. The braces matter: DesKeySchedule(key) as a statement would declare a variable
    // named key.
    for (const wchar_t* key : {L"", L"0123456789abcde", L"0123456789abcdef0", L"0123456789abcdeg"})
        EXPECT_THROW(DesKeySchedule{key}, std::invalid_argument) << key;
    const DesKeySchedule schedule(L"0123456789abcdef");
    // Stored data must come in whole blocks of eight bytes; no bytes at all count as valid and
    // give an empty password.
    EXPECT_THROW(desUnscramble("1234567", schedule), std::invalid_argument);
    EXPECT_EQ(desUnscramble("", schedule), "");
}

} // namespace
