/*
 * Buffers wide text, encodes it into a byte buffer and writes that to a file descriptor in blocks.
 * Text passes from the put area through optional line-feed translation to the encoder, and bytes
 * encoded elsewhere join after the put area has been emptied, so the file keeps the order of the
 * calls. The descriptor belongs either to a file written in place or to a replacement that is
 * committed on a successful close. The first failure is remembered from the moment it occurs, and
 * closing then drops the replacement and raises that failure.
 */
#include "foundation/transcode/utf16_ofstreambuf.h"

#include "foundation/transcode/EncodedText.h"
#include "foundation/transcode/IOError.h"
#include "foundation/transcode/Win32Text.h"
#include "foundation/util/AtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace transcode {

namespace {

// The worst case is text of line feeds alone, where each element becomes CR LF.
constexpr std::size_t kTranslationAreaSize = 2 * utf16_ofstreambuf::kPutAreaSize;

// Falls back to widening byte by byte when the system's message is not valid UTF-8, so that
// reporting one error does not raise another.
std::wstring errorText(int error)
{
    const std::string text = std::error_code(error, std::generic_category()).message();
    try {
        return Win32::MultiByteToWideChar(text.data(), text.data() + text.size());
    } catch (const std::exception&) {
        return std::wstring(text.begin(), text.end());
    }
}

} // namespace

utf16_ofstreambuf::utf16_ofstreambuf(bool translateLineFeeds)
    : translate_(translateLineFeeds), putArea_(new wchar_t[kPutAreaSize])
{
    if (translate_)
        translationArea_.reset(new wchar_t[kTranslationAreaSize]);
    setp(putArea_.get(), putArea_.get() + kPutAreaSize);
}

utf16_ofstreambuf::~utf16_ofstreambuf()
{
    // A subclass has closed already; only the descriptor can be left after a failed close.
    closeDescriptor();
}

// Bytes still buffered are lost here, so the capacity has to be set while the buffer is empty.
void utf16_ofstreambuf::setByteCapacity(std::size_t capacity)
{
    bytes_.reset(new char[capacity]);
    byteCapacity_ = capacity;
    byteSize_ = 0;
}

void utf16_ofstreambuf::open(const std::wstring& fileName, OpenMode mode)
{
    // Runs before the name changes, so a failure to close the earlier file names that file and
    // leaves the new one unopened.
    close();
    fileName_ = fileName;
    mode_ = mode;
    failure_ = nullptr;
    lastWasCr_ = false;
    byteSize_ = 0;
    setp(putArea_.get(), putArea_.get() + kPutAreaSize);

    const std::string path = Win32::WideCharToMultiByte(fileName);
    int fd = -1;
    if (mode == OpenMode::Replace || mode == OpenMode::ReplaceOwnerOnly) {
        struct stat info {};
        // A target that does not exist yet fails the stat and takes the replacement branch.
        if (::stat(orvo::util::AtomicFile::resolveTarget(path).c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
            // A device, a pipe or a folder is written in place, as it stands.
            mode_ = OpenMode::InPlace;
        } else {
            orvo::util::AtomicFileOptions options;
            if (mode == OpenMode::ReplaceOwnerOnly)
                options.mode = orvo::util::FileMode::OwnerOnly;
            if (!replacement_.open(path, options))
                throw fileError(L"Unable to open file ", L" for output", replacement_.error());
            fd = replacement_.descriptor();
        }
    }
    // Tests the member, not the argument, because the check above may have switched a replacement
    // to writing in place.
    if (mode_ == OpenMode::InPlace || mode_ == OpenMode::InPlaceLines) {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0666);
        if (fd < 0)
            throw fileError(L"Unable to open file ", L" for output", errno);
    }
    // Set only once opening has succeeded; after a throw it is still -1, and close() and discard()
    // do nothing.
    fd_ = fd;
    // The baseline for closeOnDestruction(): a file opened while an exception is already unwinding
    // starts at 1 and is dropped only if the count rises to 2.
    uncaughtAtOpen_ = std::uncaught_exceptions();
}

// The error number is passed by value, so errno is read before the string work here can change it.
// The message has the form: what "name" afterName: reason, then a line feed.
IOError utf16_ofstreambuf::fileError(const wchar_t* what, const wchar_t* afterName, int error) const
{
    std::wstring message = what;
    message += L'"';
    message += fileName_;
    message += L'"';
    message += afterName;
    message += L": ";
    message += errorText(error);
    message += L'\n';
    return IOError(message);
}

