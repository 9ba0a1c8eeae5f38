#include "snapshot/SnapshotWriter.h"

#include "foundation/transcode/IOError.h"
#include "foundation/transcode/utf16_ofstream.h"
#include "foundation/xml/Utf8XmlWriter.h"

namespace orvo::schema {

namespace {

constexpr unsigned kUtf8CodePage = 65001;

// The serializer's UTF-8 goes straight into the file's byte buffer, after the text written to the stream.
class EncodedFileSink final : public xml::Utf8XmlWriter::Sink {
public:
    explicit EncodedFileSink(transcode::utf16_ofstream& out) : out_(out) {}
    void write(const char* bytes, std::size_t count) override { out_.writeEncoded(bytes, count); }

private:
    transcode::utf16_ofstream& out_;
};

} // namespace

void SnapshotWriter::setProgressCallback(XmlSerialize::ProgressCallback callback, void* context)
{
    callback_ = callback;
    context_ = context;
}

void SnapshotWriter::write(const std::wstring& fileName, const Database& database, const sql::IdentifierSet* selection,
                           const SnapshotSaveSettings& settings)
{
    transcode::utf16_ofstream out;
    // A file holding link passwords is readable by its owner only, from the temporary file on.
    out.open(fileName, kUtf8CodePage, settings.crLf,
             (settings.options & XmlSerialize::kLinkPasswords) ? transcode::OpenMode::ReplaceOwnerOnly
                                                               : transcode::OpenMode::Replace);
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
}

} // namespace orvo::schema
