/*
 * Pins down the conversions between wide text and UTF-8, the iterator over UTF-8 bytes and the
 * Win32 style wrappers. Most cases encode or decode a literal through small helpers and compare
 * the result with bytes written out by hand; the line feed translation is compared with a simple
 * two-step version instead. Errors are compared by their exact text, which errorOf() takes from
 * the exception. Many inputs are built so that a special character falls just before, on or after
 * the edge of a block of 16 or 32 units, where code that copies whole blocks could go wrong.
 */
#include "foundation/transcode/UtfConversion.h"
#include "foundation/transcode/TranscodeError.h"
#include "foundation/transcode/Utf8Iterator.h"
#include "foundation/transcode/Win32Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace utf_conversion_test {
namespace {

// Sizes the buffer with the length function and then converts. The inner check makes every caller
// also test that the length and the conversion agree on the number of bytes.
std::string toUtf8(const std::wstring& text)
{
    std::string out(transcode::lengthInUtf8OfUft16(text.data(), text.size()), '\0');
    const std::size_t written = transcode::utf16ToUtf8(out.data(), text.data(), text.size());
    EXPECT_EQ(written, out.size());
    return out;
}

// Decodes by pointer and length, so the bytes need no terminator.
std::wstring fromUtf8(const std::string& bytes)
{
    return transcode::toWString(bytes.data(), bytes.size());
}

// Turns the expected exception into a string to compare. A call that returns gives "no error", and
// an exception of another type fails the test.
template <typename Fn> std::string errorOf(Fn&& fn)
{
    try {
        fn();
    } catch (const transcode::TranscodeError& error) {
        return error.what();
    }
    return "no error";
}

// Together they stand for U+1F600, whose UTF-8 is F0 9F 98 80; alone, either one is invalid.
const wchar_t kHigh = static_cast<wchar_t>(0xD83D);
const wchar_t kLow = static_cast<wchar_t>(0xDE00);

TEST(UtfConversion, encodesUtf8)
{
    // U+00E9 needs two bytes: its upper bits 00011 give 0xC0 + 0x03 = 0xC3, and its lower six bits
    // 101001 give 0x80 + 0x29 = 0xA9.
    EXPECT_EQ(toUtf8(L"a\u00E9\u20AC"), "a\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(toUtf8(L"\U0001F600"), "\xF0\x9F\x98\x80");
    // A surrogate pair held in two elements is the same character.
    EXPECT_EQ(toUtf8(std::wstring{kHigh, kLow}), "\xF0\x9F\x98\x80");
    // A null text counts as empty, whatever length is passed with it.
    EXPECT_EQ(transcode::lengthInUtf8OfUft16(nullptr, 5), 0u);
    // Each character lies at an edge of a length class: U+007F is the last of one byte, U+0080 and
    // U+07FF are the first and last of two, U+0800 is the first of three and U+10000 the first of
    // four, 12 bytes in sum.
    EXPECT_EQ(transcode::lengthInUtf8OfUft16(L"\u007F\u0080\u07FF\u0800\U00010000", 5), 1u + 2 + 2 + 3 + 4);
}

// The function puts a CR before each line feed that has none. Its flag carries over whether the
// preceding piece ended in a CR, so a text can be converted in parts even when a part ends between
// CR and LF.
TEST(UtfConversion, encodesWithCrLfInOnePass)
{
    // Against translating first and encoding after, over texts that cross the 16- and 32-unit blocks.
    const auto reference = [](const std::wstring& text, bool& wasCr) {
        std::wstring translated;
        for (const wchar_t ch : text) {
            // A line feed gets its CR unless one came just before: "a\n\nb" becomes "a\r\n\r\nb",
            // while "a\r\nb" stays as it is.
            if (ch == L'\n' && !wasCr)
                translated += L'\r';
            translated += ch;
            // Kept for the next character and, after the last one, for the caller; an empty text
            // leaves the flag as it came in.
            wasCr = ch == L'\r';
        }
        return toUtf8(translated);
    };
    // Has 30 characters, so a line feed after it falls at offset 30, in the last places of a
    // 32-unit block.
    const std::wstring line = L"create table EMPLOYEES_HISTORY";
    // The prefixes set the offsets. With 15 characters in front, the CR is the last unit of a
    // 16-unit block and its line feed the first of the next; with 31 in front, the same happens at
    // the edge of a 32-unit block.
    const struct {
        const char* name;
        std::wstring text;
        bool wasCr;
    } cases[] = {
        {"short lines", L"a\nb\n\nc", false},
        {"long lines", line + L"\n" + line + L"\n" + line, false},
        {"line feed first after a CR", L"\n" + line + L"\n", true},
        {"line feed first", L"\n" + line + L"\n", false},
        {"CR LF kept in a block", line.substr(0, 7) + L"\r\n" + line + L"\r\n" + line.substr(0, 3), false},
        {"CR ending a block", line.substr(0, 15) + L"\r\n" + line, false},
        {"CR at the end", line + L"\r", false},
        {"line feeds only", std::wstring(40, L'\n'), false},
        {"not ASCII", line + L"\u00E9\n\u20AC" + line + L"\U0001F600\n" + std::wstring{kHigh, kLow} + line, false},
        {"empty", L"", true},
        {"script lines",
         [&] {
             std::wstring text;
             for (int idx = 0; idx < 12; ++idx)
                 text += L"Alter table T_" + std::to_wstring(idx) + L"\n  add constraint PK\n  primary key;\n\n";
             return text;
         }(),
         false},
        {"line feeds first and last in wide blocks",
         L"\n" + std::wstring(30, L'a') + L"\n\n" + std::wstring(30, L'b') + L"\n" + std::wstring(40, L'c'), false},
        {"CR LF across a wide block's edge",
         std::wstring(31, L'a') + L"\r\n" + std::wstring(31, L'b') + L"\r\n" + std::wstring(40, L'c'), false},
        {"CR ending a wide block", std::wstring(31, L'a') + L"\r" + std::wstring(40, L'b'), false},
        {"many line feeds", std::wstring(100, L'\n') + L"\r\n\r" + std::wstring(100, L'\n'), true},
        {"not ASCII after split blocks",
         line + L"\n" + line + L"\n" + line + L"\u00E9\n" + line + L"\n" + std::wstring(70, L'x') + L"\u20AC", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool expectedCr = c.wasCr;
        const std::string expected = reference(c.text, expectedCr);
        // Larger than these texts need, which is why the output is cut to the written length
        // before it is compared.
        std::string out(3 * c.text.size(), '\0');
        bool wasCr = c.wasCr;
        // Starts at a value that must be overwritten, for the empty text as well, where 0 is
        // expected.
        std::size_t written = 99;
        EXPECT_EQ(transcode::utf16ToUtf8Crlf(out.data(), c.text.data(), c.text.size(), wasCr, written),
                  expected.size());
        EXPECT_EQ(written, expected.size());
        EXPECT_EQ(out.substr(0, written), expected);
        // The flag handed back must fit the next piece: true after the text that ends in a CR, and
        // still true after the empty text that began with true.
        EXPECT_EQ(wasCr, expectedCr);
    }
    // A bad unit raises with the bytes before it kept.
    const std::wstring bad = line + L"\n" + std::wstring{L'x', kLow} + line;
    std::string out(3 * bad.size(), '\0');
    bool wasCr = false;
    std::size_t written = 0;
    // The count comes back through a reference, so it is usable although the call raises: 30
    // characters, CR, LF and "x" make 33 bytes.
    EXPECT_EQ(errorOf([&] { transcode::utf16ToUtf8Crlf(out.data(), bad.data(), bad.size(), wasCr, written); }),
              "Corrupt or invalid UTF-16 sequence [ lengthInUtf8OfUft16(): high surrogate out of range ]");
    EXPECT_EQ(out.substr(0, written), toUtf8(line) + "\r\nx");
}

// The conversion raises the same text as the length function, down to the function name in it. A
// high surrogate at the very end is reported as missing its partner, one followed by another
// character as having a partner out of range.
TEST(UtfConversion, badUtf16RaisesFromLengthAndConversion)
{
    const struct {
        std::wstring text;
        const char* message;
    } cases[] = {
        {std::wstring{L'a', kLow},
         "Corrupt or invalid UTF-16 sequence [ lengthInUtf8OfUft16(): high surrogate out of range ]"},
        {std::wstring{L'a', kHigh},
         "Corrupt or invalid UTF-16 sequence [ lengthInUtf8OfUft16(): missing low surrogate ]"},
        {std::wstring{kHigh, L'a'},
         "Corrupt or invalid UTF-16 sequence [ lengthInUtf8OfUft16(): low surrogate out of range ]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf([&] { transcode::lengthInUtf8OfUft16(c.text.data(), c.text.size()); }), c.message);
        char dest[16];
        EXPECT_EQ(errorOf([&] { transcode::utf16ToUtf8(dest, c.text.data(), c.text.size()); }), c.message);
    }
}

// The ASCII runs are copied 32 units at a time where the processor can and sixteen units at a time after: non-ASCII
// text just before, on and just after a block's edge, in the first and a later block, must come out as the
// per-character encoding.
TEST(UtfConversion, encodesNonAsciiAroundSixteenUnitBlocks)
{
    const std::wstring pair{kHigh, kLow};
    // With 15 characters in front, the special one is the last unit of the first 16-unit block;
    // with 16 it is the first unit of the second block, and with 17 the one after.
    const struct {
        std::wstring text;
        std::string bytes;
    } cases[] = {
        {std::wstring(15, L'a') + L"\u00E9", std::string(15, 'a') + "\xC3\xA9"},
        {std::wstring(16, L'a') + L"\u00E9", std::string(16, 'a') + "\xC3\xA9"},
        {std::wstring(17, L'a') + L"\u00E9", std::string(17, 'a') + "\xC3\xA9"},
        {L"\u00E9" + std::wstring(16, L'b'), "\xC3\xA9" + std::string(16, 'b')},
        {L"\u00E9" + std::wstring(15, L'b') + L"\u20AC" + std::wstring(16, L'c'),
         "\xC3\xA9" + std::string(15, 'b') + "\xE2\x82\xAC" + std::string(16, 'c')},
        {std::wstring(31, L'a') + L"\u07FF" + std::wstring(32, L'b'),
         std::string(31, 'a') + "\xDF\xBF" + std::string(32, 'b')},
        {std::wstring(32, L'a') + L"\u0080", std::string(32, 'a') + "\xC2\x80"},
        // Runs long enough for the 32-unit blocks: a character in the second block, at its edge, past two.
        {std::wstring(40, L'a') + L"\u00E9" + std::wstring(40, L'b'),
         std::string(40, 'a') + "\xC3\xA9" + std::string(40, 'b')},
        {std::wstring(64, L'a') + L"\u20AC" + std::wstring(63, L'b'),
         std::string(64, 'a') + "\xE2\x82\xAC" + std::string(63, 'b')},
        {std::wstring(95, L'a') + L"\U0001F600", std::string(95, 'a') + "\xF0\x9F\x98\x80"},
        // A pair across the edge of a block, and a character above U+FFFF in one element.
        {std::wstring(15, L'a') + pair + std::wstring(16, L'b'),
         std::string(15, 'a') + "\xF0\x9F\x98\x80" + std::string(16, 'b')},
        {std::wstring(16, L'a') + L"\U0001F600" + std::wstring(17, L'b'),
         std::string(16, 'a') + "\xF0\x9F\x98\x80" + std::string(17, 'b')},
        // U+007F is still ASCII; every unit of a block non-ASCII.
        {std::wstring(16, L'\u007F') + L"x", std::string(16, '\x7F') + "x"},
        {std::wstring(16, L'\u00FF'),
         [] {
             // U+00FF is C3 BF, so 16 units become 32 bytes with no ASCII run to copy.
             std::string bytes;
             for (int idx = 0; idx < 16; ++idx)
                 bytes += "\xC3\xBF";
             return bytes;
         }()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toUtf8(c.text), c.bytes) << c.text.size() << " units";
        // Decoding gives one element per code point, so the pair comes back as one.
        if (c.text.find(kHigh) == std::wstring::npos) {
            // A text holding the pair would come back one element shorter, as the single character
            // U+1F600, and could not equal the original.
            EXPECT_EQ(fromUtf8(c.bytes), c.text);
        }
    }
    // A bad unit after a full ASCII block is still found.
    const std::wstring bad = std::wstring(16, L'a') + kLow;
    char dest[64];
    EXPECT_EQ(errorOf([&] { transcode::utf16ToUtf8(dest, bad.data(), bad.size()); }),
              "Corrupt or invalid UTF-16 sequence [ lengthInUtf8OfUft16(): high surrogate out of range ]");
}

TEST(UtfConversion, decodesUtf8)
{
    EXPECT_EQ(fromUtf8("\xF0\x9F\x98\x80"), L"\U0001F600");
    EXPECT_EQ(fromUtf8("a\xC3\xA9\xE2\x82\xAC"), L"a\u00E9\u20AC");
    // An encoded surrogate and a five-byte form both become U+FFFD; overlong forms are read.
    EXPECT_EQ(fromUtf8("\xED\xA0\x80"), L"\uFFFD");
    EXPECT_EQ(fromUtf8("\xF8\x88\x80\x80\x80"), L"\uFFFD");
    // Two bytes carry the bits 00001 and 000001, which make 0x41, although "A" fits in one byte.
    // Win32::MultiByteToWideChar() refuses the same input, see below.
    EXPECT_EQ(fromUtf8("\xC1\x81"), L"A");
    const std::string bytes = "x\xF0\x9F\x98\x80y";
    // Counts the elements of the decoded text: the four-byte character counts once, so six bytes
    // give 3.
    EXPECT_EQ(transcode::lengthInUtf16OfUtf8(bytes.data(), bytes.size()), 3u);
    EXPECT_EQ(transcode::lengthInUtf16OfUtf8(nullptr, 3), 0u);
}

// The inputs are a lead byte without its continuation, a continuation byte on its own, a byte that
// UTF-8 does not use, and two characters cut off at the end. Here the message names no function,
// unlike the iterator's.
TEST(UtfConversion, badUtf8RaisesTheDereferencingError)
{
    // Each input sits alone in its own allocation, so a read past it would be caught by ASan.
    for (const std::string text : {"\xC3\x28", "a\x80", "\xFF", "\xE2\x82", "\xF0\x9F\x98"}) {
        const std::vector<char> bytes(text.begin(), text.end());
        EXPECT_EQ(errorOf([&] { transcode::toWString(bytes.data(), bytes.size()); }),
                  "Corrupt or invalid UTF-8 sequence")
            << text;
        EXPECT_EQ(errorOf([&] { transcode::lengthInUtf16OfUtf8(bytes.data(), bytes.size()); }),
                  "Corrupt or invalid UTF-8 sequence");
    }
}

// Decoding appends to the target and takes nothing back on an error, so a caller that needs the
// old text must keep it or cut the target itself.
TEST(UtfConversion, appendKeepsWhatWasDecodedBeforeAnError)
{
    std::wstring out = L">";
    const std::string bytes = "ab\xC3\x28";
    EXPECT_THROW(transcode::utf8ToWString(out, bytes.data(), bytes.size()), transcode::TranscodeError);
    EXPECT_EQ(out, L">ab");
    // Starts at 7 to show that success stores 0; the overload also returns 0.
    int error = 7;
    EXPECT_EQ(transcode::utf8ToWString(out, "c", 1, error), 0);
    EXPECT_EQ(error, 0);
    // The "c" joins what the failed call left behind.
    EXPECT_EQ(out, L">abc");
}

TEST(UtfConversion, destinationTooSmallIsRefused)
{
    wchar_t dest[2];
    EXPECT_THROW(transcode::utf8ToUtf16(dest, 2, "abc", 3), transcode::TranscodeError);
    // The limit counts elements, not bytes: three bytes decode to two elements and just fit.
    EXPECT_EQ(transcode::utf8ToUtf16(dest, 2, "\xC3\xA9z", 3), 2u);
    EXPECT_EQ(dest[0], L'\u00E9');
}

TEST(Utf8Iterator, incrementReportsTheBadByte)
{
    const std::string prefix = "Corrupt or invalid UTF-8 sequence [ transcode::Utf8Iterator::multibyte_incr(): ";
    // The message depends on which byte is wrong: the first, one in the middle or the last. A
    // sequence cut off by the end of the range counts as having a bad last byte.
    const struct {
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"\xFE\x80", "Bad first byte for multi-byte UTF-8 sequence ]"},
        {"\xBF", "multi-byte UTF-8 sequence must start with 11xxxxxx ]"},
        {"\xE2\x41\x80", "Following bytes of multi-byte UTF-8 sequence must be 10xxxxxx ]"},
        {"\xE2\x82\x41", "Final byte of multi-byte UTF-8 sequence must be 10xxxxxx ]"},
        {"\xE2\x82", "Final byte of multi-byte UTF-8 sequence must be 10xxxxxx ]"},
    };
    for (const auto& c : cases) {
        const std::vector<char> bytes(c.bytes.begin(), c.bytes.end());
        // With an end given, the iterator must stop there; the vector holds no terminator that it
        // could run into.
        transcode::Utf8Iterator it(bytes.data(), bytes.data() + bytes.size());
        EXPECT_EQ(errorOf([&] { ++it; }), prefix + c.reason);
    }
}

TEST(Utf8Iterator, stepsOverWholeSequences)
{
    const char text[] = "a\xC3\xA9\xF0\x9F\x98\x80";
    transcode::Utf8Iterator it(text);
    std::u32string seen;
    // Without an end, the loop looks at the raw byte for the terminator before it decodes
    // anything.
    while (*it.position() != '\0') {
        seen += *it;
        ++it;
    }
    EXPECT_EQ(seen, U"a\u00E9\U0001F600");
    // One, two and four bytes were stepped over, so the iterator stands on the terminator at
    // offset 7.
    EXPECT_EQ(it.position(), text + 7);
    EXPECT_TRUE(transcode::Utf8Iterator(text) < it);
}

// These wrappers treat a null pointer as empty text in both directions. Encoding replaces what it
// cannot encode, while decoding raises.
TEST(Win32Text, ansiCodePageIsUtf8)
{
    EXPECT_EQ(Win32::WideCharToMultiByte(L"caf\u00E9"), "caf\xC3\xA9");
    EXPECT_EQ(Win32::WideCharToMultiByte(nullptr), "");
    // Exception texts must never fail: a lone surrogate becomes U+FFFD.
    EXPECT_EQ(Win32::WideCharToMultiByte(std::wstring{L'a', kLow}), "a\xEF\xBF\xBD");
    EXPECT_EQ(Win32::MultiByteToWideChar("caf\xC3\xA9"), L"caf\u00E9");
    EXPECT_EQ(Win32::MultiByteToWideChar(nullptr), L"");
    // Stricter than toWString(), which reads the overlong form C1 81 as "A" and the encoded
    // surrogate ED A0 80 as U+FFFD; both are errors here.
    for (const char* bad : {"\xC3\x28", "\xC1\x81", "\xED\xA0\x80", "\xE2\x82"})
        EXPECT_EQ(errorOf([&] { Win32::MultiByteToWideChar(bad); }),
                  "Win32::MultiByteToWideChar(): No Unicode Translation");
}

// The message goes in wide and what() gives it as UTF-8, so U+00C4 comes out as C3 84.
TEST(Win32Text, transcodeErrorCarriesItsMessageAsUtf8)
{
    const transcode::TranscodeError error(L"\u00C4rger");
    EXPECT_STREQ(error.what(), "\xC3\x84rger");
    // The text is the given function name, a colon and the words for the failure.
    EXPECT_STREQ(
        Win32::conversionError(L"Win32::WideCharToMultiByte()", Win32::ConversionFailure::InvalidParameter).what(),
        "Win32::WideCharToMultiByte(): Invalid parameter");
}

} // namespace
} // namespace utf_conversion_test
