#include "snapshot/SnapshotWriter.h"

#include "foundation/transcode/IOError.h"
#include "foundation/transcode/Win32Text.h"
#include "foundation/transcode/utf16_ofstream.h"
#include "foundation/xml/Utf8XmlWriter.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace orvo::schema {

namespace {

constexpr unsigned kUtf8CodePage = 65001;
constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;

transcode::IOError fileError(const std::wstring& fileName, int error)
{
    return transcode::IOError(L"Unable to open file \"" + fileName + L"\" for output: " +
                              Win32::MultiByteToWideChar(std::generic_category().message(error).c_str()) + L"\n");
}

// A file holding passwords is created for its owner only. The replacement that the stream writes takes the
// mode of the file it replaces, so the target is made (or created) owner-only before anything is written.
// Returns true when the target was created here and must go again should the save fail.
bool restrictToOwner(const std::wstring& fileName)
{
    const std::string path = Win32::WideCharToMultiByte(fileName);
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (S_ISREG(info.st_mode) && ::chmod(path.c_str(), info.st_mode & kOwnerOnly) != 0)
            throw fileError(fileName, errno);
        return false;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kOwnerOnly);
    if (fd < 0)
        throw fileError(fileName, errno);
    ::close(fd);
    return true;
}

// The serializer's UTF-8 goes straight into the file's byte buffer, after the text written to the stream.
class EncodedFileSink final : public xml::Utf8XmlWriter::Sink {
public:
    explicit EncodedFileSink(transcode::utf16_ofstream& out) : out_(out) {}
    void write(const char* bytes, std::size_t count) override { out_.writeEncoded(bytes, count); }

private:
    transcode::utf16_ofstream& out_;
};

void removeFile(const std::wstring& fileName) noexcept
{
    try {
        ::unlink(Win32::WideCharToMultiByte(fileName).c_str());
    } catch (...) {
        // Nothing more can be done for a placeholder that cannot be named.
    }
}

} // namespace

void SnapshotWriter::setProgressCallback(XmlSerialize::ProgressCallback callback, void* context)
{
    callback_ = callback;
    context_ = context;
}

void SnapshotWriter::write(const std::wstring& fileName, const Database& database, const sql::IdentifierSet* selection,
                           const SnapshotSaveSettings& settings)
{
    const bool placeholder = (settings.options & XmlSerialize::kLinkPasswords) && restrictToOwner(fileName);
    try {
        transcode::utf16_ofstream out;
        out.open(fileName, kUtf8CodePage, settings.crLf, transcode::OpenMode::Replace);
        if (settings.byteOrderMark)
            out.put(L'\uFEFF');
        EncodedFileSink sink(out);
        xml::Utf8XmlWriter writer(sink);
        XmlSerialize serializer;
        serializer.setProgressCallback(callback_, context_);
        serializer.serializeDatabase(writer, settings.comment, settings.options, database, selection);
        writer.flush();
        out.flush();
        if (!out)
            throw transcode::IOError(L"Error writing file \"" + fileName + L"\"\n");
        out.close();
    } catch (...) {
        if (placeholder)
            removeFile(fileName);
        throw;
    }
}

} // namespace orvo::schema
