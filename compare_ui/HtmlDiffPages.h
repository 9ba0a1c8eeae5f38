// Difference, message and comment pages shown in a text browser, and a difference page in the default browser.
#pragma once

#include "compare_ui/NavState.h"

#include <string>
#include <string_view>

class QTextBrowser;

namespace diff {
class TextCompare;
}

namespace orvo {

class AppContext;
struct SourceTexts;
struct TextDiffsPlan;

/// Replaces the browser's document by the UTF-8 HTML of `bytes`; a null browser is left alone.
void LoadStreamIntoBrowser(QTextBrowser* browser, std::string_view bytes);
/// A wide HTML text.
void LoadTextIntoBrowser(QTextBrowser* browser, const std::wstring& text);
/// An 8-bit HTML text in the ANSI code page, which is UTF-8.
void LoadAnsiTextIntoBrowser(QTextBrowser* browser, const std::string& text);

/// The rendered page of a plan: the difference page of its texts, or the no-differences message page.
void ShowRenderedTextDiffs(QTextBrowser* browser, const TextDiffsPlan& plan, const SourceTexts& texts);

/// The message page; state 1 equal, 2 extra, 3 absent, 4 different.
void ShowMessagePage(QTextBrowser* browser, NavState state, const std::wstring& message);
void ShowCommentPage(QTextBrowser* browser, NavState state, const std::wstring& text);
void ShowCommentChangePage(QTextBrowser* browser, NavState state, const std::wstring& oldText,
                           const std::wstring& newText);

/// When the texts differ, writes the difference page "diffs.htm" into a new private folder, which stays until the
/// context ends, and opens it with the shell service. True when the texts do not differ or the page was handed
/// over; false after a failure, which has been shown (a refused open removes the folder).
bool ShowDiffsInBrowser(AppContext& context, const std::wstring& firstName, const std::wstring& secondName,
                        const std::wstring& caption, const diff::TextCompare& textCompare, const std::wstring& oldText,
                        const std::wstring& newText);

} // namespace orvo
