// Records the documents, links, mails and programs asked for.
#pragma once

#include "app/ShellService.h"

#include <string>
#include <vector>

namespace orvo::test {

class FakeShellService : public ShellService {
public:
    struct Execution {
        std::wstring program;
        std::wstring parameters;
        bool hidden;
        std::wstring folder;
    };
    struct Start {
        std::wstring program;
        std::vector<std::wstring> arguments;
        std::wstring folder;
    };

    /// Answers openResult, with openError as the reason when false.
    bool ShellOpen(const std::wstring& target, std::wstring& errorText) override;
    void SendMailTo(const std::wstring& address) override { mailed.push_back(address); }
    void OpenFileInEditor(const std::wstring& fileName) override { edited.push_back(fileName); }
    /// Answers executeResult, with executeError as the text when false.
    bool ShellExecuteErrorText(std::wstring& errorText, const std::wstring& program, const std::wstring& parameters,
                               bool hidden, const std::wstring& folder) override;
    /// Answers executeResult, with executeError as the text when false.
    bool StartProgram(std::wstring& errorText, const std::wstring& program, const std::vector<std::wstring>& arguments,
                      const std::wstring& folder) override;

    std::vector<std::wstring> opened;
    std::vector<std::wstring> mailed;
    std::vector<std::wstring> edited;
    std::vector<Execution> executed;
    std::vector<Start> started;
    bool openResult = true;
    std::wstring openError;
    bool executeResult = true;
    std::wstring executeError;
};

} // namespace orvo::test
