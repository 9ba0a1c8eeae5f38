#include "snapshot/SnapshotWriter.h"

#include "foundation/transcode/IOError.h"
#include "foundation/transcode/utf16_ofstream.h"
#include "foundation/xml/Utf8XmlWriter.h"

namespace orvo::schema {

namespace {

// The serializer's UTF-8 goes straight into the file's byte buffer, after the text written to the stream. The file
// is opened when the first bytes arrive: by then the formatting threads are at work, and opening it (the checks,
// the temporary name, the clean-up of stale temporary files) overlaps their formatting.
class EncodedFileSink final : public xml::Utf8XmlWriter::Sink {
public:
    EncodedFileSink(transcode::utf16_ofstream& out, const std::wstring& fileName, const SnapshotSaveSettings& settings)
        : out_(out), fileName_(fileName), settings_(settings)
    {
    }

    void write(const char* bytes, std::size_t count) override
    {
        open();
        out_.writeEncoded(bytes, count);
    }

    void open()
    {
        if (opened_)
            return;
        // A file holding link passwords is readable by its owner only, from the temporary file on.
        out_.open(fileName_, transcode::kUtf8CodePage, settings_.crLf,
                  (settings_.options & XmlSerialize::kLinkPasswords) ? transcode::OpenMode::ReplaceOwnerOnly
                                                                     : transcode::OpenMode::Replace);
        if (settings_.byteOrderMark)
            out_.put(L'\uFEFF');
        opened_ = true;
    }

private:
    transcode::utf16_ofstream& out_;
    const std::wstring& fileName_;
    const SnapshotSaveSettings& settings_;
    bool opened_ = false;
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
    EncodedFileSink sink(out, fileName, settings);
    xml::Utf8XmlWriter writer(sink);
    XmlSerialize serializer;
    serializer.setProgressCallback(callback_, context_);
    serializer.serializeDatabase(writer, settings.comment, settings.options, database, selection);
    writer.flush();
    sink.open();
    out.flush();
    if (!out)
        throw transcode::IOError(L"Error writing file \"" + fileName + L"\"\n");
    out.close();
}

} // namespace orvo::schema
