#include "delta/SchemaObjectRenamesFile.h"

#include "delta/ObjRenamesDocumentElt.h"
#include "delta/ObjRenamesEltTable.h"
#include "delta/SchemaObjectRenames.h"
#include "foundation/transcode/UtfConversion.h"
#include "foundation/transcode/utf16_ofstream.h"
#include "foundation/xml/Parser.h"
#include "foundation/xml/SAXException.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

namespace orvo::delta {
namespace {

constexpr unsigned kUtf8CodePage = 65001;

std::wstring wideName(const std::filesystem::path& file)
{
    const std::string name = file.string();
    return transcode::toWString(name.data(), name.size());
}

[[noreturn]] void throwUnreadable(const std::filesystem::path& file, const std::string& reason)
{
    throw XmlSaxParser::SAXException(7, 0,
                                     L"cannot read renames file \"" + wideName(file) + L"\": " +
                                         transcode::toWString(reason.data(), reason.size()));
}

} // namespace

std::unique_ptr<SchemaObjectRenames> parseObjectRenames(const char* data, std::size_t size)
{
    if (size > std::numeric_limits<unsigned>::max())
        throw XmlSaxParser::SAXException(7, 0, L"input file is too large");
    XmlSaxParser::Parser parser(getObjRenamesEltTable());
    parser.parse(data, static_cast<unsigned>(size));
    return static_cast<ObjRenamesDocumentElt*>(parser.getDocumentEltHandler())->releaseObjectRenames();
}

std::unique_ptr<SchemaObjectRenames> loadObjectRenamesFile(const std::filesystem::path& file)
{
    std::error_code error;
    if (std::filesystem::is_directory(file, error))
        throwUnreadable(file, "it is a folder");
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throwUnreadable(file, std::strerror(errno));
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throwUnreadable(file, "read error");
    return parseObjectRenames(content.data(), content.size());
}

void saveObjectRenamesFile(const std::filesystem::path& file, const SchemaObjectRenames& renames, unsigned indent,
                           bool byteOrderMark, bool crLf)
{
    transcode::utf16_ofstream out;
    out.open(wideName(file), kUtf8CodePage, crLf);
    if (byteOrderMark)
        out.put(L'\uFEFF');
    renames.saveToFile(out, indent, nullptr);
    out.close();
}

} // namespace orvo::delta
