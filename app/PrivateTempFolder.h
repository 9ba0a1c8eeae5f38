// A folder that only its owner can enter, made with a unique name and removed with everything in it.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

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

    /// Removes the folders `prefix` followed by six characters that a process of this user left behind when it
    /// died: folders of mode 0700 that no living PrivateTempFolder holds (each holds a lock on its folder), and
    /// that hold only regular files named in `names` or such a name followed by "." and six characters (a
    /// library's temporary file), or nothing if made over a minute ago. A name ending in ".*" stands for its stem
    /// followed by any extension. Any other folder is kept.
    static void removeStale(const std::wstring& prefix, std::initializer_list<std::string_view> names) noexcept;

private:
    std::wstring path_;
    /// The folder, locked (flock) while this object holds it.
    int lock_ = -1;
};

} // namespace orvo
