#include "foundation/transcode/UtfConversion.h"

#include "foundation/transcode/TranscodeError.h"
#include "foundation/transcode/Utf8Codec.h"
#include "foundation/transcode/Utf8Iterator.h"

#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace transcode {

namespace {

[[noreturn]] void utf16Error(const wchar_t* reason)
{
    throw TranscodeError(std::wstring(L"Corrupt or invalid UTF-16 sequence [ lengthInUtf8OfUft16(): ") + reason +
                         L" ]");
}

/// The code point at units[idx], consuming a surrogate pair; advances idx past it.
char32_t nextCodePoint(const wchar_t* units, std::size_t count, std::size_t& idx)
{
    const auto unit = static_cast<std::uint32_t>(units[idx++]);
    if (unit < 0xD800 || (unit > 0xDFFF && unit <= 0x10FFFF))
        return unit;
    if (unit > 0x10FFFF)
        utf16Error(L"code point out of range");
    if (unit >= 0xDC00)
        utf16Error(L"high surrogate out of range");
    if (idx == count)
        utf16Error(L"missing low surrogate");
    const auto low = static_cast<std::uint32_t>(units[idx]);
    if (low < 0xDC00 || low > 0xDFFF)
        utf16Error(L"low surrogate out of range");
    ++idx;
    return 0x10000 + ((unit & 0x3FF) << 10) + (low & 0x3FF);
}

#if defined(__x86_64__) && defined(__GNUC__)
/// The leading whole blocks of 32 ASCII units as bytes; returns the number of units copied.
__attribute__((target("avx2"))) std::size_t copyAsciiAvx2(char* dest, const wchar_t* units, std::size_t count) noexcept
{
    const __m256i nonAscii = _mm256_set1_epi32(~0x7F);
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    std::size_t idx = 0;
    for (; idx + 32 <= count; idx += 32) {
        const auto* block = reinterpret_cast<const __m256i*>(units + idx);
        const __m256i first = _mm256_loadu_si256(block);
        const __m256i second = _mm256_loadu_si256(block + 1);
        const __m256i third = _mm256_loadu_si256(block + 2);
        const __m256i fourth = _mm256_loadu_si256(block + 3);
        if (!_mm256_testz_si256(_mm256_or_si256(_mm256_or_si256(first, second), _mm256_or_si256(third, fourth)),
                                nonAscii))
            break;
        // The packs work within the two halves; the permutation puts the bytes in order.
        const __m256i bytes = _mm256_permutevar8x32_epi32(
            _mm256_packus_epi16(_mm256_packs_epi32(first, second), _mm256_packs_epi32(third, fourth)), order);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + idx), bytes);
    }
    return idx;
}

std::size_t copyAsciiNone(char*, const wchar_t*, std::size_t) noexcept
{
    return 0;
}

using CopyAsciiLoop = std::size_t (*)(char*, const wchar_t*, std::size_t) noexcept;

/// The widest copy loop the processor runs, chosen once.
const CopyAsciiLoop wideCopy = __builtin_cpu_supports("avx2") ? copyAsciiAvx2 : copyAsciiNone;
#endif

/// Writes the leading run of ASCII units as bytes and returns its length.
std::size_t copyAscii(char* dest, const wchar_t* units, std::size_t count) noexcept
{
    std::size_t idx = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    if (count >= 64)
        idx = wideCopy(dest, units, count);
#endif
#if defined(__SSE2__)
    const __m128i nonAscii = _mm_set1_epi32(~0x7F);
    const __m128i zero = _mm_setzero_si128();
    for (; idx + 16 <= count; idx += 16) {
        const auto* block = reinterpret_cast<const __m128i*>(units + idx);
        const __m128i first = _mm_loadu_si128(block);
        const __m128i second = _mm_loadu_si128(block + 1);
        const __m128i third = _mm_loadu_si128(block + 2);
        const __m128i fourth = _mm_loadu_si128(block + 3);
        const __m128i any = _mm_or_si128(_mm_or_si128(first, second), _mm_or_si128(third, fourth));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(any, nonAscii), zero)) != 0xFFFF)
            break;
        // Every unit is below 0x80, so neither signed narrowing saturates.
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(first, second), _mm_packs_epi32(third, fourth));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + idx), bytes);
    }
#endif
    for (; idx < count && static_cast<std::uint32_t>(units[idx]) < 0x80; ++idx)
        dest[idx] = static_cast<char>(units[idx]);
    return idx;
}

// The ASCII runs of the CR LF encoder go a block of units at a time: the block is packed to bytes and stored
// whole; a line feed that needs a CR writes the CR in its place and stores the block again from the line feed
// on, one byte further, packed afresh from the units. So a block costs the same with any number of line feeds,
// which DDL text has every few dozen units. A block is only started with a second block's units behind it, so
// that the packs from a line feed on stay within the units; what they store past the block is overwritten by
// the next one or lies in the room past the bytes written (three bytes per unit). Each loop stops at the first
// unit that is not ASCII, leaving it and what follows to the caller.

