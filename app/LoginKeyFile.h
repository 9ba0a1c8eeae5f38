// The key of the stored login passwords: 16 hexadecimal digits in "ORVO.key", mode 0600.
#pragma once

#include <filesystem>
#include <memory>
#include <ostream>

namespace orvo::util {
class DesKeySchedule;
}

namespace orvo {

/// Read on first use. A file that cannot be read or does not hold 16 hexadecimal digits makes
/// the key unusable for the run, with one log line; the key itself is never logged.
class LoginKeyFile {
public:
    LoginKeyFile(std::filesystem::path file, std::wostream& log);
    ~LoginKeyFile();
    LoginKeyFile(const LoginKeyFile&) = delete;
    LoginKeyFile& operator=(const LoginKeyFile&) = delete;

    /// The key to read stored passwords with; null when there is no usable key.
    const util::DesKeySchedule* readingKey();
    /// The key to store passwords with; a missing file is created first from the system's random
    /// source. Null when there is no usable key.
    const util::DesKeySchedule* writingKey();

    const std::filesystem::path& path() const { return file_; }

private:
    enum class State { Unread, Missing, Ready, Broken };

    void read();
    void create();
    void fail(const std::wstring& reason);

    std::filesystem::path file_;
    std::wostream& log_;
    State state_ = State::Unread;
    std::unique_ptr<util::DesKeySchedule> schedule_;
};

} // namespace orvo
