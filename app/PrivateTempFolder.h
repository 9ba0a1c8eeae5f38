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
    /// folders. False (and errno set) when it cannot be made. A folder made before is removed first. The folder
    /// holds a marker (kMarkerName) that names this process, the folder itself and the process's lock, so that a
    /// clean-up tells it from a user's folder or a copy of one and leaves it alone while this process runs. It
    /// holds no descriptor.
    bool create(const std::wstring& prefix);
    /// The folder without a trailing "/"; empty when none.
    const std::wstring& path() const { return path_; }
    /// The folder joined with a file name.
    std::wstring file(const std::wstring& name) const;
    /// Removes the folder and everything in it; never follows a symbolic link.
    void remove() noexcept;

    /// The marker file in each folder that create makes.
    static constexpr std::string_view kMarkerName = ".orvo-private";

    /// Removes the folders `prefix` followed by six characters that a process of this user left behind when it
    /// died: folders of mode 0700 that hold the marker written for them by a process whose lock (a file that a
    /// process wrote in the folder of the locks) nobody holds, or, with the lock gone, that no longer runs, and
    /// besides it only regular files named in `names` or such a name followed by "." and six characters (a
    /// library's temporary file), every one changed before this call. A name ending in "*" stands for any longer
    /// name that starts with the rest. Only those files and the marker are removed, and then the folder when
    /// nothing else came in; any other folder is kept.
    static void removeStale(const std::wstring& prefix, std::initializer_list<std::string_view> names) noexcept;
    /// Removes the locks that processes which died left in the folder of the locks: only files that hold what a
    /// process writes into its lock.
    static void removeStaleLocks() noexcept;
    /// The lock that this process holds while it runs, made on first use: the one descriptor it keeps for all its
    /// folders. Empty when none can be made (then folders are made without a marker).
    static std::string processLock();

private:
    std::wstring path_;
};

} // namespace orvo
