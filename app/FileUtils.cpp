/*
 * Makes temporary names, files and folders, and writes, measures and checks files.
 * MakeTempFileName composes the numbered names; CreateUniqueFileName and CreateUniqueFolder walk
 * the numbers upward and let an exclusive create, not an earlier existence check, decide whether a
 * name is free. Wide paths pass through toLocalPath before a system call. The functions share no
 * state, and a name or folder handed back through a reference is set only on success.
 */
#include "app/FileUtils.h"

#include "foundation/util/AtomicFile.h"
#include "foundation/util/PathText.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QUrl>

#include <cerrno>
#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace orvo {

namespace {

std::wstring joined(const std::wstring& folder, const std::wstring& name)
{
    if (folder.empty() || folder.back() == L'/')
        return folder + name;
    return folder + L'/' + name;
}

// The loop runs at least once, so 0 gives "0" and not an empty text. Digits come lowest first and
// go in front: 300 leaves 12 (C), then 2, then 1, giving "12C".
std::wstring hexText(unsigned number)
{
    static const wchar_t kDigits[] = L"0123456789ABCDEF";
    std::wstring text;
    number &= 0xFFFF;
    do {
        text.insert(text.begin(), kDigits[number % 16]);
        number /= 16;
    } while (number != 0);
    return text;
}

std::wstring withExtension(const std::wstring& name, const std::wstring& extension)
{
    const std::size_t slash = name.rfind(L'/');
    const std::size_t dot = name.rfind(L'.');
    // A dot counts only in the last part of the path, so "/tmp.d/data" keeps its whole name.
    // "/tmp/~1.TMP" becomes "/tmp/~1.sql" with "sql" or ".sql", and "/tmp/~1" with an empty
    // extension.
    std::wstring base =
        dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash) ? name.substr(0, dot) : name;
    if (extension.empty())
        return base;
    return base + (extension.front() == L'.' ? L"" : L".") + extension;
}

bool writeAll(int fd, const char* data, std::size_t size)
{
    // write may take fewer bytes than offered, or be interrupted by a signal before taking any, so
    // the loop goes on from the first unwritten byte.
    while (size > 0) {
        const ssize_t count = ::write(fd, data, size);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += count;
        size -= static_cast<std::size_t>(count);
    }
    return true;
}

// The names repeat after 65535; every name taken ends the search.
constexpr unsigned kNameCount = 0xFFFF;

} // namespace

std::string toLocalPath(const std::wstring& path)
{
    return util::pathBytes(path);
}

bool GetTempFolder(std::wstring& folder, bool mustExist)
{
    // The resolved path is empty for a folder that no longer exists; its name is still the answer.
    QString temp = QDir::tempPath();
    if (temp.isEmpty())
        temp = QDir::cleanPath(qEnvironmentVariable("TMPDIR"));
    std::wstring path = temp.toStdWString();
    if (path.empty())
        return false;
    if (path.back() != L'/')
        path += L'/';
    if (mustExist && !QFileInfo(QString::fromStdWString(path)).isDir())
        return false;
    folder = path;
    return true;
}

