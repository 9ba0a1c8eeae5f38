#include "app/PrivateTempFolder.h"

#include "app/FileUtils.h"
#include "app/FolderMark.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <vector>

namespace orvo {

namespace {

constexpr std::size_t kUniqueLength = 6;
/// The first line of a marker; then the process number, the folder's identity (FolderIdentityText) and the lock's
/// path, a line each.
constexpr std::string_view kMarkerTitle = "orvo private folder\n";
constexpr std::size_t kMaxMarkerSize = 8192;
constexpr std::string_view kLockStem = "orvo-run-";
/// The text of a lock, which tells it from a user's file of a name that fits.
constexpr std::string_view kLockTitle = "orvo run lock\n";

/// Where the locks live: the user's runtime folder when it is a private one, else the temporary folder.
std::string lockFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info {};
    if (runtime != nullptr && runtime[0] == '/' && ::stat(runtime, &info) == 0 && S_ISDIR(info.st_mode) &&
        info.st_uid == ::geteuid() && (info.st_mode & 077) == 0) {
        std::string folder(runtime);
        if (folder.back() != '/')
            folder += '/';
        return folder;
    }
    std::wstring temp;
    return GetTempFolder(temp, true) ? toLocalPath(temp) : std::string();
}

bool writeAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t wrote = ::write(fd, text.data(), text.size());
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return true;
}

/// This process's lock, held (flock) from its first private folder until the process ends. The markers name it,
/// so that one descriptor serves every folder.
class ProcessLock {
public:
    ~ProcessLock()
    {
        // A child forked without exec shares the lock but does not own it.
        if (fd_ >= 0 && owner_ == ::getpid()) {
            ::unlink(path_.c_str());
            ::close(fd_);
        }
    }

    std::string path()
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        if (owner_ != ::getpid()) {
            if (fd_ >= 0)
                ::close(fd_);
            fd_ = -1;
            path_.clear();
            owner_ = ::getpid();
            make();
        }
        return path_;
    }

private:
    void make()
    {
        const std::string folder = lockFolder();
        if (folder.empty())
            return;
        std::string pattern = folder + std::string(kLockStem) + "XXXXXX";
        const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0)
            return;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !writeAll(fd, kLockTitle)) {
            ::unlink(pattern.c_str());
            ::close(fd);
            return;
        }
        fd_ = fd;
        path_ = pattern;
    }

    std::mutex mutex_;
    pid_t owner_ = 0;
    int fd_ = -1;
    std::string path_;
};

ProcessLock& processLockObject()
{
    static ProcessLock lock;
    return lock;
}

/// Writes the marker under another name first, so that a clean-up never reads half of one.
void writeMarker(const std::string& folder, const std::string& identity, const std::string& lock)
{
    const std::string marker = folder + "/" + std::string(PrivateTempFolder::kMarkerName);
    const std::string partial = marker + ".new";
    const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const std::string text = std::string(kMarkerTitle) + std::to_string(::getpid()) + "\n" + identity + lock + "\n";
    const bool written = writeAll(fd, text);
    if (::close(fd) != 0 || !written || ::rename(partial.c_str(), marker.c_str()) != 0)
        ::unlink(partial.c_str());
}

struct Owner {
    pid_t pid = 0;
    std::string lock;
};

/// The process that the open folder's marker names; none when there is no marker, it is not one of ours or it was
/// written for another folder (a copy of one).
std::optional<Owner> readMarker(int folder)
{
    const std::string name(PrivateTempFolder::kMarkerName);
    const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    std::string text;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
        static_cast<std::size_t>(info.st_size) <= kMaxMarkerSize) {
        text.resize(kMaxMarkerSize);
        std::size_t size = 0;
        while (size < text.size()) {
            const ssize_t got = ::read(fd, text.data() + size, text.size() - size);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            size += static_cast<std::size_t>(got);
        }
        text.resize(size);
    }
    ::close(fd);
    std::string_view rest(text);
    if (!rest.starts_with(kMarkerTitle) || !rest.ends_with('\n'))
        return std::nullopt;
    rest.remove_prefix(kMarkerTitle.size());
    rest.remove_suffix(1);
    Owner owner;
    const auto [after, error] = std::from_chars(rest.data(), rest.data() + rest.size(), owner.pid);
    if (error != std::errc() || owner.pid <= 0 || after == rest.data() + rest.size() || *after != '\n')
        return std::nullopt;
    rest.remove_prefix(static_cast<std::size_t>(after - rest.data()) + 1);
    const std::string identity = FolderIdentityText(folder);
    if (identity.empty() || !rest.starts_with(identity))
        return std::nullopt;
    rest.remove_prefix(identity.size());
    if (rest.empty() || rest.front() != '/' || rest.find('\0') != std::string_view::npos)
        return std::nullopt;
    owner.lock = std::string(rest);
    return owner;
}

bool isUniqueName(std::string_view name, std::string_view stem)
{
    return name.size() == stem.size() + kUniqueLength && name.starts_with(stem) &&
           name.find('/') == std::string_view::npos;
}

/// Whether the open file is a lock of this user that a process of the program wrote.
bool isWrittenLock(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
        (info.st_mode & 07777) != 0600 || static_cast<std::size_t>(info.st_size) != kLockTitle.size())
        return false;
    std::string text(kLockTitle.size(), '\0');
    return ::pread(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size()) && text == kLockTitle;
}

