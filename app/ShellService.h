// Opening documents, links and mail and starting programs, as a seam that tests replace.
#pragma once

#include <string>
#include <vector>

namespace orvo {

class ShellService {
public:
    virtual ~ShellService() = default;
    /// A document, folder or web address with its associated program; false with the reason when the target is
    /// refused or no program takes it.
    virtual bool ShellOpen(const std::wstring& target, std::wstring& errorText) = 0;
    /// The mail program with a new mail to the address.
    virtual void SendMailTo(const std::wstring& address) = 0;
    /// The DDL editor of the settings with the file as one argument.
    virtual void OpenFileInEditor(const std::wstring& fileName) = 0;
    /// Starts the program with the arguments in the folder; false with the error text on failure.
    /// The hidden flag has no meaning here.
    virtual bool ShellExecuteErrorText(std::wstring& errorText, const std::wstring& program,
                                       const std::wstring& parameters, bool hidden, const std::wstring& folder) = 0;
    /// Starts the program detached with each argument as given, never through a shell, in the folder (empty:
    /// the current one); false with the error text on failure.
    virtual bool StartProgram(std::wstring& errorText, const std::wstring& program,
                              const std::vector<std::wstring>& arguments, const std::wstring& folder) = 0;
};

} // namespace orvo
