/*
 * Reads a settings file into memory, parses such a buffer through an element table, and writes a
 * settings file as UTF-8. Reading and parsing are separate steps, so parse also works on text that
 * never was a file. Read failures and oversized input are reported as SAXException, so callers can
 * handle them like malformed XML.
 */
#include "delta/XmlSettingsFile.h"

#include "foundation/transcode/UtfConversion.h"
#include "foundation/transcode/utf16_ofstream.h"
#include "foundation/util/PathText.h"
#include "foundation/xml/Parser.h"
#include "foundation/xml/SAXException.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

namespace orvo::delta::settings_file {
namespace {

std::wstring wideName(const std::filesystem::path& file)
{
    return util::fromPath(file);
}

[[noreturn]] void throwUnreadable(const std::filesystem::path& file, std::wstring_view kind, const std::string& reason)
{
    std::wstring message = L"cannot read ";
    message.append(kind);
    message += L" file \"" + wideName(file) + L"\": " + transcode::toWString(reason.data(), reason.size());
    throw XmlSaxParser::SAXException(XmlSaxParser::SaxErrorCode::NotXml, 0, message);
}

} // namespace

std::string readWhole(const std::filesystem::path& file, std::wstring_view kind)
{
    std::error_code error;
    // The overload with an error code does not throw. A missing file gives false here and fails at
    // the open below, where errno supplies the reason.
    if (std::filesystem::is_directory(file, error))
        throwUnreadable(file, kind, "it is a folder");
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throwUnreadable(file, kind, std::strerror(errno));
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throwUnreadable(file, kind, "read error");
    return content;
}

void parse(const XmlSaxParser::EltTable& table, const char* data, std::size_t size,
           const std::function<void(XmlSaxParser::EltHandler*)>& take)
{
    // The parser takes an unsigned length; without this check the cast would wrap and only part of
    // the data would be parsed.
    if (size > std::numeric_limits<unsigned>::max())
        throw XmlSaxParser::SAXException(XmlSaxParser::SaxErrorCode::NotXml, 0, L"input file is too large");
    XmlSaxParser::Parser parser(table);
    parser.parse(data, static_cast<unsigned>(size));
    // The handler belongs to the local parser, so take must copy what it needs and not keep the
    // pointer.
    take(parser.getDocumentEltHandler());
}

void save(const std::filesystem::path& file, bool byteOrderMark, bool crLf,
          const std::function<void(std::wostream&)>& write)
{
    transcode::utf16_ofstream out;
    out.open(wideName(file), transcode::kUtf8CodePage, crLf);
    if (byteOrderMark)
        out.put(L'\uFEFF');
    write(out);
    // Reached only if write returned; an exception from it skips this call.
    out.close();
}

} // namespace orvo::delta::settings_file
