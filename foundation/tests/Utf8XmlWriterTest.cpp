/*
 * Checks that the UTF-8 writer yields byte for byte what the wide stream functions yield once
 * their text is encoded. The comparisons run one generic lambda twice: against a wide string
 * stream whose result is then converted to UTF-8, and against a writer that feeds a recording
 * sink. Further tests look at where a long output is cut into writes, which error an invalid
 * character raises, and the mode that keeps such characters for a wide stream. The writer buffers,
 * so it has to be flushed before its sink is read.
 */
#include "foundation/xml/Utf8XmlWriter.h"
#include "foundation/transcode/TranscodeError.h"
#include "foundation/transcode/UtfConversion.h"
#include "foundation/xml/XmlWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using orvo::xml::Utf8XmlWriter;

/// Keeps every write apart.
class RecordingSink final : public Utf8XmlWriter::Sink {
public:
    // One element per call, so that a test can see where the writer cut its output; all() joins
    // the pieces again.
    void write(const char* bytes, std::size_t count) override { writes.emplace_back(bytes, count); }

    std::string all() const
    {
        std::string bytes;
        for (const std::string& piece : writes)
            bytes += piece;
        return bytes;
    }

    std::vector<std::string> writes;
};

// Runs the given calls on a fresh writer and returns the joined output. The flush has to come
// before all(), or bytes still in the writer's buffer would be missing. An exception from the
// calls or the flush passes through to errorOf().
std::string utf8Of(const std::function<void(Utf8XmlWriter&)>& write)
{
    RecordingSink sink;
    Utf8XmlWriter writer(sink);
    write(writer);
    writer.flush();
    return sink.all();
}

// The reference side: the same calls on a wide string stream, not yet encoded.
std::wstring wideOf(const std::function<void(std::wostream&)>& write)
{
    std::wostringstream out;
    write(out);
    return out.str();
}

/// The bytes that the encoded file stream writes for the text.
std::string fileBytes(const std::wstring& text)
{
    // The conversion takes no size for its destination, so the length is computed first. That
    // computation raises on invalid text too, so a bad character in an expected text fails here.
    std::string bytes(transcode::lengthInUtf8OfUft16(text.data(), text.size()), '\0');
    transcode::utf16ToUtf8(bytes.data(), text.data(), text.size());
    return bytes;
}

// Gives the message of a TranscodeError, or "no error" when the call returns. Any other exception
// passes through and fails the test.
std::string errorOf(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const transcode::TranscodeError& error) {
        return error.what();
    }
    return "no error";
}

// The two halves of U+1F600: (0xD83D - 0xD800) * 0x400 is 0xF400, 0xDE00 - 0xDC00 is 0x200, and
// with 0x10000 added they make 0x1F600.
const wchar_t kHigh = static_cast<wchar_t>(0xD83D);
const wchar_t kLow = static_cast<wchar_t>(0xDE00);

