#include "foundation/util/AtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <random>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace orvo::util {

namespace {

constexpr char kSymbols[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kRandomSymbols = 6;
constexpr int kNameAttempts = 100;

/// ".name.PID.XXXXXX" beside the target: the writing process, then six random letters and digits.
std::string tempNameBeside(const std::string& target, std::random_device& random)
{
    const std::filesystem::path path(target);
    std::string name(1, '.');
    name += path.filename().string();
    name += '.';
    name += std::to_string(::getpid());
    name += '.';
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kSymbols - 2);
    for (std::size_t idx = 0; idx < kRandomSymbols; ++idx)
        name += kSymbols[pick(random)];
    return (path.parent_path() / name).string();
}

/// The process that wrote a temporary file of the target, or 0 when the name is not one of ours.
pid_t writerOfTempName(const std::string& name, const std::string& targetName)
{
    const std::string prefix = "." + targetName + ".";
    if (name.size() <= prefix.size() + kRandomSymbols + 1 || name.compare(0, prefix.size(), prefix) != 0)
        return 0;
    const std::size_t dot = name.size() - kRandomSymbols - 1;
    if (name[dot] != '.' || name.find_first_not_of(kSymbols, dot + 1, sizeof kSymbols - 1) != std::string::npos)
        return 0;
    long pid = 0;
    for (std::size_t pos = prefix.size(); pos < dot; ++pos) {
        if (name[pos] < '0' || name[pos] > '9' || pid > 99999999)
            return 0;
        pid = pid * 10 + (name[pos] - '0');
    }
    return static_cast<pid_t>(pid);
}

/// The target a temporary name ".name.PID.XXXXXX" belongs to, or empty when the name has not that form.
std::string targetOfTempName(const char* name)
{
    const std::size_t size = std::strlen(name);
    if (size < kRandomSymbols + 5 || name[0] != '.')
        return {};
    const std::size_t dot = size - kRandomSymbols - 1;
    if (name[dot] != '.')
        return {};
    std::size_t pos = dot;
    while (pos > 0 && name[pos - 1] >= '0' && name[pos - 1] <= '9')
        --pos;
    if (pos == dot || pos < 3 || name[pos - 1] != '.')
        return {};
    return std::string(name + 1, pos - 2);
}

/// The temporary files of other processes in one folder, by target, as its last scan found them.
struct FolderScan {
    std::unordered_map<std::string, std::vector<std::string>> candidates;
    std::size_t entries = 0;
    std::size_t opensSince = 0;
};

constexpr std::size_t kMaxScannedFolders = 256;
/// A folder of up to this many entries is scanned on each open.
constexpr std::size_t kSmallFolder = 256;
/// A larger folder is scanned again once the opens in it reach its entries at the last scan over this, so that
/// writing n files into one folder reads a constant number of entries per file rather than the whole folder.
constexpr std::size_t kEntriesPerRescan = 8;

std::mutex scanMutex;
std::unordered_map<std::string, FolderScan> scannedFolders;

void scanFolder(const std::string& folder, FolderScan& scan)
{
    scan.candidates.clear();
    scan.entries = 0;
    scan.opensSince = 0;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        ++scan.entries;
        if (entry->d_name[0] != '.')
            continue;
        std::string target = targetOfTempName(entry->d_name);
        if (target.empty())
            continue;
        const pid_t writer = writerOfTempName(entry->d_name, target);
        if (writer <= 0 || writer == ::getpid())
            continue;
        scan.candidates[target].emplace_back(entry->d_name);
    }
    ::closedir(dir);
}

