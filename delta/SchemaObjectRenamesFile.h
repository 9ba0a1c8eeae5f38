// Reading and writing whole renames files.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>

namespace orvo::delta {

class SchemaObjectRenames;

/// Parses a renames document held in memory (UTF-8). Null when it holds no "renames" element;
/// errors are the exceptions of the XML reading layer.
std::unique_ptr<SchemaObjectRenames> parseObjectRenames(const char* data, std::size_t size);

/// Reads the file whole and parses it; a missing or unreadable file throws
/// XmlSaxParser::SAXException code 7 naming the file.
std::unique_ptr<SchemaObjectRenames> loadObjectRenamesFile(const std::filesystem::path& file);

/// Writes the renames as a UTF-8 file with `indent` blanks per level, optionally starting with
/// a byte order mark and with LF written as CR LF. The file is replaced only when complete;
/// failures are transcode::IOError or transcode::TranscodeError.
void saveObjectRenamesFile(const std::filesystem::path& file, const SchemaObjectRenames& renames, unsigned indent,
                           bool byteOrderMark, bool crLf);

} // namespace orvo::delta