// Every piece is the UTF-8 of what the stream functions write; the names are the same ASCII, narrow here.
TEST(Utf8XmlWriter, writesWhatTheStreamFunctionsWrite)
{
    // Markup characters, tab, line breaks and control characters stand beside characters of two,
    // three and four bytes, a pair held in two elements, and a value that is negative where
    // wchar_t is signed.
    const std::wstring text = L"a&b<c>d\"e\tf\ng\rh\ai\x1Fj\u00E9\u20AC\U0001F600" + std::wstring{kHigh, kLow} +
                              std::wstring{static_cast<wchar_t>(-5)} + L"z";
    const orvo::sql::Identifier identifier(L"\u00C9MP\"1");
    // A deque leaves its elements in place when it grows, so the c_str() pointers handed out by
    // the lambda below stay valid. In a vector, growth would move the short strings along with
    // their characters.
    std::deque<std::wstring> wideNames;
    const auto narrow = [](const char* name) { return name; };
    // Widens byte by byte, which is right for ASCII names only.
    const auto wide = [&](const char* name) { return wideNames.emplace_back(name, name + std::strlen(name)).c_str(); };
    // The parameter types are deduced, so the same list of calls compiles for the stream with wide
    // names and for the writer with narrow ones.
    const auto both = [&](auto& out, const auto& nm) {
        using namespace orvo::xml;
        writeXmlDeclaration(out, 1, 2);
        writeComment(out, text, 3, 1);
        writeProcessingInstructionStart(out, L"pi", 2);
        writeProcessingInstructionEnd(out, 1, 1);
        openStartTag(out, nm("tag"), 45);
        writeAttribute(out, nm("text"), text);
        // The cast picks the overload for a text pointer; a bare nullptr has a type of its own.
        writeAttribute(out, nm("null"), static_cast<const wchar_t*>(nullptr));
        writeAttribute(out, nm("id"), identifier);
        // The smallest int is written as a difference because 2147483648 does not fit an int, and
        // its negation would have a wider type.
        writeAttribute(out, nm("int"), -2147483647 - 1);
        writeAttribute(out, nm("unsigned"), 4294967295u);
        writeAttribute(out, nm("true"), true);
        writeAttribute(out, nm("false"), false);
        writeAttribute(out, nm("boolean"), bdt::Boolean(true));
        // Default constructed values follow set ones here and below, so both outputs must also
        // agree on what becomes of such an attribute.
        writeAttribute(out, nm("no-boolean"), bdt::Boolean());
        writeAttribute(out, nm("ninteger"), bdt::NInteger(-7));
        writeAttribute(out, nm("no-ninteger"), bdt::NInteger());
        writeAttribute(out, nm("long"), bdt::Long(123456));
        writeAttribute(out, nm("no-long"), bdt::Long());
        closeStartTag(out, 1, 1);
        writeText(out, text);
        writeEscapedText(out, nullptr, nullptr);
        writeEmptyElement(out, nm("e"), 4, 0);
        writeStartElement(out, nm("s"), 0, 81);
        closeEmptyTag(out, 2, 1);
        writeBlanks(out, 130);
        writeBlanks(out, 64);
        writeLineBreaks(out, 3);
        writeEndTag(out, nm("tag"), 0, 1);
    };
    const std::string expected = fileBytes(wideOf([&](std::wostream& out) { both(out, wide); }));
    EXPECT_EQ(utf8Of([&](Utf8XmlWriter& out) { both(out, narrow); }), expected);
}

// Every character below 0x80 and a few beyond, at every position among plain characters, comes out as the stream
// functions write it.
TEST(Utf8XmlWriter, everyCharacterAtEveryPositionAmongPlainOnesMatchesTheStreamFunctions)
{
    // Cut to one byte, 0x13C reads as 0x3C, which is '<'; cut to 16 bits, 0x10041 reads as 0x41,
    // which is 'A'. A check made on a narrowed value would misjudge them.
    std::vector<wchar_t> characters;
    for (wchar_t ch = 0; ch < 0x80; ++ch)
        characters.push_back(ch);
    // Beyond ASCII, with low bits that would read as plain characters.
    for (const wchar_t ch : {static_cast<wchar_t>(0x80), static_cast<wchar_t>(0x13C), static_cast<wchar_t>(0x20AC),
                             static_cast<wchar_t>(0x10041), static_cast<wchar_t>(-5)})
        characters.push_back(ch);
    for (const wchar_t ch : characters) {
        // Positions 0 to 8 put the character at each offset of a group of eight and at the start
        // of the next, with at least four plain characters after it.
        for (std::size_t position = 0; position < 9; ++position) {
            std::wstring text = L"ABCD0123wxyz";
            text.insert(position, 1, ch);
            const auto both = [&](auto& out, const auto& name) {
                orvo::xml::writeAttribute(out, name, text);
                orvo::xml::writeText(out, text);
            };
            const std::string expected = fileBytes(wideOf([&](std::wostream& out) { both(out, L"a"); }));
            // ASSERT ends the test at the first mismatch, and the message names the character and
            // its position.
            ASSERT_EQ(utf8Of([&](Utf8XmlWriter& out) { both(out, "a"); }), expected)
                << "character " << static_cast<long>(ch) << " at " << position;
        }
    }
}

