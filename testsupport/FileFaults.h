// Faults a test puts in the way of writing files: a size limit, and folders or files that even root cannot write.
#pragma once

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <utility>

namespace orvo::testsupport {

/// While alive, files of the process cannot grow beyond the limit; a write past it fails instead of raising
/// SIGXFSZ. Works for every user, also where folders cannot be made read-only.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int);
};

/// While alive, file permissions hold for this thread and the threads it starts, also for root: root's override
/// of file permissions leaves the calling thread's effective capabilities, and threads inherit them.
class PermissionsHold {
public:
    PermissionsHold()
    {
        if (::syscall(SYS_capget, &header_, saved_) == 0) {
            __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
            lowered[0].effective &= ~(1U << CAP_DAC_OVERRIDE);
            lowered_ = ::syscall(SYS_capset, &header_, lowered) == 0;
        }
    }
    ~PermissionsHold()
    {
        if (lowered_)
            ::syscall(SYS_capset, &header_, saved_);
    }
    PermissionsHold(const PermissionsHold&) = delete;
    PermissionsHold& operator=(const PermissionsHold&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool lowered_ = false;
};

/// While alive, the folder is read-only for this thread and the threads it starts, also for root.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::filesystem::path folder) : folder_(std::move(folder))
    {
        std::filesystem::create_directories(folder_);
        ::chmod(folder_.c_str(), 0555);
        hold_ = std::make_unique<PermissionsHold>();
    }
    ~ReadOnlyFolder()
    {
        hold_.reset();
        ::chmod(folder_.c_str(), 0755);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    /// False where a file can still be made in the folder.
    bool holds() const
    {
        const std::filesystem::path probe = folder_ / "probe";
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0)
            return true;
        ::close(fd);
        ::unlink(probe.c_str());
        return false;
    }

private:
    std::filesystem::path folder_;
    std::unique_ptr<PermissionsHold> hold_;
};

} // namespace orvo::testsupport
