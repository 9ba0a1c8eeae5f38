/*
 * Connects the renames with their XML files: loading reads the whole content and parses it from
 * memory, saving lets the renames write themselves to the stream that the settings file layer
 * provides. Both loading paths end in the same parse function, and the caller owns the result.
 */
#include "delta/SchemaObjectRenamesFile.h"

#include "delta/ObjRenamesDocumentElt.h"
#include "delta/ObjRenamesEltTable.h"
#include "delta/SchemaObjectRenames.h"
#include "delta/XmlSettingsFile.h"

#include <string>

namespace orvo::delta {

std::unique_ptr<SchemaObjectRenames> parseObjectRenames(const char* data, std::size_t size)
{
    std::unique_ptr<SchemaObjectRenames> renames;
    // The callback takes the renames out of the document handler; the cast relies on the element
    // table supplying an ObjRenamesDocumentElt as document.
    settings_file::parse(getObjRenamesEltTable(), data, size, [&renames](XmlSaxParser::EltHandler* document) {
        renames = static_cast<ObjRenamesDocumentElt*>(document)->releaseObjectRenames();
    });
    return renames;
}

std::unique_ptr<SchemaObjectRenames> loadObjectRenamesFile(const std::filesystem::path& file)
{
    const std::string content = settings_file::readWhole(file, L"renames");
    return parseObjectRenames(content.data(), content.size());
}

void saveObjectRenamesFile(const std::filesystem::path& file, const SchemaObjectRenames& renames, unsigned indent,
                           bool byteOrderMark, bool crLf)
{
    settings_file::save(file, byteOrderMark, crLf,
                        [&](std::wostream& out) { renames.saveToFile(out, indent, nullptr); });
}

} // namespace orvo::delta
