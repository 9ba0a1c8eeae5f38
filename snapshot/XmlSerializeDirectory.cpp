// The writer of directories.
#include "snapshot/XmlSerialize.h"

#include "foundation/xml/Utf8XmlWriter.h"
#include "schema/Directory.h"
#include "snapshot/XmlSerializeLayout.h"

namespace orvo::schema {

using namespace snapshotlayout;

// Writes a directory as one element whose path is an attribute, present even when empty, and whose
// dependencies, grants and DDL are children.
void XmlSerialize::writeDirectory(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                                  const Directory& directory, const std::wstring* ddl)
{
    // Must cover each kind of child written below: when it is false the element ends as " />" and
    // the function returns before any of them.
    const bool nested = !directory.getDependencies().empty() || grantsToWrite(options, directory.getGrants()) || ddl;
    openTag(out, depth, "directory");
    writeObjectName(out, options, directory);
    xml::writeAttribute(out, "path-name", directory.getPathName());
    closeStartOrEmpty(out, nested);
    if (!nested)
        return;
    writeDependencies(out, depth + 1, directory.getDependencies(), directory.getSchemaName());
    writeGrants(out, depth + 1, options, directory.getGrants());
    writeObjectEnd(out, depth, "directory", ddl);
}

} // namespace orvo::schema
