#include "foundation/transcode/utf16_ofstreambuf.h"

#include "foundation/transcode/EncodedText.h"
#include "foundation/transcode/IOError.h"
#include "foundation/transcode/Win32Text.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <random>
#include <signal.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace transcode {

namespace {

constexpr std::size_t kTranslationAreaSize = 2 * utf16_ofstreambuf::kPutAreaSize;

std::wstring errorText(int error)
{
    const std::string text = std::error_code(error, std::generic_category()).message();
    try {
        return Win32::MultiByteToWideChar(text.data(), text.data() + text.size());
    } catch (const std::exception&) {
        return std::wstring(text.begin(), text.end());
    }
}

constexpr char kSymbols[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kRandomSymbols = 6;

/// ".name.PID.XXXXXX" beside the target: the writing process, then six random letters and digits.
std::string tempNameBeside(const std::string& target, std::random_device& random)
{
    const std::filesystem::path path(target);
    std::string name(1, '.');
    name += path.filename().string();
    name += '.';
    name += std::to_string(::getpid());
    name += '.';
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kSymbols - 2);
    for (std::size_t idx = 0; idx < kRandomSymbols; ++idx)
        name += kSymbols[pick(random)];
    return (path.parent_path() / name).string();
}

/// The process that wrote a temporary file of the target, or 0 when the name is not one of ours.
pid_t writerOfTempName(const std::string& name, const std::string& targetName)
{
    const std::string prefix = "." + targetName + ".";
    if (name.size() <= prefix.size() + kRandomSymbols + 1 || name.compare(0, prefix.size(), prefix) != 0)
        return 0;
    const std::size_t dot = name.size() - kRandomSymbols - 1;
    if (name[dot] != '.' || name.find_first_not_of(kSymbols, dot + 1, sizeof kSymbols - 1) != std::string::npos)
        return 0;
    long pid = 0;
    for (std::size_t pos = prefix.size(); pos < dot; ++pos) {
        if (name[pos] < '0' || name[pos] > '9' || pid > 99999999)
            return 0;
        pid = pid * 10 + (name[pos] - '0');
    }
    return static_cast<pid_t>(pid);
}

/// The target a temporary name ".name.PID.XXXXXX" belongs to, or empty when the name has not that form.
std::string targetOfTempName(const char* name)
{
    const std::size_t size = std::strlen(name);
    if (size < kRandomSymbols + 5 || name[0] != '.')
        return {};
    const std::size_t dot = size - kRandomSymbols - 1;
    if (name[dot] != '.')
        return {};
    std::size_t pos = dot;
    while (pos > 0 && name[pos - 1] >= '0' && name[pos - 1] <= '9')
        --pos;
    if (pos == dot || pos < 3 || name[pos - 1] != '.')
        return {};
    return std::string(name + 1, pos - 2);
}

/// The temporary files of other processes in one folder, by target, as its last scan found them.
struct FolderScan {
    std::unordered_map<std::string, std::vector<std::string>> candidates;
    std::size_t entries = 0;
    std::size_t opensSince = 0;
};

constexpr std::size_t kMaxScannedFolders = 256;
/// A folder of up to this many entries is scanned on each open.
constexpr std::size_t kSmallFolder = 256;
/// A larger folder is scanned again once the opens in it reach its entries at the last scan over this, so that
/// writing n files into one folder reads a constant number of entries per file rather than the whole folder.
constexpr std::size_t kEntriesPerRescan = 8;

std::mutex scanMutex;
std::unordered_map<std::string, FolderScan> scannedFolders;

void scanFolder(const std::string& folder, FolderScan& scan)
{
    scan.candidates.clear();
    scan.entries = 0;
    scan.opensSince = 0;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        ++scan.entries;
        if (entry->d_name[0] != '.')
            continue;
        std::string target = targetOfTempName(entry->d_name);
        if (target.empty())
            continue;
        const pid_t writer = writerOfTempName(entry->d_name, target);
        if (writer <= 0 || writer == ::getpid())
            continue;
        scan.candidates[target].emplace_back(entry->d_name);
    }
    ::closedir(dir);
}

