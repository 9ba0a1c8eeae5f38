/*
 * Walks a change script over the lines of two texts and turns it into HTML difference pages, or
 * feeds the same lines to another visitor. The walk keeps two positions, the numbers of the next
 * old and new line to write. Before a change it writes equal lines up to that change, then the
 * change itself, and after the last change the equal lines to the end. Each line goes through
 * DiffLineVisitor, with 0 for a number that one side does not have. Message and comment pages are
 * made separately by filling small templates.
 */
#include "compare_ui/HtmlDiffWriter.h"

#include "app/MessageService.h"
#include "delta/diff/ChangeScript.h"
#include "delta/diff/Hunk.h"
#include "delta/diff/Line.h"
#include "delta/diff/LinkCut.h"
#include "delta/diff/TextCompare.h"
#include "delta/diff/TextLines.h"
#include "foundation/HelpContexts.h"
#include "foundation/transcode/IOError.h"
#include "foundation/transcode/UtfConversion.h"
#include "foundation/transcode/utf16_ofstream.h"
#include "foundation/transcode/win32_ofstreambuf.h"
#include "foundation/util/Template.h"
#include "foundation/util/Utf16.h"
#include "foundation/xml/XmlWriter.h"

#include <algorithm>
#include <cstring>
#include <ios>
#include <ostream>
#include <sstream>

