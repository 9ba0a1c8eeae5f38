// The writer of synonyms.
#include "snapshot/XmlSerialize.h"

#include "foundation/xml/Utf8XmlWriter.h"
#include "schema/Synonym.h"
#include "snapshot/XmlSerializeLayout.h"

namespace orvo::schema {

using namespace snapshotlayout;

// Writes a synonym as one element whose attributes name the target, leaving out what the synonym's
// own schema and name already tell. It becomes a parent element only for dependencies or DDL;
// grants are not written here.
void XmlSerialize::writeSynonym(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options, const Synonym& synonym,
                                const std::wstring* ddl)
{
    const bool nested = !synonym.getDependencies().empty() || ddl;
    openTag(out, depth, "synonym");
    writeObjectName(out, options, synonym);
    const sql::Identifier& targetOwner = synonym.getObjectOwner(nullptr);
    if (targetOwner != synonym.getSchemaName())
        xml::writeAttribute(out, "object-owner", targetOwner);
    // A synonym HR.EMP for SCOTT.EMP therefore has an object-owner but no object-name, since both
    // names are EMP.
    if (synonym.getObjectName() != synonym.getName())
        xml::writeAttribute(out, "object-name", synonym.getObjectName());
    writeWhenNotEmpty(out, "database-link", synonym.getDatabaseLink());
    closeStartOrEmpty(out, nested);
    if (!nested)
        return;
    writeDependencies(out, depth + 1, synonym.getDependencies(), synonym.getSchemaName());
    writeObjectEnd(out, depth, "synonym", ddl);
}

} // namespace orvo::schema
