// The file work around a differences report: removing its unpacked stylesheets, copying its images.
#pragma once

#include <string>

namespace orvo {

/// Deletes the folder's files (hidden ones included, sub-folders not; a file that cannot be deleted is
/// skipped), then the folder. The result is that of removing the folder.
bool DeleteFolder(const std::wstring& folder);
/// Copies every "*.gif" file of the source folder into the target folder; a file already there is kept.
/// Always true.
bool CopyImageFiles(const std::wstring& sourceFolder, const std::wstring& targetFolder);

} // namespace orvo
