/*
 * Loads a snapshot document from a file, a memory buffer or a caller's own source and returns it
 * as a Database. Each overload ends in the same parse step, which pulls blocks through a read
 * callback and an untyped context pointer. The file and buffer sources sit on the caller's stack
 * for the whole parse and pass each block's size to a progress counter, whose answer becomes the
 * callback's result. Failures to open or read a file are thrown as IOError with the system's
 * reason in the text.
 */
#include "snapshot/SnapshotReader.h"

#include "foundation/transcode/IOError.h"
#include "foundation/transcode/Win32Text.h"
#include "foundation/util/RegularFile.h"
#include "foundation/xml/Parser.h"
#include "schema/Database.h"
#include "snapshot/DocumentElt.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/NamePool.h"
#include "snapshot/SnapshotEltTable.h"
#include "snapshot/TypePool.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace orvo::schema {

namespace {

std::wstring reason(int error)
{
    return Win32::MultiByteToWideChar(std::generic_category().message(error).c_str());
}

transcode::IOError openError(const std::wstring& fileName, int error)
{
    return transcode::IOError(L"Unable to open file \"" + fileName + L"\" for input: " + reason(error) + L"\n");
}

transcode::IOError readError(const std::wstring& fileName, int error)
{
    return transcode::IOError(L"Error reading file \"" + fileName + L"\": " + reason(error) + L"\n");
}

// Counts the bytes handed to the parser and reports the whole percentage of the total when it changes.
class Progress {
public:
    Progress(SnapshotReader::ProgressCallback callback, void* context, std::uint64_t total)
        : callback_(callback), context_(context), total_(total)
    {
    }

    /// False when the callback asks to stop.
    bool advance(std::uint64_t count)
    {
        done_ += count;
        if (!callback_ || total_ == 0)
            return true;
        // A file that grows while it is read still reports at most 100.
        const auto percent = static_cast<unsigned>(done_ >= total_ ? 100 : done_ * 100 / total_);
        // Since last_ starts at 0, 0 percent is not reported. With a total of 300 bytes, 2 bytes
        // give 0 and stay silent, while the third gives 1 and calls back.
        if (percent == last_)
            return true;
        last_ = percent;
        return callback_(context_, percent);
    }

private:
    SnapshotReader::ProgressCallback callback_;
    void* context_;
    std::uint64_t total_;
    std::uint64_t done_ = 0;
    unsigned last_ = 0;
};

struct BufferSource {
    const char* data;
    std::size_t left;
    Progress progress;

    // On entry count holds the room in the buffer, on return the bytes delivered. With 10 bytes
    // left and room for 4, successive calls deliver 4, 4, 2 and then 0.
    static bool read(void* context, char* buffer, unsigned* count)
    {
        auto& self = *static_cast<BufferSource*>(context);
        const std::size_t piece = self.left < *count ? self.left : *count;
        // A null buffer arrives with left at 0, so memcpy is not called with a null source.
        if (piece > 0)
            std::memcpy(buffer, self.data, piece);
        self.data += piece;
        self.left -= piece;
        *count = static_cast<unsigned>(piece);
        return self.progress.advance(piece);
    }
};

class FileSource {
public:
    // The members are initialized in declaration order, and size() needs an open fd_, so fd_ must
    // stay declared before progress_. If open throws, the destructor does not run, so close never
    // sees a failed descriptor.
    FileSource(const std::wstring& fileName, SnapshotReader::ProgressCallback callback, void* context)
        : fileName_(fileName), fd_(open(fileName)), progress_(callback, context, size())
    {
    }
    ~FileSource() { ::close(fd_); }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    // The parser takes a block shorter than asked for as the last one, so a block is filled up to the end of
    // the file.
    static bool read(void* context, char* buffer, unsigned* count)
    {
        auto& self = *static_cast<FileSource*>(context);
        unsigned filled = 0;
        while (filled < *count) {
            // A read may return less than asked for: after 1000 of 4096 bytes, the next pass asks
            // for the other 3096 behind them.
            const ssize_t got = ::read(self.fd_, buffer + filled, *count - filled);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                throw readError(self.fileName_, errno);
            if (got == 0)
                break;
            filled += static_cast<unsigned>(got);
        }
        *count = filled;
        return self.progress_.advance(filled);
    }

private:
    // A FIFO named by mistake is refused rather than waited on.
    static int open(const std::wstring& fileName)
    {
        const std::string path = Win32::WideCharToMultiByte(fileName);
        int error = 0;
        std::uint64_t size = 0;
        const int fd = orvo::util::openRegularFileForReading(path, error, size);
        if (fd < 0)
            throw openError(fileName, error);
        return fd;
    }

    // Gives 0 for an empty file or when fstat fails. That turns off progress reports, but reading
    // goes on.
    std::uint64_t size() const
    {
        struct stat info {};
        return ::fstat(fd_, &info) == 0 && info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
    }

    // Refers to the caller's string, which must outlive this object.
    const std::wstring& fileName_;
    int fd_;
    Progress progress_;
};

std::unique_ptr<Database> parse(const XmlSaxParser::EltTable& table, XmlSaxParser::ReadCallback read, void* context)
{
    // Names and data types met again during this load share one value.
    const NamePool names;
    // Both pools are declared before the parser, so they are destroyed after it.
    const TypePool types;
    XmlSaxParser::Parser parser(table);
    parser.setMaxTextLength(kMaxTextLength);
    parser.parse(read, context);
    // The cast is unchecked, so the table must have a DocumentElt handle the document element. The
    // database is taken out before the parser is destroyed.
    return static_cast<DocumentElt*>(parser.getDocumentEltHandler())->releaseDatabase();
}

} // namespace

SnapshotReader::SnapshotReader() : table_(&getSnapshotEltTable()) {}

// Only the address is kept, so the table must outlive the reader.
SnapshotReader::SnapshotReader(const XmlSaxParser::EltTable& table) : table_(&table) {}

void SnapshotReader::setProgressCallback(ProgressCallback callback, void* context)
{
    callback_ = callback;
    context_ = context;
}

std::unique_ptr<Database> SnapshotReader::read(const std::wstring& fileName)
{
    FileSource source(fileName, callback_, context_);
    return parse(*table_, &FileSource::read, &source);
}

std::unique_ptr<Database> SnapshotReader::read(const char* buffer, std::size_t length)
{
    BufferSource source{buffer, buffer ? length : 0, Progress(callback_, context_, buffer ? length : 0)};
    return parse(*table_, &BufferSource::read, &source);
}

// Progress is not counted here, so the callback set on the reader is not called. The source has to
// fill each block until its data ends, since a short one counts as the last.
std::unique_ptr<Database> SnapshotReader::read(ReadCallback source, void* context)
{
    return parse(*table_, source, context);
}

} // namespace orvo::schema
