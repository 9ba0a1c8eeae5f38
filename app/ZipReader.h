// Read-only access to the entries of a zip archive.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

typedef struct zip zip_t;
typedef struct zip_file zip_file_t;

namespace orvo {

/// A damaged archive or entry; the reason is the library's text or ours.
class ZipError : public std::runtime_error {
public:
    explicit ZipError(const std::wstring& reason);
    const std::wstring& reason() const noexcept { return reason_; }

private:
    std::wstring reason_;
};

struct ZipEntryInfo {
    /// As the archive stores it (UTF-8); never a path to use as it stands.
    std::string name;
    /// The size the entry's header states.
    std::uint64_t size = 0;
};

/// One entry, read in blocks; never reads past the size its header states.
class ZipEntryReader {
public:
    /// Raises ZipError when the entry cannot be opened, or when its first block cannot begin a UTF-8 XML document
    /// (a snapshot): that is checked before any byte is handed out, so that a crafted entry is never unpacked.
    ZipEntryReader(zip_t* archive, std::uint64_t index);
    ~ZipEntryReader();
    ZipEntryReader(const ZipEntryReader&) = delete;
    ZipEntryReader& operator=(const ZipEntryReader&) = delete;

    /// Reads the next block of at most `left` bytes (the stated bytes not read yet) and returns its
    /// length; 0 at the end. An entry shorter or longer than stated raises ZipError.
    std::size_t readBlock(char* buffer, std::uint64_t left);

private:
    friend class ZipReader;
    /// Without the check of the first block, for entries that need not be XML.
    ZipEntryReader(zip_t* archive, std::uint64_t index, bool checkFirstBlock);
    /// Fills the buffer from the entry as far as it goes; returns the length read.
    std::size_t fill(char* buffer, std::size_t length);

    zip_file_t* entry_;
    /// The first block, read ahead for its check and handed out before the rest.
    std::string first_;
    std::size_t firstHandedOut_ = 0;
};

class ZipReader {
public:
    /// Opens the archive read-only; isOpen() tells whether that worked.
    explicit ZipReader(const std::wstring& path);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    bool isOpen() const noexcept { return archive_ != nullptr; }
    /// Why the archive did not open; empty when it did.
    const std::wstring& openError() const noexcept { return openError_; }
    zip_t* archive() const noexcept { return archive_; }

    /// 0 when the archive is not open.
    std::uint64_t entryCount() const;
    /// Raises ZipError when the entry's name or size is not known.
    ZipEntryInfo entryInfo(std::uint64_t index) const;
    /// The whole entry; one whose header states more than maxSize raises ZipError before anything is read.
    std::string readEntry(std::uint64_t index, std::uint64_t maxSize) const;

private:
    zip_t* archive_ = nullptr;
    std::wstring openError_;
};

} // namespace orvo