unsigned MakeTempFileName(const std::wstring& folder, const wchar_t* prefix, unsigned number, std::wstring& name)
{
    const std::wstring start = std::wstring(prefix != nullptr ? prefix : L"~").substr(0, 3);
    // Only composes the name and leaves the disk alone. The number comes back whole, although the
    // name holds just its low 16 bits: 65537 is returned with "~1.TMP".
    if (number != 0) {
        name = joined(folder, start + hexText(number) + L".TMP");
        return number;
    }
    std::mt19937 random(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    const unsigned first = (random() % kNameCount) + 1;
    for (unsigned step = 0; step < kNameCount; ++step) {
        // Circles through 1 to 65535 from the random start and never yields 0, which would mean
        // failure: with first at 65535, step 0 gives 65535 and step 1 gives 1.
        const unsigned candidate = (first + step - 1) % kNameCount + 1;
        const std::wstring file = joined(folder, start + hexText(candidate) + L".TMP");
        const int fd = ::open(toLocalPath(file).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            name = file;
            return candidate;
        }
        // Only a taken name is worth another try; a missing folder, for instance, would fail for
        // each number.
        if (errno != EEXIST)
            return 0;
    }
    return 0;
}

// The caller owns the returned descriptor and has to close it.
int CreateUniqueFileName(const std::wstring& folder, const std::wstring& extension, std::wstring& name)
{
    // Starts at 1, because 0 would make MakeTempFileName create a file of its own.
    for (unsigned number = 1; number <= kNameCount; ++number) {
        std::wstring candidate;
        MakeTempFileName(folder, L"~", number, candidate);
        candidate = withExtension(candidate, extension);
        const int fd = ::open(toLocalPath(candidate).c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            name = candidate;
            return fd;
        }
        // Taken, also by another process in the meantime: the next number.
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

bool CreateUniqueFolder(const std::wstring& parent, std::wstring& folder)
{
    for (unsigned number = 1; number <= kNameCount; ++number) {
        std::wstring candidate;
        MakeTempFileName(parent, L"~", number, candidate);
        // mkdir fails on any existing name, a symbolic link included.
        if (::mkdir(toLocalPath(candidate).c_str(), 0700) == 0) {
            folder = candidate;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// The descriptor stays open and remains the caller's; a failure can leave part of the text
// written.
bool WriteFileText(int fd, const std::string& utf8, bool byteOrderMark)
{
    if (fd < 0)
        return false;
    if (byteOrderMark && !writeAll(fd, "\xEF\xBB\xBF", 3))
        return false;
    return writeAll(fd, utf8.data(), utf8.size());
}

bool WriteTextFile(const std::wstring& fileName, const std::string& utf8, bool byteOrderMark)
{
    util::AtomicFile file;
    // The chain stops at the first failure, so commit is reached only after the mark and the whole
    // text were taken.
    return file.open(toLocalPath(fileName)) && (!byteOrderMark || file.write("\xEF\xBB\xBF", 3)) && file.write(utf8) &&
           file.commit();
}

bool WriteTextFile(const std::wstring& fileName, const std::wstring& text, bool byteOrderMark)
{
    return WriteTextFile(fileName, QString::fromStdWString(text).toStdString(), byteOrderMark);
}

std::int64_t GetFileSizeByName(const std::wstring& fileName)
{
    const int fd = ::open(toLocalPath(fileName).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    // The offset of the end is the size; what cannot seek, such as a pipe, counts as 0 too.
    const off_t size = ::lseek(fd, 0, SEEK_END);
    ::close(fd);
    return size < 0 ? 0 : static_cast<std::int64_t>(size);
}

std::int32_t StreamLength(std::FILE* stream)
{
    const long position = std::ftell(stream);
    std::fseek(stream, 0, SEEK_END);
    const long length = std::ftell(stream);
    std::fseek(stream, position, SEEK_SET);
    return static_cast<std::int32_t>(length);
}

std::wstring FormatByteSize(std::int64_t size)
{
    // A remainder adds one unit: 1048577 bytes give "2 MB", while 1048575 is still below this
    // limit and gives "1024 KB".
    if (size >= 1048576)
        return std::to_wstring(size / 1048576 + (size % 1048576 != 0 ? 1 : 0)) + L" MB";
    if (size >= 1024)
        return std::to_wstring(size / 1024 + (size % 1024 != 0 ? 1 : 0)) + L" KB";
    return std::to_wstring(size) + L" bytes";
}

std::wstring FormatInt64(std::int64_t value)
{
    return std::to_wstring(value);
}

std::wstring MakeFileUrl(const std::wstring& path)
{
    return QUrl::fromLocalFile(QString::fromStdWString(path)).toString(QUrl::FullyEncoded).toStdWString();
}

void UpperCaseKey(wchar_t& key)
{
    if (key >= L'a' && key <= L'z')
        key = static_cast<wchar_t>(key - L'a' + L'A');
}

long CountAcceptedFiles(int folder, const std::function<bool(std::string_view)>& accept,
                        const std::timespec& changedBefore)
{
    // The listing reads a copy, so that the caller's descriptor keeps its position and stays open.
    const int listed = ::dup(folder);
    if (listed < 0)
        return -1;
    // On success the DIR owns the descriptor and closedir closes it; only after a failure is it
    // closed by hand.
    DIR* dir = ::fdopendir(listed);
    if (dir == nullptr) {
        ::close(listed);
        return -1;
    }
    long files = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        struct stat info {};
        // One entry that fails a test makes the whole answer -1, not a smaller count. The change
        // must be strictly earlier: with a limit of 100 s and 500 ns, a file changed at 100 s and
        // 499 ns passes and one at 100 s and 500 ns does not.
        if (!accept(name) || ::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode) || info.st_mtim.tv_sec > changedBefore.tv_sec ||
            (info.st_mtim.tv_sec == changedBefore.tv_sec && info.st_mtim.tv_nsec >= changedBefore.tv_nsec)) {
            files = -1;
            break;
        }
        ++files;
    }
    ::closedir(dir);
    return files;
}

} // namespace orvo
