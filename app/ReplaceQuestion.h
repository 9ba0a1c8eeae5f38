// One question before a set of files is written over files that are there already.
#pragma once

#include "foundation/HelpContext.h"

#include <string>
#include <vector>

namespace orvo {

class MessageService;
enum class MessageType;

/// The files of the set that exist, in the set's order.
std::vector<std::wstring> ExistingFiles(const std::vector<std::wstring>& files);
/// The question naming the existing files: one file in the words of a single file, several listed one a line.
std::wstring ReplaceQuestionText(const std::vector<std::wstring>& existing);
/// True when none of the files exists or the user answers OK to the question that names those that do.
bool ConfirmReplacingFiles(MessageService& messages, const std::vector<std::wstring>& files, MessageType type,
                           HelpContext helpContext);

} // namespace orvo
