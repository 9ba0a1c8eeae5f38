// Loads a snapshot file into a schema model: the snapshot element table over a file read in blocks or a buffer.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace XmlSaxParser {
class EltTable;
}

namespace orvo::schema {

class Database;

class SnapshotReader {
public:
    /// Called with the whole percentage of the input read so far each time it changes; returning false stops
    /// the load, which then raises XmlSaxParser::SAXCancel.
    using ProgressCallback = bool (*)(void* context, unsigned percent);
    /// Fills the buffer with at most `*count` bytes and sets `*count` to the number filled, fewer only at the
    /// end of the input; returning false stops the load, which then raises XmlSaxParser::SAXCancel.
    using ReadCallback = bool (*)(void* context, char* buffer, unsigned* count);

    /// Reads with the snapshot document's element table.
    SnapshotReader();
    /// Reads with another table whose document handler is a DocumentElt; the table must outlive the reader.
    explicit SnapshotReader(const XmlSaxParser::EltTable& table);

    void setProgressCallback(ProgressCallback callback, void* context);

    /// The model of the file, read in blocks of XmlSaxParser::Parser::kReadBlockSize bytes. Failure: a
    /// transcode::IOError naming the file when it cannot be opened or read (missing, a directory, no right to
    /// read it); the reader's exceptions (XmlSaxParser::SAXParseException with line and column, ...) as they
    /// were raised.
    std::unique_ptr<Database> read(const std::wstring& fileName);
    /// The model of a document held in memory; failures as above, without the file errors.
    std::unique_ptr<Database> read(const char* buffer, std::size_t length);
    /// The model of a document read through the callback, which reports progress itself (the progress
    /// callback is not called); failures as above, with what the callback raises.
    std::unique_ptr<Database> read(ReadCallback source, void* context);

private:
    const XmlSaxParser::EltTable* table_;
    ProgressCallback callback_ = nullptr;
    void* context_ = nullptr;
};

} // namespace orvo::schema