// A save that was killed leaves its temporary file behind. The next save of the same target removes those of
// its own user whose process is gone; a save still running in another process keeps its file.
void removeStaleTempFiles(const std::string& target) noexcept
{
    try {
        const std::filesystem::path path(target);
        const std::string targetName = path.filename().string();
        const std::string folder =
            std::filesystem::absolute(path.parent_path().empty() ? "." : path.parent_path()).lexically_normal();
        std::vector<std::string> names;
        {
            const std::lock_guard<std::mutex> lock(scanMutex);
            auto found = scannedFolders.find(folder);
            if (found == scannedFolders.end()) {
                if (scannedFolders.size() >= kMaxScannedFolders)
                    scannedFolders.clear();
                found = scannedFolders.emplace(folder, FolderScan{}).first;
                scanFolder(folder, found->second);
            } else if (found->second.entries <= kSmallFolder ||
                       ++found->second.opensSince * kEntriesPerRescan >= found->second.entries) {
                scanFolder(folder, found->second);
            }
            const auto own = found->second.candidates.find(targetName);
            if (own == found->second.candidates.end())
                return;
            names.swap(own->second);
            found->second.candidates.erase(own);
        }
        for (const std::string& name : names) {
            const std::string entry = folder + '/' + name;
            const pid_t writer = writerOfTempName(name, targetName);
            struct stat info {};
            if (::lstat(entry.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
                continue;
            if (::kill(writer, 0) != 0 && errno == ESRCH)
                ::unlink(entry.c_str());
        }
    } catch (...) {
        // Cleaning up is a courtesy: the save goes on without it.
    }
}

/// Whether an existing target may be replaced: 0, or the error number. `exists` tells whether there is one.
int checkTarget(const std::string& target, bool& exists, struct stat& info)
{
    exists = ::stat(target.c_str(), &info) == 0;
    if (!exists)
        return 0;
    if (S_ISDIR(info.st_mode))
        return EISDIR;
    if (!S_ISREG(info.st_mode))
        return EINVAL;
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return errno;
    return 0;
}

/// Renames (or links) the complete file into place; 0 or the error number. The temporary file is gone after.
int putInPlace(const std::string& temporary, const std::string& target, bool neverReplace)
{
    int error = 0;
    if (neverReplace) {
        if (::link(temporary.c_str(), target.c_str()) != 0)
            error = errno;
        ::unlink(temporary.c_str());
        return error;
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        error = errno;
        ::unlink(temporary.c_str());
    }
    return error;
}

} // namespace

AtomicFile::~AtomicFile()
{
    discard();
}

bool AtomicFile::fail(int error) noexcept
{
    error_ = error != 0 ? error : EIO;
    discard();
    return false;
}

std::string AtomicFile::resolveTarget(const std::string& target)
{
    struct stat info {};
    if (::lstat(target.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        if (char* real = ::realpath(target.c_str(), nullptr)) {
            std::string resolved = real;
            std::free(real);
            return resolved;
        }
    }
    return target;
}

bool AtomicFile::open(const std::string& target, const AtomicFileOptions& options)
{
    discard();
    error_ = 0;
    options_ = options;
    target_ = options.neverReplace ? target : resolveTarget(target);
    bool exists = false;
    struct stat info {};
    if (!options.neverReplace) {
        if (const int error = checkTarget(target_, exists, info); error != 0)
            return fail(error);
    }
    removeStaleTempFiles(target_);
    const bool ownerOnly = options.mode == FileMode::OwnerOnly;
    std::random_device random;
    int fd = -1;
    for (int attempt = 0; attempt < kNameAttempts && fd < 0; ++attempt) {
        temporary_ = tempNameBeside(target_, random);
        fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    exists || ownerOnly ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        const int error = errno;
        temporary_.clear();
        return fail(error);
    }
    fd_ = fd;
    // The umask may have taken bits that an owner-only file needs.
    if (ownerOnly || exists) {
        const mode_t mode = ownerOnly ? (S_IRUSR | S_IWUSR) : (info.st_mode & 07777);
        if (::fchmod(fd_, mode) != 0)
            return fail(errno);
    }
    return true;
}

bool AtomicFile::write(const void* data, std::size_t size)
{
    if (fd_ < 0)
        return fail(EBADF);
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t count = ::write(fd_, bytes, size);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        if (count == 0)
            return fail(EIO);
        bytes += count;
        size -= static_cast<std::size_t>(count);
    }
    return true;
}

bool AtomicFile::finish()
{
    if (fd_ < 0)
        return temporary_.empty() ? fail(EBADF) : true;
    if (options_.sync && ::fsync(fd_) != 0)
        return fail(errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        return fail(errno);
    return true;
}

bool AtomicFile::commit()
{
    if (!finish())
        return false;
    const std::string temporary = std::move(temporary_);
    temporary_.clear();
    if (const int error = putInPlace(temporary, target_, options_.neverReplace); error != 0) {
        error_ = error;
        return false;
    }
    return true;
}

int AtomicFile::commitTogether(AtomicFile& first, AtomicFile& second)
{
    if (!first.finish()) {
        second.discard();
        return first.error();
    }
    if (!second.finish()) {
        first.discard();
        return second.error();
    }
    // The first target's old file stays reachable under a temporary name until the second is in place, so that
    // a failing second rename can put it back.
    std::random_device random;
    std::string backup;
    bool firstExisted = true;
    if (!first.options_.neverReplace) {
        for (int attempt = 0; attempt < kNameAttempts && backup.empty(); ++attempt) {
            std::string name = tempNameBeside(first.target_, random);
            if (::link(first.target_.c_str(), name.c_str()) == 0)
                backup = std::move(name);
            else if (errno != EEXIST) {
                firstExisted = errno != ENOENT;
                break;
            }
        }
    }
    if (!first.commit()) {
        second.discard();
        if (!backup.empty())
            ::unlink(backup.c_str());
        return first.error();
    }
    if (!second.commit()) {
        if (!backup.empty())
            ::rename(backup.c_str(), first.target_.c_str());
        else if (!firstExisted)
            ::unlink(first.target_.c_str());
        return second.error();
    }
    if (!backup.empty())
        ::unlink(backup.c_str());
    return 0;
}

void AtomicFile::discard() noexcept
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

int AtomicFile::replaceWith(const std::string& made, const std::string& target, const AtomicFileOptions& options)
{
    const std::string resolved = options.neverReplace ? target : resolveTarget(target);
    bool exists = false;
    struct stat info {};
    int error = options.neverReplace ? 0 : checkTarget(resolved, exists, info);
    if (error == 0 && (options.mode == FileMode::OwnerOnly || exists) &&
        ::chmod(made.c_str(), options.mode == FileMode::OwnerOnly ? (S_IRUSR | S_IWUSR) : (info.st_mode & 07777)) != 0)
        error = errno;
    if (error == 0 && options.sync) {
        const int fd = ::open(made.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0 || ::fsync(fd) != 0)
            error = errno;
        if (fd >= 0)
            ::close(fd);
    }
    if (error != 0) {
        ::unlink(made.c_str());
        return error;
    }
    return putInPlace(made, resolved, options.neverReplace);
}

int writeFileAtomically(const std::string& target, std::string_view bytes, const AtomicFileOptions& options)
{
    AtomicFile file;
    if (!file.open(target, options) || !file.write(bytes) || !file.commit())
        return file.error();
    return 0;
}

} // namespace orvo::util
