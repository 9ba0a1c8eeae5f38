#include "app/PrivateTempFolder.h"

#include "app/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

namespace orvo {

namespace {

constexpr std::size_t kUniqueLength = 6;
/// An empty folder younger than this may be one whose maker has not locked it yet.
constexpr std::time_t kEmptyFolderAge = 60;

/// The folder open and locked exclusively without waiting, or -1 when it cannot be opened or another holds it.
int lockFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool isLeftName(std::string_view entry, std::initializer_list<std::string_view> names)
{
    for (const std::string_view name : names) {
        if (name.ends_with(".*")) {
            const std::string_view stem = name.substr(0, name.size() - 1);
            if (entry.size() > stem.size() && entry.starts_with(stem))
                return true;
            continue;
        }
        if (entry == name)
            return true;
        if (entry.size() == name.size() + 1 + kUniqueLength && entry.substr(0, name.size()) == name &&
            entry[name.size()] == '.')
            return true;
    }
    return false;
}

/// Whether the open folder holds only regular files with such names (or is empty and old).
bool holdsOnlyLeftFiles(int folder, const struct stat& info, std::initializer_list<std::string_view> names)
{
    std::timespec now{};
    std::timespec_get(&now, TIME_UTC);
    const long files = CountAcceptedFiles(
        folder, [names](std::string_view name) { return isLeftName(name, names); }, now);
    return files > 0 || (files == 0 && info.st_mtime + kEmptyFolderAge < std::time(nullptr));
}

} // namespace

PrivateTempFolder::~PrivateTempFolder()
{
    remove();
}

bool PrivateTempFolder::create(const std::wstring& prefix)
{
    remove();
    std::string pattern = toLocalPath(prefix) + "XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // mkdtemp makes the folder with mode 0700.
    if (::mkdtemp(buffer.data()) == nullptr)
        return false;
    // The unique part is six ASCII characters.
    const std::string made(buffer.data());
    path_ = prefix + std::wstring(made.end() - kUniqueLength, made.end());
    // Held while the folder lives, so that a clean-up in another process leaves it alone.
    lock_ = lockFolder(made);
    return true;
}

std::wstring PrivateTempFolder::file(const std::wstring& name) const
{
    return path_ + L"/" + name;
}

void PrivateTempFolder::remove() noexcept
{
    if (lock_ >= 0) {
        ::close(lock_);
        lock_ = -1;
    }
    if (path_.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(toLocalPath(path_)), ignored);
    path_.clear();
}

void PrivateTempFolder::removeStale(const std::wstring& prefix, std::initializer_list<std::string_view> names) noexcept
{
    try {
        const std::filesystem::path start(toLocalPath(prefix));
        const std::string stem = start.filename().string();
        const std::filesystem::path parent = start.parent_path().empty() ? "." : start.parent_path();
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(parent, error)) {
            const std::string name = entry.path().filename().string();
            if (name.size() != stem.size() + kUniqueLength || name.compare(0, stem.size(), stem) != 0)
                continue;
            struct stat info {};
            if (::lstat(entry.path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() ||
                (info.st_mode & 07777) != 0700)
                continue;
            const int fd = lockFolder(entry.path().string());
            if (fd < 0)
                continue;
            if (holdsOnlyLeftFiles(fd, info, names)) {
                std::error_code ignored;
                std::filesystem::remove_all(entry.path(), ignored);
            }
            ::close(fd);
        }
    } catch (...) {
        // Cleaning up is a courtesy: the save goes on without it.
    }
}

} // namespace orvo
