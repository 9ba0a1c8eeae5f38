/*
 * Forks a child that makes a private folder with some files in it, reports the folder's path and
 * its lock's path through a pipe, and then sleeps until it is killed. The constructor returns once
 * both lines have arrived or the pipe has ended, so the files and the state of the lock are
 * settled by then.
 */
#include "testsupport/OtherRun.h"

#include "app/FileUtils.h"
#include "app/PrivateTempFolder.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>

namespace orvo::test {

namespace {

void writeAll(int fd, const std::string& text)
{
    // write() may take only part of the text, so the loop goes on from where it stopped.
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote <= 0)
            ::_exit(1);
        done += static_cast<std::size_t>(wrote);
    }
}

} // namespace

OtherRun::OtherRun(const std::wstring& prefix, const std::vector<std::string>& files, bool loseLock)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return;
    // If the fork fails, the read below meets the end of the pipe, as no writer is left.
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(channel[0]);
        try {
            // Never destroyed: the process ends killed.
            auto* folder = new PrivateTempFolder;
            if (!folder->create(prefix))
                ::_exit(1);
            const std::string path = toLocalPath(folder->path());
            for (const std::string& file : files)
                std::ofstream(path + "/" + file) << "left";
            const std::string lock = PrivateTempFolder::processLock();
            if (loseLock)
                ::unlink(lock.c_str());
            writeAll(channel[1], path + "\n" + lock + "\n");
        } catch (...) {
            ::_exit(1);
        }
        for (;;)
            ::pause();
    }
    ::close(channel[1]);
    std::string text;
    char buffer[512];
    for (;;) {
        const ssize_t got = ::read(channel[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(got));
        if (std::count(text.begin(), text.end(), '\n') == 2)
            break;
    }
    ::close(channel[0]);
    const std::size_t end = text.find('\n');
    if (end != std::string::npos && text.back() == '\n') {
        folder_ = text.substr(0, end);
        // For "/tmp/a\n/tmp/l\n" the first line break is at 6 and the size is 14, so 6 characters
        // from 7 on are the lock.
        lock_ = text.substr(end + 1, text.size() - end - 2);
    }
}

OtherRun::~OtherRun()
{
    kill();
}

void OtherRun::kill()
{
    // Needed because kill() with -1 would signal every process it may reach.
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
}

} // namespace orvo::test