/// The fewest units left for which the block loops are entered: the 16-unit loop needs a second block behind.
constexpr std::size_t kMinBlockRun = 32;

#if defined(__SSE2__)
/// The bytes of 16 ASCII units.
inline __m128i packSixteen(const wchar_t* units) noexcept
{
    const auto* block = reinterpret_cast<const __m128i*>(units);
    return _mm_packus_epi16(_mm_packs_epi32(_mm_loadu_si128(block), _mm_loadu_si128(block + 1)),
                            _mm_packs_epi32(_mm_loadu_si128(block + 2), _mm_loadu_si128(block + 3)));
}

/// True when the 16 units are all ASCII.
inline bool sixteenAscii(const wchar_t* units) noexcept
{
    const auto* block = reinterpret_cast<const __m128i*>(units);
    const __m128i any = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(block), _mm_loadu_si128(block + 1)),
                                     _mm_or_si128(_mm_loadu_si128(block + 2), _mm_loadu_si128(block + 3)));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(any, _mm_set1_epi32(~0x7F)), _mm_setzero_si128())) == 0xFFFF;
}

void asciiCrlfBlocksSse2(char*& dest, const wchar_t* units, std::size_t& next, std::size_t count,
                         bool& lastWasCr) noexcept
{
    // Kept in locals: through the references every store of a byte would reload them.
    char* out = dest;
    std::size_t idx = next;
    bool wasCr = lastWasCr;
    while (idx + kMinBlockRun <= count && sixteenAscii(units + idx)) {
        const __m128i bytes = packSixteen(units + idx);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
        auto feeds = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))));
        const auto crs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r'))));
        // A line feed after a CR, in the block or ending the text before, needs none.
        feeds &= ~((crs << 1) | (wasCr ? 1u : 0u));
        std::size_t shift = 0;
        while (feeds != 0) {
            const auto at = static_cast<std::size_t>(std::countr_zero(feeds));
            feeds &= feeds - 1;
            out[at + shift] = '\r';
            ++shift;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at + shift), packSixteen(units + idx + at));
        }
        wasCr = (crs & 0x8000u) != 0;
        out += 16 + shift;
        idx += 16;
    }
    dest = out;
    next = idx;
    lastWasCr = wasCr;
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
#define ORVO_HAVE_AVX2_BLOCKS 1

/// The bytes of 32 ASCII units, in order: the packs work within the two halves, the permutation joins them.
__attribute__((target("avx2"))) inline __m256i packThirtyTwo(const wchar_t* units) noexcept
{
    const auto* block = reinterpret_cast<const __m256i*>(units);
    const __m256i words = _mm256_packs_epi32(_mm256_loadu_si256(block), _mm256_loadu_si256(block + 1));
    const __m256i moreWords = _mm256_packs_epi32(_mm256_loadu_si256(block + 2), _mm256_loadu_si256(block + 3));
    return _mm256_permutevar8x32_epi32(_mm256_packus_epi16(words, moreWords),
                                       _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
}

__attribute__((target("avx2"))) void asciiCrlfBlocksAvx2(char*& dest, const wchar_t* units, std::size_t& next,
                                                         std::size_t count, bool& lastWasCr) noexcept
{
    char* out = dest;
    std::size_t idx = next;
    bool wasCr = lastWasCr;
    const __m256i nonAscii = _mm256_set1_epi32(~0x7F);
    while (idx + 64 <= count) {
        const auto* block = reinterpret_cast<const __m256i*>(units + idx);
        const __m256i any =
            _mm256_or_si256(_mm256_or_si256(_mm256_loadu_si256(block), _mm256_loadu_si256(block + 1)),
                            _mm256_or_si256(_mm256_loadu_si256(block + 2), _mm256_loadu_si256(block + 3)));
        if (!_mm256_testz_si256(any, nonAscii))
            break;
        const __m256i bytes = packThirtyTwo(units + idx);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), bytes);
        auto feeds = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('\n'))));
        const auto crs =
            static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('\r'))));
        feeds &= ~((crs << 1) | (wasCr ? 1u : 0u));
        std::size_t shift = 0;
        while (feeds != 0) {
            const auto at = static_cast<std::size_t>(std::countr_zero(feeds));
            feeds &= feeds - 1;
            out[at + shift] = '\r';
            ++shift;
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + at + shift), packThirtyTwo(units + idx + at));
        }
        wasCr = (crs & 0x80000000u) != 0;
        out += 32 + shift;
        idx += 32;
    }
    dest = out;
    next = idx;
    lastWasCr = wasCr;
}
#endif

using AsciiCrlfLoop = void (*)(char*&, const wchar_t*, std::size_t&, std::size_t, bool&) noexcept;

void asciiCrlfBlocksNone(char*&, const wchar_t*, std::size_t&, std::size_t, bool&) noexcept {}

/// The widest block loop the processor runs, chosen once.
AsciiCrlfLoop chooseWideLoop() noexcept
{
#if defined(ORVO_HAVE_AVX2_BLOCKS)
    if (__builtin_cpu_supports("avx2"))
        return asciiCrlfBlocksAvx2;
#endif
    return asciiCrlfBlocksNone;
}

