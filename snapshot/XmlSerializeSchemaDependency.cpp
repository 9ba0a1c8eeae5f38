// The writer of an object's dependencies.
#include "snapshot/XmlSerialize.h"

#include "foundation/xml/Utf8XmlWriter.h"
#include "schema/DbObject.h"
#include "schema/SchemaDependency.h"
#include "schema/SchemaDependencyColl.h"
#include "snapshot/XmlSerializeLayout.h"

namespace orvo::schema {

using namespace snapshotlayout;

// Lists what an object depends on as one element per dependency inside a common parent. An empty
// collection writes nothing at all, so callers may call this unconditionally and need no empty
// parent. The holder's schema serves as the default owner, which keeps references within one
// schema short.
void XmlSerialize::writeDependencies(xml::Utf8XmlWriter& out, unsigned depth, const SchemaDependencyColl& dependencies,
                                     const sql::Identifier& holderSchema)
{
    if (dependencies.empty())
        return;
    bareStartTag(out, depth, "dependencies");
    for (unsigned index = 0; index < dependencies.getCount(); ++index) {
        const SchemaDependency& dependency = *dependencies.getDependency(index);
        openTag(out, depth + 1, "depends-on");
        // A missing owner means the holder's schema: with holder HR, a dependency on HR.EMP has
        // only its name, one on SYS.DUAL also its owner.
        if (dependency.getOwner() != holderSchema)
            xml::writeAttribute(out, "owner", dependency.getOwner());
        xml::writeAttribute(out, "name", dependency.getName());
        xml::writeAttribute(out, "type", DbObject::getTypeName(dependency.getType()));
        writeWhenNotEmpty(out, "database-link", dependency.getDatabaseLink());
        writeWhenFalse(out, "hard", dependency.isHard());
        closeEmpty(out);
    }
    endTag(out, depth, "dependencies");
}

} // namespace orvo::schema
