// What the compare-options and renames files share: reading a file whole, parsing it with an element table,
// and writing it through the replacing UTF-8 stream.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace XmlSaxParser {
class EltHandler;
class EltTable;
} // namespace XmlSaxParser

namespace orvo::delta::settings_file {

/// The file's bytes; a folder, a missing or an unreadable file throws XmlSaxParser::SAXException code 7,
/// "cannot read <kind> file \"<name>\": <reason>".
std::string readWhole(const std::filesystem::path& file, std::wstring_view kind);

/// Parses a UTF-8 document held in memory with `table` and hands its document handler to `take` while the parser
/// still owns it; errors are the exceptions of the XML reading layer.
void parse(const XmlSaxParser::EltTable& table, const char* data, std::size_t size,
           const std::function<void(XmlSaxParser::EltHandler*)>& take);

/// Writes a UTF-8 file through `write`, optionally starting with a byte order mark and with LF written as CR LF.
/// The file is replaced only when complete.
void save(const std::filesystem::path& file, bool byteOrderMark, bool crLf,
          const std::function<void(std::wostream&)>& write);

} // namespace orvo::delta::settings_file
