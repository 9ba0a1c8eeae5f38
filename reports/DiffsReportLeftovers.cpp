#include "reports/DiffsReportLeftovers.h"

#include "app/FileUtils.h"
#include "app/FolderMark.h"
#include "app/TApplicationSettings.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

namespace orvo {

namespace {

/// How much of a file is read to tell a differences document: the declaration, the stylesheet
/// instruction and the root's start tag.
constexpr std::size_t kHeadSize = 64 * 1024;

bool isLeftoverName(std::string_view name)
{
    if (name.size() < 6 || name.size() > 9 || name.front() != '~' || !name.ends_with(".TMP"))
        return false;
    const std::string_view number = name.substr(1, name.size() - 5);
    for (const char ch : number)
        if (!((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F')))
            return false;
    return true;
}

bool before(const struct timespec& time, const std::timespec& limit)
{
    return time.tv_sec < limit.tv_sec || (time.tv_sec == limit.tv_sec && time.tv_nsec < limit.tv_nsec);
}

/// Whether the open file is an intermediate XML file: empty (the run ended before writing it) or a
/// differences document.
bool isDifferencesDocument(int fd, const struct stat& info)
{
    if (info.st_size == 0)
        return true;
    std::string head(kHeadSize, '\0');
    std::size_t size = 0;
    while (size < head.size()) {
        const ssize_t got = ::read(fd, head.data() + size, head.size() - size);
        if (got <= 0)
            break;
        size += static_cast<std::size_t>(got);
    }
    head.resize(size);
    std::string_view text(head);
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    return text.starts_with("<?xml") && text.find("<database-differences") != std::string_view::npos;
}

bool isStylesheetOrMark(std::string_view name)
{
    return name.ends_with(".xsl") || name == kFolderMarkName;
}

/// Whether the open folder is one the report made (it holds the mark written for it) and holds nothing but
/// regular .xsl files besides, as the unpacked stylesheets are, none changed since `limit`: a stylesheet rewritten
/// in place leaves the folder's own time as it was.
bool holdsOnlyStylesheets(int fd, const std::timespec& limit)
{
    return IsMarkedFolder(fd) && CountAcceptedFiles(fd, &isStylesheetOrMark, limit) >= 0;
}

/// Removes the stylesheets and the mark, and then the folder if nothing else came in meanwhile.
void removeFolder(int parent, const char* name, int fd)
{
    const int listed = ::dup(fd);
    if (listed < 0)
        return;
    if (DIR* dir = ::fdopendir(listed)) {
        // The copy shares the position of the listing before.
        ::rewinddir(dir);
        while (const dirent* entry = ::readdir(dir)) {
            struct stat info {};
            if (isStylesheetOrMark(entry->d_name) && ::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(info.st_mode))
                ::unlinkat(fd, entry->d_name, 0);
        }
        ::closedir(dir);
    } else {
        ::close(listed);
    }
    ::unlinkat(parent, name, AT_REMOVEDIR);
}

} // namespace

void removeDiffsReportLeftovers(const std::wstring& tempFolder, bool keepXml, bool keepFolder,
                                const std::timespec& limit) noexcept
{
    if (keepXml && keepFolder)
        return;
    try {
        const int parent = ::open(toLocalPath(tempFolder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (parent < 0)
            return;
        const int listed = ::dup(parent);
        DIR* dir = listed < 0 ? nullptr : ::fdopendir(listed);
        if (dir == nullptr) {
            if (listed >= 0)
                ::close(listed);
            ::close(parent);
            return;
        }
        while (const dirent* entry = ::readdir(dir)) {
            if (!isLeftoverName(entry->d_name))
                continue;
            const int fd = ::openat(parent, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0)
                continue;
            struct stat info {};
            // A running report holds the lock; what it holds is never looked at.
            if (::fstat(fd, &info) == 0 && info.st_uid == ::geteuid() && before(info.st_mtim, limit) &&
                ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                if (S_ISREG(info.st_mode) && !keepXml && (info.st_mode & 07777) == 0600 &&
                    isDifferencesDocument(fd, info))
                    ::unlinkat(parent, entry->d_name, 0);
                else if (S_ISDIR(info.st_mode) && !keepFolder && (info.st_mode & 07777) == 0700 &&
                         holdsOnlyStylesheets(fd, limit))
                    removeFolder(parent, entry->d_name, fd);
            }
            ::close(fd);
        }
        ::closedir(dir);
        ::close(parent);
    } catch (...) {
        // Cleaning up is a courtesy: the program starts without it.
    }
}

void removeDiffsReportLeftovers(const TApplicationSettings& settings) noexcept
{
    std::timespec now{};
    if (std::timespec_get(&now, TIME_UTC) == 0)
        return;
    std::wstring tempFolder;
    try {
        if (!GetTempFolder(tempFolder, true))
            return;
    } catch (...) {
        return;
    }
    removeDiffsReportLeftovers(tempFolder, settings.getKeepInterimXML(), settings.getKeepInterimFolder(), now);
}

} // namespace orvo
