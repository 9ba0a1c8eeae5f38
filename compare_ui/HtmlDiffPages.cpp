#include "compare_ui/HtmlDiffPages.h"

#include "app/AppContext.h"
#include "app/FileUtils.h"
#include "app/MessageService.h"
#include "app/PrivateTempFolder.h"
#include "app/ShellService.h"
#include "compare_ui/HtmlDiffWriter.h"
#include "compare_ui/SourceTextDisplay.h"
#include "delta/diff/ChangeScript.h"
#include "delta/diff/TextCompare.h"
#include "delta/diff/TextLines.h"
#include "foundation/HelpContexts.h"

#include <QScrollBar>
#include <QString>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

#include <cstdint>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

namespace orvo {

namespace {

/// Shorter bodies take the page as HTML: their blocks are not all first, middle or last ones.
constexpr std::int32_t kMinBuiltLines = 3;

/// What the difference page's HTML makes of each part of a line, read once from a sample page: the formats of the
/// first, a middle and the last line's block, of the margin, the gap and the text of each kind of line, and the
/// blocks after the lines.
struct DiffPageFormats {
    struct Block {
        QTextBlockFormat format;
        QTextCharFormat charFormat;
    };
    struct Fragment {
        QString text;
        QTextCharFormat format;
    };
    struct Line {
        QTextCharFormat margin;
        QTextCharFormat gap;
        QTextCharFormat text;
    };
    bool valid = false;
    QTextFrameFormat rootFrame;
    QString title;
    Block first;
    Block middle;
    Block last;
    Line lines[3];
    std::vector<std::pair<Block, std::vector<Fragment>>> tail;
};

DiffPageFormats::Block blockOf(const QTextBlock& block)
{
    return {block.blockFormat(), block.charFormat()};
}

std::vector<DiffPageFormats::Fragment> fragmentsOf(const QTextBlock& block)
{
    std::vector<DiffPageFormats::Fragment> fragments;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        fragments.push_back({it.fragment().text(), it.fragment().charFormat()});
    return fragments;
}

DiffPageFormats readDiffPageFormats()
{
    DiffPageFormats formats;
    QTextDocument sample;
    sample.setHtml(QString::fromStdWString(SampleDiffPage()));
    // The sample's lines are equal, added, deleted and equal; each has its margin, a gap and its text.
    std::vector<QTextBlock> blocks;
    for (QTextBlock block = sample.begin(); block.isValid(); block = block.next())
        blocks.push_back(block);
    if (blocks.size() < 4)
        return formats;
    for (std::size_t line = 0; line < 4; ++line)
        if (fragmentsOf(blocks[line]).size() != 3)
            return formats;
    const int kinds[] = {static_cast<int>(DiffLineKind::Equal), static_cast<int>(DiffLineKind::Added),
                         static_cast<int>(DiffLineKind::Deleted)};
    for (std::size_t line = 0; line < 3; ++line) {
        const std::vector<DiffPageFormats::Fragment> parts = fragmentsOf(blocks[line]);
        formats.lines[kinds[line]] = {parts[0].format, parts[1].format, parts[2].format};
    }
    formats.first = blockOf(blocks[0]);
    formats.middle = blockOf(blocks[1]);
    formats.last = blockOf(blocks[3]);
    for (std::size_t at = 4; at < blocks.size(); ++at)
        formats.tail.emplace_back(blockOf(blocks[at]), fragmentsOf(blocks[at]));
    formats.rootFrame = sample.rootFrame()->frameFormat();
    formats.title = sample.metaInformation(QTextDocument::DocumentTitle);
    formats.valid = true;
    return formats;
}

const DiffPageFormats& diffPageFormats()
{
    static const DiffPageFormats formats = readDiffPageFormats();
    return formats;
}

/// A line's text can go into the document as it stands: no character that HTML would turn into something else.
bool plainLine(const wchar_t* begin, const wchar_t* end)
{
    for (const wchar_t* at = begin; at != end; ++at) {
        const wchar_t ch = *at;
        if ((ch < 0x20 && ch != L'\t') || (ch >= 0x7F && ch < 0xA0) || (ch >= 0xD800 && ch < 0xE000) || ch == 0x2028 ||
            ch == 0x2029 || (ch >= 0xFFFC && ch <= 0xFFFF) || ch > 0x10FFFF)
            return false;
    }
    return true;
}

/// The lines of a difference body, collected for building the document.
class CollectedLines : public DiffLineVisitor {
public:
    struct Entry {
        DiffLineKind kind;
        std::uint32_t oldNumber;
        std::uint32_t newNumber;
        const wchar_t* begin;
        const wchar_t* end;
    };
    void line(DiffLineKind kind, std::uint32_t oldNumber, std::uint32_t newNumber, const wchar_t* begin,
              const wchar_t* end) override
    {
        if (end != begin && end[-1] == L'\n')
            --end;
        plain = plain && plainLine(begin, end);
        entries.push_back({kind, oldNumber, newNumber, begin, end});
    }
    std::vector<Entry> entries;
    bool plain = true;
};

/// Builds the page of the lines into the document, part by part with the formats the HTML gives them.
void buildDiffPage(QTextDocument& document, const DiffPageFormats& formats,
                   const std::vector<CollectedLines::Entry>& lines)
{
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    // One edit block from the clearing on, as setHtml does: the layout hears of a whole new page once and lays
    // it out lazily, the visible part first.
    QTextCursor(&document).beginEditBlock();
    document.clear();
    QTextCursor cursor(&document);
    document.rootFrame()->setFrameFormat(formats.rootFrame);
    document.setMetaInformation(QTextDocument::DocumentTitle, formats.title);
    QString margin;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        const CollectedLines::Entry& line = lines[at];
        const DiffPageFormats::Block& block = at == 0                  ? formats.first
                                              : at + 1 == lines.size() ? formats.last
                                                                       : formats.middle;
        if (at == 0) {
            cursor.setBlockFormat(block.format);
            cursor.setBlockCharFormat(block.charFormat);
        } else {
            cursor.insertBlock(block.format, block.charFormat);
        }
        const DiffPageFormats::Line& parts = formats.lines[static_cast<int>(line.kind)];
        cursor.insertText(QString::fromStdWString(HtmlDiffWriter::DiffLineMargin(line.oldNumber, line.newNumber)),
                          parts.margin);
        cursor.insertText(QStringLiteral(" "), parts.gap);
        if (line.begin != line.end)
            cursor.insertText(QString::fromWCharArray(line.begin, static_cast<qsizetype>(line.end - line.begin)),
                              parts.text);
    }
    for (const auto& [block, fragments] : formats.tail) {
        cursor.insertBlock(block.format, block.charFormat);
        for (const DiffPageFormats::Fragment& fragment : fragments)
            cursor.insertText(fragment.text, fragment.format);
    }
    cursor.endEditBlock();
    document.setUndoRedoEnabled(undo);
}

std::string utf8Of(const std::wstring& text)
{
    std::ostringstream out;
    WriteUtf8Chunked(out, text.data(), text.size());
    return out.str();
}

} // namespace

