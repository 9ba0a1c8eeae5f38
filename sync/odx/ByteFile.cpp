/*
 * Turns wide text and binary fields into bytes in one buffer and writes that buffer to a file. An
 * ordinary file is built as a replacement that takes the target's place when close commits it,
 * while a device or pipe is written directly. The put and write methods test the file size limit
 * through advance, fill the buffer and call flush once it is full. open must come before output,
 * and close reports the last write errors, which the destructor swallows.
 */
#include "sync/odx/ByteFile.h"

#include "foundation/transcode/Utf8Codec.h"
#include "foundation/transcode/UtfConversion.h"
#include "foundation/transcode/Win32Text.h"
#include "foundation/util/AtomicFile.h"
#include "sync/odx/IOError.h"
#include "sync/odx/NotSupported.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace odx {

namespace {

constexpr std::size_t kMaxUnitBytes = 6;
constexpr std::size_t kPieceBytes = 4000;

/// Writes the bytes of one character and returns their number (at most six). A code point above U+FFFF is
/// written as its two surrogates, three bytes each, as the dump's UTF-16 units.
inline std::size_t encodeTo(unsigned char* out, wchar_t ch) noexcept
{
    // Example: U+1F600 gives offset 0xF600, hence the surrogates 0xD83D and 0xDE00 and six bytes
    // instead of the four of standard UTF-8.
    auto unit = static_cast<std::uint32_t>(ch);
    if (unit < 0x80) {
        out[0] = static_cast<unsigned char>(unit);
        return 1;
    }
    char* const bytes = reinterpret_cast<char*>(out);
    if (unit > 0x10FFFF)
        unit = 0xFFFD; // no UTF-16 form: only unchecked text can get here
    if (unit < 0x10000)
        return transcode::encodeUtf8(unit, bytes);
    const std::uint32_t offset = unit - 0x10000;
    transcode::encodeUtf8(0xD800 + (offset >> 10), bytes);
    transcode::encodeUtf8(0xDC00 + (offset & 0x3FF), bytes + 3);
    return 6;
}

// Must agree with encodeTo for every character, because limit checks and length prefixes are
// computed from it before the bytes exist. The 3 is the length of the replacement 0xFFFD.
inline std::size_t unitBytes(wchar_t ch) noexcept
{
    const auto unit = static_cast<std::uint32_t>(ch);
    if (unit > 0x10FFFF)
        return 3;
    return unit < 0x10000 ? transcode::utf8Length(unit) : 6;
}

std::wstring quotedName(const std::wstring& name)
{
    return L"\"" + name + L"\"";
}

} // namespace

// The buffer holds at least one character of the longest form. With a buffer of 1000 and blocks of
// 512, 900 pending bytes are padded to 1024, which runs 24 bytes past end_ into the extra room.
ByteFile::ByteFile(std::size_t bufferSize, std::size_t blockSize, bool padLastBlock)
    : bufferSize_(std::max<std::size_t>(bufferSize, kMaxUnitBytes)), blockSize_(blockSize), padLastBlock_(padLastBlock)
{
    // Room behind the buffer for the padding of a last block that a buffer size off the block grid needs.
    storage_.reset(new unsigned char[bufferSize_ + blockSize_]);
    begin_ = storage_.get();
    cur_ = begin_;
    end_ = begin_ + bufferSize_;
}

ByteFile::~ByteFile()
{
    if (fd_ < 0)
        return;
    // More exceptions in flight than at open mean that the stack is being unwound, so the output
    // is incomplete and must not replace the target.
    if (std::uncaught_exceptions() > uncaughtAtOpen_) {
        discard();
        return;
    }
    try {
        close();
    } catch (...) {
        // A destructor must not throw; the writer that needs the outcome calls close itself.
    }
    discard();
}

// Drops the buffered bytes too. While a replacement is open, fd_ is merely a copy of its
// descriptor, so closing both would close the same descriptor twice.
void ByteFile::discard() noexcept
{
    if (replacement_.isOpen())
        replacement_.discard();
    else if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    cur_ = begin_;
}

