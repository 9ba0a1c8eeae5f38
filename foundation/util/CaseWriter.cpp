#include "foundation/util/CaseWriter.h"

#include "foundation/util/CharClass.h"
#include "foundation/util/Utf16.h"
#include "foundation/util/WideChunk.h"

#include <cstdint>
#include <cwchar>
#include <streambuf>
#include <type_traits>

namespace orvo::util {

namespace {

/// Collects characters in a small block and hands each full block to the stream buffer in one call, counting
/// UTF-16 code units; a refused or short put marks the stream bad and stops the writer.
class BufferWriter {
public:
    explicit BufferWriter(std::wostream& out) noexcept : out_(out), buffer_(out.rdbuf()) {}

    bool put(wchar_t ch)
    {
        if (failed_)
            return false;
        if (used_ == kBlock && !drain())
            return false;
        block_[used_++] = ch;
        units_ += isSupplementary(ch) ? 2 : 1;
        return true;
    }

    /// Text that is ASCII with no letter from firstLetter to the 26th after it goes to the stream buffer as it
    /// stands, in one call; false, with nothing written, when the text is not so.
    bool putUnchanged(const wchar_t* begin, const wchar_t* end, wchar_t firstLetter)
    {
        for (const wchar_t* pos = begin; pos != end; ++pos) {
            const auto unit = static_cast<std::uint32_t>(*pos);
            if (unit >= 0x80 || unit - static_cast<std::uint32_t>(firstLetter) < 26)
                return false;
        }
        if (failed_ || !drain())
            return true;
        const auto count = static_cast<std::streamsize>(end - begin);
        if (count != 0 && buffer_->sputn(begin, count) != count)
            failed_ = true;
        units_ += static_cast<std::size_t>(count);
        return true;
    }

    /// ASCII text goes to the stream buffer mapped by `map`, in blocks; false, with nothing written, when the
    /// text is not all ASCII.
    template <typename Map> bool putMappedAscii(const wchar_t* begin, const wchar_t* end, Map map)
    {
        for (const wchar_t* pos = begin; pos != end; ++pos) {
            if (static_cast<std::uint32_t>(*pos) >= 0x80)
                return false;
        }
        while (begin != end) {
            if (failed_ || (used_ == kBlock && !drain()))
                return true;
            const auto left = static_cast<std::size_t>(end - begin);
            const std::size_t take = left < kBlock - used_ ? left : kBlock - used_;
            for (std::size_t index = 0; index != take; ++index)
                block_[used_ + index] = map(begin[index]);
            used_ += take;
            units_ += take;
            begin += take;
        }
        return true;
    }

    /// The text as it stands, to the stream buffer in one call.
    void putAll(const wchar_t* begin, const wchar_t* end)
    {
        if (failed_ || !drain())
            return;
        const auto count = static_cast<std::streamsize>(end - begin);
        if (count != 0 && buffer_->sputn(begin, count) != count)
            failed_ = true;
        units_ += utf16Length(begin, static_cast<std::size_t>(count));
    }

    /// Hands what is left to the stream buffer; may throw what the buffer throws.
    void flush()
    {
        if (!failed_)
            drain();
    }

    std::size_t finish()
    {
        if (failed_)
            out_.setstate(std::ios_base::badbit);
        return units_;
    }

private:
    static constexpr std::size_t kBlock = 256;

    bool drain()
    {
        const std::size_t count = used_;
        used_ = 0;
        if (count != 0 &&
            buffer_->sputn(block_, static_cast<std::streamsize>(count)) != static_cast<std::streamsize>(count))
            failed_ = true;
        return !failed_;
    }

