// Writing text to a wide stream in upper, lower or initial-capital case.
#pragma once

#include "foundation/util/WideChunk.h"

#include <cstddef>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace orvo::util {

// Each writes straight into the stream buffer and returns the number of UTF-16 code units
// written: 0 when the text is null, the stream's sentry fails or it has no buffer. A null end
// means up to the NUL.

std::size_t writeUpper(std::wostream& out, const wchar_t* begin, const wchar_t* end = nullptr);
std::size_t writeLower(std::wostream& out, const wchar_t* begin, const wchar_t* end = nullptr);
std::size_t writeLower(std::wostream& out, const std::wstring& text);
/// Each run of upper-case letters after its first character in lower case: EMPLOYEE_ID gives
/// Employee_Id.
std::size_t writeInitCap(std::wostream& out, const wchar_t* begin, const wchar_t* end = nullptr);

/// Mode 0 upper case, 1 lower case, any other value as the text stands.
std::size_t writeCased(std::wostream& out, int mode, const wchar_t* begin, const wchar_t* end = nullptr);
std::size_t writeCased(std::wostream& out, int mode, const std::wstring& text);

namespace detail {

/// The put area of any wide stream buffer, reached as sputc reaches it: a short text that fits goes straight
/// into it, with no virtual call and no copy in between.
struct PutArea : std::wstreambuf {
    static wchar_t* next(std::wstreambuf& buffer) noexcept { return (buffer.*&PutArea::pptr)(); }
    static std::size_t room(std::wstreambuf& buffer) noexcept
    {
        return static_cast<std::size_t>((buffer.*&PutArea::epptr)() - (buffer.*&PutArea::pptr)());
    }
    static void commit(std::wstreambuf& buffer, std::size_t count) noexcept
    {
        (buffer.*&PutArea::pbump)(static_cast<int>(count));
    }
};

} // namespace detail

/// True when a sentry would do nothing: a good stream with a buffer, no tied stream and no unit buffering.
inline bool isPlainStream(const std::wostream& out) noexcept
{
    return out.good() && out.tie() == nullptr && (out.flags() & std::ios_base::unitbuf) == 0 && out.rdbuf() != nullptr;
}

// Whole pieces of text built straight into the stream buffer's put area, for writers that put several parts
// of a line in one go.
/// Room for `count` characters at the put area's next position, when the stream is plain and the room is
/// there; null otherwise. The characters placed there count once given to commitPut.
inline wchar_t* reservePut(std::wostream& out, std::size_t count) noexcept
{
    if (!isPlainStream(out))
        return nullptr;
    std::wstreambuf& buffer = *out.rdbuf();
    return detail::PutArea::room(buffer) >= count ? detail::PutArea::next(buffer) : nullptr;
}

/// Commits the characters placed from reservePut's position up to `end`.
inline void commitPut(std::wostream& out, const wchar_t* end) noexcept
{
    std::wstreambuf& buffer = *out.rdbuf();
    detail::PutArea::commit(buffer, static_cast<std::size_t>(end - detail::PutArea::next(buffer)));
}

/// Copies the text to `target`; returns the end of the copy.
inline wchar_t* placeText(wchar_t* target, const wchar_t* text, std::size_t count) noexcept
{
    if (count > 64)
        std::char_traits<wchar_t>::copy(target, text, count);
    else
        chunk::placeMapped<false>(target, text, count, chunk::AsWritten{});
    return target + count;
}

/// Copies an ASCII text (every unit below 0x80) to `target` in lower case; returns the end of the copy.
inline wchar_t* placeLowerAscii(wchar_t* target, const wchar_t* text, std::size_t count) noexcept
{
    chunk::placeMapped<false>(target, text, count, chunk::AsciiLower{});
    return target + count;
}

/// Copies the text to `target` cased by `mode` as writeCased does; false when the text is not ASCII, whose
/// copy is then of no use. Inline, as the writers place every keyword with it.
inline bool placeCasedAscii(wchar_t* target, int mode, const wchar_t* text, std::size_t count) noexcept
{
    switch (mode) {
    case 0:
        return chunk::placeMapped<true>(target, text, count, chunk::AsciiUpper{});
    case 1:
        return chunk::placeMapped<true>(target, text, count, chunk::AsciiLower{});
    default:
        return chunk::placeMapped<true>(target, text, count, chunk::AsWritten{});
    }
}

/// writeText for a text that does not fit the put area, or a stream that is not plain.
void writeTextSlowly(std::wostream& out, const wchar_t* text, std::size_t count);

/// As out.write(text, count), without the sentry when the stream is plain (a sentry would do nothing then).
inline void writeText(std::wostream& out, const wchar_t* text, std::size_t count)
{
    if (wchar_t* const target = reservePut(out, count))
        commitPut(out, placeText(target, text, count));
    else
        writeTextSlowly(out, text, count);
}
inline void writeText(std::wostream& out, std::wstring_view text)
{
    writeText(out, text.data(), text.size());
}
/// A literal, whose length is known without a scan.
template <std::size_t N> inline void writeText(std::wostream& out, const wchar_t (&text)[N])
{
    writeText(out, text, N - 1);
}

} // namespace orvo::util
