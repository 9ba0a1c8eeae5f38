/*
 * Turns a command template into a program with separate arguments, runs it as a child process and
 * words a failure for the user. RunProcessCaptured chains the steps: makeProcessorCommand builds
 * the command, runProcessor fills a ProcessorRun, and processorFailureMessage makes the text of
 * the error box from both. The functions share no state beyond these two values. Output is
 * gathered as raw bytes and decoded only for the message, so a multibyte character split between
 * two reads is still decoded whole.
 */
#include "reports/ProcessRunner.h"

#include "app/MessageService.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <sys/resource.h>

namespace orvo {

namespace {

// The weakest priority of the nice scale, so that the processor gives way to other programs.
constexpr int kIdleNice = 19;
/// How often a waiting run asks whether it is cancelled.
constexpr int kCancelPollMilliseconds = 50;

/// Whether the program can be found as the system would look for it: a name with a "/" as a path (relative
/// to the working folder), any other name on the PATH.
bool programExists(const ProcessorCommand& command)
{
    const QString program = QString::fromStdWString(command.program);
    // An empty template leaves the program empty, which ends here as not found.
    if (program.isEmpty())
        return false;
    if (!program.contains(QLatin1Char('/')))
        return !QStandardPaths::findExecutable(program).isEmpty();
    // QFileInfo disregards the folder when the program is an absolute path.
    const QFileInfo file(QDir(QString::fromStdWString(command.workingFolder)), program);
    // Execute permission is not checked here: a file without it fails at the start instead, and
    // the user reads the system's reason.
    return file.exists() && !file.isDir();
}

std::wstring fromLocal(const std::string& bytes)
{
    // The size is passed along so that a zero byte in the output does not cut the text short.
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size())).toStdWString();
}

/// The first line that is not blank.
std::wstring firstLine(const std::wstring& text)
{
    // For "\r\n  \nerror: x \r\nmore" the first two lines are passed over and "error: x" is
    // returned. Blanks at the start of the returned line stay.
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos)
            end = text.size();
        std::wstring line = text.substr(start, end - start);
        while (!line.empty() && (line.back() == L'\r' || line.back() == L' ' || line.back() == L'\t'))
            line.pop_back();
        if (line.find_first_not_of(L" \t") != std::wstring::npos)
            return line;
        // For a last line without a line break this is one past the size, which ends the loop.
        start = end + 1;
    }
    return {};
}

} // namespace

ProcessorCommand makeProcessorCommand(const std::wstring& commandTemplate, const util::paramMap& params,
                                      const std::wstring& workingFolder)
{
    ProcessorCommand command;
    command.text = util::expandTemplate(commandTemplate, params);
    command.workingFolder = workingFolder;
    // The unexpanded template is split, so only blanks and quotes written in the template itself
    // separate arguments, not those that come in with a value.
    const QStringList parts = QProcess::splitCommand(QString::fromStdWString(commandTemplate));
    for (const QString& part : parts)
        command.arguments.push_back(util::expandTemplate(part.toStdWString(), params));
    if (!command.arguments.empty()) {
        command.program = command.arguments.front();
        command.arguments.erase(command.arguments.begin());
    }
    return command;
}

