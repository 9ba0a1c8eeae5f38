// DES (ECB) cipher of stored login passwords, under a key that the caller supplies.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvo::util {

enum class DesDirection {
    /// The DES decryption transform (round keys K16 down to K1); used to store a password.
    Scramble,
    /// The DES encryption transform (round keys K1 up to K16); used to read it back.
    Unscramble,
};

/// The sixteen 48-bit DES round keys of one key.
class DesKeySchedule {
public:
    /// keyText: the 64-bit DES key as 16 hexadecimal digits, most significant first (parity
    /// bits ignored). Anything else raises std::invalid_argument.
    explicit DesKeySchedule(std::wstring_view keyText);

    /// Round key 1 to 16, in the low 48 bits.
    std::uint64_t roundKey(int round) const noexcept;

private:
    // Entries 1 to 16, each as three 16-bit words, most significant first; entry 0 is unused.
    std::uint16_t keys_[17][3] = {};
};

using DesBlockBytes = std::array<std::uint8_t, 8>;

/// One block: rearranged for DES (bytes 4 to 7 then 0 to 3, the bit order of each reversed),
/// transformed in the given direction, and arranged back the same way.
DesBlockBytes desBlock(const DesKeySchedule& schedule, DesDirection direction, const DesBlockBytes& block);

/// The enciphered form of bytes: whole blocks, the last one padded with 0x04 and zero bytes.
std::string desScramble(const std::string& bytes, const DesKeySchedule& schedule);
/// The bytes that were scrambled. Input that is not whole blocks raises std::invalid_argument.
std::string desUnscramble(const std::string& bytes, const DesKeySchedule& schedule);

} // namespace orvo::util
