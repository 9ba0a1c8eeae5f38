// The plain writer of the formatting floors: bytes appended to a fixed buffer that goes to the file whenever it
// fills, then the file renamed into place.
#pragma once

#include "foundation/sql/Identifier.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

namespace orvo::bench {

class PlainWriter {
public:
    explicit PlainWriter(const std::string& file) : file_(file), temporary_(file + ".tmp")
    {
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd_ < 0)
            throw std::runtime_error("cannot open " + temporary_);
    }
    PlainWriter(const PlainWriter&) = delete;
    PlainWriter& operator=(const PlainWriter&) = delete;
    ~PlainWriter()
    {
        if (fd_ >= 0) {
            ::close(fd_);
            ::unlink(temporary_.c_str());
        }
    }

    void put(std::string_view text)
    {
        if (text.size() > sizeof(buffer_) - used_)
            flush();
        if (text.size() > sizeof(buffer_)) {
            writeAll(text.data(), text.size());
            return;
        }
        std::memcpy(buffer_ + used_, text.data(), text.size());
        used_ += text.size();
    }
    template <std::size_t N> void put(const char (&text)[N]) { put(std::string_view(text, N - 1)); }
    void put(char c)
    {
        if (used_ == sizeof(buffer_))
            flush();
        buffer_[used_++] = c;
    }
    /// A name as the script writes it: lower case (the generated model's names are plain ASCII).
    void name(const sql::Identifier& name)
    {
        for (const wchar_t c : name)
            put(static_cast<char>(c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c));
    }
    /// A text as it stands, ASCII; quotes are doubled when `quoted`.
    void text(const std::wstring& text, bool quoted)
    {
        for (const wchar_t c : text) {
            put(static_cast<char>(c));
            if (quoted && c == L'\'')
                put('\'');
        }
    }
    void pad(std::size_t written, std::size_t width)
    {
        for (; written < width; ++written)
            put(' ');
    }

    void close()
    {
        flush();
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 || std::rename(temporary_.c_str(), file_.c_str()) != 0)
            throw std::runtime_error("cannot write " + file_);
    }

private:
    void flush()
    {
        writeAll(buffer_, used_);
        used_ = 0;
    }
    void writeAll(const char* data, std::size_t size)
    {
        while (size > 0) {
            const ssize_t written = ::write(fd_, data, size);
            if (written <= 0)
                throw std::runtime_error("cannot write " + temporary_);
            data += written;
            size -= static_cast<std::size_t>(written);
        }
    }

    std::string file_;
    std::string temporary_;
    int fd_ = -1;
    std::size_t used_ = 0;
    char buffer_[64 * 1024];
};

} // namespace orvo::bench
