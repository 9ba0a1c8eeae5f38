/*
 * Removes a folder tree and copies GIF files between folders, with std::filesystem reporting
 * through error codes. Both functions first pass their wide paths through toLocalPath.
 */
#include "reports/ReportFolders.h"

#include "app/FileUtils.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace orvo {

namespace fs = std::filesystem;

namespace {

bool isGif(const fs::path& file)
{
    std::string extension = file.extension().string();
    // Lower case lets "A.GIF" count too; the unsigned char parameter matters because std::tolower
    // is undefined for negative values.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".gif";
}

} // namespace

bool DeleteFolder(const std::wstring& folder)
{
    // Whole, sub-folders too (a processor may have made one), links removed without following them.
    const fs::path path(toLocalPath(folder));
    std::error_code error;
    // The status is that of the path itself, so a missing folder or a link in its place gives
    // false and nothing is deleted.
    if (!fs::is_directory(fs::symlink_status(path, error)))
        return false;
    fs::remove_all(path, error);
    return !error && !fs::exists(fs::symlink_status(path, error));
}

bool CopyImageFiles(const std::wstring& sourceFolder, const std::wstring& targetFolder)
{
    const fs::path source(toLocalPath(sourceFolder));
    const fs::path target(toLocalPath(targetFolder));
    std::error_code error;
    // Only a failure to read the folder ends the loop; one about a single file goes to `ignored`
    // and the next file follows.
    for (fs::directory_iterator it(source, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (!it->is_regular_file(ignored) || !isGif(it->path()))
            continue;
        fs::copy_file(it->path(), target / it->path().filename(), fs::copy_options::skip_existing, ignored);
    }
    return true;
}

} // namespace orvo
