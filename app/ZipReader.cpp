/*
 * Opens a zip archive through libzip and reads its entries in blocks, holding them to the size
 * their headers state. ZipReader owns the archive handle and looks up names and sizes;
 * ZipEntryReader owns one open entry inside it and is meant to be gone before the ZipReader is.
 * The caller of readBlock keeps count: it starts with the stated size, subtracts what each call
 * returns and goes on until it gets 0, since the check for excess bytes runs in that last call.
 */
#include "app/ZipReader.h"

#include "app/FileUtils.h"

#include <QString>

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace orvo {

namespace {

constexpr std::size_t kReadBlock = 32768;

std::wstring zipText(const char* text)
{
    return QString::fromUtf8(text != nullptr ? text : "").toStdWString();
}

std::string zipUtf8(const std::wstring& text)
{
    return QString::fromStdWString(text).toStdString();
}

// Why the first block of an entry cannot begin a snapshot, or null. The reader takes UTF-8 documents that start
// with their first tag (after a byte order mark), and no XML text holds a NUL byte: a zip of zeros or of anything
// else is refused here, before gigabytes are unpacked for the parser to refuse at its first byte.
const wchar_t* firstBlockFault(std::string_view block)
{
    // An empty entry passes here; a lone byte order mark does not, as nothing is left after it.
    if (block.empty())
        return nullptr;
    if (block.starts_with("\xFF\xFE") || block.starts_with("\xFE\xFF"))
        return L"its entry is a UTF-16 document; only UTF-8 documents can be read.";
    const std::string_view text = block.starts_with("\xEF\xBB\xBF") ? block.substr(3) : block;
    // The first character has to be '<', so leading spaces or a line break are refused too.
    if (text.empty() || text.front() != '<' || text.find('\0') != std::string_view::npos)
        return L"its entry is not an XML document.";
    return nullptr;
}

} // namespace

ZipError::ZipError(const std::wstring& reason) : std::runtime_error(zipUtf8(reason)), reason_(reason) {}

ZipEntryReader::ZipEntryReader(zip_t* archive, std::uint64_t index) : ZipEntryReader(archive, index, true) {}

ZipEntryReader::ZipEntryReader(zip_t* archive, std::uint64_t index, bool checkFirstBlock)
    : entry_(zip_fopen_index(archive, index, 0))
{
    if (entry_ == nullptr)
        throw ZipError(zipText(zip_strerror(archive)));
    if (!checkFirstBlock)
        return;
    try {
        first_.resize(kReadBlock);
        // Cut to the length read: an entry of 500 bytes leaves first_ at 500, not 32768.
        first_.resize(fill(first_.data(), first_.size()));
        if (const wchar_t* reason = firstBlockFault(first_))
            throw ZipError(reason);
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the entry is closed here.
        zip_fclose(entry_);
        throw;
    }
}

ZipEntryReader::~ZipEntryReader()
{
    zip_fclose(entry_);
}

std::size_t ZipEntryReader::fill(char* buffer, std::size_t length)
{
    std::size_t filled = 0;
    while (filled < length) {
        // zip_fread may return fewer bytes than asked, so the loop goes on until the buffer is
        // full or the entry ends.
        const zip_int64_t got = zip_fread(entry_, buffer + filled, length - filled);
        if (got < 0)
            throw ZipError(zipText(zip_file_strerror(entry_)));
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    return filled;
}

// The buffer needs room for the smaller of left and 32768 bytes. For a checked entry of 40000, the
// first call hands out the 32768 bytes read ahead, the next reads up to 7232, and the call with
// left 0 looks for excess.
std::size_t ZipEntryReader::readBlock(char* buffer, std::uint64_t left)
{
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, kReadBlock));
    const std::size_t ahead = first_.size() - firstHandedOut_;
    if (want == 0) {
        // The header's size is not trusted: one byte more is damage.
        char probe = 0;
        // Bytes still held from the first block are excess already; otherwise one is read to find
        // out.
        const zip_int64_t extra = ahead > 0 ? 1 : zip_fread(entry_, &probe, 1);
        if (extra < 0)
            throw ZipError(zipText(zip_file_strerror(entry_)));
        if (extra > 0)
            throw ZipError(L"its entry is longer than its header states.");
        return 0;
    }
    if (ahead > 0) {
        const std::size_t piece = std::min(ahead, want);
        std::memcpy(buffer, first_.data() + firstHandedOut_, piece);
        firstHandedOut_ += piece;
        return piece;
    }
    const zip_int64_t got = zip_fread(entry_, buffer, want);
    if (got < 0)
        throw ZipError(zipText(zip_file_strerror(entry_)));
    if (got == 0)
        throw ZipError(L"its entry is shorter than its header states.");
    return static_cast<std::size_t>(got);
}

ZipReader::ZipReader(const std::wstring& path)
{
    int error = 0;
    archive_ = zip_open(toLocalPath(path).c_str(), ZIP_RDONLY, &error);
    if (archive_ == nullptr) {
        zip_error_t detail;
        zip_error_init_with_code(&detail, error);
        openError_ = zipText(zip_error_strerror(&detail));
        zip_error_fini(&detail);
    }
}

ZipReader::~ZipReader()
{
    if (archive_ != nullptr)
        zip_discard(archive_);
}

std::uint64_t ZipReader::entryCount() const
{
    if (archive_ == nullptr)
        return 0;
    const zip_int64_t entries = zip_get_num_entries(archive_, 0);
    return entries < 0 ? 0 : static_cast<std::uint64_t>(entries);
}

ZipEntryInfo ZipReader::entryInfo(std::uint64_t index) const
{
    zip_stat_t entry;
    zip_stat_init(&entry);
    // libzip marks in valid which fields it filled, so name and size are used once their bits are
    // set.
    if (archive_ == nullptr || zip_stat_index(archive_, index, 0, &entry) != 0 || (entry.valid & ZIP_STAT_SIZE) == 0 ||
        (entry.valid & ZIP_STAT_NAME) == 0 || entry.name == nullptr)
        throw ZipError(archive_ != nullptr ? zipText(zip_strerror(archive_)) : std::wstring(L"not open."));
    return ZipEntryInfo{entry.name, entry.size};
}

std::string ZipReader::readEntry(std::uint64_t index, std::uint64_t maxSize) const
{
    const ZipEntryInfo info = entryInfo(index);
    if (info.size > maxSize)
        throw ZipError(L"its entry is larger than allowed.");
    ZipEntryReader entry(archive_, index, false);
    std::string bytes(static_cast<std::size_t>(info.size), '\0');
    std::uint64_t done = 0;
    // readBlock returns 0 only when nothing is left, so the loop ends with a full buffer and the
    // check for excess bytes done.
    while (const std::size_t got = entry.readBlock(bytes.data() + done, info.size - done))
        done += got;
    return bytes;
}

} // namespace orvo
