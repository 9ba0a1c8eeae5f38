// A buffered binary output file whose wide text is encoded one UTF-16 unit at a time.
#pragma once

#include "foundation/util/AtomicFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <streambuf>
#include <string>

namespace odx {

/// Sets no put area, so inserted text and binary puts reach the file in call order. The file is written to a
/// temporary file beside the target and renamed into place by `close`.
class ByteFile : public std::basic_streambuf<wchar_t> {
public:
    /// The largest position a file may reach.
    static constexpr std::uint64_t kMaxPosition = 0xFFFFFFFFu;

    ByteFile(std::size_t bufferSize, std::size_t blockSize, bool padLastBlock);
    /// Never throws: closes, swallowing a failure; while an exception propagates, drops the buffered bytes and
    /// the temporary file instead.
    ~ByteFile() override;
    ByteFile(const ByteFile&) = delete;
    ByteFile& operator=(const ByteFile&) = delete;

    /// Completes a file still open first. Raises IOError when the file cannot be opened.
    void open(const std::wstring& fileName);
    /// Flushes, closes and renames the file into place; a failure leaves the target as it was and the file
    /// closed, so a second close does nothing.
    void close();
    /// Writes the buffered bytes; with padding on, a partial buffer is padded to the block size with zeros.
    void flush();
    void setPadLastBlock(bool padLastBlock) noexcept { padLastBlock_ = padLastBlock; }
    /// Files opened after this are readable and writable by their owner only, from their creation on.
    void setOwnerOnly(bool ownerOnly) noexcept { ownerOnly_ = ownerOnly; }
    const std::wstring& getFileName() const noexcept { return fileName_; }
    bool isOpen() const noexcept { return fd_ >= 0; }
    /// Bytes written so far plus bytes buffered.
    std::uint32_t position() const noexcept { return written_ + static_cast<std::uint32_t>(cur_ - begin_); }

    /// The position after count more bytes at position; NotSupported beyond kMaxPosition.
    static std::uint32_t advance(std::uint64_t position, std::uint64_t count);

    void putByte(std::uint8_t value);
    void putUInt16LE(std::uint16_t value);
    void putUInt16BE(std::uint16_t value);
    void fill(std::uint8_t value, std::size_t count);
    void writeBytes(const void* data, std::size_t count);
    void writeCounted(const void* data, std::uint16_t count);

    /// Text without checks; a code point above U+FFFF becomes its two surrogates of three bytes each.
    void putUtf8(wchar_t ch);
    void putUtf8(const wchar_t* text, std::size_t units);
    /// The encoded byte count, then the bytes; an unpaired surrogate raises TranscodeError before any byte.
    void putCountedUtf8(const wchar_t* text, std::size_t units);
    /// 00 00 for an empty text, else FD FF, counted pieces of 4000 bytes (cut even inside a character), 00 00.
    void putPieces(const std::wstring& text);
    /// One counted piece per line, each line feed ending its line; nothing for an empty text.
    void putCountedLines(const std::wstring& text);

    /// Bytes that the text takes in this encoding.
    static std::size_t encodedLength(const wchar_t* text, std::size_t units) noexcept;

protected:
    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const wchar_t* text, std::streamsize count) override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir way, std::ios_base::openmode which) override;

private:
    /// Room for count more bytes without a flush; count never exceeds the buffer size.
    void reserve(std::size_t count);
    void putEncoded(wchar_t ch);
    /// Closes the handle and removes the temporary file; nothing is written.
    void discard() noexcept;

    std::wstring fileName_;
    /// The file being replaced; not open while a device is written.
    orvo::util::AtomicFile replacement_;
    int fd_ = -1;
    bool ownerOnly_ = false;
    int uncaughtAtOpen_ = 0;
    std::unique_ptr<unsigned char[]> storage_;
    unsigned char* begin_ = nullptr;
    unsigned char* cur_ = nullptr;
    unsigned char* end_ = nullptr;
    std::uint32_t written_ = 0;
    std::size_t bufferSize_;
    std::size_t blockSize_;
    bool padLastBlock_;
};

} // namespace odx
