/*
 * Loads a hexadecimal DES key from a small file on first request, and makes that file when a key
 * is needed for storing. Both accessors call read() while the state is Unread; it ends in Missing,
 * Ready or Broken, and only writingKey() goes on from Missing to create(). Broken is final for the
 * object, so the disk is not tried again and the failure is logged once. A schedule is handed out
 * in Ready alone.
 */
#include "app/LoginKeyFile.h"

#include "foundation/util/AtomicFile.h"
#include "foundation/util/DesKeySchedule.h"
#include "foundation/util/PathText.h"

#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvo {

namespace {

constexpr std::size_t kKeyDigits = 16;
// Room for the digits and a line end or two; anything longer is not a key file.
constexpr std::size_t kMaxFileSize = 64;

std::wstring systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error)).toStdWString();
}

// Plain range tests also take a byte above 0x7F, negative where char is signed, which isxdigit()
// must not be given.
bool isHexDigit(char ch)
{
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

} // namespace

LoginKeyFile::LoginKeyFile(std::filesystem::path file, std::wostream& log) : file_(std::move(file)), log_(log) {}

// Defined here because the header only declares DesKeySchedule, and unique_ptr needs the full type
// to delete it.
LoginKeyFile::~LoginKeyFile() = default;

const util::DesKeySchedule* LoginKeyFile::readingKey()
{
    // A missing file leaves the state at Missing without a log line, so writingKey() can still
    // create the key later.
    if (state_ == State::Unread)
        read();
    return state_ == State::Ready ? schedule_.get() : nullptr;
}

const util::DesKeySchedule* LoginKeyFile::writingKey()
{
    if (state_ == State::Unread)
        read();
    if (state_ == State::Missing)
        create();
    return state_ == State::Ready ? schedule_.get() : nullptr;
}

void LoginKeyFile::fail(const std::wstring& reason)
{
    state_ = State::Broken;
    schedule_.reset();
    log_ << L"Login history: the key file " << util::fromPath(file_) << L" " << reason
         << L"; no password is read or stored in this run" << std::endl;
}

void LoginKeyFile::read()
{
    // Without blocking, so that a pipe or device in its place cannot stall the start.
    const int fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) {
            state_ = State::Missing;
            return;
        }
        fail(L"cannot be read: " + systemError(errno));
        return;
    }
    struct stat status {};
    // Opening a folder for reading succeeds, so the type is checked, on the descriptor rather than
    // on a path that may change meanwhile.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        fail(L"is not a regular file");
        return;
    }
    std::string text;
    char buffer[kMaxFileSize + 1];
    bool failed = false;
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            failed = true;
            break;
        }
        if (count == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(count));
        if (text.size() > kMaxFileSize)
            break;
    }
    // close() may overwrite errno, so it is saved first; the value counts only when failed is set.
    const int readError = errno;
    ::close(fd);
    if (failed) {
        fail(L"cannot be read: " + systemError(readError));
        return;
    }
    // Sixteen digits and "\r\n" make 18 bytes and trim to 16; blanks before the digits stay and
    // fail the check.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    bool valid = text.size() == kKeyDigits;
    for (std::size_t idx = 0; valid && idx < text.size(); ++idx)
        valid = isHexDigit(text[idx]);
    if (!valid) {
        fail(L"does not hold 16 hexadecimal digits");
        return;
    }
    schedule_ = std::make_unique<util::DesKeySchedule>(std::wstring(text.begin(), text.end()));
    state_ = State::Ready;
}

void LoginKeyFile::create()
{
    unsigned char bytes[kKeyDigits / 2];
    std::size_t filled = 0;
    while (filled < sizeof bytes) {
        // getrandom() may be interrupted or deliver fewer bytes than asked, so each round goes on
        // at the offset filled.
        const ssize_t count = ::getrandom(bytes + filled, sizeof bytes - filled, 0);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            fail(L"cannot be created: " + systemError(errno));
            return;
        }
        filled += static_cast<std::size_t>(count);
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const unsigned char byte : bytes) {
        // High half first: 0x3F becomes "3", then "f", so 8 bytes give 16 digits.
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    text += '\n';

    // Written in full beside the target, then linked in place, which never replaces a key that
    // another instance created meanwhile.
    std::error_code ignored;
    std::filesystem::create_directories(file_.parent_path(), ignored);
    util::AtomicFileOptions options;
    options.mode = util::FileMode::OwnerOnly;
    options.sync = true;
    options.neverReplace = true;
    const int error = util::writeFileAtomically(file_.string(), text, options);
    const bool written = error == 0;
    std::fill(text.begin(), text.end(), '\0');
    if (!written) {
        // Another instance was first, so its key is adopted. Missing here means that its file has
        // gone again.
        if (error == EEXIST) {
            read();
            if (state_ == State::Missing)
                fail(L"cannot be created");
            return;
        }
        fail(L"cannot be created: " + systemError(error));
        return;
    }
    // The schedule is built from the file, not from the bytes drawn, so the key in use is the one
    // stored. A Broken state has already been logged by read().
    read();
    if (state_ != State::Ready && state_ != State::Broken)
        fail(L"cannot be read back");
}

} // namespace orvo