// A long text crosses the buffer many times; each write of the sink holds whole characters only.
TEST(Utf8XmlWriter, longTextsReachTheSinkInWholeCharacters)
{
    std::wstring text;
    // The first matching divisor wins: 35 gives the four-byte character, 5 gives "&", 3 gives the
    // two-byte one and 1 gives "ab". The mixed lengths shift the characters against the buffer's
    // edges.
    for (int idx = 0; idx < 40000; ++idx)
        text += idx % 7 == 0 ? L"\U0001F600" : idx % 5 == 0 ? L"&" : idx % 3 == 0 ? L"\u00E9" : L"ab";
    RecordingSink sink;
    Utf8XmlWriter writer(sink);
    for (int round = 0; round < 3; ++round) {
        orvo::xml::writeAttribute(writer, "a", text);
        orvo::xml::writeText(writer, text);
    }
    // Raw bytes follow the escaped text through the same buffer, so they must come out after it.
    writer.put(std::string(200, 'x').c_str(), 200);
    writer.flush();
    // With only a few writes, the check of the pieces below would prove little.
    ASSERT_GT(sink.writes.size(), 3u);
    // Decoding raises on a sequence that is cut off, so a piece ending inside a character would
    // fail here.
    for (const std::string& piece : sink.writes)
        EXPECT_NO_THROW(transcode::toWString(piece.data(), piece.size()));
    std::wstring expected;
    for (int round = 0; round < 3; ++round) {
        expected += wideOf([&](std::wostream& out) { orvo::xml::writeAttribute(out, L"a", text); });
        expected += wideOf([&](std::wostream& out) { orvo::xml::writeText(out, text); });
    }
    EXPECT_EQ(sink.all(), fileBytes(expected) + std::string(200, 'x'));
}

// The writer must raise the very text of the length function, whose name stands in the prefix. A
// high surrogate at the end of the text reports the low one as out of range, whereas
// lengthInUtf8OfUft16() on such a text alone calls it missing.
TEST(Utf8XmlWriter, invalidCharactersRaiseAsTheFileStreamDoes)
{
    const char* const prefix = "Corrupt or invalid UTF-16 sequence [ lengthInUtf8OfUft16(): ";
    const struct {
        std::wstring text;
        const char* reason;
    } cases[] = {
        {std::wstring{L'a', kLow}, "high surrogate out of range ]"},
        {std::wstring{L'a', kHigh}, "low surrogate out of range ]"},
        {std::wstring{kHigh, L'a'}, "low surrogate out of range ]"},
        {std::wstring{kHigh, kHigh, kLow}, "low surrogate out of range ]"},
        {std::wstring{static_cast<wchar_t>(0x110000)}, "code point out of range ]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf([&] { utf8Of([&](Utf8XmlWriter& out) { orvo::xml::writeText(out, c.text); }); }),
                  prefix + std::string(c.reason));
        EXPECT_EQ(errorOf([&] { utf8Of([&](Utf8XmlWriter& out) { orvo::xml::writeAttribute(out, "a", c.text); }); }),
                  prefix + std::string(c.reason));
    }
}

// The kept form carries any wide character through to a wide stream unchanged.
TEST(Utf8XmlWriter, keptInvalidCharactersComeBackOnAWideStream)
{
    // Holds a lone high and a lone low surrogate, a proper pair, and values above 0x10FFFF, the
    // last code point, up to 31 bits.
    const std::wstring text{L'a',
                            kHigh,
                            L'b',
                            kLow,
                            kHigh,
                            kLow,
                            static_cast<wchar_t>(0x110000),
                            static_cast<wchar_t>(0x3FFFFFF),
                            static_cast<wchar_t>(0x7FFFFFFF),
                            L'\u00E9',
                            L'<'};
    std::wostringstream out;
    orvo::xml::WideStreamSink sink(out);
    // Without Keep, such characters raise, as the test above shows; Keep is for a sink that turns
    // the bytes back into wide characters.
    Utf8XmlWriter writer(sink, Utf8XmlWriter::Invalid::Keep);
    orvo::xml::writeAttribute(writer, "a", text);
    writer.flush();
    EXPECT_EQ(out.str(), wideOf([&](std::wostream& wide) { orvo::xml::writeAttribute(wide, L"a", text); }));

    // A failed stream receives nothing.
    std::wostringstream failed;
    failed.setstate(std::ios_base::failbit);
    orvo::xml::WideStreamSink failedSink(failed);
    Utf8XmlWriter failedWriter(failedSink, Utf8XmlWriter::Invalid::Keep);
    orvo::xml::writeText(failedWriter, L"text");
    // Without the flush the text could still sit in the buffer, and the empty stream would prove
    // nothing.
    failedWriter.flush();
    EXPECT_TRUE(failed.str().empty());
}

} // namespace
