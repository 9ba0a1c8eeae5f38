// The difference, message and comment pages against hand-written goldens, and the chunked UTF-8 writer.
#include "compare_ui/HtmlDiffWriter.h"

#include "delta/diff/ChangeScript.h"
#include "delta/diff/TextCompare.h"
#include "delta/diff/TextLines.h"
#include "foundation/transcode/UtfConversion.h"
#include "testsupport/FakeMessageService.h"
#include "testsupport/TestData.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

namespace {

using orvo::HtmlDiffWriter;
using orvo::testsupport::readTestFile;

// The wide text goes through WriteUtf8Chunked itself, so each golden comparison that uses this
// helper also depends on the chunked writer. The writer leaves the stream at position zero, which
// does not shorten what str() returns.
std::string utf8(const std::wstring& text)
{
    std::ostringstream out;
    orvo::WriteUtf8Chunked(out, text.data(), text.size());
    return out.str();
}

// The name is also the stem of the golden file, so a new row needs its own html/<name>.htm. The
// options both configure the compare and decide the blank-line argument of the writer.
struct BodyCase {
    const char* name;
    const wchar_t* oldText;
    const wchar_t* newText;
    int options;
};

const BodyCase kBodyCases[] = {
    {"one-changed-line", L"a\nb\nc\n", L"a\nB\nc\n", 0},
    {"three-replaced-by-one", L"a\nx1\nx2\nx3\nb\n", L"a\ny\nb\n", 0},
    {"blank-lines-inserted", L"a\nb\nc\n", L"a\n\n\nb\nc\n", diff::TextCompare::kIgnoreBlankLines},
    {"markup-characters", L"if a < b && c > d then\nx\n", L"if a < b & c then\nx\n", 0},
    {"last-line-without-line-feed", L"a\nb", L"a\nc", 0},
    {"common-prefix", L"p1\np2\np3\nold\n", L"p1\np2\np3\nnew\ntail\n", 0},
    {"insert-and-delete", L"a\nb\nc\n", L"x\na\nc\n", 0},
};

// The parameterised suite is registered as Cases/DiffBody, which keeps it apart from the plain
// DiffBody test further down.
class DiffBody : public testing::TestWithParam<BodyCase> {};

TEST_P(DiffBody, writesEveryLineOfBothTextsAsTheGoldenShows)
{
    const BodyCase& test = GetParam();
    const std::wstring oldText = test.oldText;
    const std::wstring newText = test.newText;
    const diff::TextCompare compare(test.options);
    diff::TextLines oldLines(oldText);
    diff::TextLines newLines(newText);
    diff::ChangeScript script;
    compare.compare(oldLines, newLines, script);
    std::wostringstream out;
    // The writer is told about ignored blank lines separately from the compare, so the flag is
    // derived from the same option bit. It is true for blank-lines-inserted and false for the rows
    // whose options are 0.
    HtmlDiffWriter(compare).WriteDiffBody(out, oldLines, newLines,
                                          (test.options & diff::TextCompare::kIgnoreBlankLines) != 0, script);
    EXPECT_EQ(utf8(out.str()), readTestFile(std::string("html/") + test.name + ".htm"));
}

// GoogleTest accepts only letters, digits and underscores in a parameter name, so one-changed-line
// is registered as one_changed_line. The change is made on a copy, and the golden file keeps its
// dashes.
INSTANTIATE_TEST_SUITE_P(Cases, DiffBody, testing::ValuesIn(kBodyCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (ch == '-')
            ch = '_';
    return name;
});

TEST(DiffLine, fillsTheFiveCharacterFieldsOfTheMargin)
{
    struct Line {
        orvo::DiffLineKind kind;
        std::uint32_t oldNumber;
        std::uint32_t newNumber;
        std::wstring text;
    };
    // 99999 is the largest number that fits five characters and 100000 is the first that does not.
    // Zero stands for a side without a line number, and the "none" row has zero on both sides and
    // no line feed either.
    const Line lines[] = {
        {orvo::DiffLineKind::Equal, 99999, 99999, L"both\n"}, {orvo::DiffLineKind::Deleted, 99999, 0, L"old only\n"},
        {orvo::DiffLineKind::Added, 0, 99999, L"new only\n"}, {orvo::DiffLineKind::Equal, 0, 0, L"none"},
        {orvo::DiffLineKind::Equal, 100000, 1, L"wide\n"},
    };
    std::wostringstream out;
    for (const Line& line : lines)
        HtmlDiffWriter::WriteDiffLine(out, line.kind, line.oldNumber, line.newNumber, line.text.data(),
                                      line.text.data() + line.text.size());
    EXPECT_EQ(utf8(out.str()), readTestFile("html/margins.htm"));
}

// A stream buffer that fails after a number of characters.
class FailingBuffer : public std::wstreambuf {
public:
    explicit FailingBuffer(int room) : room_(room) {}

protected:
    // No put area is ever set, so each character reaches overflow one at a time and room_ counts
    // characters exactly.
    int_type overflow(int_type ch) override
    {
        // The test comes before the decrement takes effect: with a room of 40, forty characters
        // pass and the forty-first throws.
        if (room_-- <= 0)
            throw std::runtime_error("disk full");
        // Returning the character reports success to the stream, although the text itself is
        // dropped.
        return ch;
    }

private:
    int room_;
};

TEST(DiffBody, restoresTheLinksOfTheChangesWhenTheStreamFails)
{
    // The new text gains x in front, loses b and has y in place of e, so the script holds several
    // separate changes.
    const std::wstring oldText = L"a\nb\nc\nd\ne\n";
    const std::wstring newText = L"x\na\nc\nd\ny\n";
    const diff::TextCompare compare;
    diff::TextLines oldLines(oldText);
    diff::TextLines newLines(newText);
    diff::ChangeScript script;
    ASSERT_TRUE(compare.compare(oldLines, newLines, script));
    std::vector<const diff::Change*> before;
    for (const diff::Change* change = script.firstChange(); change != nullptr; change = change->link)
        before.push_back(change);
    // With a single change a reversed list would look the same as a restored one, so the check
    // needs at least two.
    ASSERT_GE(before.size(), 2u);

    // The room must be smaller than the written body, otherwise nothing throws and the restoring
    // path is not reached.
    FailingBuffer buffer(40);
    std::wostream out(&buffer);
    // By default a stream swallows an exception of its buffer and just sets badbit. With badbit in
    // the mask it rethrows the original exception, which is why runtime_error is expected below
    // and not ios_base::failure.
    out.exceptions(std::ios_base::badbit);
    EXPECT_THROW(HtmlDiffWriter(compare).WriteDiffBody(out, oldLines, newLines, false, script), std::runtime_error);
    std::vector<const diff::Change*> after;
    for (const diff::Change* change = script.firstChange(); change != nullptr; change = change->link)
        after.push_back(change);
    // The vectors hold addresses, so equality means the same change objects in the same link
    // order.
    EXPECT_EQ(after, before);
}

TEST(DiffPage, escapesTheNamesAndTheCaptionOfTheHeading)
{
    const std::wstring oldText = L"a\nb\nc\n";
    const std::wstring newText = L"a\nB\nc\n";
    const diff::TextCompare compare;
    diff::TextLines oldLines(oldText);
    diff::TextLines newLines(newText);
    diff::ChangeScript script;
    compare.compare(oldLines, newLines, script);
    std::wostringstream out;
    // The new lines come before the old lines here, the reverse of WriteDiffBody. Both have the
    // same type, so a swap would compile.
    HtmlDiffWriter(compare).WriteDiffPage(out, L"SCOTT . A<B", L"SCOTT . A&B", false, script, newLines, oldLines,
                                          L"Body <x> & 100%");
    EXPECT_EQ(utf8(out.str()), readTestFile("html/page-with-heading.htm"));
}

TEST(DiffPage, reportsAFileThatCannotBeCreated)
{
    const std::wstring text = L"a\n";
    const diff::TextCompare compare;
    diff::TextLines oldLines(text);
    diff::TextLines newLines(text);
    diff::ChangeScript script;
    orvo::test::FakeMessageService messages;
    messages.expect(orvo::mbOK);
    // The parent folder must not exist, so that opening the file fails. The expected message ends
    // in the POSIX wording for a missing path, which ties the test to such platforms.
    const std::wstring fileName = L"/nonexistent-orvo/folder/diffs.htm";
    EXPECT_FALSE(HtmlDiffWriter(compare).WriteDiffPageFile(messages, fileName, L"A", L"", false, script, newLines,
                                                           oldLines, L"Body"));
    // An assertion, because the lines below index the first message and would read past the end of
    // an empty list.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].type, orvo::MessageType::Error);
    EXPECT_EQ(messages.shown()[0].text, L"Error creating file \"" + fileName + L"\":\nUnable to open file \"" +
                                            fileName + L"\" for output: No such file or directory");
    EXPECT_EQ(messages.shown()[0].buttons, orvo::mbOK | orvo::mbHelp);
    EXPECT_EQ(messages.shown()[0].helpContext, 521);
}

TEST(RenderDiffPage, writesThePageWithoutHeadingWhenTheTextsDiffer)
{
    // The old content shows that a successful call replaces the string and does not append to it.
    std::string page = "previous";
    ASSERT_TRUE(orvo::RenderDiffPage(page, diff::TextCompare(), L"a\nb\nc\n", L"a\nB\nc\n"));
    EXPECT_EQ(page, readTestFile("html/page-without-heading.htm"));
}

TEST(RenderDiffPage, writesNothingForTextsThatTheCompareFindsEqual)
{
    struct Case {
        const wchar_t* oldText;
        const wchar_t* newText;
        int options;
    };
    // The pairs are identical, both empty, different in letter case alone, and different by one
    // blank line. The last two are equal only under the option beside them.
    const Case cases[] = {
        {L"a\nb\n", L"a\nb\n", 0},
        {L"", L"", 0},
        {L"Select X\nFROM t\n", L"SELECT x\nfrom T\n", diff::TextCompare::kIgnoreCase},
        {L"a\nb\n", L"a\n\nb\n", diff::TextCompare::kIgnoreBlankLines},
    };
    for (const Case& test : cases) {
        std::string page = "unchanged";
        EXPECT_FALSE(orvo::RenderDiffPage(page, diff::TextCompare(test.options), test.oldText, test.newText));
        // A false result must leave the caller's string as it was, not clear it.
        EXPECT_EQ(page, "unchanged");
    }
    // The counter-check: a difference in letter case without kIgnoreCase does produce a page.
    std::string page;
    EXPECT_TRUE(orvo::RenderDiffPage(page, diff::TextCompare(), L"Select X\n", L"SELECT x\n"));
}

TEST(MessagePages, matchTheGoldens)
{
    std::stringstream message;
    orvo::WriteMessagePage(message, orvo::NavState::Different, L" --- Differences detected ---\n");
    // The put position is back at zero although the stream holds the whole page.
    EXPECT_EQ(message.tellp(), 0);
    EXPECT_EQ(message.str(), readTestFile("html/message-page.htm"));
    EXPECT_EQ(utf8(orvo::CommentPageText(orvo::NavState::Extra, L"Rows <script> & more")),
              readTestFile("html/comment-page.htm"));
    EXPECT_EQ(utf8(orvo::CommentChangePageText(orvo::NavState::Different, L"old <b>", L"new & better")),
              readTestFile("html/comment-change-page.htm"));
    EXPECT_EQ(utf8(orvo::CommentChangePageText(orvo::NavState::Equivalent, L"same", L"same")),
              readTestFile("html/comment-unchanged-page.htm"));
}

TEST(MessagePages, nameTheClassOfEachState)
{
    EXPECT_STREQ(orvo::StateClass(orvo::NavState::Equivalent), L"EQU");
    EXPECT_STREQ(orvo::StateClass(orvo::NavState::Extra), L"ADD");
    EXPECT_STREQ(orvo::StateClass(orvo::NavState::Absent), L"DEL");
    EXPECT_STREQ(orvo::StateClass(orvo::NavState::Different), L"CHG");
    EXPECT_STREQ(orvo::StateClass(orvo::NavState::None), L"EQU");
    // The cast value 7 must get the same class as Equivalent and None.
    EXPECT_STREQ(orvo::StateClass(static_cast<orvo::NavState>(7)), L"EQU");
}

// Records every write and where the stream was positioned.
class ChunkRecorder : public std::streambuf {
public:
    std::vector<std::string> chunks;
    // Stays at -1 until the writer seeks, so a missing seek differs from a seek to zero.
    std::streamoff seekedTo = -1;

protected:
    // One write on the stream arrives here as one call, so the vector shows how the writer cut its
    // output. The bytes are copied, because the pointer need not stay valid after the call.
    std::streamsize xsputn(const char* bytes, std::streamsize count) override
    {
        chunks.emplace_back(bytes, static_cast<std::size_t>(count));
        return count;
    }
    // Reached by seekp with an absolute position; a seek by offset would go to seekoff and leave
    // seekedTo at -1. The position is returned because the base version reports failure.
    pos_type seekpos(pos_type position, std::ios_base::openmode) override
    {
        seekedTo = position;
        return position;
    }
};

TEST(WriteUtf8Chunked, writesAtMost512CodeUnitsAtATimeAndEndsAtPositionZero)
{
    // 1000 units split into 512 and the remaining 488, and x takes one byte in UTF-8, so bytes and
    // units agree.
    const std::wstring text(1000, L'x');
    ChunkRecorder recorder;
    std::ostream out(&recorder);
    orvo::WriteUtf8Chunked(out, text.data(), text.size());
    ASSERT_EQ(recorder.chunks.size(), 2u);
    EXPECT_EQ(recorder.chunks[0], std::string(512, 'x'));
    EXPECT_EQ(recorder.chunks[1], std::string(488, 'x'));
    EXPECT_EQ(recorder.seekedTo, 0);

    // Empty text causes no write at all, but the seek to zero still happens.
    ChunkRecorder empty;
    std::ostream emptyOut(&empty);
    orvo::WriteUtf8Chunked(emptyOut, L"", 0);
    EXPECT_TRUE(empty.chunks.empty());
    EXPECT_EQ(empty.seekedTo, 0);
}

TEST(WriteUtf8Chunked, keepsACharacterAboveTheBasicPlaneWhole)
{
    // U+1F600 takes the code units 511 and 512, as one code point or as its two surrogates held apart.
    const std::wstring tail = L"bc\u00E9";
    // This form needs a wchar_t of 32 bits. Here the character would still fit as the 512th unit,
    // yet the test expects the cut before it, as for the surrogates.
    const std::wstring asCodePoint = std::wstring(511, L'a') + L'\U0001F600' + tail;
    const std::wstring asSurrogates = std::wstring(511, L'a') + wchar_t(0xD83D) + wchar_t(0xDE00) + tail;
    // The literal is split before "bc" because b and c are hexadecimal digits and would be read as
    // part of the \x80 escape.
    const std::string expected = std::string(511, 'a') + "\xF0\x9F\x98\x80" + "bc\xC3\xA9";
    for (const std::wstring& text : {asCodePoint, asSurrogates}) {
        ChunkRecorder recorder;
        std::ostream out(&recorder);
        orvo::WriteUtf8Chunked(out, text.data(), text.size());
        ASSERT_EQ(recorder.chunks.size(), 2u);
        EXPECT_EQ(recorder.chunks[0], std::string(511, 'a'));
        EXPECT_EQ(recorder.chunks[0] + recorder.chunks[1], expected);
    }
    // Converting back gives the single code point, not the pair of surrogates.
    EXPECT_EQ(transcode::toWString(expected.data(), expected.size()), asCodePoint);
}

} // namespace
