/*
 * Turns a password into a self-describing text of scheme, iteration count, salt and hash, and
 * checks a password against such a text. Creation draws a salt, and both directions run the same
 * derivation, so the check only has to repeat it with the stored salt and count. Nothing is kept
 * between calls.
 */
#include "oraemu/PasswordHash.h"

#include "oraemu/Sha256.h"

#include <charconv>
#include <random>

namespace oraemu {

namespace {

constexpr std::string_view kScheme = "pbkdf2-sha256";

std::string toHex(const unsigned char* bytes, std::size_t length)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < length; ++i) {
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 0x0F];
    }
    return out;
}

// Accepts both letter cases; on false, out may hold the bytes decoded before the bad digit. For
// example, "4a" gives 4 * 16 + 10 = 74.
bool fromHex(std::string_view hex, std::string& out)
{
    if (hex.size() % 2 != 0)
        return false;
    const auto nibble = [](char ch) {
        if (ch >= '0' && ch <= '9')
            return ch - '0';
        if (ch >= 'a' && ch <= 'f')
            return ch - 'a' + 10;
        if (ch >= 'A' && ch <= 'F')
            return ch - 'A' + 10;
        return -1;
    };
    out.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = nibble(hex[i]);
        const int low = nibble(hex[i + 1]);
        if (high < 0 || low < 0)
            return false;
        out += static_cast<char>(high * 16 + low);
    }
    return true;
}

} // namespace

std::string PasswordHash::pbkdf2(std::string_view password, std::string_view salt, int iterations)
{
    std::string message(salt);
    // The block number 1 as four big-endian bytes. The explicit length is needed because the
    // literal begins with a zero byte.
    message.append("\x00\x00\x00\x01", 4);
    Sha256::Digest u = Sha256::hmac(password, message);
    Sha256::Digest result = u;
    // The first HMAC is round one, so 4096 iterations make 4095 passes here, each hashing the
    // previous digest and folding it into the result by XOR.
    for (int i = 1; i < iterations; ++i) {
        u = Sha256::hmac(password, std::string_view(reinterpret_cast<const char*>(u.data()), u.size()));
        for (std::size_t k = 0; k < result.size(); ++k)
            result[k] ^= u[k];
    }
    return toHex(result.data(), result.size());
}

std::string PasswordHash::createWithSalt(std::string_view password, std::string_view salt, int iterations)
{
    const auto* saltBytes = reinterpret_cast<const unsigned char*>(salt.data());
    return std::string(kScheme) + "$" + std::to_string(iterations) + "$" + toHex(saltBytes, salt.size()) + "$" +
           pbkdf2(password, salt, iterations);
}

std::string PasswordHash::create(std::string_view password, int iterations)
{
    std::random_device device;
    std::string salt;
    // Sixteen random bytes become 32 hex digits in the stored text.
    for (int i = 0; i < 16; ++i)
        salt += static_cast<char>(device() & 0xFF);
    return createWithSalt(password, salt, iterations);
}

bool PasswordHash::verify(std::string_view stored, std::string_view password)
{
    // scheme $ iterations $ salt $ hash
    const std::size_t first = stored.find('$');
    // When a '$' is missing, npos + 1 wraps to 0 and the search stays valid; the test below then
    // rejects the text.
    const std::size_t second = stored.find('$', first + 1);
    const std::size_t third = stored.find('$', second + 1);
    if (first == std::string_view::npos || second == std::string_view::npos || third == std::string_view::npos ||
        stored.substr(0, first) != kScheme)
        return false;
    int iterations = 0;
    const std::string_view count = stored.substr(first + 1, second - first - 1);
    // The upper limit bounds the time one check can take; a number too large for int fails in
    // from_chars.
    if (std::from_chars(count.data(), count.data() + count.size(), iterations).ec != std::errc() || iterations < 1 ||
        iterations > 10000000)
        return false;
    std::string salt;
    if (!fromHex(stored.substr(second + 1, third - second - 1), salt))
        return false;
    const std::string expected(stored.substr(third + 1));
    const std::string actual = pbkdf2(password, salt, iterations);
    if (expected.size() != actual.size())
        return false;
    // Differences are gathered over the whole length, without stopping at the first mismatch.
    unsigned char difference = 0;
    for (std::size_t i = 0; i < actual.size(); ++i)
        difference |= static_cast<unsigned char>(expected[i] ^ actual[i]);
    return difference == 0;
}

} // namespace oraemu
