// Runs the XSLT processor of a report, its output captured.
#pragma once

#include "foundation/util/Template.h"

#include <string>

namespace orvo {

class MessageService;

/// Splits the command template into a program and its arguments (QProcess::splitCommand), expands the
/// parameters in each argument on its own and runs the program, without a shell, at idle priority in the
/// working folder, waiting until it ends. True when it ended with exit code 0; otherwise the error box
/// holds the command and what the program wrote to its standard output and error.
bool RunProcessCaptured(const std::wstring& commandTemplate, const util::paramMap& params,
                        const std::wstring& workingFolder, MessageService& messages);

} // namespace orvo
