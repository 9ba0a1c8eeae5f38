// The file dialogs of Qt.
#pragma once

#include "app/FileDialogService.h"

#include <QString>

#include <functional>

namespace orvo {

/// "desc|*.a;*.b|..." as "desc (*.a *.b);;..."; a description that already ends with its patterns
/// in parentheses stays as it is, and "*.*" becomes "*".
QString toQtFilter(const std::wstring& filter);

class QtFileDialogService : public FileDialogService {
public:
    /// alterWorkingDir gives GeneralPrefs/AlterWorkingDir at each use.
    explicit QtFileDialogService(std::function<bool()> alterWorkingDir);

    bool chooseOpenFile(const FileDialogRequest& request, std::wstring& path) override;
    bool chooseSaveFile(const FileDialogRequest& request, std::wstring& path) override;
    bool chooseFolder(const FileDialogRequest& request, std::wstring& path) override;

private:
    /// Qt's dialogs never change the current directory; the program's setting asks for it.
    void takeFolder(const FileDialogRequest& request, const QString& folder) const;

    std::function<bool()> alterWorkingDir_;
};

} // namespace orvo
