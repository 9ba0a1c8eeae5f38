// Another process that makes a private folder and is then killed, as a run of the program that a user or the
// system killed leaves its folders behind.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace orvo::test {

class OtherRun {
public:
    /// Forks a process that makes a private folder `prefix` followed by six characters, writes `files` into it
    /// and waits to be killed. With `loseLock` it removes its lock file first, as the system's clean-up of a
    /// temporary folder may.
    OtherRun(const std::wstring& prefix, const std::vector<std::string>& files, bool loseLock = false);
    /// Kills the process if it still runs.
    ~OtherRun();
    OtherRun(const OtherRun&) = delete;
    OtherRun& operator=(const OtherRun&) = delete;

    /// The folder it made; empty when it made none.
    const std::filesystem::path& folder() const { return folder_; }
    /// The lock it held.
    const std::filesystem::path& lock() const { return lock_; }
    /// Kills it (SIGKILL) and waits for it to end.
    void kill();

private:
    pid_t pid_ = -1;
    std::filesystem::path folder_;
    std::filesystem::path lock_;
};

} // namespace orvo::test
