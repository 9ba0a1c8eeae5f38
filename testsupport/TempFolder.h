// A folder of a test's own in the temporary folder, removed with all it holds when it goes, also when a test fails.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace orvo::testsupport {

class TempFolder {
public:
    /// A new empty folder "<prefix>-<process>-<number>" in the temporary folder.
    explicit TempFolder(const std::string& prefix)
    {
        static std::atomic<unsigned> made{0};
        static const unsigned salt = std::random_device{}();
        for (;;) {
            path_ = std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()) + "-" +
                                                              std::to_string(salt) + "-" + std::to_string(made++));
            if (std::filesystem::create_directories(path_))
                break;
        }
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

} // namespace orvo::testsupport