const AsciiCrlfLoop wideLoop = chooseWideLoop();

/// The ASCII units from idx on, by whole blocks: the widest loop first, the 16-unit loop for what it leaves.
void asciiCrlfBlocks(char*& out, const wchar_t* units, std::size_t& idx, std::size_t count, bool& wasCr) noexcept
{
    wideLoop(out, units, idx, count, wasCr);
#if defined(__SSE2__)
    asciiCrlfBlocksSse2(out, units, idx, count, wasCr);
#endif
}

/// The wide character of a decoded code point.
wchar_t decodedChar(char32_t cp) noexcept
{
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
        return static_cast<wchar_t>(0xFFFD);
    return static_cast<wchar_t>(cp);
}

} // namespace

std::size_t lengthInUtf8OfUft16(const wchar_t* units, std::size_t count)
{
    if (units == nullptr)
        return 0;
    std::size_t length = 0;
    for (std::size_t idx = 0; idx < count;) {
        const char32_t cp = nextCodePoint(units, count, idx);
        length += utf8Length(cp);
    }
    return length;
}

std::size_t utf16ToUtf8(char* dest, const wchar_t* units, std::size_t count)
{
    if (units == nullptr)
        return 0;
    char* out = dest;
    std::size_t idx = 0;
    for (;;) {
        const std::size_t run = copyAscii(out, units + idx, count - idx);
        out += run;
        idx += run;
        if (idx == count)
            break;
        // Non-ASCII text one code point at a time, back to the block copy at the next ASCII unit.
        do {
            out += encodeUtf8(nextCodePoint(units, count, idx), out);
        } while (idx < count && static_cast<std::uint32_t>(units[idx]) >= 0x80);
    }
    return static_cast<std::size_t>(out - dest);
}

std::size_t utf16ToUtf8Crlf(char* dest, const wchar_t* units, std::size_t count, bool& lastWasCr, std::size_t& written)
{
    char* out = dest;
    bool wasCr = lastWasCr;
    std::size_t idx = 0;
    try {
        while (idx < count) {
            if (count - idx >= kMinBlockRun) {
                asciiCrlfBlocks(out, units, idx, count, wasCr);
                if (idx == count)
                    break;
            }
            const auto unit = static_cast<std::uint32_t>(units[idx]);
            if (unit < 0x80) {
                if (unit == '\n' && !wasCr)
                    *out++ = '\r';
                *out++ = static_cast<char>(unit);
                wasCr = unit == '\r';
                ++idx;
                continue;
            }
            do {
                out += encodeUtf8(nextCodePoint(units, count, idx), out);
            } while (idx < count && static_cast<std::uint32_t>(units[idx]) >= 0x80);
            wasCr = false;
        }
    } catch (...) {
        lastWasCr = wasCr;
        written = static_cast<std::size_t>(out - dest);
        throw;
    }
    lastWasCr = wasCr;
    written = static_cast<std::size_t>(out - dest);
    return written;
}

std::size_t lengthInUtf16OfUtf8(const char* bytes, std::size_t count)
{
    if (bytes == nullptr || count == 0)
        return 0;
    std::size_t length = 0;
    const Utf8Iterator end(bytes + count);
    for (Utf8Iterator it(bytes, bytes + count); it < end; ++it) {
        static_cast<void>(*it); // validates the sequence before stepping over it
        ++length;
    }
    return length;
}

std::size_t utf8ToUtf16(wchar_t* dest, std::size_t destSize, const char* bytes, std::size_t count)
{
    if (bytes == nullptr || count == 0)
        return 0;
    std::size_t written = 0;
    const Utf8Iterator end(bytes + count);
    for (Utf8Iterator it(bytes, bytes + count); it < end; ++it) {
        const char32_t cp = *it;
        if (written == destSize)
            throw TranscodeError(L"transcode::utf8ToUtf16(): destination buffer too small");
        dest[written++] = decodedChar(cp);
    }
    return written;
}

void utf8ToWString(std::wstring& out, const char* bytes, std::size_t count)
{
    if (bytes == nullptr || count == 0)
        return;
    constexpr std::size_t kChunk = 256;
    wchar_t chunk[kChunk];
    std::size_t used = 0;
    const Utf8Iterator end(bytes + count);
    try {
        for (Utf8Iterator it(bytes, bytes + count); it < end; ++it) {
            const char32_t cp = *it;
            chunk[used++] = decodedChar(cp);
            if (used == kChunk) {
                out.append(chunk, used);
                used = 0;
            }
        }
    } catch (...) {
        // The string keeps what was decoded before the error.
        out.append(chunk, used);
        throw;
    }
    out.append(chunk, used);
}

int utf8ToWString(std::wstring& out, const char* bytes, std::size_t count, int& error)
{
    error = 0;
    utf8ToWString(out, bytes, count);
    return 0;
}

std::wstring toWString(const char* bytes, std::size_t count)
{
    std::wstring out;
    utf8ToWString(out, bytes, count);
    return out;
}

} // namespace transcode
