// Wide stream buffer that encodes its text and writes it to a file in large blocks.
#pragma once

#include "foundation/util/AtomicFile.h"

#include <cstddef>
#include <exception>
#include <memory>
#include <streambuf>
#include <string>

namespace transcode {

class EncodedText;
class IOError;
class TextEncoder;

/// How a stream buffer opens its file.
enum class OpenMode {
    /// Written to a temporary file beside the target and renamed into place by a successful
    /// close, so that a failure never leaves a truncated file under the target's name.
    Replace,
    /// As Replace, the new file readable and writable by its owner only (from its creation on).
    ReplaceOwnerOnly,
    /// Created or emptied and written in place, every write at the end.
    InPlace,
    /// As InPlace; a utf16_ofstream opened so writes each insertion through to the file (unitbuf), so that a
    /// crash leaves every line written before it (the log file).
    InPlaceLines,
};

class utf16_ofstreambuf : public std::basic_streambuf<wchar_t> {
public:
    /// Put area, in wide characters: a few statements of a script, so that a short text nearly always fits
    /// where it is and each encoding pass has long runs to work on.
    static constexpr std::size_t kPutAreaSize = 4096;
    /// Bytes per write while text is written.
    static constexpr std::size_t kBlockSize = 16384;

    utf16_ofstreambuf(const utf16_ofstreambuf&) = delete;
    utf16_ofstreambuf& operator=(const utf16_ofstreambuf&) = delete;
    ~utf16_ofstreambuf() override;

    /// Closes a file still open, then opens fileName (UTF-8 path) for output. Failure: IOError;
    /// the buffer then has no file and drops what is written to it.
    void open(const std::wstring& fileName, OpenMode mode = OpenMode::Replace);
    /// Writes what is buffered and closes the file; a replacement is then renamed into place.
    /// When any write or conversion failed since open, a replacement is removed instead (the
    /// previous file stays as it was) and the first failure is raised again.
    void close();
    /// Closes both as close does, putting both replacements in place or neither (AtomicFile::commitTogether).
    static void closeTogether(utf16_ofstreambuf& first, utf16_ofstreambuf& second);
    /// Closes without completing: a replacement is removed and the previous file stays; a file
    /// written in place keeps what reached it.
    void discard() noexcept;

    /// Appends bytes already in the file's encoding after the text written so far, with the same line-feed
    /// translation and the same failures as text; without a file they are dropped.
    void writeEncoded(const char* bytes, std::size_t count);

    /// An encoder with this buffer's settings for another thread, or null when the encoding keeps a state
    /// from one write to the next (or none is made for it).
    virtual std::unique_ptr<TextEncoder> makeEncoder() const;
    /// Writes the pieces [first, last) of text made by this buffer's encoder, with the same bytes, CR state,
    /// unmapped-character note and failures as writing their wide text. Returns false, with nothing written,
    /// when the text is not usable or was made by another buffer's encoder, or when the text written before
    /// ends with a high surrogate waiting for its low one: the wide text must then be written instead.
    bool writeEncodedPieces(const EncodedText& text, std::size_t first, std::size_t last);

    bool isOpen() const noexcept { return fd_ >= 0; }
    bool translatesLineFeeds() const noexcept { return translate_; }

    /// Whether a character had no mapping in the target code page since the file was opened.
    virtual bool hadUnmappableChar() const = 0;

protected:
    explicit utf16_ofstreambuf(bool translateLineFeeds);

    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const wchar_t* text, std::streamsize count) override;
    int sync() override;

    /// Appends the encoding of [begin, end) to the byte buffer (byteEnd, byteRoom, bytesAdded).
    virtual void encode(const wchar_t* begin, const wchar_t* end) = 0;
    /// As encode, with a CR before each LF that does not follow a CR; lastWasCr carries the state over calls.
    /// At most one put area at a time.
    virtual void encodeTranslated(const wchar_t* begin, const wchar_t* end, bool& lastWasCr);
    /// Notes that a character written through writeEncodedPieces had no mapping in the code page.
    virtual void noteUnmappableChar() {}
    /// One write of the file: the number of bytes written, or -1 with errno set.
    virtual std::ptrdiff_t writeFile(int fd, const char* bytes, std::size_t count);

    /// Sizes the byte buffer; called once by the constructor of a subclass.
    void setByteCapacity(std::size_t capacity);
    char* byteEnd() noexcept { return bytes_.get() + byteSize_; }
    std::size_t byteRoom() const noexcept { return byteCapacity_ - byteSize_; }
    void bytesAdded(std::size_t count) noexcept { byteSize_ += count; }

    /// For the destructor of a subclass, while encode is still its own: closes, or discards
    /// when the buffer is destroyed by an exception thrown since open.
    void closeOnDestruction() noexcept;

private:
    /// Unless final, a high surrogate ending the put area stays in it for its low surrogate.
    void encodePutArea(bool final = true);
    void flushBytes(bool all);
    /// Bytes in the file's encoding, as they stand, through the byte buffer.
    void appendBytes(const char* bytes, std::size_t count);
    void writeAll(const char* bytes, std::size_t count);
    void recordFailure(std::exception_ptr failure) noexcept;
    /// what, the file name in double quotes, afterName, ": ", the system's text and a line feed.
    IOError fileError(const wchar_t* what, const wchar_t* afterName, int error) const;
    void closeDescriptor() noexcept;
    /// As close, a replacement left finished beside its target.
    void finish();

    std::wstring fileName_;
    int fd_ = -1;
    bool translate_;
    bool lastWasCr_ = false;
    OpenMode mode_ = OpenMode::Replace;
    /// The file being replaced; not open while a file is written in place.
    orvo::util::AtomicFile replacement_;
    int uncaughtAtOpen_ = 0;
    std::exception_ptr failure_;
    std::unique_ptr<wchar_t[]> putArea_;
    std::unique_ptr<wchar_t[]> translationArea_;
    std::unique_ptr<char[]> bytes_;
    std::size_t byteSize_ = 0;
    std::size_t byteCapacity_ = 0;
};

} // namespace transcode