namespace orvo {

namespace {

constexpr std::size_t kChunkUnits = 512;
// A UTF-16 unit needs at most three UTF-8 bytes, and a surrogate pair four, so 512 units take at
// most 1536 bytes and fit.
constexpr std::size_t kChunkBytes = 2049;

constexpr wchar_t kPreStart[] = L"<PRE class=\"CODE\" >";
constexpr wchar_t kHeading[] = L"<H4>%Caption% - %ObjectName%</H4>";
// Already HTML, so it is joined to the names after they are escaped; escaping the joined text
// would show the entities as typed.
constexpr wchar_t kNameJoin[] = L" &lt;==&gt; ";
constexpr wchar_t kCodeDifferences[] = L"Code Differences";
constexpr wchar_t kCommentDifferences[] = L"Comment Differences";
constexpr wchar_t kMessageBody[] = L"<BR/>&nbsp;&nbsp;&nbsp;<SPAN class=\"%TxtClass%\" >%Message%</SPAN><BR/><BR/>";
constexpr wchar_t kCommentBody[] = L"<SPAN class=\"%TxtClass%\" >%Txt%</SPAN><BR/><HR/>";
constexpr wchar_t kCommentChangeBody[] = L"<SPAN class=\"%OldTxtClass%\" >%OldTxt%</SPAN><BR/><HR/>"
                                         L"<SPAN class=\"%NewTxtClass%\" >%NewTxt%</SPAN><BR/><HR/>";

/// The rendered page around the body that `body` writes.
template <class Body> std::wstring renderedPage(Body body)
{
    std::wostringstream text;
    text << L"<HTML>";
    util::expandTemplate(text, kDiffPageHead, util::paramMap{{L"Title", kCodeDifferences}});
    text << L"<BODY>";
    body(text);
    text << L"</BODY></HTML>";
    return text.str();
}

std::wstring escaped(const std::wstring& text)
{
    std::wostringstream out;
    xml::writeEscapedText(out, text.data(), text.data() + text.size());
    return out.str();
}

std::wstring widenedText(const char* text)
{
    return transcode::toWString(text, std::strlen(text));
}

std::int32_t lineNumber(const diff::TextLines& lines, std::int32_t index)
{
    return index + lines.prefixLines() + 1;
}

// One past the last line number.
std::int32_t endNumber(const diff::TextLines& lines)
{
    return lines.prefixLines() + lines.validLines() + 1;
}

diff::Line lineAt(const diff::TextLines& lines, std::int32_t number)
{
    return diff::Line(lines, number - 1 - lines.prefixLines());
}

void writeLine(DiffLineVisitor& visitor, DiffLineKind kind, std::int32_t oldNumber, std::int32_t newNumber,
               const diff::Line& line)
{
    visitor.line(kind, static_cast<std::uint32_t>(oldNumber), static_cast<std::uint32_t>(newNumber), line.begin(),
                 line.end());
}

/// The lines as the body's HTML.
class HtmlLines : public DiffLineVisitor {
public:
    explicit HtmlLines(std::wostream& out) : out_(out) {}
    void line(DiffLineKind kind, std::uint32_t oldNumber, std::uint32_t newNumber, const wchar_t* begin,
              const wchar_t* end) override
    {
        HtmlDiffWriter::WriteDiffLine(out_, kind, oldNumber, newNumber, begin, end);
    }

private:
    std::wostream& out_;
};

} // namespace

HtmlDiffWriter::HtmlDiffWriter(const diff::TextCompare& textCompare) : textCompare_(textCompare) {}

// For 7 and 12 the margin is "    7    12 ". The HTML lines and the page built directly into a
// document both take their margins from here, so the two stay alike.
std::wstring HtmlDiffWriter::DiffLineMargin(std::uint32_t oldNumber, std::uint32_t newNumber)
{
    std::wstring margin;
    margin.reserve(24);
    // "%5u": at least five characters, right-aligned; a missing number is six blanks.
    const auto number = [&margin](std::uint32_t value) {
        if (value == 0) {
            margin.append(6, L' ');
            return;
        }
        const std::wstring digits = std::to_wstring(value);
        // The test also keeps 5 - digits.size() from wrapping around: a six-digit number gets no
        // blanks and its column grows to seven characters.
        if (digits.size() < 5)
            margin.append(5 - digits.size(), L' ');
        margin += digits;
        margin += L' ';
    };
    if (oldNumber == 0 && newNumber == 0)
        return std::wstring(12, L' ');
    number(oldNumber);
    number(newNumber);
    return margin;
}

void HtmlDiffWriter::WriteDiffLine(std::wostream& out, DiffLineKind kind, std::uint32_t oldNumber,
                                   std::uint32_t newNumber, const wchar_t* begin, const wchar_t* end)
{
    const wchar_t* marginClass = L"EQUCODEMARGIN";
    const wchar_t* textClass = L"EQUCODE";
    if (kind == DiffLineKind::Added) {
        marginClass = L"ADDCODEMARGIN";
        textClass = L"ADDCODE";
    } else if (kind == DiffLineKind::Deleted) {
        marginClass = L"DELCODEMARGIN";
        textClass = L"DELSTRIKECODE";
    }
    out << L"<SPAN class=\"" << marginClass << L"\">" << DiffLineMargin(oldNumber, newNumber);
    out << L"</SPAN> <SPAN class=\"" << textClass << L"\">";
    // The line's own newline is dropped and one is written after the span, so a last line without
    // a newline ends like the others and the newline stays out of the styled text.
    if (end != begin && end[-1] == L'\n')
        --end;
    xml::writeEscapedText(out, begin, end);
    out << L"</SPAN>\n";
}

void HtmlDiffWriter::writeEqualRun(DiffLineVisitor& out, const diff::TextLines& oldLines,
                                   const diff::TextLines& newLines, std::int32_t endOld, std::int32_t endNew)
{
    for (; oldPosition_ < endOld && newPosition_ < endNew; ++oldPosition_, ++newPosition_)
        writeLine(out, DiffLineKind::Equal, oldPosition_, newPosition_, lineAt(oldLines, oldPosition_));
    for (; newPosition_ < endNew; ++newPosition_)
        writeLine(out, DiffLineKind::Equal, 0, newPosition_, lineAt(newLines, newPosition_));
    for (; oldPosition_ < endOld; ++oldPosition_)
        writeLine(out, DiffLineKind::Equal, oldPosition_, 0, lineAt(oldLines, oldPosition_));
}

void HtmlDiffWriter::writeHunk(DiffLineVisitor& out, const diff::TextLines& oldLines, const diff::TextLines& newLines,
                               std::int32_t firstOld, std::int32_t deletes, std::int32_t firstNew, std::int32_t inserts)
{
    writeEqualRun(out, oldLines, newLines, firstOld, firstNew);
    const std::int32_t endOld = firstOld + deletes;
    const std::int32_t endNew = firstNew + inserts;
    if (deletes > 0 && inserts > 0) {
        const std::int32_t paired = std::min(deletes, inserts);
        for (std::int32_t offset = 0; offset < paired; ++offset)
            writeLine(out, DiffLineKind::Deleted, oldPosition_ + offset, 0, lineAt(oldLines, oldPosition_ + offset));
        for (std::int32_t offset = 0; offset < paired; ++offset)
            writeLine(out, DiffLineKind::Added, 0, newPosition_ + offset, lineAt(newLines, newPosition_ + offset));
        oldPosition_ += paired;
        newPosition_ += paired;
    }
    for (; newPosition_ < endNew; ++newPosition_)
        writeLine(out, DiffLineKind::Added, 0, newPosition_, lineAt(newLines, newPosition_));
    for (; oldPosition_ < endOld; ++oldPosition_)
        writeLine(out, DiffLineKind::Deleted, oldPosition_, 0, lineAt(oldLines, oldPosition_));
}

void HtmlDiffWriter::WriteDiffBody(std::wostream& out, const diff::TextLines& oldLines, const diff::TextLines& newLines,
                                   bool ignoreBlankLines, diff::ChangeScript& script)
{
    out << kPreStart;
    HtmlLines lines(out);
    walkBody(lines, oldLines, newLines, ignoreBlankLines, script);
    out << kDiffBodyEnd;
}

void HtmlDiffWriter::VisitDiffBody(DiffLineVisitor& visitor, const diff::TextLines& oldLines,
                                   const diff::TextLines& newLines, bool ignoreBlankLines, diff::ChangeScript& script)
{
    walkBody(visitor, oldLines, newLines, ignoreBlankLines, script);
}

void HtmlDiffWriter::walkBody(DiffLineVisitor& out, const diff::TextLines& oldLines, const diff::TextLines& newLines,
                              bool ignoreBlankLines, diff::ChangeScript& script)
{
    // Reset here, so that the same writer can walk another pair of texts.
    oldPosition_ = 1;
    newPosition_ = 1;
    for (diff::Change* change = script.firstChange(); change != nullptr;) {
        {
            // The inner block sets the lifetime of cut: it is alive while this change is analysed
            // and written, and gone before change->link is read to step on. Taking that read into
            // the block would look at the link while the cut still holds.
            const diff::LinkCut cut(*change);
            diff::Hunk hunk;
            const bool counts = textCompare_.analyzeHunk(oldLines, newLines, change, hunk, true, ignoreBlankLines);
            const std::int32_t firstOld = lineNumber(oldLines, hunk.first0);
            const std::int32_t firstNew = lineNumber(newLines, hunk.first1);
            // A hunk of ignorable lines only is shown as equal lines, each with its own number, so that the
            // lines after it keep their pairs.
            if (counts)
                writeHunk(out, oldLines, newLines, firstOld, hunk.deletes, firstNew, hunk.inserts);
            else
                writeEqualRun(out, oldLines, newLines, firstOld + hunk.deletes, firstNew + hunk.inserts);
        }
        change = change->link;
    }
    // Writes what follows the last change. With an empty script no line was written yet, and this
    // gives both texts as equal lines.
    writeEqualRun(out, oldLines, newLines, endNumber(oldLines), endNumber(newLines));
}

// The parameters take the new lines before the old ones, while WriteDiffBody takes the old ones
// first. Both have the same type, so the compiler does not notice a swap, which would show
// additions as deletions.
void HtmlDiffWriter::WriteDiffPage(std::wostream& out, const std::wstring& firstName, const std::wstring& secondName,
                                   bool ignoreBlankLines, diff::ChangeScript& script, const diff::TextLines& newLines,
                                   const diff::TextLines& oldLines, const std::wstring& caption)
{
    // Names and caption are escaped once, here, because the templates take them as finished HTML
    // in both the title and the heading; a name such as A<B would otherwise open a tag.
    std::wstring objectName = escaped(firstName);
    if (!secondName.empty())
        objectName += kNameJoin + escaped(secondName);
    const std::wstring captionText = escaped(caption);
    const util::paramMap params = {
        {L"Title", captionText + L" - " + objectName},
        {L"ObjectName", objectName},
        {L"Caption", captionText},
    };
    out << L"<HTML>";
    util::expandTemplate(out, kDiffPageHead, params);
    out << L"<BODY>";
    util::expandTemplate(out, kHeading, params);
    WriteDiffBody(out, oldLines, newLines, ignoreBlankLines, script);
    out << L"</BODY></HTML>";
}

bool HtmlDiffWriter::WriteDiffPageFile(MessageService& messages, const std::wstring& fileName,
                                       const std::wstring& firstName, const std::wstring& secondName,
                                       bool ignoreBlankLines, diff::ChangeScript& script,
                                       const diff::TextLines& newLines, const diff::TextLines& oldLines,
                                       const std::wstring& caption)
{
    const auto failed = [&messages](const std::wstring& text, HelpContext helpContext) {
        messages.show(MessageType::Error, text, mbOK | mbHelp, helpContext);
        return false;
    };
    try {
        transcode::utf16_ofstream file;
        // With the mask set before open, a failed open or write throws, and the handlers below
        // turn it into a message and a false result.
        file.exceptions(std::ios_base::badbit | std::ios_base::failbit);
        file.open(fileName, transcode::kUtf8CodePage);
        WriteDiffPage(file, firstName, secondName, ignoreBlankLines, script, newLines, oldLines, caption);
        file.close();
        return true;
    } catch (const std::ios_base::failure&) {
        return failed(L"Error creating file \"" + fileName + L"\".", kHelpFileCreate);
    } catch (const transcode::IOError& error) {
        return failed(L"Error creating file \"" + fileName + L"\":\n" + error.reason(), kHelpFileCreate);
    } catch (const std::exception& error) {
        return failed(L"Error raised: " + widenedText(error.what()), kHelpStdException);
    } catch (...) {
        return failed(L"Unknown exception raised while writing file \"" + fileName + L"\"", kHelpUnknown);
    }
}

// False means that the comparison found no differences, and page is then left as it was.
bool RenderDiffPage(std::string& page, const diff::TextCompare& textCompare, const std::wstring& oldText,
                    const std::wstring& newText)
{
    diff::TextLines oldLines(oldText);
    diff::TextLines newLines(newText);
    diff::ChangeScript script;
    if (!textCompare.compare(oldLines, newLines, script))
        return false;
    const bool ignoreBlankLines = (textCompare.getOptions() & diff::TextCompare::kIgnoreBlankLines) != 0;
    const std::wstring wide = renderedPage([&](std::wostream& out) {
        HtmlDiffWriter(textCompare).WriteDiffBody(out, oldLines, newLines, ignoreBlankLines, script);
    });
    std::string bytes(transcode::lengthInUtf8OfUft16(wide.data(), wide.size()), '\0');
    transcode::utf16ToUtf8(bytes.data(), wide.data(), wide.size());
    page = std::move(bytes);
    return true;
}

// readDiffPageFormats depends on this shape. It takes the formats of equal, added and deleted
// lines from the first three lines, and the block formats of a first, middle and last line from
// the first, second and fourth. Another order or fewer lines would give it wrong formats or none.
std::wstring SampleDiffPage()
{
    return renderedPage([](std::wostream& out) {
        static const wchar_t kText[] = L"x";
        out << kPreStart;
        HtmlDiffWriter::WriteDiffLine(out, DiffLineKind::Equal, 1, 1, kText, kText + 1);
        HtmlDiffWriter::WriteDiffLine(out, DiffLineKind::Added, 0, 2, kText, kText + 1);
        HtmlDiffWriter::WriteDiffLine(out, DiffLineKind::Deleted, 2, 0, kText, kText + 1);
        HtmlDiffWriter::WriteDiffLine(out, DiffLineKind::Equal, 3, 3, kText, kText + 1);
        out << kDiffBodyEnd;
    });
}

const wchar_t* StateClass(NavState state)
{
    switch (state) {
    case NavState::Extra:
        return L"ADD";
    case NavState::Absent:
        return L"DEL";
    case NavState::Different:
        return L"CHG";
    default:
        return L"EQU";
    }
}

void WriteMessagePage(std::ostream& out, NavState state, const std::wstring& message)
{
    const std::wstring body =
        util::expandTemplate(kMessageBody, {{L"TxtClass", StateClass(state)}, {L"Message", message}});
    const std::wstring page =
        util::expandTemplate(kMessagePageText, {{L"DocTitle", kCodeDifferences}, {L"Body", body}});
    WriteUtf8Chunked(out, page.data(), page.size());
}

std::wstring CommentPageText(NavState state, const std::wstring& text)
{
    // The text is escaped, so that < or & in a comment is shown as typed and not read as markup.
    const std::wstring body =
        util::expandTemplate(kCommentBody, {{L"TxtClass", StateClass(state)}, {L"Txt", escaped(text)}});
    return util::expandTemplate(kMessagePageText, {{L"DocTitle", kCommentDifferences}, {L"Body", body}});
}

std::wstring CommentChangePageText(NavState state, const std::wstring& oldText, const std::wstring& newText)
{
    // Only a changed comment strikes out the old text and marks the new one as added; in other
    // states both are shown as equal, even for an extra or absent one.
    const bool changed = state == NavState::Different;
    const std::wstring body = util::expandTemplate(kCommentChangeBody, {
                                                                           {L"OldTxtClass", changed ? L"STK" : L"EQU"},
                                                                           {L"OldTxt", escaped(oldText)},
                                                                           {L"NewTxtClass", changed ? L"ADD" : L"EQU"},
                                                                           {L"NewTxt", escaped(newText)},
                                                                       });
    return util::expandTemplate(kMessagePageText, {{L"DocTitle", kCommentDifferences}, {L"Body", body}});
}

void WriteUtf8Chunked(std::ostream& out, const wchar_t* text, std::size_t count)
{
    char buffer[kChunkBytes];
    std::size_t start = 0;
    while (start < count) {
        // A chunk ends before a character whose code units would not all fit, so that a surrogate pair (a code
        // point above U+FFFF, or its two halves held apart) is never converted in two pieces.
        std::size_t end = start;
        std::size_t units = 0;
        while (end < count) {
            // width counts UTF-16 units and elements counts wchar_t values; where wchar_t has 32
            // bits, a character above U+FFFF is two units in one element.
            std::size_t width = util::isSupplementary(text[end]) ? 2 : 1;
            std::size_t elements = 1;
            if (util::isHighSurrogate(text[end]) && end + 1 < count && util::isLowSurrogate(text[end + 1])) {
                width = 2;
                elements = 2;
            }
            // With 511 units taken, a pair would make 513, so it starts the next chunk. One
            // character is at most two units, so a chunk takes at least one and the outer loop
            // moves on.
            if (units + width > kChunkUnits)
                break;
            units += width;
            end += elements;
        }
        const std::size_t bytes = transcode::utf16ToUtf8(buffer, text + start, end - start);
        out.write(buffer, static_cast<std::streamsize>(bytes));
        start = end;
    }
    // Leaves the write position at the start, so a further write to the same stream would go over
    // this text; the call has to be the last one for its stream.
    out.seekp(0);
}

} // namespace orvo
