// The checks of the differences report dialog, free of widgets: the report path and where the report's
// image files are to be copied.
#pragma once

#include <string>

namespace orvo {

class MessageService;

/// The folder part of a path, up to and including its last "/"; empty for a bare name.
std::wstring reportFolderPart(const std::wstring& path);

/// Checks the report path; `ext` is the extension without dot. A path without extension receives "." + ext.
/// False after a message (or when the user declines to replace an existing file).
bool ValidateReportPath(std::wstring& path, const std::wstring& ext, MessageService& messages);

/// Asks where the image files go for the image location (the dialog's index); `imagesFolder` receives the
/// folder to copy them into, empty for none. An "images/" folder the user agrees to is created (one level).
/// False when the dialog is to stay open: the user cancelled or the folder could not be created.
bool ChooseImagesFolder(int imageLocation, const std::wstring& reportPath, MessageService& messages,
                        std::wstring& imagesFolder);

} // namespace orvo
