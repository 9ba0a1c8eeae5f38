// A folder that only its owner can enter, made with a unique name and removed with everything in it.
#pragma once

#include <string>

namespace orvo {

class PrivateTempFolder {
public:
    PrivateTempFolder() = default;
    /// Removes the folder, if one was made.
    ~PrivateTempFolder();
    PrivateTempFolder(const PrivateTempFolder&) = delete;
    PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;

    /// Makes a new folder named `prefix` followed by six unique characters, mode 0700; the prefix may hold
    /// folders. False (and errno set) when it cannot be made. A folder made before is removed first.
    bool create(const std::wstring& prefix);
    /// The folder without a trailing "/"; empty when none.
    const std::wstring& path() const { return path_; }
    /// The folder joined with a file name.
    std::wstring file(const std::wstring& name) const;
    /// Removes the folder and everything in it; never follows a symbolic link.
    void remove() noexcept;

private:
    std::wstring path_;
};

} // namespace orvo