ProcessorRun runProcessor(const ProcessorCommand& command, const std::function<bool()>& cancelled)
{
    ProcessorRun run;
    // Looked up before the start so that a missing program gets its own outcome and wording
    // instead of a general start error.
    if (!programExists(command)) {
        run.outcome = ProcessorRun::Outcome::NotFound;
        return run;
    }
    QStringList arguments;
    for (const std::wstring& argument : command.arguments)
        arguments.push_back(QString::fromStdWString(argument));
    QProcess process;
    process.setProgram(QString::fromStdWString(command.program));
    process.setArguments(arguments);
    process.setWorkingDirectory(QString::fromStdWString(command.workingFolder));
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // Runs in the child between fork and exec, where 0 means the calling process, so the priority
    // of this program stays as it is. Only async-signal-safe calls may be added here.
    process.setChildProcessModifier([] { ::setpriority(PRIO_PROCESS, 0, kIdleNice); });
    process.start();
    // Waits without a time limit. On failure the outcome stays FailedToStart, the value a
    // ProcessorRun begins with.
    if (!process.waitForStarted(-1)) {
        run.reason = process.errorString().toStdWString();
        return run;
    }
    // A processor that reads its standard input sees the end of it at once instead of waiting for
    // ever.
    process.closeWriteChannel();
    // Both channels are read while it runs, so that a talkative processor never blocks on a full pipe.
    while (!process.waitForFinished(kCancelPollMilliseconds)) {
        run.output += process.readAllStandardOutput().toStdString();
        run.errorOutput += process.readAllStandardError().toStdString();
        // waitForFinished also returns false for a process that has already ended, for instance
        // during the reads above; without this check the loop would never end.
        if (process.state() == QProcess::NotRunning)
            break;
        // Asked after each wait that times out, so about every 50 ms. An empty function means the
        // run cannot be cancelled.
        if (cancelled && cancelled()) {
            process.kill();
            // Waits until the killed process is really gone, so that none is left when the caller
            // goes on. The exit code stays -1.
            process.waitForFinished(-1);
            run.outcome = ProcessorRun::Outcome::Cancelled;
            return run;
        }
    }
    // Picks up what arrived after the last read in the loop; for a run shorter than one poll this
    // is the whole output.
    run.output += process.readAllStandardOutput().toStdString();
    run.errorOutput += process.readAllStandardError().toStdString();
    // The code means something only after a normal exit, which is why the failure message quotes
    // it only for Finished.
    run.exitCode = process.exitCode();
    run.outcome =
        process.exitStatus() == QProcess::NormalExit ? ProcessorRun::Outcome::Finished : ProcessorRun::Outcome::Crashed;
    return run;
}

namespace {
constexpr wchar_t kProcessorNeeded[] =
    L"\r\n\r\nThe report needs an XSLT processor: install the xsltproc package, or name another in the "
    L"XSLTProcessorCommand setting ([DiffReporting] in ORVO.ini).";
} // namespace

std::wstring processorFailureMessage(const ProcessorCommand& command, const ProcessorRun& run)
{
    switch (run.outcome) {
    case ProcessorRun::Outcome::Cancelled:
        return {};
    case ProcessorRun::Outcome::NotFound:
        return L"Unable to execute program: " + command.text + L"\r\n\r\nThe program \"" + command.program +
               L"\" was not found." + kProcessorNeeded;
    case ProcessorRun::Outcome::FailedToStart:
        return L"Unable to execute program: " + command.text + L"\r\n\r\n" + run.reason + kProcessorNeeded;
    case ProcessorRun::Outcome::Crashed:
    case ProcessorRun::Outcome::Finished:
        break;
    }
    const std::wstring output = fromLocal(run.output) + fromLocal(run.errorOutput);
    // The headline comes from the error output alone. If that is blank, a sentence about the
    // ending replaces it, such as "The program ended with exit code 5."
    std::wstring first = firstLine(fromLocal(run.errorOutput));
    if (first.empty())
        first = run.outcome == ProcessorRun::Outcome::Crashed
                    ? std::wstring(L"The program ended abnormally.")
                    : L"The program ended with exit code " + std::to_wstring(run.exitCode) + L".";
    std::wstring text = L"Error executing command: " + command.text + L"\r\n\r\n" + first;
    // All it wrote, unless that is nothing or the one line already shown.
    const std::size_t from = output.find_first_not_of(L" \t\r\n");
    // Trimmed only for the comparison below: an error output of "error: x\n" becomes "error: x",
    // equals the headline and is not shown twice. Otherwise the untrimmed output is appended.
    const std::wstring written = from == std::wstring::npos
                                     ? std::wstring()
                                     : output.substr(from, output.find_last_not_of(L" \t\r\n") + 1 - from);
    if (!written.empty() && written != first)
        text += L"\r\n\r\n" + output;
    return text;
}

bool RunProcessCaptured(const std::wstring& commandTemplate, const util::paramMap& params,
                        const std::wstring& workingFolder, MessageService& messages)
{
    const ProcessorCommand command = makeProcessorCommand(commandTemplate, params, workingFolder);
    // No cancel function is passed, so the outcome is never Cancelled and the message below is
    // never empty.
    const ProcessorRun run = runProcessor(command);
    if (run.succeeded())
        return true;
    messages.show(MessageType::Error, processorFailureMessage(command, run), mbOK, HelpContext());
    return false;
}

} // namespace orvo
