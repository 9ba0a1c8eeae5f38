// The version of an Oracle server: up to five dotted numbers, ordered on the first three.
#pragma once

#include <cstdint>
#include <string>

namespace orvo::schema {

class OraVersion {
public:
    OraVersion() = default;
    /// A null text is taken as an empty one.
    OraVersion(const wchar_t* text);
    OraVersion(const std::wstring& text);
    OraVersion(const OraVersion& other) = default;

    OraVersion& operator=(const OraVersion& other) = default;
    /// Parses the text and keeps it as given. On failure the major number becomes -1 and the
    /// other numbers keep their values.
    OraVersion& operator=(const wchar_t* text);
    OraVersion& operator=(const std::wstring& text);

    /// No version set: the major number is 0.
    bool isEmpty() const noexcept { return major_ == 0; }
    /// The major number is 1 or more; a text that failed to parse is neither empty nor valid.
    bool isValid() const noexcept { return major_ >= 1; }

    /// 0 when none was set, -1 after a text that failed to parse.
    std::int32_t getMajor() const noexcept { return major_; }
    std::uint32_t getMinor() const noexcept { return minor_; }
    std::uint32_t getRelease() const noexcept { return release_; }
    std::uint32_t getPatch() const noexcept { return patch_; }
    std::uint32_t getPort() const noexcept { return port_; }

    /// The text as last given; for a valid version without text, the numbers up to the last
    /// one that counts ("9.2.0.6.1", "9.2.1", "9.2", "9").
    const std::wstring& toString() const;

    /// Major, minor, then release; the patch and port numbers are never compared.
    bool operator<(const OraVersion& other) const noexcept;
    bool operator<=(const OraVersion& other) const noexcept;
    /// The negation of operator<.
    bool operator>=(const OraVersion& other) const noexcept { return !(*this < other); }

    /// The server type 0 to 16 by which generators and capabilities are chosen.
    int getServerType() const noexcept;

private:
    void assign(const wchar_t* text, std::size_t length);

    std::int32_t major_ = 0;
    std::uint32_t minor_ = 0;
    std::uint32_t release_ = 0;
    std::uint32_t patch_ = 0;
    std::uint32_t port_ = 0;
    mutable std::wstring text_;
};

} // namespace orvo::schema
