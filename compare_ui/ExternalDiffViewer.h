// Two texts handed to the external difference viewer of the settings, and the encoded text files it reads.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace orvo {

class AppContext;

/// Flags of WriteWideTextFile: UTF-8, else the ANSI code page; with UTF-8, a byte order mark first.
enum WideTextFileFlags : unsigned {
    kWideTextUtf8 = 1,
    kWideTextByteOrderMark = 2,
};

/// Writes the text as an encoded file; a failure is shown in a message box and gives false.
bool WriteWideTextFile(AppContext& context, const std::wstring& path, const wchar_t* text, std::size_t length,
                       unsigned flags);

/// An object name made fit to end a file name: letters, digits, "_", "$", "#", "." and "-" kept, any other
/// character "_", at most 100 characters and 200 UTF-8 bytes.
std::wstring SafeFileExtension(const std::wstring& name);

/// The words of an argument template as a shell would split them, with nothing expanded and no shell run: blanks
/// separate; single quotes group every character up to the next one; double quotes group, a backslash in them
/// keeping a following double quote or backslash; outside quotes a backslash keeps the next character. None when a
/// quote is not closed.
std::optional<std::vector<std::wstring>> SplitViewerArguments(const std::wstring& text);

/// Writes the texts as "wrk.<ext>" and "ref.<ext>" into a new private folder, which stays until the context ends,
/// and starts the viewer on them, not waiting for it. spacesMode 0 matches spaces, 1 ignores spans of them, any
/// other value ignores all. An Arguments setting without words gives the two files. False after a failure, which
/// has been shown.
bool ShowDiffsInExternalViewer(AppContext& context, bool ignoreCase, bool ignoreBlankLines, int spacesMode,
                               const std::wstring& oldExtension, const std::wstring& oldText,
                               const std::wstring& newExtension, const std::wstring& newText);

} // namespace orvo
