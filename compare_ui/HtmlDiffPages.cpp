#include "compare_ui/HtmlDiffPages.h"

#include "app/AppContext.h"
#include "app/FileUtils.h"
#include "app/MessageService.h"
#include "app/PrivateTempFolder.h"
#include "app/ShellService.h"
#include "compare_ui/HtmlDiffWriter.h"
#include "delta/diff/ChangeScript.h"
#include "delta/diff/TextCompare.h"
#include "delta/diff/TextLines.h"

#include <QString>
#include <QTextBrowser>

#include <memory>
#include <sstream>

namespace orvo {

namespace {

constexpr int kHelpBrowserDiffs = 28440;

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

void ShowMessagePage(QTextBrowser* browser, int state, const std::wstring& message)
{
    std::ostringstream page;
    WriteMessagePage(page, state, message);
    LoadStreamIntoBrowser(browser, page.str());
}

void ShowCommentPage(QTextBrowser* browser, int state, const std::wstring& text)
{
    LoadTextIntoBrowser(browser, CommentPageText(state, text));
}

void ShowCommentChangePage(QTextBrowser* browser, int state, const std::wstring& oldText, const std::wstring& newText)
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
        context.messages->show(MessageType::Error, text, mbOK, kHelpBrowserDiffs);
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
