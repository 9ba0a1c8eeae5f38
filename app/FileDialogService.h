// Choosing files and folders, as a seam that tests replace.
#pragma once

#include <string>

class QWidget;

namespace orvo {

struct FileDialogRequest {
    QWidget* parent = nullptr;
    std::wstring title;
    /// "desc|*.a;*.b|desc|*.*"; empty for none.
    std::wstring filter;
    /// The folder shown first; empty for the current one.
    std::wstring folder;
    /// The name proposed.
    std::wstring fileName;
    /// Added to a name typed without extension, such as "txt".
    std::wstring defaultSuffix;
    /// The chosen folder becomes the current directory when GeneralPrefs/AlterWorkingDir is on.
    bool mayChangeDirectory = true;
};

class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    /// True and the path of an existing file, or false when the user cancelled.
    virtual bool chooseOpenFile(const FileDialogRequest& request, std::wstring& path) = 0;
    /// True and the path to write; asks before replacing a file.
    virtual bool chooseSaveFile(const FileDialogRequest& request, std::wstring& path) = 0;
    virtual bool chooseFolder(const FileDialogRequest& request, std::wstring& path) = 0;
};

} // namespace orvo
