// SHA-256 message digest.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace oraemu {

class Sha256 {
public:
    using Digest = std::array<unsigned char, 32>;

    Sha256();
    void update(const void* data, std::size_t length);
    void update(std::string_view text) { update(text.data(), text.size()); }
    // Pads and closes the message, changing the object: call it once, after the last update().
    Digest finish();

    static Digest hash(std::string_view text);
    /// HMAC-SHA-256 of the message under the key.
    static Digest hmac(std::string_view key, std::string_view message);

private:
    void block(const unsigned char* data);

    // The running hash, changed by block() alone once constructed.
    std::uint32_t state_[8];
    unsigned char buffer_[64];
    // Bytes waiting in buffer_, below 64 between calls.
    std::size_t buffered_ = 0;
    // Message bytes so far, from which finish() derives the bit count.
    std::uint64_t length_ = 0;
};

} // namespace oraemu
