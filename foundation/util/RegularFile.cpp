/*
 * Opens the path first and checks its type afterwards on the descriptor, so the file examined is
 * the one returned.
 */
#include "foundation/util/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvo::util {

int openRegularFileForReading(const std::string& path, int& error, std::uint64_t& size) noexcept
{
    error = 0;
    size = 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        error = errno;
    else if (S_ISDIR(info.st_mode))
        error = EISDIR;
    else if (!S_ISREG(info.st_mode))
        error = EINVAL;
    else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        error = errno;
    // All failed checks meet here, so the descriptor is closed once and size stays 0. errno was
    // saved before close could change it.
    if (error != 0) {
        ::close(fd);
        return -1;
    }
    size = info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
    return fd;
}

} // namespace orvo::util
