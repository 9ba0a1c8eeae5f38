// Reading and writing whole compare-options files.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>

namespace orvo::delta {

class CompareOptions;

/// Parses a compare-options document held in memory (UTF-8). Null when it holds no
/// "compare-options" element; errors are the exceptions of the XML reading layer.
std::unique_ptr<CompareOptions> parseCompareOptions(const char* data, std::size_t size);

/// Reads the file whole and parses it; a missing or unreadable file throws
/// XmlSaxParser::SAXException code 7 naming the file.
std::unique_ptr<CompareOptions> loadCompareOptionsFile(const std::filesystem::path& file);

/// Writes the options as a UTF-8 file with `indent` blanks per level, optionally starting with
/// a byte order mark and with LF written as CR LF. The file is replaced only when complete;
/// failures are transcode::IOError or transcode::TranscodeError.
void saveCompareOptionsFile(const std::filesystem::path& file, const CompareOptions& options, unsigned indent,
                            bool byteOrderMark, bool crLf);

} // namespace orvo::delta