/// Whether the path names a lock's place: a name of the locks in the folder of the locks.
bool isLockPath(const std::string& path)
{
    const std::string folder = lockFolder();
    return !folder.empty() && path.size() > folder.size() && path.starts_with(folder) &&
           isUniqueName(std::string_view(path).substr(folder.size()), kLockStem);
}

/// Whether the process that made a folder has ended: nobody holds its lock, or the lock is gone and no process
/// has its number. Anything unclear counts as running, and so does a marker naming anything but a lock's place.
bool hasEnded(const Owner& owner)
{
    if (!isLockPath(owner.lock))
        return false;
    const int fd = ::open(owner.lock.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT && ::kill(owner.pid, 0) != 0 && errno == ESRCH;
    // A shared lock: two clean-ups at once both see a dead process's lock free.
    const bool ended = isWrittenLock(fd) && ::flock(fd, LOCK_SH | LOCK_NB) == 0;
    ::close(fd);
    return ended;
}

bool isLeftName(std::string_view entry, std::initializer_list<std::string_view> names)
{
    if (entry == PrivateTempFolder::kMarkerName)
        return true;
    for (const std::string_view name : names) {
        if (name.ends_with('*')) {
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

/// Removes from the open folder the regular files that a run leaves there (isLeftName), its marker last.
void removeLeftFiles(int folder, std::initializer_list<std::string_view> names)
{
    const int listed = ::dup(folder);
    DIR* dir = listed < 0 ? nullptr : ::fdopendir(listed);
    if (dir == nullptr) {
        if (listed >= 0)
            ::close(listed);
        return;
    }
    // The copy shares the position of the listing before.
    ::rewinddir(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        struct stat info {};
        if (name != PrivateTempFolder::kMarkerName && isLeftName(name, names) &&
            ::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            ::unlinkat(folder, entry->d_name, 0);
    }
    ::closedir(dir);
    ::unlinkat(folder, std::string(PrivateTempFolder::kMarkerName).c_str(), 0);
}

bool changedBefore(const struct timespec& time, const std::timespec& limit)
{
    return time.tv_sec < limit.tv_sec || (time.tv_sec == limit.tv_sec && time.tv_nsec < limit.tv_nsec);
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
    // Until the marker is there a clean-up takes the folder for someone else's; without a lock it stays unmarked.
    if (const std::string lock = processLock(); !lock.empty()) {
        const int fd = ::open(made.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const std::string identity = fd >= 0 ? FolderIdentityText(fd) : std::string();
        if (fd >= 0)
            ::close(fd);
        if (!identity.empty())
            writeMarker(made, identity, lock);
    }
    return true;
}

std::wstring PrivateTempFolder::file(const std::wstring& name) const
{
    return path_ + L"/" + name;
}

void PrivateTempFolder::remove() noexcept
{
    if (path_.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(toLocalPath(path_)), ignored);
    path_.clear();
}

std::string PrivateTempFolder::processLock()
{
    return processLockObject().path();
}

void PrivateTempFolder::removeStale(const std::wstring& prefix, std::initializer_list<std::string_view> names) noexcept
{
    try {
        std::timespec now{};
        if (std::timespec_get(&now, TIME_UTC) == 0)
            return;
        const std::filesystem::path start(toLocalPath(prefix));
        const std::string stem = start.filename().string();
        const std::filesystem::path parent = start.parent_path().empty() ? "." : start.parent_path();
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(parent, error)) {
            if (!isUniqueName(entry.path().filename().string(), stem))
                continue;
            struct stat info {};
            if (::lstat(entry.path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() ||
                (info.st_mode & 07777) != 0700)
                continue;
            const int fd = ::open(entry.path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0)
                continue;
            const std::optional<Owner> owner = readMarker(fd);
            const bool stale = owner && hasEnded(*owner) &&
                               CountAcceptedFiles(
                                   fd, [names](std::string_view name) { return isLeftName(name, names); }, now) > 0;
            if (stale)
                removeLeftFiles(fd, names);
            ::close(fd);
            // Only once nothing else is in it: a file that came in meanwhile keeps the folder.
            if (stale)
                ::rmdir(entry.path().c_str());
        }
    } catch (...) {
        // Cleaning up is a courtesy: the work goes on without it.
    }
}

void PrivateTempFolder::removeStaleLocks() noexcept
{
    try {
        std::timespec now{};
        if (std::timespec_get(&now, TIME_UTC) == 0)
            return;
        const std::string folder = lockFolder();
        if (folder.empty())
            return;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (!isUniqueName(entry.path().filename().string(), kLockStem))
                continue;
            const int fd = ::open(entry.path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0)
                continue;
            struct stat info {};
            if (isWrittenLock(fd) && ::fstat(fd, &info) == 0 && changedBefore(info.st_mtim, now) &&
                ::flock(fd, LOCK_EX | LOCK_NB) == 0)
                ::unlink(entry.path().c_str());
            ::close(fd);
        }
    } catch (...) {
        // Cleaning up is a courtesy: the program starts without it.
    }
}

} // namespace orvo