// A save that was killed leaves its temporary file behind. The next save of the same target removes those of
// its own user whose process is gone; a save still running in another process keeps its file.
void removeStaleTempFiles(const std::string& target) noexcept
{
    try {
        const std::filesystem::path path(target);
        const std::string targetName = path.filename().string();
        const std::string folder =
            std::filesystem::absolute(path.parent_path().empty() ? "." : path.parent_path()).lexically_normal();
        std::vector<std::string> names;
        {
            const std::lock_guard<std::mutex> lock(scanMutex);
            auto found = scannedFolders.find(folder);
            if (found == scannedFolders.end()) {
                if (scannedFolders.size() >= kMaxScannedFolders)
                    scannedFolders.clear();
                found = scannedFolders.emplace(folder, FolderScan{}).first;
                scanFolder(folder, found->second);
            } else if (found->second.entries <= kSmallFolder ||
                       ++found->second.opensSince * kEntriesPerRescan >= found->second.entries) {
                scanFolder(folder, found->second);
            }
            const auto own = found->second.candidates.find(targetName);
            if (own == found->second.candidates.end())
                return;
            names.swap(own->second);
            found->second.candidates.erase(own);
        }
        for (const std::string& name : names) {
            const std::string entry = folder + '/' + name;
            const pid_t writer = writerOfTempName(name, targetName);
            struct stat info {};
            if (::lstat(entry.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
                continue;
            if (::kill(writer, 0) != 0 && errno == ESRCH)
                ::unlink(entry.c_str());
        }
    } catch (...) {
        // Cleaning up is a courtesy: the save goes on without it.
    }
}

} // namespace

utf16_ofstreambuf::utf16_ofstreambuf(bool translateLineFeeds)
    : translate_(translateLineFeeds), putArea_(new wchar_t[kPutAreaSize])
{
    if (translate_)
        translationArea_.reset(new wchar_t[kTranslationAreaSize]);
    setp(putArea_.get(), putArea_.get() + kPutAreaSize);
}

utf16_ofstreambuf::~utf16_ofstreambuf()
{
    // A subclass has closed already; only the descriptor can be left after a failed close.
    closeDescriptor();
}

void utf16_ofstreambuf::setByteCapacity(std::size_t capacity)
{
    bytes_.reset(new char[capacity]);
    byteCapacity_ = capacity;
    byteSize_ = 0;
}

void utf16_ofstreambuf::open(const std::wstring& fileName, OpenMode mode)
{
    close();
    fileName_ = fileName;
    mode_ = mode;
    failure_ = nullptr;
    lastWasCr_ = false;
    byteSize_ = 0;
    setp(putArea_.get(), putArea_.get() + kPutAreaSize);
    tempPath_.clear();

    const std::string path = Win32::WideCharToMultiByte(fileName);
    targetPath_ = path;
    int fd = -1;
    if (mode == OpenMode::Replace || mode == OpenMode::ReplaceOwnerOnly) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
            // Replace the file the link points to, not the link.
            if (char* real = ::realpath(path.c_str(), nullptr)) {
                targetPath_ = real;
                std::free(real);
            }
        }
        const bool exists = ::stat(targetPath_.c_str(), &info) == 0;
        if (exists && !S_ISREG(info.st_mode)) {
            // A device, a pipe or a folder is written in place, as it stands.
            mode_ = OpenMode::InPlace;
        } else {
            if (exists && ::faccessat(AT_FDCWD, targetPath_.c_str(), W_OK, AT_EACCESS) != 0)
                throw fileError(L"Unable to open file ", L" for output", errno);
            removeStaleTempFiles(targetPath_);
            // Owner-only from its creation: the temporary file is the only one that ever holds the text, and
            // the old file keeps its mode until the rename replaces it.
            const bool ownerOnly = mode == OpenMode::ReplaceOwnerOnly;
            std::random_device random;
            for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
                tempPath_ = tempNameBeside(targetPath_, random);
                fd = ::open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                            exists || ownerOnly ? 0600 : 0666);
                if (fd < 0 && errno != EEXIST)
                    break;
            }
            if (fd < 0) {
                const int error = errno;
                tempPath_.clear();
                throw fileError(L"Unable to open file ", L" for output", error);
            }
            if (exists)
                static_cast<void>(::fchmod(fd, info.st_mode & (ownerOnly ? S_IRUSR | S_IWUSR : 07777)));
        }
    }
    if (mode_ == OpenMode::InPlace) {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0666);
        if (fd < 0)
            throw fileError(L"Unable to open file ", L" for output", errno);
    }
    fd_ = fd;
    uncaughtAtOpen_ = std::uncaught_exceptions();
}

