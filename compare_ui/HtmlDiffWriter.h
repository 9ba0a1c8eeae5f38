// The HTML pages of text differences, messages and comments, written to wide streams and UTF-8 byte strings.
#pragma once

#include "compare_ui/NavState.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace diff {
class ChangeScript;
class TextCompare;
class TextLines;
} // namespace diff

namespace orvo {

class MessageService;

/// The end of a difference body, after its lines.
inline constexpr wchar_t kDiffBodyEnd[] = L"</PRE><HR/>";

/// Head of the difference pages; parameter Title.
inline constexpr wchar_t kDiffPageHead[] =
    L"<HEAD><META http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" ><TITLE>%Title%</TITLE>"
    L"<STYLE type=\"text/css\" >"
    L"  BODY { background: #FFFFFF; font-family: Arial, Helvetica, sans-serif; font-size: 12; color: #000000 }"
    L"  .TABBODY { background: #FFFFFF; font-size: 12; color: #000000 }"
    L"  .TABHDG { background: #FFFFFF; font-size: 12; color: #000000; font-weight: bold }"
    L"  .CODE { font-family: courier new; font-size: 11; line-height: 100%% }"
    L"  .EQUCODE { color: #000000; background-color: #FFFFFF; text-decoration: none }"
    L"  .CHGCODE { color: blue; background-color: #FFFFFF; text-decoration: none }"
    L"  .ADDCODE { color: green; background-color: #FFFFFF; text-decoration: none }"
    L"  .CHGSTRIKECODE { color: blue; background-color: #FFFFFF; text-decoration: line-through }"
    L"  .DELSTRIKECODE { color: red; background-color: #FFFFFF; text-decoration: line-through }"
    L"  .EQUCODEMARGIN { color: #000000; background-color: #ECE9D8; text-decoration: none }"
    L"  .CHGCODEMARGIN { color: blue; background-color: #ECE9D8; text-decoration: none }"
    L"  .ADDCODEMARGIN { color: green; background-color: #ECE9D8; text-decoration: none }"
    L"  .DELCODEMARGIN { color: red; background-color: #ECE9D8; text-decoration: none }"
    L"</STYLE></HEAD>";

/// The whole message and comment page but its missing "<HTML>"; parameters DocTitle and Body.
inline constexpr wchar_t kMessagePageText[] =
    L"<HEAD><META http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" ><TITLE>%DocTitle%</TITLE>"
    L"<STYLE type=\"text/css\" >"
    L"  BODY { background: #FFFFFF; font-family: Arial, Helvetica, sans-serif; font-size: 12; color: #000000 }"
    L"  .TABBODY { background: #FFFFFF; font-size: 12; color: #000000 }"
    L"  .TABHDG { background: #FFFFFF; font-size: 12; color: #000000; font-weight: bold }"
    L"  .EQU { color: #000000; background-color: #FFFFFF; text-decoration: none }"
    L"  .CHG { color: blue; background-color: #FFFFFF; text-decoration: none }"
    L"  .ADD { color: green; background-color: #FFFFFF; text-decoration: none }"
    L"  .DEL { color: red; background-color: #FFFFFF; text-decoration: none }"
    L"  .STK { color: red; background-color: #FFFFFF; text-decoration: line-through }"
    L"</STYLE></HEAD><BODY>%Body%</BODY></HTML>";

/// Lines of a difference body.
enum class DiffLineKind {
    Equal = 0,
    /// Only in the new (reference) text.
    Added = 1,
    /// Only in the old (working) text.
    Deleted = 2,
};

/// Takes the lines of a difference body in order, as WriteDiffLine writes them.
class DiffLineVisitor {
public:
    virtual ~DiffLineVisitor() = default;
    /// A number of 0 is none; the text runs up to `end`, which may include the final line feed.
    virtual void line(DiffLineKind kind, std::uint32_t oldNumber, std::uint32_t newNumber, const wchar_t* begin,
                      const wchar_t* end) = 0;
};

/// Writes difference bodies and pages; holds the old and the new line position of the body being written.
class HtmlDiffWriter {
public:
    /// The hunks are analysed by `textCompare`, which must outlive the writer.
    explicit HtmlDiffWriter(const diff::TextCompare& textCompare);

