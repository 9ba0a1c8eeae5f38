/*
 * Writes two texts to files in a private temporary folder and starts the configured difference
 * viewer on them. The switches come from the settings; the argument template is split into words
 * first and each word is then expanded by itself. WriteWideTextFile shows its own failures, while
 * the other steps report through a local lambda. The folder is owned locally until the viewer has
 * started, and then the context takes it over.
 */
#include "compare_ui/ExternalDiffViewer.h"

#include "app/AppContext.h"
#include "app/FileUtils.h"
#include "app/MessageService.h"
#include "app/PrivateTempFolder.h"
#include "app/ShellService.h"
#include "app/TApplicationSettings.h"
#include "foundation/HelpContexts.h"
#include "foundation/transcode/IOError.h"
#include "foundation/transcode/UtfConversion.h"
#include "foundation/transcode/utf16_ofstream.h"
#include "foundation/transcode/win32_ofstreambuf.h"
#include "foundation/util/CharClass.h"
#include "foundation/util/Template.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstring>
#include <ios>
#include <memory>
#include <vector>

namespace orvo {

namespace {

constexpr unsigned kAnsiCodePage = 0;
constexpr std::size_t kExtensionCharacters = 100;
constexpr std::size_t kExtensionBytes = 200;

std::wstring widened(const char* text)
{
    return transcode::toWString(text, std::strlen(text));
}

bool keptInExtension(wchar_t ch)
{
    // Separators such as "/", "\" and ":" fall outside this set. Dots stay, so "a..\b" becomes
    // "a.._b", one name with no step up a folder.
    return util::isLetter(ch) || util::isDigit(ch) || ch == L'_' || ch == L'$' || ch == L'#' || ch == L'.' ||
           ch == L'-';
}

bool isBlank(wchar_t ch)
{
    return ch == L' ' || ch == L'\t' || ch == L'\n' || ch == L'\r';
}

} // namespace

// Each quote or escape branch leaves at on the last character it used, and the loop's own
// increment steps past it. For -t 'a b'"c\"d" the words are -t and a bc"d, as pieces with no blank
// between them join into one word.
std::optional<std::vector<std::wstring>> SplitViewerArguments(const std::wstring& text)
{
    std::vector<std::wstring> words;
    std::wstring word;
    // Kept apart from word being empty, so that '' or "" still gives a word, an empty one.
    bool inWord = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const wchar_t ch = text[at];
        if (isBlank(ch)) {
            if (inWord)
                words.push_back(std::move(word));
            // A moved-from string has an unspecified value, so it is cleared before the next word
            // is collected.
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if (ch == L'\'') {
            const std::size_t end = text.find(L'\'', at + 1);
            if (end == std::wstring::npos)
                return std::nullopt;
            word.append(text, at + 1, end - at - 1);
            at = end;
        } else if (ch == L'"') {
            for (++at;; ++at) {
                if (at >= text.size())
                    return std::nullopt;
                if (text[at] == L'"')
                    break;
                // Other backslashes in double quotes are plain characters: "C:\dir" keeps its one
                // backslash, and "C:\\dir" gives the same word.
                if (text[at] == L'\\' && at + 1 < text.size() && (text[at + 1] == L'"' || text[at + 1] == L'\\'))
                    ++at;
                word.push_back(text[at]);
            }
        } else if (ch == L'\\' && at + 1 < text.size()) {
            // Outside quotes the backslash itself is dropped, so C:\dir becomes C:dir. One at the
            // very end of the text is kept by the branch below.
            word.push_back(text[++at]);
        } else {
            word.push_back(ch);
        }
    }
    if (inWord)
        words.push_back(std::move(word));
    return words;
}

bool WriteWideTextFile(AppContext& context, const std::wstring& path, const wchar_t* text, std::size_t length,
                       unsigned flags)
{
    const bool utf8 = (flags & kWideTextUtf8) != 0;
    const auto failed = [&context](const std::wstring& message, HelpContext helpContext) {
        context.messages->show(MessageType::Error, message, mbOK | mbHelp, helpContext);
        return false;
    };
    try {
        transcode::utf16_ofstream file;
        // Set before open, so that a file that cannot be opened throws and is reported by the
        // handlers below.
        file.exceptions(std::ios_base::badbit | std::ios_base::failbit);
        file.open(path, utf8 ? transcode::kUtf8CodePage : kAnsiCodePage);
        if (utf8 && (flags & kWideTextByteOrderMark) != 0)
            file.put(L'\xFEFF');
        file.write(text, static_cast<std::streamsize>(length));
        // Closing here rather than in the destructor lets a failure of the last buffered write
        // still reach the handlers, and the check for unmapped characters then covers the whole
        // text.
        file.close();
        if (file.hasUnmappedChars() && context.settings->getWarnOnUnmappedChar())
            context.messages->show(
                MessageType::Warning,
                L"At least one character was unable to be represented in your current Windows's character set.",
                mbOK | mbHelp, kHelpUnmappedChar);
        return true;
    } catch (const std::ios_base::failure&) {
        // std::ios_base::failure derives from std::exception, so this handler must stand before
        // that one or the message would lose the path.
        return failed(L"Error creating file \"" + path + L"\".", kHelpScriptFileCreate);
    } catch (const transcode::IOError& error) {
        return failed(L"Error creating file \"" + path + L"\":\n" + error.reason(), kHelpScriptFileCreate);
    } catch (const std::exception& error) {
        return failed(L"Error raised: " + widened(error.what()), kHelpStdException);
    } catch (...) {
        return failed(L"Unknown exception raised while writing file \"" + path + L"\"", kHelpUnknown);
    }
}

std::wstring SafeFileExtension(const std::wstring& name)
{
    std::wstring extension;
    std::size_t bytes = 0;
    for (const wchar_t ch : name) {
        const wchar_t kept = keptInExtension(ch) ? ch : L'_';
        // The width is taken after the replacement, so a refused character costs one byte whatever
        // it was.
        const std::size_t width = transcode::lengthInUtf8OfUft16(&kept, 1);
        // Stops at the first character that does not fit. With letters of three bytes each, 66
        // take 198 bytes and the 67th would make 201, so the byte limit ends the name before the
        // limit of 100 characters.
        if (extension.size() == kExtensionCharacters || bytes + width > kExtensionBytes)
            break;
        extension.push_back(kept);
        bytes += width;
    }
    return extension;
}

bool ShowDiffsInExternalViewer(AppContext& context, bool ignoreCase, bool ignoreBlankLines, int spacesMode,
                               const std::wstring& oldExtension, const std::wstring& oldText,
                               const std::wstring& newExtension, const std::wstring& newText)
{
    const auto failed = [&context](const std::wstring& message) {
        context.messages->show(MessageType::Error, message, mbOK, kHelpValidation);
        return false;
    };
    const TApplicationSettings& settings = *context.settings;
    std::wstring tempFolder;
    if (!GetTempFolder(tempFolder, true))
        return failed(L"Cannot locate the system temporary folder.");
    auto folder = std::make_unique<PrivateTempFolder>();
    // The prefix is appended with no separator, so tempFolder has to end in one for the new folder
    // to lie inside it.
    if (!folder->create(tempFolder + L"orvo-"))
        return failed(L"Unable to create the subfolder in \"" + tempFolder + L"\".");
    // Object names become file names: only the safe part of them, so that no name reaches outside the folder.
    const std::wstring file1 = folder->file(L"wrk." + SafeFileExtension(oldExtension));
    // The fixed beginnings wrk and ref keep the two files apart when both extensions are the same
    // or empty.
    const std::wstring file2 = folder->file(L"ref." + SafeFileExtension(newExtension));
    unsigned flags = 0;
    if (settings.getExternalDiffViewerEncodeAsUTF8())
        flags = settings.getExternalDiffViewerAddBOM() ? kWideTextUtf8 | kWideTextByteOrderMark : kWideTextUtf8;
    // A failure has been shown; the folder goes with its files.
    if (!WriteWideTextFile(context, file1, oldText.data(), oldText.size(), flags) ||
        !WriteWideTextFile(context, file2, newText.data(), newText.size(), flags))
        return false;

    std::wstring spaces = settings.getExternalDiffViewerIgnoreAllSpaces();
    if (spacesMode == 0)
        spaces = settings.getExternalDiffViewerMatchSpaces();
    else if (spacesMode == 1)
        spaces = settings.getExternalDiffViewerIgnoreSpans();
    const std::wstring command = settings.getExternalDiffViewerCommand();
    // Each value fills one placeholder. A template word %Spaces% with the setting -b -w becomes
    // the single argument "-b -w", so a viewer that needs two switches needs two words in the
    // template.
    const util::paramMap params = {
        {L"Case", ignoreCase ? settings.getExternalDiffViewerIgnoreCase() : settings.getExternalDiffViewerMatchCase()},
        {L"BlankLines", ignoreBlankLines ? settings.getExternalDiffViewerIgnoreBlankLines()
                                         : settings.getExternalDiffViewerMatchBlankLines()},
        {L"Spaces", spaces},
        {L"Command", command},
        {L"File1", file1},
        {L"File2", file2},
        {L"UserTempDir", folder->path()},
    };
    std::wstring error;
    try {
        // Split first and expanded one by one, so that a value holding blanks or quotes stays one argument. An
        // argument that only an empty fragment made is left out, as a command line would lose it.
        std::optional<std::vector<std::wstring>> templates =
            SplitViewerArguments(settings.getExternalDiffViewerArguments());
        if (!templates)
            return failed(L"Error executing external file difference viewer: a quote in the Arguments setting "
                          L"(Options, Ext Diff Viewer) is not closed.");
        // Without arguments a viewer would start empty; the two files are what every viewer takes.
        if (templates->empty())
            templates = std::vector<std::wstring>{L"%File1%", L"%File2%"};
        std::vector<std::wstring> arguments;
        for (const std::wstring& argument : *templates) {
            std::wstring expanded = util::expandTemplate(argument, params);
            if (!expanded.empty())
                arguments.push_back(std::move(expanded));
        }
        // A failure here still destroys the folder and both files, as ownership passes to the
        // context only after the start.
        if (!context.shell->StartProgram(error, command, arguments, tempFolder))
            return failed(L"Error executing external file difference viewer" +
                          (command.empty() ? std::wstring() : L" \"" + command + L"\"") + L": " + error);
    } catch (const std::exception& failure) {
        return failed(L"Error executing external file difference viewer: " + widened(failure.what()));
    }
    // The viewer reads the files after this call returns, so the folder stays until the program ends.
    context.privateTempFolders.push_back(std::move(folder));
    return true;
}

} // namespace orvo