IOError utf16_ofstreambuf::fileError(const wchar_t* what, const wchar_t* afterName, int error) const
{
    std::wstring message = what;
    message += L'"';
    message += fileName_;
    message += L'"';
    message += afterName;
    message += L": ";
    message += errorText(error);
    message += L'\n';
    return IOError(message);
}

void utf16_ofstreambuf::recordFailure(std::exception_ptr failure) noexcept
{
    if (!failure_)
        failure_ = failure;
}

void utf16_ofstreambuf::closeDescriptor() noexcept
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!tempPath_.empty()) {
        ::unlink(tempPath_.c_str());
        tempPath_.clear();
    }
}

void utf16_ofstreambuf::close()
{
    if (fd_ < 0)
        return;
    try {
        encodePutArea();
        flushBytes(true);
    } catch (...) {
        // Recorded; raised below once the file is settled.
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        recordFailure(std::make_exception_ptr(fileError(L"Error closing file ", L"", errno)));
    if (!tempPath_.empty()) {
        if (!failure_ && ::rename(tempPath_.c_str(), targetPath_.c_str()) != 0)
            recordFailure(std::make_exception_ptr(fileError(L"Error closing file ", L"", errno)));
        if (failure_)
            ::unlink(tempPath_.c_str());
        tempPath_.clear();
    }
    if (failure_) {
        std::exception_ptr failure = failure_;
        failure_ = nullptr;
        std::rethrow_exception(failure);
    }
}

void utf16_ofstreambuf::discard() noexcept
{
    if (fd_ < 0)
        return;
    if (tempPath_.empty()) {
        try {
            encodePutArea();
            flushBytes(true);
        } catch (...) {
        }
    }
    closeDescriptor();
    failure_ = nullptr;
}

void utf16_ofstreambuf::closeOnDestruction() noexcept
{
    if (fd_ < 0)
        return;
    if (std::uncaught_exceptions() > uncaughtAtOpen_) {
        discard();
        return;
    }
    try {
        close();
    } catch (...) {
        // Nothing can be reported from a destructor; a replacement was removed.
    }
}

utf16_ofstreambuf::int_type utf16_ofstreambuf::overflow(int_type ch)
{
    encodePutArea(false);
    if (!traits_type::eq_int_type(ch, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(ch);
        pbump(1);
    }
    return traits_type::not_eof(ch);
}

std::streamsize utf16_ofstreambuf::xsputn(const wchar_t* text, std::streamsize count)
{
    std::streamsize left = count;
    while (left > 0) {
        const std::streamsize room = epptr() - pptr();
        const std::streamsize take = left < room ? left : room;
        std::memcpy(pptr(), text, static_cast<std::size_t>(take) * sizeof(wchar_t));
        pbump(static_cast<int>(take));
        text += take;
        left -= take;
        if (pptr() == epptr())
            encodePutArea(false);
    }
    return count;
}

int utf16_ofstreambuf::sync()
{
    encodePutArea(false);
    flushBytes(true);
    return 0;
}

void utf16_ofstreambuf::appendBytes(const char* bytes, std::size_t count)
{
    if (count <= byteRoom()) {
        std::memcpy(byteEnd(), bytes, count);
        byteSize_ += count;
    } else {
        flushBytes(true);
        writeAll(bytes, count);
    }
    if (byteSize_ >= kBlockSize)
        flushBytes(false);
}

std::unique_ptr<TextEncoder> utf16_ofstreambuf::makeEncoder() const
{
    return nullptr;
}

bool utf16_ofstreambuf::writeEncodedPieces(const EncodedText& text, std::size_t first, std::size_t last)
{
    if (first >= last)
        return true;
    if (text.owner_ != this || !text.usable_ || last > text.ends_.size())
        return false;
    // A high surrogate held back for its low one would be encoded alone.
    if (pptr() != pbase() && pptr()[-1] >= 0xD800 && pptr()[-1] <= 0xDBFF)
        return false;
    encodePutArea();
    const EncodedText::PieceEnd& end = text.ends_[last - 1];
    if (!end.anyText)
        return true;
    std::size_t from = 0;
    bool startsText = true;
    if (first != 0) {
        from = text.ends_[first - 1].byteEnd;
        startsText = !text.ends_[first - 1].anyText;
    }
    // The text was encoded as if nothing before it ended with a CR.
    if (startsText && translate_ && lastWasCr_)
        from += text.leadingCr_;
    lastWasCr_ = end.endsWithCr;
    if (end.unmappable)
        noteUnmappableChar();
    appendBytes(text.bytes_.get() + from, end.byteEnd - from);
    return true;
}

void utf16_ofstreambuf::writeEncoded(const char* bytes, std::size_t count)
{
    encodePutArea();
    if (!translate_) {
        appendBytes(bytes, count);
        return;
    }
    // CR before each LF that does not follow a CR, with the CR state of the text before; the runs between line
    // feeds are copied whole.
    const char* const end = bytes + count;
    while (bytes != end) {
        if (byteRoom() < 2)
            flushBytes(true);
        const std::size_t room = byteRoom() - 1;
        const auto left = static_cast<std::size_t>(end - bytes);
        const char* const stop = bytes + (left < room ? left : room);
        const auto* feed = static_cast<const char*>(std::memchr(bytes, '\n', static_cast<std::size_t>(stop - bytes)));
        const char* const runEnd = feed != nullptr ? feed : stop;
        const auto run = static_cast<std::size_t>(runEnd - bytes);
        if (run != 0) {
            std::memcpy(byteEnd(), bytes, run);
            byteSize_ += run;
            lastWasCr_ = runEnd[-1] == '\r';
            bytes = runEnd;
        }
        if (feed != nullptr) {
            // Room for two bytes is left by the run's limit.
            char* out = byteEnd();
            if (!lastWasCr_)
                *out++ = '\r';
            *out++ = '\n';
            byteSize_ = static_cast<std::size_t>(out - bytes_.get());
            lastWasCr_ = false;
            ++bytes;
        }
        if (byteSize_ >= kBlockSize)
            flushBytes(false);
    }
    if (byteSize_ >= kBlockSize)
        flushBytes(false);
}

void utf16_ofstreambuf::encodePutArea(bool final)
{
    const wchar_t* begin = pbase();
    const wchar_t* end = pptr();
    // A pair split by the put area's end is encoded whole with the next put area.
    const bool holdBack = !final && end != begin && end[-1] >= 0xD800 && end[-1] <= 0xDBFF;
    if (holdBack)
        --end;
    const wchar_t held = holdBack ? *end : L'\0';
    // Emptied first: text that fails to encode is dropped, not retried.
    setp(putArea_.get(), putArea_.get() + kPutAreaSize);
    if (begin != end) {
        try {
            if (translate_)
                encodeTranslated(begin, end, lastWasCr_);
            else
                encode(begin, end);
        } catch (...) {
            recordFailure(std::current_exception());
            throw;
        }
    }
    if (holdBack) {
        *pptr() = held;
        pbump(1);
    }
    if (byteSize_ >= kBlockSize)
        flushBytes(false);
}

void utf16_ofstreambuf::encodeTranslated(const wchar_t* begin, const wchar_t* end, bool& lastWasCr)
{
    // The CR state carries over put areas, so CR LF split by a boundary stays one CR LF.
    wchar_t* out = translationArea_.get();
    bool wasCr = lastWasCr;
    for (const wchar_t* pos = begin; pos != end; ++pos) {
        if (*pos == L'\n' && !wasCr)
            *out++ = L'\r';
        *out++ = *pos;
        wasCr = *pos == L'\r';
    }
    lastWasCr = wasCr;
    encode(translationArea_.get(), out);
}

void utf16_ofstreambuf::flushBytes(bool all)
{
    if (!all && byteSize_ > kBlockSize) {
        writeAll(bytes_.get(), kBlockSize);
        std::memmove(bytes_.get(), bytes_.get() + kBlockSize, byteSize_ - kBlockSize);
        byteSize_ -= kBlockSize;
        return;
    }
    const std::size_t size = byteSize_;
    byteSize_ = 0;
    if (size != 0)
        writeAll(bytes_.get(), size);
}

void utf16_ofstreambuf::writeAll(const char* bytes, std::size_t count)
{
    if (fd_ < 0)
        return;
    while (count > 0) {
        const std::ptrdiff_t written = writeFile(fd_, bytes, count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            const int error = written < 0 ? errno : ENOSPC;
            byteSize_ = 0;
            IOError failure = fileError(L"Error writing to file ", L"", error);
            recordFailure(std::make_exception_ptr(failure));
            throw failure;
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
}

std::ptrdiff_t utf16_ofstreambuf::writeFile(int fd, const char* bytes, std::size_t count)
{
    return ::write(fd, bytes, count);
}

} // namespace transcode
