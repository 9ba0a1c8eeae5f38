// The writer of libraries.
#include "snapshot/XmlSerialize.h"

#include "foundation/xml/Utf8XmlWriter.h"
#include "schema/Library.h"
#include "snapshot/XmlSerializeLayout.h"

namespace orvo::schema {

using namespace snapshotlayout;

// Writes one library as an XML element, with its name and file details as attributes and its
// dependencies, grants and optional DDL text inside. What goes inside is worked out first, because
// a library with nothing to hold ends as an empty element and returns before the child writers.
// That early test must cover whatever the later calls may write.
void XmlSerialize::writeLibrary(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options, const Library& library,
                                const std::wstring* ddl)
{
    const bool nested = !library.getDependencies().empty() || grantsToWrite(options, library.getGrants()) || ddl;
    openTag(out, depth, "library");
    writeObjectName(out, options, library);
    writeWhenNotEmpty(out, "file-name", library.getFileName());
    writeWhenNotEmpty(out, "agent-database-link", library.getAgentDatabaseLink());
    xml::writeAttribute(out, "dynamic", library.isDynamic());
    xml::writeAttribute(out, "valid", library.isValid());
    closeStartOrEmpty(out, nested);
    if (!nested)
        return;
    writeDependencies(out, depth + 1, library.getDependencies(), library.getSchemaName());
    writeGrants(out, depth + 1, options, library.getGrants());
    writeObjectEnd(out, depth, "library", ddl);
}

} // namespace orvo::schema
