#include "foundation/transcode/utf16_ofstream.h"

#include "foundation/transcode/utf8_ofstreambuf.h"
#include "foundation/transcode/win32_ofstreambuf.h"

namespace transcode {

utf16_ofstream::utf16_ofstream() : std::basic_ostream<wchar_t>(nullptr)
{
    rdbuf(&discard_);
}

utf16_ofstream::utf16_ofstream(const std::wstring& fileName) : utf16_ofstream()
{
    open(fileName);
}

utf16_ofstream::~utf16_ofstream()
{
    // The buffer closes itself, or discards its file while an exception unwinds.
    rdbuf(&discard_);
    buffer_.reset();
}

void utf16_ofstream::open(const std::wstring& fileName)
{
    open(fileName, kUtf8CodePage, true);
}

void utf16_ofstream::open(const std::wstring& fileName, unsigned codePage)
{
    open(fileName, codePage, true);
}

void utf16_ofstream::open(const std::wstring& fileName, unsigned codePage, bool translateLineFeeds, OpenMode mode)
{
    close();
    unmapped_ = false;
    if (codePage == 0)
        codePage = kUtf8CodePage;
    try {
        if (codePage == kUtf8CodePage)
            buffer_ = std::make_unique<utf8_ofstreambuf>(translateLineFeeds);
        else
            buffer_ = std::make_unique<win32_ofstreambuf>(codePage, translateLineFeeds);
        rdbuf(buffer_.get());
        if (mode == OpenMode::InPlaceLines)
            setf(std::ios_base::unitbuf);
        else
            unsetf(std::ios_base::unitbuf);
        buffer_->open(fileName, mode);
    } catch (...) {
        // The buffer stays installed without a file; writes to it are dropped. The buffer's own exception, which
        // names the system's reason, is the one that leaves, also when the mask asks for one on failbit.
        try {
            setstate(std::ios_base::failbit);
        } catch (const std::ios_base::failure&) {
        }
        throw;
    }
}

void utf16_ofstream::close()
{
    if (!buffer_)
        return;
    try {
        buffer_->close();
    } catch (...) {
        detach();
        throw;
    }
    detach();
}

void utf16_ofstream::closeTogether(utf16_ofstream& first, utf16_ofstream& second)
{
    if (!first.buffer_ || !second.buffer_) {
        first.close();
        second.close();
        return;
    }
    try {
        utf16_ofstreambuf::closeTogether(*first.buffer_, *second.buffer_);
    } catch (...) {
        first.detach();
        second.detach();
        throw;
    }
    first.detach();
    second.detach();
}

void utf16_ofstream::detach() noexcept
{
    unmapped_ = unmapped_ || buffer_->hadUnmappableChar();
    // Installing the discarding buffer clears the state and never throws.
    rdbuf(&discard_);
    buffer_.reset();
}

void utf16_ofstream::writeEncoded(const char* bytes, std::size_t count)
{
    if (!buffer_ || !*this)
        return;
    try {
        buffer_->writeEncoded(bytes, count);
    } catch (...) {
        setstate(std::ios_base::badbit);
        throw;
    }
}

std::unique_ptr<TextEncoder> utf16_ofstream::makeEncoder() const
{
    if (!buffer_ || !buffer_->isOpen())
        return nullptr;
    return buffer_->makeEncoder();
}

bool utf16_ofstream::writeEncodedPieces(const EncodedText& text, std::size_t first, std::size_t last)
{
    if (!buffer_ || rdbuf() != buffer_.get())
        return false;
    const sentry guard(*this);
    if (!guard)
        return true;
    try {
        return buffer_->writeEncodedPieces(text, first, last);
    } catch (...) {
        // As a failed write(): badbit, and the buffer's own exception when the mask asks for one.
        if ((exceptions() & std::ios_base::badbit) == 0) {
            setstate(std::ios_base::badbit);
            return true;
        }
        try {
            setstate(std::ios_base::badbit);
        } catch (const std::ios_base::failure&) {
        }
        throw;
    }
}

bool utf16_ofstream::hasUnmappedChars()
{
    if (!buffer_)
        return unmapped_;
    flush();
    return unmapped_ || buffer_->hadUnmappableChar();
}

} // namespace transcode