    std::wostream& out_;
    std::wstreambuf* buffer_;
    std::size_t units_ = 0;
    std::size_t used_ = 0;
    bool failed_ = false;
    wchar_t block_[kBlock];
};

// ASCII letters map as in every table; the rest go to the Unicode tables.
wchar_t upperOf(wchar_t ch) noexcept
{
    if (ch < 0x80)
        return ch >= L'a' && ch <= L'z' ? static_cast<wchar_t>(ch - 32) : ch;
    return toUpper(ch);
}

wchar_t lowerOf(wchar_t ch) noexcept
{
    if (ch < 0x80)
        return ch >= L'A' && ch <= L'Z' ? static_cast<wchar_t>(ch + 32) : ch;
    return toLower(ch);
}

bool upperLetter(wchar_t ch) noexcept
{
    if (ch < 0x80)
        return ch >= L'A' && ch <= L'Z';
    return isUpper(ch);
}

using detail::PutArea;

using chunk::AsciiLower;
using chunk::AsciiUpper;
using chunk::AsWritten;
using chunk::placeMapped;

/// A text of up to kShortText ASCII characters, to a plain stream, goes into the stream buffer's put area
/// when it fits, else to the buffer in one call through a mapped copy: what the sentry and the block writer
/// would do, without either. False, with nothing written, when the text or the stream is not so.
constexpr std::size_t kShortText = 128;

template <typename Map>
bool writeShortAscii(std::wostream& out, const wchar_t* begin, const wchar_t* end, Map map, std::size_t& units)
{
    if (!isPlainStream(out))
        return false;
    std::wstreambuf& buffer = *out.rdbuf();
    if (end == nullptr)
        end = begin + std::char_traits<wchar_t>::length(begin);
    const auto count = static_cast<std::size_t>(end - begin);
    if (count > kShortText)
        return false;
    // One pass maps and checks; a text that is not ASCII leaves its copy unused (past the put area's
    // next position, where nothing is committed).
    wchar_t block[kShortText];
    const bool fits = PutArea::room(buffer) >= count;
    wchar_t* const target = fits ? PutArea::next(buffer) : block;
    if (!placeMapped<true>(target, begin, count, map))
        return false;
    units = count;
    if (fits) {
        PutArea::commit(buffer, count);
        return true;
    }
    try {
        if (count != 0 &&
            buffer.sputn(target, static_cast<std::streamsize>(count)) != static_cast<std::streamsize>(count))
            out.setstate(std::ios_base::badbit);
    } catch (...) {
        // Counted as the block writer counts: a mapped text before its put, one as it stands after.
        if constexpr (std::is_same_v<Map, AsWritten>)
            units = 0;
        try {
            out.setstate(std::ios_base::badbit);
        } catch (const std::ios_base::failure&) {
        }
        if ((out.exceptions() & std::ios_base::badbit) != 0)
            throw;
    }
    return true;
}

template <typename Write>
std::size_t writeWith(std::wostream& out, const wchar_t* begin, const wchar_t* end, Write write)
{
    if (begin == nullptr)
        return 0;
    const std::wostream::sentry sentry(out);
    if (!sentry || out.rdbuf() == nullptr)
        return 0;
    if (end == nullptr)
        end = begin + std::wcslen(begin);
    BufferWriter writer(out);
    try {
        write(writer, begin, end);
        writer.flush();
    } catch (...) {
        // As the stream's own insertions do: a failing buffer makes the stream bad, and the
        // buffer's exception goes on only when the stream throws on a bad state.
        try {
            out.setstate(std::ios_base::badbit);
        } catch (const std::ios_base::failure&) {
        }
        if ((out.exceptions() & std::ios_base::badbit) != 0)
            throw;
    }
    return writer.finish();
}

} // namespace

std::size_t writeUpper(std::wostream& out, const wchar_t* begin, const wchar_t* end)
{
    std::size_t units = 0;
    if (begin != nullptr && writeShortAscii(out, begin, end, AsciiUpper{}, units))
        return units;
    return writeWith(out, begin, end, [](BufferWriter& writer, const wchar_t* pos, const wchar_t* last) {
        if (writer.putUnchanged(pos, last, L'a') || writer.putMappedAscii(pos, last, upperOf))
            return;
        for (; pos != last && writer.put(upperOf(*pos)); ++pos) {
        }
    });
}

std::size_t writeLower(std::wostream& out, const wchar_t* begin, const wchar_t* end)
{
    std::size_t units = 0;
    if (begin != nullptr && writeShortAscii(out, begin, end, AsciiLower{}, units))
        return units;
    return writeWith(out, begin, end, [](BufferWriter& writer, const wchar_t* pos, const wchar_t* last) {
        if (writer.putUnchanged(pos, last, L'A') || writer.putMappedAscii(pos, last, lowerOf))
            return;
        for (; pos != last && writer.put(lowerOf(*pos)); ++pos) {
        }
    });
}

std::size_t writeLower(std::wostream& out, const std::wstring& text)
{
    return writeLower(out, text.data(), text.data() + text.size());
}

std::size_t writeInitCap(std::wostream& out, const wchar_t* begin, const wchar_t* end)
{
    return writeWith(out, begin, end, [](BufferWriter& writer, const wchar_t* pos, const wchar_t* last) {
        while (pos != last) {
            if (!writer.put(*pos++))
                return;
            for (; pos != last && upperLetter(*pos); ++pos)
                if (!writer.put(lowerOf(*pos)))
                    return;
            for (; pos != last && !upperLetter(*pos); ++pos)
                if (!writer.put(*pos))
                    return;
        }
    });
}

std::size_t writeCased(std::wostream& out, int mode, const wchar_t* begin, const wchar_t* end)
{
    switch (mode) {
    case 0:
        return writeUpper(out, begin, end);
    case 1:
        return writeLower(out, begin, end);
    default: {
        std::size_t units = 0;
        if (begin != nullptr && writeShortAscii(out, begin, end, AsWritten{}, units))
            return units;
        return writeWith(out, begin, end, [](BufferWriter& writer, const wchar_t* pos, const wchar_t* last) {
            writer.putAll(pos, last);
        });
    }
    }
}

std::size_t writeCased(std::wostream& out, int mode, const std::wstring& text)
{
    return writeCased(out, mode, text.data(), text.data() + text.size());
}

void writeTextSlowly(std::wostream& out, const wchar_t* text, std::size_t count)
{
    if (!isPlainStream(out)) {
        out.write(text, static_cast<std::streamsize>(count));
        return;
    }
    std::wstreambuf& buffer = *out.rdbuf();
    try {
        if (count != 0 &&
            buffer.sputn(text, static_cast<std::streamsize>(count)) != static_cast<std::streamsize>(count))
            out.setstate(std::ios_base::badbit);
    } catch (...) {
        try {
            out.setstate(std::ios_base::badbit);
        } catch (const std::ios_base::failure&) {
        }
        if ((out.exceptions() & std::ios_base::badbit) != 0)
            throw;
    }
}

} // namespace orvo::util
