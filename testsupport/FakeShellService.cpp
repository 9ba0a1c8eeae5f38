/*
 * Records each request and answers with a result the test sets beforehand, so no program is
 * started and no document opened. The request is stored before the result is chosen, so failed
 * ones are listed too.
 */
#include "testsupport/FakeShellService.h"

namespace orvo::test {

bool FakeShellService::ShellOpen(const std::wstring& target, std::wstring& errorText)
{
    opened.push_back(target);
    // The caller's text is written only on failure; on success it keeps its old content.
    if (!openResult)
        errorText = openError;
    return openResult;
}

bool FakeShellService::ShellExecuteErrorText(std::wstring& errorText, const std::wstring& program,
                                             const std::wstring& parameters, bool hidden, const std::wstring& folder)
{
    executed.push_back(Execution{program, parameters, hidden, folder});
    if (!executeResult)
        errorText = executeError;
    return executeResult;
}

bool FakeShellService::StartProgram(std::wstring& errorText, const std::wstring& program,
                                    const std::vector<std::wstring>& arguments, const std::wstring& folder)
{
    started.push_back(Start{program, arguments, folder});
    // Shares its result and error text with ShellExecuteErrorText, so setting executeResult to
    // false makes both fail.
    if (!executeResult)
        errorText = executeError;
    return executeResult;
}

} // namespace orvo::test