void LoadStreamIntoBrowser(QTextBrowser* browser, std::string_view bytes)
{
    if (browser == nullptr)
        return;
    browser->setHtml(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

void LoadTextIntoBrowser(QTextBrowser* browser, const std::wstring& text)
{
    LoadStreamIntoBrowser(browser, utf8Of(text));
}

void LoadAnsiTextIntoBrowser(QTextBrowser* browser, const std::string& text)
{
    LoadStreamIntoBrowser(browser, text);
}

void ShowRenderedTextDiffs(QTextBrowser* browser, const TextDiffsPlan& plan, const SourceTexts& texts)
{
    if (browser == nullptr)
        return;
    // The page of a long text is built into the document directly: the HTML of every line, parsed and styled,
    // costs several times the lines themselves.
    diff::TextLines oldLines(*texts.oldText);
    diff::TextLines newLines(*texts.newText);
    diff::ChangeScript script;
    const diff::TextCompare& compare = *plan.textCompare;
    const DiffPageFormats& formats = diffPageFormats();
    if (formats.valid && compare.compare(oldLines, newLines, script)) {
        CollectedLines lines;
        const bool ignoreBlankLines = (compare.getOptions() & diff::TextCompare::kIgnoreBlankLines) != 0;
        HtmlDiffWriter(compare).VisitDiffBody(lines, oldLines, newLines, ignoreBlankLines, script);
        if (lines.plain && lines.entries.size() >= static_cast<std::size_t>(kMinBuiltLines)) {
            // Built apart from the browser, which then lays out the new page lazily, the visible part first, and
            // deletes the page before it when that was one of these.
            auto* page = new QTextDocument(browser);
            page->setDefaultFont(browser->document()->defaultFont());
            page->setDefaultStyleSheet(browser->document()->defaultStyleSheet());
            page->setDocumentMargin(browser->document()->documentMargin());
            page->setDefaultTextOption(browser->document()->defaultTextOption());
            buildDiffPage(*page, formats, lines.entries);
            browser->setDocument(page);
            return;
        }
    }
    LoadStreamIntoBrowser(browser, RenderedTextDiffsPage(plan, texts));
}

void ShowMessagePage(QTextBrowser* browser, NavState state, const std::wstring& message)
{
    std::ostringstream page;
    WriteMessagePage(page, state, message);
    LoadStreamIntoBrowser(browser, page.str());
}

void ShowCommentPage(QTextBrowser* browser, NavState state, const std::wstring& text)
{
    LoadTextIntoBrowser(browser, CommentPageText(state, text));
}

void ShowCommentChangePage(QTextBrowser* browser, NavState state, const std::wstring& oldText,
                           const std::wstring& newText)
{
    LoadTextIntoBrowser(browser, CommentChangePageText(state, oldText, newText));
}

bool ShowDiffsInBrowser(AppContext& context, const std::wstring& firstName, const std::wstring& secondName,
                        const std::wstring& caption, const diff::TextCompare& textCompare, const std::wstring& oldText,
                        const std::wstring& newText)
{
    diff::TextLines oldLines(oldText);
    diff::TextLines newLines(newText);
    diff::ChangeScript script;
    if (!textCompare.compare(oldLines, newLines, script))
        return true;
    const auto failed = [&context](const std::wstring& text) {
        context.messages->show(MessageType::Error, text, mbOK, kHelpValidation);
        return false;
    };
    std::wstring tempFolder;
    if (!GetTempFolder(tempFolder, true))
        return failed(L"Cannot locate the system temporary folder.");
    auto folder = std::make_unique<PrivateTempFolder>();
    if (!folder->create(tempFolder + L"orvo-"))
        return failed(L"Unable to create the subfolder in \"" + tempFolder + L"\".");
    const std::wstring pageFile = folder->file(L"diffs.htm");
    const bool ignoreBlankLines = (textCompare.getOptions() & diff::TextCompare::kIgnoreBlankLines) != 0;
    // A failure has been shown; the folder goes with its files.
    if (!HtmlDiffWriter(textCompare)
             .WriteDiffPageFile(*context.messages, pageFile, firstName, secondName, ignoreBlankLines, script, newLines,
                                oldLines, caption))
        return false;
    std::wstring reason;
    if (!context.shell->ShellOpen(MakeFileUrl(pageFile), reason))
        return failed(L"Error executing browser to view differences: " + reason);
    // The browser reads the page after this call returns, so the folder stays until the program ends.
    context.privateTempFolders.push_back(std::move(folder));
    return true;
}

} // namespace orvo
