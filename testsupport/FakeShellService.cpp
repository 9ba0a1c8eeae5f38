#include "testsupport/FakeShellService.h"

namespace orvo::test {

bool FakeShellService::ShellExecuteErrorText(std::wstring& errorText, const std::wstring& program,
                                             const std::wstring& parameters, bool hidden, const std::wstring& folder)
{
    executed.push_back(Execution{program, parameters, hidden, folder});
    if (!executeResult)
        errorText = executeError;
    return executeResult;
}

} // namespace orvo::test
