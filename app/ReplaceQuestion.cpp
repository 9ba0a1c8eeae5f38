/*
 * Asks a single question before existing files are overwritten. The set is first narrowed to the
 * names already taken, the text is built from those, and the box appears only when at least one is
 * left.
 */
#include "app/ReplaceQuestion.h"

#include "app/MessageService.h"
#include "foundation/util/PathText.h"

#include <filesystem>
#include <system_error>

namespace orvo {

std::vector<std::wstring> ExistingFiles(const std::vector<std::wstring>& files)
{
    std::vector<std::wstring> existing;
    for (const std::wstring& file : files) {
        // A name that cannot be looked up, for instance for lack of rights on its folder, has an
        // unknown status and counts as not existing.
        std::error_code error;
        // A link is a name that the write would take, also when it points nowhere.
        if (!file.empty() && std::filesystem::exists(std::filesystem::symlink_status(util::toPath(file), error)))
            existing.push_back(file);
    }
    return existing;
}

std::wstring ReplaceQuestionText(const std::vector<std::wstring>& existing)
{
    // An empty list would get the plural text without names; ConfirmReplacingFiles rules that out
    // before calling.
    if (existing.size() == 1)
        return existing.front() + L" already exists.\nDo you want to replace it?";
    std::wstring text = L"These files already exist:\n";
    for (const std::wstring& file : existing)
        text += L"    " + file + L"\n";
    return text + L"Do you want to replace them?";
}

bool ConfirmReplacingFiles(MessageService& messages, const std::vector<std::wstring>& files, MessageType type,
                           HelpContext helpContext)
{
    const std::vector<std::wstring> existing = ExistingFiles(files);
    // Any answer other than OK counts as a refusal.
    return existing.empty() || messages.show(type, ReplaceQuestionText(existing), mbOK | mbCancel, helpContext) == mbOK;
}

} // namespace orvo
