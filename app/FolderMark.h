// The mark in each folder that the program makes in a shared place, so that a clean-up tells the folder from a
// user's folder, and from a copy of one of its own.
#pragma once

#include <string>
#include <string_view>

namespace orvo {

/// The name of the mark in a folder that CreateUniqueFolder makes.
inline constexpr std::string_view kFolderMarkName = ".orvo-folder";

/// The open folder's device and file number as a line of text ("<device> <inode>"); empty when it cannot be read.
/// A copy of the folder has another.
std::string FolderIdentityText(int folder);

/// Writes the mark into the folder just made; false when it cannot.
bool MarkFolder(const std::string& folder);

/// Whether the open folder holds the mark written for it: a regular file, not a link, naming this folder.
bool IsMarkedFolder(int folder);

} // namespace orvo
