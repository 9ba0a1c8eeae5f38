// The writer of stored procedures and functions.
#include "snapshot/XmlSerialize.h"

#include "foundation/xml/Utf8XmlWriter.h"
#include "schema/StoredProgram.h"
#include "snapshot/XmlSerializeLayout.h"

namespace orvo::schema {

using namespace snapshotlayout;

// Writes a standalone program, with the tag chosen by the caller, as an element that holds source,
// dependencies, grants and DDL in this order. The start tag is closed without looking for children
// first, so a program without any still gets separate start and end tags.
void XmlSerialize::writeStoredProgram(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options, const char* tag,
                                      const StoredProgram& program, const std::wstring* ddl)
{
    openTag(out, depth, tag);
    writeObjectName(out, options, program);
    writeWhenFalse(out, "valid", program.isValid());
    closeTag(out);
    const unsigned inner = depth + 1;
    if (program.hasSource())
        writeSource(out, inner, program);
    writeDependencies(out, inner, program.getDependencies(), program.getSchemaName());
    writeGrants(out, inner, options, program.getGrants());
    writeObjectEnd(out, depth, tag, ddl);
}

} // namespace orvo::schema
