// libFuzzer entry point: opens one input as a zipped snapshot and reads its entries as the loading worker does,
// through the check of the first block and the bounds of the stated size. A refusal is any exception; a crash, a
// leak or a sanitizer report is a fault.
#include "app/ZipReader.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

/// The most read of one entry: the check and the bounds are met within the first blocks, and a small archive may
/// state a huge entry.
constexpr std::uint64_t kMaxRead = std::uint64_t{1} << 20;

/// A file in memory that holds the input, reached by a path as the reader opens archives.
int memoryFile()
{
    static const int fd = [] {
        const int made = ::memfd_create("zip-entry-fuzz", MFD_CLOEXEC);
        if (made < 0)
            __builtin_trap();
        return made;
    }();
    return fd;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const int fd = memoryFile();
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
        __builtin_trap();
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    const orvo::ZipReader archive(std::wstring(path.begin(), path.end()));
    if (!archive.isOpen())
        return 0;
    const std::uint64_t entries = std::min<std::uint64_t>(archive.entryCount(), 4);
    std::vector<char> buffer(32768);
    for (std::uint64_t index = 0; index < entries; ++index) {
        try {
            const orvo::ZipEntryInfo info = archive.entryInfo(index);
            orvo::ZipEntryReader entry(archive.archive(), index);
            std::uint64_t done = 0;
            const std::uint64_t limit = std::min(info.size, kMaxRead);
            while (done <= limit) {
                const std::size_t got =
                    entry.readBlock(buffer.data(), std::min<std::uint64_t>(info.size - done, buffer.size()));
                if (got == 0)
                    break;
                done += got;
            }
        } catch (...) {
            // Refused: a damaged archive or entry.
        }
    }
    return 0;
}
