// Wide output file stream writing UTF-8 or a Windows code page.
#pragma once

#include "foundation/transcode/CodePage.h"
#include "foundation/transcode/EncodedText.h"
#include "foundation/transcode/utf16_ofstreambuf.h"

#include <memory>
#include <ostream>
#include <string>

namespace transcode {

class utf16_ofstream : public std::basic_ostream<wchar_t> {
public:
    /// No file: output only sets the error state.
    utf16_ofstream();
    /// Opens the file as UTF-8 with line-feed translation.
    explicit utf16_ofstream(const std::wstring& fileName);
    /// Closes; a stream destroyed by an exception discards its file (see OpenMode).
    ~utf16_ofstream() override;

    utf16_ofstream(const utf16_ofstream&) = delete;
    utf16_ofstream& operator=(const utf16_ofstream&) = delete;

    /// UTF-8 with line-feed translation.
    void open(const std::wstring& fileName);
    /// With line-feed translation.
    void open(const std::wstring& fileName, unsigned codePage);
    /// Code page 65001 is UTF-8, 0 the ANSI code page (UTF-8 here). Closes a file still open.
    /// Failure: IOError or TranscodeError, with the stream in the fail state.
    void open(const std::wstring& fileName, unsigned codePage, bool translateLineFeeds,
              OpenMode mode = OpenMode::Replace);
    /// Flushes and closes the file and releases the buffer; see utf16_ofstreambuf::close.
    void close();
    /// Closes a pair of files so that both replacements are put in place or neither (a file written in place
    /// keeps what reached it); a failure is raised after both are closed.
    static void closeTogether(utf16_ofstream& first, utf16_ofstream& second);

    /// Bytes already in the file's encoding, after the text written so far (utf16_ofstreambuf::writeEncoded).
    /// A failed stream or one without a file drops them; a failure of the buffer sets badbit and is raised.
    void writeEncoded(const char* bytes, std::size_t count);

    /// An encoder with the open file's settings, for text that another thread encodes and writeEncodedPieces
    /// writes; null without a file or for an encoding that keeps a state from one write to the next.
    std::unique_ptr<TextEncoder> makeEncoder() const;
    /// Writes the pieces [first, last) of text made by makeEncoder's encoder as write() would write their wide
    /// text: nothing on a failed stream, a failure sets badbit and is raised when the exception mask has it.
    /// Returns false, with nothing written, when the wide text must be written instead (see
    /// utf16_ofstreambuf::writeEncodedPieces; also when another buffer is installed).
    bool writeEncodedPieces(const EncodedText& text, std::size_t first, std::size_t last);

    /// Whether, since the file was opened, a character had no mapping in the code page.
    /// Flushes the stream first, so that everything written so far is counted.
    bool hasUnmappedChars();

private:
    struct DiscardBuffer : std::basic_streambuf<wchar_t> {};

    void detach() noexcept;

    std::unique_ptr<utf16_ofstreambuf> buffer_;
    DiscardBuffer discard_;
    bool unmapped_ = false;
};

} // namespace transcode