// Keeps the first failure. The same write error can arrive twice, from writeAll() and again from
// encodePutArea(), and the second is ignored.
void utf16_ofstreambuf::recordFailure(std::exception_ptr failure) noexcept
{
    if (!failure_)
        failure_ = failure;
}

// With an open replacement, fd_ is the replacement's own descriptor, so it is given up through
// that object and not closed separately.
void utf16_ofstreambuf::closeDescriptor() noexcept
{
    if (replacement_.isOpen())
        replacement_.discard();
    else if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

// A failure recorded by an earlier write counts here too: even if later writes succeeded, the
// replacement is discarded and the old error raised.
void utf16_ofstreambuf::close()
{
    if (fd_ < 0)
        return;
    try {
        encodePutArea();
        flushBytes(true);
    } catch (...) {
        // Recorded; raised below once the file is settled.
    }
    const int fd = fd_;
    // Cleared before the file is settled, so a repeated close() or the destructor finds nothing to
    // do, even after a failure.
    fd_ = -1;
    if (!replacement_.isOpen()) {
        if (::close(fd) != 0)
            recordFailure(std::make_exception_ptr(fileError(L"Error closing file ", L"", errno)));
    } else if (failure_) {
        replacement_.discard();
    } else if (!replacement_.commit()) {
        recordFailure(std::make_exception_ptr(fileError(L"Error closing file ", L"", replacement_.error())));
    }
    if (failure_) {
        // Taken out of the member before the throw, so the next close() does not raise it again.
        std::exception_ptr failure = failure_;
        failure_ = nullptr;
        std::rethrow_exception(failure);
    }
}

// First half of closing a pair: a replacement is completed but left pending for closeTogether() to
// commit, while a file written in place is simply closed.
void utf16_ofstreambuf::finish()
{
    if (fd_ < 0)
        return;
    if (!replacement_.isOpen()) {
        close();
        return;
    }
    try {
        encodePutArea();
        flushBytes(true);
    } catch (...) {
        // Recorded; raised below once the file is settled.
    }
    fd_ = -1;
    if (failure_)
        replacement_.discard();
    else if (!replacement_.finish())
        recordFailure(std::make_exception_ptr(fileError(L"Error closing file ", L"", replacement_.error())));
    if (failure_) {
        std::exception_ptr failure = failure_;
        failure_ = nullptr;
        std::rethrow_exception(failure);
    }
}

void utf16_ofstreambuf::closeTogether(utf16_ofstreambuf& first, utf16_ofstreambuf& second)
{
    try {
        first.finish();
    } catch (...) {
        // The second file has not been finished yet, so it goes through the full discard; its
        // replacement must not appear without the first.
        second.discard();
        throw;
    }
    try {
        second.finish();
    } catch (...) {
        // The first file is already finished and has no descriptor here, so only its pending
        // replacement is left to remove.
        first.replacement_.discard();
        throw;
    }
    // Past this test at most one replacement is pending, so at most one of the two commits below
    // runs.
    if (!first.replacement_.isPending() || !second.replacement_.isPending()) {
        // A file written in place has nothing to wait for.
        if (first.replacement_.isPending() && !first.replacement_.commit())
            throw first.fileError(L"Error closing file ", L"", first.replacement_.error());
        if (second.replacement_.isPending() && !second.replacement_.commit())
            throw second.fileError(L"Error closing file ", L"", second.replacement_.error());
        return;
    }
    if (const int error = orvo::util::AtomicFile::commitTogether(first.replacement_, second.replacement_); error != 0) {
        // Blames the first file if it holds an error and the second otherwise, so the message
        // names a single file.
        const utf16_ofstreambuf& failed = first.replacement_.error() != 0 ? first : second;
        throw failed.fileError(L"Error closing file ", L"", error);
    }
}

void utf16_ofstreambuf::discard() noexcept
{
    if (fd_ < 0)
        return;
    // What reached a file written in place cannot be taken back, so its buffered text is still
    // written out; a replacement is dropped without encoding the rest.
    if (!replacement_.isOpen()) {
        try {
            encodePutArea();
            flushBytes(true);
        } catch (...) {
        }
    }
    closeDescriptor();
    failure_ = nullptr;
}

void utf16_ofstreambuf::closeOnDestruction() noexcept
{
    if (fd_ < 0)
        return;
    // A count above the one at open means an exception is destroying the stream, so the text may
    // be incomplete and must not replace the old file.
    if (std::uncaught_exceptions() > uncaughtAtOpen_) {
        discard();
        return;
    }
    try {
        close();
    } catch (...) {
        // Nothing can be reported from a destructor; a replacement was removed.
    }
}

// After encoding, the put area holds at most one held-back surrogate, so ch fits behind it. An eof
// argument only empties the area, and not_eof() turns it into a value that means success.
utf16_ofstreambuf::int_type utf16_ofstreambuf::overflow(int_type ch)
{
    encodePutArea(false);
    if (!traits_type::eq_int_type(ch, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(ch);
        pbump(1);
    }
    return traits_type::not_eof(ch);
}

// Returns the full count or leaves by exception, never a short count.
std::streamsize utf16_ofstreambuf::xsputn(const wchar_t* text, std::streamsize count)
{
    std::streamsize left = count;
    while (left > 0) {
        // Room is 0 when single-character output has just filled the area; that pass copies
        // nothing, encodes the area, and the next pass has room.
        const std::streamsize room = epptr() - pptr();
        const std::streamsize take = left < room ? left : room;
        std::memcpy(pptr(), text, static_cast<std::size_t>(take) * sizeof(wchar_t));
        pbump(static_cast<int>(take));
        text += take;
        left -= take;
        if (pptr() == epptr())
            encodePutArea(false);
    }
    return count;
}

int utf16_ofstreambuf::sync()
{
    // Not final, so a high surrogate at the end stays in the put area until its low half arrives,
    // while the text before it reaches the file.
    encodePutArea(false);
    flushBytes(true);
    return 0;
}

void utf16_ofstreambuf::appendBytes(const char* bytes, std::size_t count)
{
    if (count <= byteRoom()) {
        std::memcpy(byteEnd(), bytes, count);
        byteSize_ += count;
    } else {
        // Bytes that do not fit are written straight from the caller's memory, after the buffered
        // ones so that the order holds.
        flushBytes(true);
        writeAll(bytes, count);
    }
    if (byteSize_ >= kBlockSize)
        flushBytes(false);
}

// The default is no encoder, which tells the caller to write the wide text instead.
std::unique_ptr<TextEncoder> utf16_ofstreambuf::makeEncoder() const
{
    return nullptr;
}

bool utf16_ofstreambuf::writeEncodedPieces(const EncodedText& text, std::size_t first, std::size_t last)
{
    if (first >= last)
        return true;
    // Text made for another buffer may have other settings, so it is refused before anything is
    // written and the caller can fall back to the wide text.
    if (text.owner_ != this || !text.usable_ || last > text.ends_.size())
        return false;
    // A high surrogate held back for its low one would be encoded alone.
    if (pptr() != pbase() && pptr()[-1] >= 0xD800 && pptr()[-1] <= 0xDBFF)
        return false;
    encodePutArea();
    const EncodedText::PieceEnd& end = text.ends_[last - 1];
    if (!end.anyText)
        return true;
    std::size_t from = 0;
    // Also true when the pieces before first held no text, because the start of the text then
    // falls into this range.
    bool startsText = true;
    if (first != 0) {
        // Piece ends count from the start of the text: with ends 10, 25 and 40, pieces [1, 3)
        // start at byte 10 and are 30 bytes long.
        from = text.ends_[first - 1].byteEnd;
        startsText = !text.ends_[first - 1].anyText;
    }
    // The text was encoded as if nothing before it ended with a CR.
    if (startsText && translate_ && lastWasCr_)
        from += text.leadingCr_;
    lastWasCr_ = end.endsWithCr;
    if (end.unmappable)
        noteUnmappableChar();
    appendBytes(text.bytes_.get() + from, end.byteEnd - from);
    return true;
}

void utf16_ofstreambuf::writeEncoded(const char* bytes, std::size_t count)
{
    encodePutArea();
    if (!translate_) {
        appendBytes(bytes, count);
        return;
    }
    // CR before each LF that does not follow a CR, with the CR state of the text before; the runs between line
    // feeds are copied whole.
    const char* const end = bytes + count;
    while (bytes != end) {
        // A CR LF must fit whole, so fewer than two free bytes force a flush first.
        if (byteRoom() < 2)
            flushBytes(true);
        // Searching one byte less than the room reserves the CR: with 10 bytes free, 9 are
        // searched, a feed is at index 8 at most, and the run of 8 leaves two.
        const std::size_t room = byteRoom() - 1;
        const auto left = static_cast<std::size_t>(end - bytes);
        const char* const stop = bytes + (left < room ? left : room);
        const auto* feed = static_cast<const char*>(std::memchr(bytes, '\n', static_cast<std::size_t>(stop - bytes)));
        const char* const runEnd = feed != nullptr ? feed : stop;
        const auto run = static_cast<std::size_t>(runEnd - bytes);
        // An empty run keeps the state of the bytes before, so a CR that ended the previous call
        // still stops a second one before a leading LF.
        if (run != 0) {
            std::memcpy(byteEnd(), bytes, run);
            byteSize_ += run;
            lastWasCr_ = runEnd[-1] == '\r';
            bytes = runEnd;
        }
        if (feed != nullptr) {
            // Room for two bytes is left by the run's limit.
            char* out = byteEnd();
            if (!lastWasCr_)
                *out++ = '\r';
            *out++ = '\n';
            byteSize_ = static_cast<std::size_t>(out - bytes_.get());
            lastWasCr_ = false;
            ++bytes;
        }
        if (byteSize_ >= kBlockSize)
            flushBytes(false);
    }
    if (byteSize_ >= kBlockSize)
        flushBytes(false);
}

void utf16_ofstreambuf::encodePutArea(bool final)
{
    // setp() below moves only the pointers, so the elements between begin and end stay readable
    // while they are encoded.
    const wchar_t* begin = pbase();
    const wchar_t* end = pptr();
    // A pair split by the put area's end is encoded whole with the next put area.
    const bool holdBack = !final && end != begin && end[-1] >= 0xD800 && end[-1] <= 0xDBFF;
    if (holdBack)
        --end;
    const wchar_t held = holdBack ? *end : L'\0';
    // Emptied first: text that fails to encode is dropped, not retried.
    setp(putArea_.get(), putArea_.get() + kPutAreaSize);
    if (begin != end) {
        try {
            if (translate_)
                encodeTranslated(begin, end, lastWasCr_);
            else
                encode(begin, end);
        } catch (...) {
            // Recorded as well as thrown, so that close() still discards the replacement if the
            // caller swallows the exception.
            recordFailure(std::current_exception());
            throw;
        }
    }
    // The held half becomes the first element of the emptied area: D83D waits here and is encoded
    // together with the DE00 that follows.
    if (holdBack) {
        *pptr() = held;
        pbump(1);
    }
    if (byteSize_ >= kBlockSize)
        flushBytes(false);
}

// Turns "a LF b CR LF" into "a CR LF b CR LF": only the first line feed gains a CR.
void utf16_ofstreambuf::encodeTranslated(const wchar_t* begin, const wchar_t* end, bool& lastWasCr)
{
    // The CR state carries over put areas, so CR LF split by a boundary stays one CR LF.
    wchar_t* out = translationArea_.get();
    bool wasCr = lastWasCr;
    for (const wchar_t* pos = begin; pos != end; ++pos) {
        if (*pos == L'\n' && !wasCr)
            *out++ = L'\r';
        *out++ = *pos;
        wasCr = *pos == L'\r';
    }
    lastWasCr = wasCr;
    encode(translationArea_.get(), out);
}

// Without all, a buffer above kBlockSize writes exactly one block and moves the rest to the front:
// with 10 bytes over, those 10 stay. Otherwise the whole buffer is written.
void utf16_ofstreambuf::flushBytes(bool all)
{
    if (!all && byteSize_ > kBlockSize) {
        writeAll(bytes_.get(), kBlockSize);
        std::memmove(bytes_.get(), bytes_.get() + kBlockSize, byteSize_ - kBlockSize);
        byteSize_ -= kBlockSize;
        return;
    }
    const std::size_t size = byteSize_;
    // Emptied before the write, so bytes whose write fails are not sent again by a later flush.
    byteSize_ = 0;
    if (size != 0)
        writeAll(bytes_.get(), size);
}

void utf16_ofstreambuf::writeAll(const char* bytes, std::size_t count)
{
    if (fd_ < 0)
        return;
    // One call may take fewer bytes than asked, so the loop goes on from where it stopped; an
    // interrupted call is repeated unchanged.
    while (count > 0) {
        const std::ptrdiff_t written = writeFile(fd_, bytes, count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write that takes nothing sets no errno, so it is reported as a full disk instead
            // of looping forever.
            const int error = written < 0 ? errno : ENOSPC;
            byteSize_ = 0;
            IOError failure = fileError(L"Error writing to file ", L"", error);
            recordFailure(std::make_exception_ptr(failure));
            throw failure;
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
}

// Follows the contract of write(), on which writeAll() relies: the number of bytes taken, possibly
// fewer than count, or a negative value with errno set.
std::ptrdiff_t utf16_ofstreambuf::writeFile(int fd, const char* bytes, std::size_t count)
{
    return ::write(fd, bytes, count);
}

} // namespace transcode
