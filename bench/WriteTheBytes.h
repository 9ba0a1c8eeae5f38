// The "write the bytes" baseline: finished bytes written to a new file beside the target with one write call and
// renamed over the target, as the atomic replace of the encoded stream does; and reading a file back.
#pragma once

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace orvo::bench {

/// False when the file cannot be opened, written whole, closed or renamed.
inline bool writeTheBytes(const std::string& target, const std::string& bytes)
{
    const std::string temporary = target + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    const bool closed = ::close(fd) == 0;
    if (written != static_cast<ssize_t>(bytes.size()) || !closed) {
        ::unlink(temporary.c_str());
        return false;
    }
    return std::rename(temporary.c_str(), target.c_str()) == 0;
}

/// The whole file as bytes; empty when it cannot be read.
inline std::string readFileBytes(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace orvo::bench