    /// The PRE element with every line of both texts, then "<HR/>". The script is the comparison of the two
    /// line tables (their common prefix kept); its links are restored when the call returns or throws.
    void WriteDiffBody(std::wostream& out, const diff::TextLines& oldLines, const diff::TextLines& newLines,
                       bool ignoreBlankLines, diff::ChangeScript& script);
    /// The lines of WriteDiffBody, in its order, to the visitor.
    void VisitDiffBody(DiffLineVisitor& visitor, const diff::TextLines& oldLines, const diff::TextLines& newLines,
                       bool ignoreBlankLines, diff::ChangeScript& script);
    /// A whole page with the heading "caption - firstName &lt;==&gt; secondName" (no second name when empty);
    /// the names and the caption are escaped.
    void WriteDiffPage(std::wostream& out, const std::wstring& firstName, const std::wstring& secondName,
                       bool ignoreBlankLines, diff::ChangeScript& script, const diff::TextLines& newLines,
                       const diff::TextLines& oldLines, const std::wstring& caption);
    /// WriteDiffPage into a UTF-8 file; a failure is shown in a message box and gives false.
    bool WriteDiffPageFile(MessageService& messages, const std::wstring& fileName, const std::wstring& firstName,
                           const std::wstring& secondName, bool ignoreBlankLines, diff::ChangeScript& script,
                           const diff::TextLines& newLines, const diff::TextLines& oldLines,
                           const std::wstring& caption);

    /// The margin of a line as WriteDiffLine writes it: both numbers (0: none) right-aligned in five characters,
    /// each followed by a blank.
    static std::wstring DiffLineMargin(std::uint32_t oldNumber, std::uint32_t newNumber);
    /// One line: the numbered margin (0: no number) and the text up to `end` less a final line feed, escaped.
    static void WriteDiffLine(std::wostream& out, DiffLineKind kind, std::uint32_t oldNumber, std::uint32_t newNumber,
                              const wchar_t* begin, const wchar_t* end);

private:
    void walkBody(DiffLineVisitor& visitor, const diff::TextLines& oldLines, const diff::TextLines& newLines,
                  bool ignoreBlankLines, diff::ChangeScript& script);
    void writeHunk(DiffLineVisitor& visitor, const diff::TextLines& oldLines, const diff::TextLines& newLines,
                   std::int32_t firstOld, std::int32_t deletes, std::int32_t firstNew, std::int32_t inserts);
    void writeEqualRun(DiffLineVisitor& visitor, const diff::TextLines& oldLines, const diff::TextLines& newLines,
                       std::int32_t endOld, std::int32_t endNew);

    const diff::TextCompare& textCompare_;
    /// Line numbers from 1 over the whole text, the common prefix included.
    std::int32_t oldPosition_ = 1;
    std::int32_t newPosition_ = 1;
};

/// Compares the texts; when they differ, replaces `page` by the UTF-8 page without heading and returns true.
/// Equal texts leave `page` as it was and give false.
bool RenderDiffPage(std::string& page, const diff::TextCompare& textCompare, const std::wstring& oldText,
                    const std::wstring& newText);

/// The page RenderDiffPage writes for a body of the four lines "x" equal, added, deleted and equal, numbered 1 1,
/// 2 (new), 2 (old) and 3 3.
std::wstring SampleDiffPage();

/// The class of a page state: extra "ADD", absent "DEL", different "CHG", any other "EQU".
const wchar_t* StateClass(NavState state);

/// The message page as UTF-8, through WriteUtf8Chunked (the stream ends at position 0).
void WriteMessagePage(std::ostream& out, NavState state, const std::wstring& message);
/// The comment page of one text, which is escaped.
std::wstring CommentPageText(NavState state, const std::wstring& text);
/// The comment page of two texts, which are escaped: the old one struck and the new one added when different.
std::wstring CommentChangePageText(NavState state, const std::wstring& oldText, const std::wstring& newText);

/// Writes the text as UTF-8 in chunks of at most 512 UTF-16 code units, a character never split between two,
/// then sets the stream position to 0.
void WriteUtf8Chunked(std::ostream& out, const wchar_t* text, std::size_t count);

} // namespace orvo
