// File dialogs answered from a queue; a dialog nobody expected fails the test.
#pragma once

#include "app/FileDialogService.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace orvo::test {

class FakeFileDialogService : public FileDialogService {
public:
    enum class Kind { Open, Save, Folder };
    struct Shown {
        Kind kind;
        FileDialogRequest request;
    };

    ~FakeFileDialogService() override;

    /// The path the next dialog chooses; none means the user cancels.
    void expect(std::optional<std::wstring> path) { answers_.push_back(std::move(path)); }

    bool chooseOpenFile(const FileDialogRequest& request, std::wstring& path) override;
    bool chooseSaveFile(const FileDialogRequest& request, std::wstring& path) override;
    bool chooseFolder(const FileDialogRequest& request, std::wstring& path) override;

    const std::vector<Shown>& shown() const { return shown_; }

private:
    bool answer(Kind kind, const FileDialogRequest& request, std::wstring& path);

    std::deque<std::optional<std::wstring>> answers_;
    std::vector<Shown> shown_;
};

} // namespace orvo::test
