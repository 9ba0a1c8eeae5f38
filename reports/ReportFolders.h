// The file work around a differences report: removing its unpacked stylesheets, copying its images.
#pragma once

#include <string>

namespace orvo {

/// Deletes the folder with everything in it, sub-folders included; a symbolic link in it is removed, never
/// followed. True when the folder is gone.
bool DeleteFolder(const std::wstring& folder);
/// Copies every "*.gif" file of the source folder into the target folder; a file already there is kept.
/// Always true.
bool CopyImageFiles(const std::wstring& sourceFolder, const std::wstring& targetFolder);

} // namespace orvo
