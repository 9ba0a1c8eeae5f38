// Salted password hashes of the emulated users (PBKDF2 with HMAC-SHA-256); never the password itself.
#pragma once

#include <string>
#include <string_view>

namespace oraemu {

class PasswordHash {
public:
    static constexpr int kDefaultIterations = 4096;
    /// Servers before 11.1 (server type 14) fold a password to upper case before hashing it.
    static constexpr bool foldsCase(int serverType) noexcept { return serverType < 14; }

    /// "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>" with a fresh random salt.
    static std::string create(std::string_view password, int iterations = kDefaultIterations);
    /// The stored text for a given salt, for tests with fixed values.
    static std::string createWithSalt(std::string_view password, std::string_view salt, int iterations);
    /// True when the password matches the stored text (compared in constant time).
    static bool verify(std::string_view stored, std::string_view password);
    /// PBKDF2-HMAC-SHA-256 with one 32-byte block, as hex.
    static std::string pbkdf2(std::string_view password, std::string_view salt, int iterations);
};

} // namespace oraemu
