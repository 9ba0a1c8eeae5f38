// Runs the XSLT processor of a report, its output captured, and words what went wrong.
#pragma once

#include "foundation/util/Template.h"

#include <functional>
#include <string>
#include <vector>

namespace orvo {

class MessageService;

/// The processor's command, its parameters expanded.
struct ProcessorCommand {
    /// The command as the user reads it: the whole template expanded.
    std::wstring text;
    std::wstring program;
    /// Each argument of the template expanded on its own, so that a value holding blanks or quotes stays
    /// one argument.
    std::vector<std::wstring> arguments;
    std::wstring workingFolder;
};

/// How a run of the processor went.
struct ProcessorRun {
    enum class Outcome { Finished, NotFound, FailedToStart, Crashed, Cancelled };
    Outcome outcome = Outcome::FailedToStart;
    int exitCode = -1;
    /// What it wrote to its standard output, then to its standard error.
    std::string output;
    std::string errorOutput;
    /// The system's reason when it could not be started.
    std::wstring reason;

    bool succeeded() const { return outcome == Outcome::Finished && exitCode == 0; }
};

/// Splits the template into a program and its arguments (QProcess::splitCommand) and expands the
/// parameters in each argument.
ProcessorCommand makeProcessorCommand(const std::wstring& commandTemplate, const util::paramMap& params,
                                      const std::wstring& workingFolder);
/// Runs the program without a shell, at idle priority, in the working folder, and waits until it ends.
/// `cancelled` is asked a few times a second; when it answers true the program is killed.
ProcessorRun runProcessor(const ProcessorCommand& command, const std::function<bool()>& cancelled = {});
/// The message of a run that did not succeed (none for a cancelled one): "Unable to execute program: "
/// with the command and why, a missing program said in words; or "Error executing command: " with the
/// command, the processor's first error line and all it wrote.
std::wstring processorFailureMessage(const ProcessorCommand& command, const ProcessorRun& run);

/// makeProcessorCommand and runProcessor; true when the program ended with exit code 0, otherwise the
/// error box holds processorFailureMessage.
bool RunProcessCaptured(const std::wstring& commandTemplate, const util::paramMap& params,
                        const std::wstring& workingFolder, MessageService& messages);

} // namespace orvo
