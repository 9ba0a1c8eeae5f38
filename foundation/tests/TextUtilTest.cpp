/*
 * Checks the text helpers that the other code builds on: packed version numbers, FNV-1a hashes,
 * number formatting, trimming and comparing ranges, writing text in a chosen case, expanding
 * templates and a growing character buffer. The case writer gets the closest look, with stream
 * buffers written for the purpose that refuse characters, count flushes or expose their put area,
 * so that its different routes to a stream must all give the same output. Counts returned by the
 * writers are in UTF-16 units, which can exceed the number of `wchar_t` written.
 */
#include "foundation/util/CaseWriter.h"
#include "foundation/util/Fnv1a.h"
#include "foundation/util/NumberText.h"
#include "foundation/util/SegmentedVersion.h"
#include "foundation/util/StringBuffer.h"
#include "foundation/util/Template.h"
#include "foundation/util/TextRange.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <climits>
#include <sstream>
#include <stdexcept>

namespace {

using namespace orvo::util;

// The packed number is major * 10,000,000 + minor * 10,000 + third part, so 3.13 gives 30,000,000
// + 130,000. The limits 99, 999 and 9999 keep the parts from running into each other, and the
// largest result, 999,999,999, fits 32 bits. Leading zeros do not count towards a limit. Fourth
// and fifth parts are accepted but dropped; a sixth is an error. Blank text gives 0 and malformed
// text -1; a single number is malformed, yet one dot at the end is allowed.
TEST(SegmentedVersion, parsesVersionTexts)
{
    const struct {
        const wchar_t* text;
        std::int32_t packed;
    } cases[] = {
        {L"", 0},
        {L"  \t", 0},
        {L"3.13", 30'130'000},
        {L" 3 . 13 ", 30'130'000},
        {L"1.0.44", 10'000'044},
        {L"10.2.0.4.0", 100'020'000},
        {L"007.001", 70'010'000},
        {L"1.2.", 10'020'000},
        {L"1.2.3.", 10'020'003},
        {L"99.999.9999.999999.999999", 999'999'999},
        {L"\u0663.\u0661\u0663", 30'130'000}, // Arabic-Indic digits count by their value
        {L"1", -1},
        {L"123.1", -1},
        {L"1.1234", -1},
        {L"1.2x", -1},
        {L"1..2", -1},
        {L"1.2.12345", -1},
        {L"1.2.3.4.5.6", -1},
        {L".1", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseVersion(c.text), c.packed) << c.text;
}

// A malformed version reports 0 for its parts just as an empty one does, so the getters cannot
// tell them apart; the ordering can, since -1 sorts below 0. 3.13 without a third part equals
// 3.13.0 and is therefore below 3.13.1.
TEST(SegmentedVersion, partsAndOrdering)
{
    const SegmentedVersion v313(L"3.13");
    EXPECT_EQ(v313.getMajor(), 3);
    EXPECT_EQ(v313.getMinor(), 13);
    const SegmentedVersion malformed(L"3.x");
    EXPECT_EQ(malformed.getMajor(), 0);
    EXPECT_EQ(malformed.getMinor(), 0);
    const SegmentedVersion empty(L"");
    EXPECT_TRUE(malformed < empty);
    EXPECT_TRUE(empty < SegmentedVersion(0, 0, 1));
    EXPECT_TRUE(SegmentedVersion(3, 12, 9) < v313);
    EXPECT_TRUE(v313 >= SegmentedVersion(3, 13, 0));
    EXPECT_FALSE(v313 >= SegmentedVersion(3, 13, 1));
}

// The published test vectors: empty input, "a" and "foobar".
TEST(Fnv1a, givesTheKnownHashes)
{
    // The hash takes one byte at a time. The cast to `unsigned char` keeps bytes above 0x7F from
    // turning negative where `char` is signed.
    const auto hash32 = [](const char* text) {
        orvo::util::Fnv1a32 hash;
        for (; *text != '\0'; ++text)
            hash.mix(static_cast<unsigned char>(*text));
        return hash.value();
    };
    const auto hash64 = [](const char* text) {
        orvo::util::Fnv1a64 hash;
        for (; *text != '\0'; ++text)
            hash.mix(static_cast<unsigned char>(*text));
        return hash.value();
    };
    // Nothing is mixed in for the empty text, so the result is the start value of the algorithm. A
    // changed constant, or multiplying before the exclusive-or, would break these vectors.
    EXPECT_EQ(hash32(""), 0x811c9dc5U);
    EXPECT_EQ(hash32("a"), 0xe40c292cU);
    EXPECT_EQ(hash32("foobar"), 0xbf9cf968U);
    EXPECT_EQ(hash64(""), 0xcbf29ce484222325ULL);
    EXPECT_EQ(hash64("a"), 0xaf63dc4c8601ec8cULL);
    EXPECT_EQ(hash64("foobar"), 0x85944171f73967e8ULL);
}

TEST(NumberText, formatsWithoutLocale)
{
    EXPECT_EQ(toString(-42), L"-42");
    // This value lies above 2147483647 and would come out negative if it were handled as a signed
    // 32-bit number. The next one is the opposite edge, whose positive counterpart does not fit 32
    // signed bits.
    EXPECT_EQ(toString(4000000000u), L"4000000000");
    EXPECT_EQ(toString(static_cast<long>(INT32_MIN)), L"-2147483648");
    EXPECT_EQ(toString(0ul), L"0");
}

TEST(TextRange, trimsWhiteSpaceAndNul)
{
    // The length of 6 is given explicitly so that the NUL is part of the string and gets trimmed
    // too.
    EXPECT_EQ(trimRight(std::wstring(L"abc \t\0", 6)), L"abc");
    // A null pointer gives empty text whatever the count says.
    EXPECT_EQ(trimRight(nullptr, 3), L"");
    // U+3000, the ideographic space, counts as white space. The blank at the front stays, since
    // only the right end is trimmed.
    EXPECT_EQ(trimRight(L" a b\u3000", 5), L" a b");

    const std::wstring blanks = L"   ";
    EXPECT_TRUE(trimmedRange(blanks).empty());
    const std::wstring padded = L"\n  x = 1\t";
    // The range points into `padded` and owns nothing, so the string must outlive it and stay
    // unchanged.
    const TextRange range = trimmedRange(padded);
    EXPECT_EQ(std::wstring(range.begin, range.end), L"x = 1");
    // `trimRange` replaces null by a pointer to empty text, so its result can be read without a
    // null check. The `TextRange` constructor below keeps the null.
    const TextRange fromNull = trimRange(nullptr, nullptr);
    ASSERT_NE(fromNull.begin, nullptr);
    EXPECT_TRUE(fromNull.empty());
    EXPECT_EQ(TextRange(static_cast<const wchar_t*>(nullptr)).begin, nullptr);
}

TEST(TextRange, comparesRanges)
{
    const std::wstring abc = L"abc";
    const std::wstring upper = L"ABC";
    const std::wstring abcd = L"abcd";
    const wchar_t* none = nullptr;
    // Ranges of length zero are equal whatever their pointers are, null included.
    EXPECT_TRUE(rangesEqual(none, none, abc.data(), abc.data()));
    EXPECT_TRUE(rangesEqual(abc.data(), abc.data() + 3, abcd.data(), abcd.data() + 3));
    EXPECT_FALSE(rangesEqual(abc.data(), abc.data() + 3, abcd.data(), abcd.data() + 4));
    EXPECT_FALSE(rangesEqual(abc.data(), abc.data() + 3, upper.data(), upper.data() + 3));
    EXPECT_TRUE(rangesEqualIgnoreCase(abc.data(), abc.data() + 3, upper.data(), upper.data() + 3));
    EXPECT_FALSE(rangesEqualIgnoreCase(abc.data(), abc.data() + 3, abcd.data(), abcd.data() + 4));
    // Case is folded beyond ASCII as well: the two spellings differ in their umlaut and in the
    // four letters after it.
    const std::wstring umlaut = L"\u00E4rger";
    const std::wstring umlautUpper = L"\u00C4RGER";
    EXPECT_TRUE(rangesEqualIgnoreCase(umlaut.data(), umlaut.data() + 5, umlautUpper.data(), umlautUpper.data() + 5));
}

TEST(CaseWriter, writesInCase)
{
    const struct {
        // 0 writes upper case and 1 lower case. The cases 2 and -1 leave the text as it is.
        int mode;
        const wchar_t* text;
        const wchar_t* expected;
    } cases[] = {
        {0, L"employee_id", L"EMPLOYEE_ID"}, {1, L"EMPLOYEE_ID", L"employee_id"}, {2, L"Mixed_Case", L"Mixed_Case"},
        {-1, L"Mixed_Case", L"Mixed_Case"},  {0, L"\u00E4rger", L"\u00C4RGER"},
    };
    for (const auto& c : cases) {
        std::wostringstream out;
        EXPECT_EQ(writeCased(out, c.mode, c.text), std::wcslen(c.expected));
        EXPECT_EQ(out.str(), c.expected);
    }
    std::wostringstream out;
    // The calls from here on share one stream: null adds nothing, the range adds AB from its first
    // two characters, and the last call adds the rest of the expected text.
    EXPECT_EQ(writeCased(out, 0, nullptr), 0u);
    const std::wstring text = L"abc";
    EXPECT_EQ(writeCased(out, 0, text.data(), text.data() + 2), 2u);
    EXPECT_EQ(writeLower(out, std::wstring(L"XY\U0001F600")), 4u); // the emoji counts as two code units
    EXPECT_EQ(out.str(), L"ABxy\U0001F600");
}

TEST(CaseWriter, initialCapitals)
{
    // Letters that follow a letter are lowered, and nothing is raised: `already` keeps its small
    // first letter. In `A1B2` the digit separates the letters, so B stays a capital. `std::pair`
    // turns the literals into pointers, which gives all the entries one type.
    for (const auto& [text, expected] :
         {std::pair{L"EMPLOYEE_ID", L"Employee_Id"}, std::pair{L"\u00C4RGER", L"\u00C4rger"},
          std::pair{L"already Fine", L"already Fine"}, std::pair{L"A1B2", L"A1B2"}}) {
        std::wostringstream out;
        writeInitCap(out, text);
        EXPECT_EQ(out.str(), expected);
    }
}

TEST(CaseWriter, failedStreamWritesNothing)
{
    std::wostringstream out;
    out.setstate(std::ios_base::failbit);
    EXPECT_EQ(writeUpper(out, L"abc"), 0u);
    // A stream without a buffer is bad from its construction, so the writer must stop before it
    // touches the buffer.
    std::wostream noBuffer(nullptr);
    EXPECT_EQ(writeLower(noBuffer, L"abc"), 0u);
}

TEST(CaseWriter, longTextCrossesBlocksWhole)
{
    std::wstring text;
    std::wstring upper;
    // A letter outside ASCII comes at every seventh place, so it turns up at shifting positions
    // within the blocks and on both sides of their borders. A character lost or doubled at a
    // border would shift the rest of the text.
    for (int idx = 0; idx < 700; ++idx) {
        text += idx % 7 == 0 ? L'\u00E4' : static_cast<wchar_t>(L'a' + idx % 26);
        upper += idx % 7 == 0 ? L'\u00C4' : static_cast<wchar_t>(L'A' + idx % 26);
    }
    std::wostringstream out;
    EXPECT_EQ(writeUpper(out, text.data(), text.data() + text.size()), text.size());
    EXPECT_EQ(out.str(), upper);
}

// A buffer that takes fewer characters than offered has to leave `badbit` set, or the caller would
// believe that the text was written. The 10 characters already taken stay there.
TEST(CaseWriter, refusingBufferMakesTheStreamBad)
{
    // Takes 10 characters, then refuses.
    struct Refusing : std::wstreambuf {
        std::wstring taken;
        std::streamsize xsputn(const wchar_t* text, std::streamsize count) override
        {
            // `taken` never grows past 10, so the difference is not negative. Once it is full,
            // `take` is 0 and each further call reports that nothing was written.
            const std::streamsize take =
                std::min<std::streamsize>(count, 10 - static_cast<std::streamsize>(taken.size()));
            taken.append(text, static_cast<std::size_t>(take));
            return take;
        }
        // Refuses single characters too. The buffer has no put area, so `sputc` always ends up
        // here.
        int_type overflow(int_type) override { return traits_type::eof(); }
    };
    // Short texts take one put, long ones go in blocks; text already in its case goes as it stands.
    const struct {
        const char* name;
        std::size_t length;
        bool lower;
    } cases[] = {{"long lowered", 400, true},
                 {"long unchanged", 400, false},
                 {"short lowered", 20, true},
                 {"short unchanged", 20, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Refusing buffer;
        std::wostream out(&buffer);
        const std::wstring text(c.length, L'X');
        if (c.lower)
            writeLower(out, text);
        else
            writeUpper(out, text.data(), text.data() + text.size());
        EXPECT_TRUE(out.bad());
        EXPECT_EQ(buffer.taken, std::wstring(10, c.lower ? L'x' : L'X'));
    }
}

TEST(CaseWriter, flushesTiedStreamFirst)
{
    // A short text to a stream with a tied stream takes the sentry's path: the tied stream is flushed first.
    struct Counting : std::wstreambuf {
        int syncs = 0;
        // The comma counts the call first and then returns 0, which means success; -1 would make
        // the tied stream bad.
        int sync() override { return ++syncs, 0; }
    } counting;
    std::wostream tied(&counting);
    std::wostringstream out;
    out.tie(&tied);
    EXPECT_EQ(writeCased(out, 1, std::wstring(L"ABC")), 3u);
    EXPECT_EQ(out.str(), L"abc");
    // One flush for the whole text, not one for each character.
    EXPECT_EQ(counting.syncs, 1);
}

TEST(CaseWriter, writesIntoThePutAreaAsThroughTheBuffer)
{
    // A put area of its own, drained into `taken` when full: short texts go straight into it when they fit,
    // and a text that is not ASCII must leave nothing behind there.
    struct OwnPutArea : std::wstreambuf {
        std::wstring taken;
        std::size_t size;
        wchar_t area[200];
        // `size` must not exceed the 200 elements of `area`, and it must be at least 1, because
        // `overflow` stores a character right after draining.
        explicit OwnPutArea(std::size_t areaSize) : size(areaSize) { setp(area, area + size); }
        // Moves the pending characters to `taken` and makes the area empty again. `setp` also puts
        // the write position back to the start.
        void drain()
        {
            taken.append(pbase(), pptr());
            setp(area, area + size);
        }
        int_type overflow(int_type ch) override
        {
            // Draining first makes room for `ch`. An eof argument asks only for the drain, and
            // `not_eof` then turns it into a value that still means success.
            drain();
            if (!traits_type::eq_int_type(ch, traits_type::eof())) {
                *pptr() = traits_type::to_char_type(ch);
                // Storing through `pptr()` does not advance it; without this step the next
                // character would overwrite this one.
                pbump(1);
            }
            return traits_type::not_eof(ch);
        }
    };
    const std::wstring fits(128, L'k');
    const std::wstring tooLong(129, L'K');
    const struct {
        const char* name;
        std::size_t areaSize;
    } cases[] = {{"put area of 8", 8}, {"put area of 200", 200}};
    // With 200 places, 13 + 5 + 4 + 128 = 150 characters can wait in the area, so the text of 129
    // no longer fits into the remaining 50. With 8 places even the first text is too long.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OwnPutArea buffer(c.areaSize);
        std::wostream out(&buffer);
        EXPECT_EQ(writeCased(out, 1, L"CREATE TABLE "), 13u);
        EXPECT_EQ(writeCased(out, 0, L"\u00E4rger"), 5u);
        writeText(out, L"(abc", 4);
        EXPECT_EQ(writeCased(out, 2, fits.c_str()), 128u);
        EXPECT_EQ(writeCased(out, 0, tooLong.c_str()), 129u);
        EXPECT_EQ(writeCased(out, 2, L"\U0001F600"), 2u);
        // The X is ASCII and comes before the character that is not. If its lowered form were left
        // in the area when the writer changes its route, the output would hold a second x.
        EXPECT_EQ(writeLower(out, std::wstring(L"X\u00C4")), 2u);
        EXPECT_EQ(writeCased(out, 1, L""), 0u);
        EXPECT_TRUE(out.good());
        // Characters still waiting in the put area reach `taken` only through a drain, so the
        // comparison needs this one.
        buffer.drain();
        EXPECT_EQ(buffer.taken, L"create table \u00C4RGER(abc" + fits + tooLong + L"\U0001F600" + L"x\u00E4");
    }
}

TEST(CaseWriter, placesTextsOfEveryLengthAroundAChunk)
{
    // Texts move in chunks of 16 bytes with an overlapping last chunk: every length up to a few chunks, and a
    // character that is not ASCII at each end and in the middle.
    for (std::size_t length = 0; length <= 13; ++length) {
        std::wstring text;
        std::wstring upper;
        std::wstring lower;
        for (std::size_t idx = 0; idx < length; ++idx) {
            const wchar_t letter = static_cast<wchar_t>(L'a' + idx);
            // Alternates small and capital letters, as in `aBcD`, so that both directions have
            // something to change and something to leave alone. Subtracting 32 turns an ASCII
            // small letter into its capital.
            text += idx % 2 == 0 ? letter : static_cast<wchar_t>(letter - 32);
            upper += static_cast<wchar_t>(letter - 32);
            lower += letter;
        }
        text += L"_9";
        upper += L"_9";
        lower += L"_9";
        SCOPED_TRACE(testing::Message() << "length " << text.size());
        const std::size_t count = text.size();
        // The two extra `#` act as a guard: the overlapping last chunk must end exactly at `count`
        // and leave them untouched.
        std::wstring target(count + 2, L'#');
        for (const auto& [mode, expected] : {std::pair{0, upper}, std::pair{1, lower}, std::pair{2, text}}) {
            ASSERT_TRUE(placeCasedAscii(target.data(), mode, text.data(), count));
            EXPECT_EQ(target, expected + L"##");
        }
        EXPECT_EQ(placeLowerAscii(target.data(), upper.data(), count), target.data() + count);
        EXPECT_EQ(target, lower + L"##");
        EXPECT_EQ(placeText(target.data(), text.data(), count), target.data() + count);
        EXPECT_EQ(target, text + L"##");
        for (const std::size_t at : {std::size_t{0}, count / 2, count - 1}) {
            std::wstring other = text;
            other[at] = L'\u00C4';
            // Mode 2 changes no letter, yet it must refuse the text as well, because the function
            // promises ASCII and not just the case.
            EXPECT_FALSE(placeCasedAscii(target.data(), 2, other.data(), count)) << "at " << at;
        }
    }
}

// A doubled percent sign stands for one. Names are matched with their case, and an unknown name
// stays in the text with its percent signs. Inserted values are not expanded again, so `%NESTED%`
// ends as `%TAB%` and a value cannot start an endless expansion.
TEST(Template, expandsParameters)
{
    const paramMap params = {{L"COLS", L"A, B"}, {L"TAB", L"T1"}, {L"NESTED", L"%TAB%"}};
    const struct {
        const wchar_t* text;
        const wchar_t* expected;
    } cases[] = {
        {L"SELECT %COLS% FROM %TAB%", L"SELECT A, B FROM T1"},
        {L"SELECT %COLS% FROM %OTHER%", L"SELECT A, B FROM %OTHER%"},
        {L"100%%", L"100%"},
        {L"%NESTED%", L"%TAB%"},
        {L"%tab%", L"%tab%"},
        {L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(expandTemplate(c.text, params), c.expected);

    std::wostringstream out;
    // T1 counts 2 and the emoji 2 UTF-16 units, which makes 4.
    EXPECT_EQ(expandTemplate(out, L"%TAB%\U0001F600", params), 4u);
}

// The text ahead of the open parameter is already in the stream when the exception comes. A caller
// that needs all or nothing has to expand into a stream of its own first.
TEST(Template, missingTerminatorFailsAfterWhatWasWritten)
{
    std::wostringstream out;
    try {
        expandTemplate(out, L"a%b", {});
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(),
                     "A parameter name is missing a terminating '%' character in the template text:\na%b");
    }
    EXPECT_EQ(out.str(), L"a");
}

// The capacity is a multiple of the increment and stays above the length once text has been added:
// 25 characters need 30 places, and 5 more fill those 30 exactly, which moves the capacity on to
// 40. Null or empty text changes nothing.
TEST(StringBuffer, growsByWholeIncrements)
{
    StringBuffer buffer(10);
    EXPECT_EQ(buffer.capacity(), 0u);
    buffer.append(std::wstring(25, L'x'));
    EXPECT_EQ(buffer.capacity(), 30u);
    buffer.append(L"abcde");
    EXPECT_EQ(buffer.capacity(), 40u); // reaching the capacity grows it
    EXPECT_EQ(buffer.length(), 30u);
    buffer.append(nullptr, 4);
    buffer.append(L"", 0);
    EXPECT_EQ(buffer.length(), 30u);
    buffer.assign(L"new");
    EXPECT_EQ(std::wstring(buffer.data(), buffer.length()), L"new");
    // Appending its own text is safe, also when the array grows.
    buffer.assign(buffer.data() + 1, 2);
    buffer.append(buffer.data(), buffer.length());
    EXPECT_EQ(std::wstring(buffer.data(), buffer.length()), L"ewew");
    // Three characters fit the first 4 places, but 6 do not, so the array is replaced while the
    // text to append still lies in the old one. It has to be copied before the old array is
    // released.
    StringBuffer big(4);
    big.append(L"abc");
    big.append(big.data(), 3);
    EXPECT_EQ(std::wstring(big.data(), big.length()), L"abcabc");
    EXPECT_EQ(StringBuffer().capacity(), 0u);
}

} // namespace
