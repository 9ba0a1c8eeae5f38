/*
 * Ties a folder to a small file inside it that records the folder's own device and inode numbers.
 * MarkFolder writes that text; IsMarkedFolder builds it again from the open folder and accepts
 * only an exact match, so both have to compose it alike.
 */
#include "app/FolderMark.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace orvo {

namespace {

constexpr std::string_view kMarkTitle = "orvo folder\n";
// Leaves room to spare: the title's 12 bytes, two numbers of up to 20 digits, a blank and a line
// end make 54.
constexpr std::size_t kMaxMarkSize = 256;

} // namespace

std::string FolderIdentityText(int folder)
{
    struct stat info {};
    if (::fstat(folder, &info) != 0 || !S_ISDIR(info.st_mode))
        return {};
    return std::to_string(static_cast<unsigned long long>(info.st_dev)) + " " +
           std::to_string(static_cast<unsigned long long>(info.st_ino)) + "\n";
}

bool MarkFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const std::string text = std::string(kMarkTitle) + FolderIdentityText(fd);
    const std::string name(kFolderMarkName);
    const int mark = ::openat(fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // Without an identity the text is the bare title, which must not stand as a mark.
    bool written = mark >= 0 && text.size() > kMarkTitle.size();
    if (mark >= 0) {
        std::string_view rest(text);
        while (written && !rest.empty()) {
            const ssize_t wrote = ::write(mark, rest.data(), rest.size());
            if (wrote < 0 && errno == EINTR)
                continue;
            written = wrote > 0;
            if (written)
                rest.remove_prefix(static_cast<std::size_t>(wrote));
        }
        // close stands first in the condition so that it runs even after a failed write; an
        // incomplete mark is then removed.
        written = ::close(mark) == 0 && written;
        if (!written)
            ::unlinkat(fd, name.c_str(), 0);
    }
    ::close(fd);
    return written;
}

bool IsMarkedFolder(int folder)
{
    const std::string name(kFolderMarkName);
    // O_NONBLOCK keeps the open from waiting on a named pipe of that name, which S_ISREG then
    // turns down.
    const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    std::string text;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
        static_cast<std::size_t>(info.st_size) <= kMaxMarkSize) {
        text.resize(kMaxMarkSize + 1);
        const ssize_t got = ::read(fd, text.data(), text.size());
        text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    }
    ::close(fd);
    const std::string identity = FolderIdentityText(folder);
    return !identity.empty() && text == std::string(kMarkTitle) + identity;
}

} // namespace orvo