void ByteFile::open(const std::wstring& fileName)
{
    // A file still open is finished first, and a failure there throws before the new one is
    // touched.
    close();
    const std::string path = Win32::WideCharToMultiByte(fileName);
    struct stat info {};
    const std::wstring openMessage = L"Unable to open file " + quotedName(fileName) + L" to write output";
    int fd = -1;
    // A path that does not exist fails the stat and takes the replacement branch, like a regular
    // file.
    if (::stat(orvo::util::AtomicFile::resolveTarget(path).c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        // A device or a pipe is written in place.
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0666);
    } else {
        orvo::util::AtomicFileOptions options;
        if (ownerOnly_)
            options.mode = orvo::util::FileMode::OwnerOnly;
        if (replacement_.open(path, options))
            fd = replacement_.descriptor();
        else
            errno = replacement_.error();
    }
    if (fd < 0)
        throwIOError(openMessage);
    fileName_ = fileName;
    fd_ = fd;
    written_ = 0;
    cur_ = begin_;
    // Kept as a baseline, so that a file opened by cleanup code during unwinding can still be
    // committed by the destructor.
    uncaughtAtOpen_ = std::uncaught_exceptions();
}

// Releases the descriptor even when the last flush fails, then rethrows the first failure. A
// failed flush discards the replacement instead of committing it. Without an open file it does
// nothing.
void ByteFile::close()
{
    if (fd_ < 0)
        return;
    std::exception_ptr failure;
    try {
        flush();
    } catch (...) {
        failure = std::current_exception();
    }
    const int fd = fd_;
    // Reset before anything below can throw, so a second close, or the destructor after a failed
    // one, does not touch the descriptor again.
    fd_ = -1;
    cur_ = begin_;
    bool closed = true;
    if (!replacement_.isOpen()) {
        closed = ::close(fd) == 0;
    } else if (failure) {
        replacement_.discard();
    } else {
        closed = replacement_.commit();
        // throwIOError reads errno.
        errno = replacement_.error();
    }
    if (!closed && !failure) {
        try {
            throwIOError(L"Error closing file " + quotedName(fileName_));
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

void ByteFile::flush()
{
    const auto count = static_cast<std::size_t>(cur_ - begin_);
    if (count == 0)
        return;
    std::size_t total = count;
    // A full buffer goes out as it is; a partly filled one is padded with zeros to the block grid.
    // With blocks of 512, 700 bytes become 1024. The padding counts towards written_.
    if (padLastBlock_ && count < bufferSize_ && blockSize_ > 0 && count % blockSize_ != 0) {
        total = (count / blockSize_ + 1) * blockSize_;
        std::memset(cur_, 0, total - count);
    }
    // Computed before the first write, so exceeding the limit throws with nothing of this buffer
    // written.
    const std::uint32_t after = advance(written_, total);
    std::size_t done = 0;
    // write may take fewer bytes than offered, so the loop continues behind those taken. An
    // interrupted call is repeated, and a result of 0 counts as an error since it would otherwise
    // loop forever. Clearing errno keeps an older code out of that error.
    while (done < total) {
        errno = 0;
        const ssize_t result = ::write(fd_, begin_ + done, total - done);
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0)
            throwIOError(L"Error writing to file " + quotedName(fileName_));
        done += static_cast<std::size_t>(result);
    }
    written_ = after;
    cur_ = begin_;
}

std::uint32_t ByteFile::advance(std::uint64_t position, std::uint64_t count)
{
    // Comparing with the remaining room instead of the sum avoids overflow, and testing position
    // first keeps the subtraction from wrapping.
    if (position > kMaxPosition || count > kMaxPosition - position)
        throw NotSupported(L"Files of 4 GiB or more are not supported (position " + std::to_wstring(position) + L" + " +
                           std::to_wstring(count) + L" bytes)");
    return static_cast<std::uint32_t>(position + count);
}

// Makes room for count bytes in one unbroken stretch, which holds for counts up to bufferSize_.
// The flush may hit a partly filled buffer and then follows its padding rule.
void ByteFile::reserve(std::size_t count)
{
    advance(position(), count);
    if (static_cast<std::size_t>(end_ - cur_) < count)
        flush();
}

void ByteFile::putByte(std::uint8_t value)
{
    advance(position(), 1);
    // The flush waits for the next byte, so a buffer that has just become full stays pending until
    // more output or close.
    if (cur_ == end_)
        flush();
    *cur_++ = value;
}

void ByteFile::putUInt16LE(std::uint16_t value)
{
    putByte(static_cast<std::uint8_t>(value & 0xFF));
    putByte(static_cast<std::uint8_t>(value >> 8));
}

void ByteFile::putUInt16BE(std::uint16_t value)
{
    putByte(static_cast<std::uint8_t>(value >> 8));
    putByte(static_cast<std::uint8_t>(value & 0xFF));
}

void ByteFile::fill(std::uint8_t value, std::size_t count)
{
    // The whole count is tested up front, so a run that would cross the limit throws before a part
    // of it is stored.
    advance(position(), count);
    while (count > 0) {
        if (cur_ == end_)
            flush();
        const std::size_t step = std::min(count, static_cast<std::size_t>(end_ - cur_));
        std::memset(cur_, value, step);
        cur_ += step;
        count -= step;
    }
}

void ByteFile::writeBytes(const void* data, std::size_t count)
{
    advance(position(), count);
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (count > 0) {
        if (cur_ == end_)
            flush();
        const std::size_t step = std::min(count, static_cast<std::size_t>(end_ - cur_));
        std::memcpy(cur_, bytes, step);
        cur_ += step;
        bytes += step;
        count -= step;
    }
}

void ByteFile::writeCounted(const void* data, std::uint16_t count)
{
    // Covers prefix and data together, so the limit cannot leave a length without its bytes. A
    // count of 0 writes the bare prefix.
    advance(position(), std::uint64_t{2} + count);
    putUInt16LE(count);
    writeBytes(data, count);
}

// Does not test the size limit; both putUtf8 overloads do that first. With two bytes of room, a
// three-byte character fills the buffer, which is flushed unpadded, and its last byte starts the
// next one.
void ByteFile::putEncoded(wchar_t ch)
{
    if (static_cast<std::size_t>(end_ - cur_) >= kMaxUnitBytes) {
        cur_ += encodeTo(cur_, ch);
        return;
    }
    // Near the end of the buffer the bytes go one by one, so that only a full buffer is flushed.
    unsigned char bytes[kMaxUnitBytes];
    const std::size_t count = encodeTo(bytes, ch);
    for (std::size_t idx = 0; idx < count; ++idx) {
        if (cur_ == end_)
            flush();
        *cur_++ = bytes[idx];
    }
}

std::size_t ByteFile::encodedLength(const wchar_t* text, std::size_t units) noexcept
{
    std::size_t total = 0;
    for (std::size_t idx = 0; idx < units; ++idx)
        total += unitBytes(text[idx]);
    return total;
}

void ByteFile::putUtf8(wchar_t ch)
{
    advance(position(), unitBytes(ch));
    putEncoded(ch);
}

void ByteFile::putUtf8(const wchar_t* text, std::size_t units)
{
    if (units == 0)
        return;
    const std::uint64_t room = kMaxPosition - position();
    // Six bytes per unit is the worst case, so text that fits even then skips the exact count.
    // With 600 bytes of room, 100 units pass at once and 101 are measured. Dividing the room
    // avoids overflow in units times six.
    if (room / kMaxUnitBytes < units)
        advance(position(), encodedLength(text, units));
    const wchar_t* const stop = text + units;
    while (text != stop) {
        // Plain text is mostly ASCII: copy it while the buffer has room, without further tests.
        const auto space = static_cast<std::size_t>(end_ - cur_);
        if (space >= kMaxUnitBytes) {
            // A run is short enough to fit even at six bytes per unit, so the inner loop needs no
            // room test. 4096 free bytes allow 682 units; if those were ASCII, the next round
            // finds 3414 bytes left and goes on.
            const std::size_t run = std::min(static_cast<std::size_t>(stop - text), space / kMaxUnitBytes);
            const wchar_t* const runStop = text + run;
            while (text != runStop) {
                const auto unit = static_cast<std::uint32_t>(*text);
                if (unit < 0x80)
                    *cur_++ = static_cast<unsigned char>(unit);
                else
                    cur_ += encodeTo(cur_, *text);
                ++text;
            }
        } else {
            putEncoded(*text++);
        }
    }
}

void ByteFile::putCountedUtf8(const wchar_t* text, std::size_t units)
{
    transcode::lengthInUtf8OfUft16(text, units);
    // The prefix counts bytes as encodeTo produces them, with six for a code point above U+FFFF,
    // so it matches what putUtf8 writes below.
    const std::size_t length = encodedLength(text, units);
    if (length > 0xFFFF)
        throw NotSupported(L"A text piece of " + std::to_wstring(length) +
                           L" bytes exceeds the 65535 bytes of a "
                           L"counted piece");
    advance(position(), 2 + length);
    putUInt16LE(static_cast<std::uint16_t>(length));
    putUtf8(text, units);
}

// Writes the marker 0xFFFD, counted pieces of up to 4000 bytes and a closing count of 0; empty
// text is that 0 alone. 10000 ASCII characters give pieces of 4000, 4000 and 2000.
void ByteFile::putPieces(const std::wstring& text)
{
    if (text.empty()) {
        putUInt16LE(0);
        return;
    }
    transcode::lengthInUtf8OfUft16(text.data(), text.size());
    putUInt16LE(0xFFFD);
    unsigned char scratch[kPieceBytes + kMaxUnitBytes];
    std::size_t filled = 0;
    for (const wchar_t ch : text) {
        filled += encodeTo(scratch + filled, ch);
        // Pieces are cut by bytes, even inside a character. With 3998 bytes filled, a three-byte
        // character makes 4001: 4000 go out and the last byte moves to the front. At most 3999 + 6
        // bytes are held, which fits scratch.
        if (filled >= kPieceBytes) {
            writeCounted(scratch, static_cast<std::uint16_t>(kPieceBytes));
            filled -= kPieceBytes;
            std::memmove(scratch, scratch + kPieceBytes, filled);
        }
    }
    // An empty rest is skipped, because its count of 0 would read as the end of the pieces.
    if (filled > 0)
        writeCounted(scratch, static_cast<std::uint16_t>(filled));
    putUInt16LE(0);
}

// One counted piece per line, its line feed included: "a\nb" gives "a\n" and "b". Empty text
// writes nothing, and a final line feed adds no empty piece.
void ByteFile::putCountedLines(const std::wstring& text)
{
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t lineFeed = text.find(L'\n', start);
        const std::size_t stop = lineFeed == std::wstring::npos ? text.size() : lineFeed + 1;
        putCountedUtf8(text.data() + start, stop - start);
        start = stop;
    }
}

ByteFile::int_type ByteFile::overflow(int_type ch)
{
    // There is no character to write for eof, and not_eof reports success as the streambuf
    // contract asks.
    if (traits_type::eq_int_type(ch, traits_type::eof()))
        return traits_type::not_eof(ch);
    putUtf8(traits_type::to_char_type(ch));
    return ch;
}

// Failures leave as exceptions, so returning means that the full count was taken. An ostream
// inserter turns them into badbit unless its exception mask asks for a rethrow.
std::streamsize ByteFile::xsputn(const wchar_t* text, std::streamsize count)
{
    if (count > 0)
        putUtf8(text, static_cast<std::size_t>(count));
    return count;
}

// Supports just the query behind tellp, answered in bytes and not characters, buffered ones
// included. Real seeks fail with -1.
ByteFile::pos_type ByteFile::seekoff(off_type offset, std::ios_base::seekdir way, std::ios_base::openmode which)
{
    if (offset == 0 && way == std::ios_base::cur && which == std::ios_base::out)
        return pos_type(off_type(position()));
    return pos_type(off_type(-1));
}

} // namespace odx
