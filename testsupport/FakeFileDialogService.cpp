/*
 * Answers open, save and folder dialogs through one shared path, in the order in which the test
 * queued the answers. A dialog with no answer left fails the test, and so does an answer left over
 * at destruction.
 */
#include "testsupport/FakeFileDialogService.h"

#include <QString>

#include <gtest/gtest.h>

namespace orvo::test {

FakeFileDialogService::~FakeFileDialogService()
{
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " expected file dialog(s) not shown";
}

bool FakeFileDialogService::chooseOpenFile(const FileDialogRequest& request, std::wstring& path)
{
    return answer(Kind::Open, request, path);
}

bool FakeFileDialogService::chooseSaveFile(const FileDialogRequest& request, std::wstring& path)
{
    return answer(Kind::Save, request, path);
}

bool FakeFileDialogService::chooseFolder(const FileDialogRequest& request, std::wstring& path)
{
    return answer(Kind::Folder, request, path);
}

bool FakeFileDialogService::answer(Kind kind, const FileDialogRequest& request, std::wstring& path)
{
    // Recorded before the queue is looked at, so an unexpected dialog shows up in shown() too.
    shown_.push_back(Shown{kind, request});
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected file dialog: " << QString::fromStdWString(request.title).toStdString();
        // ADD_FAILURE does not stop the test, so the caller goes on as if the user had cancelled.
        return false;
    }
    const std::optional<std::wstring> chosen = answers_.front();
    answers_.pop_front();
    // A queued cancel leaves the caller's path as it was.
    if (!chosen)
        return false;
    path = *chosen;
    return true;
}

} // namespace orvo::test
