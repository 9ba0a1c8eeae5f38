// The writer of user-defined types.
#include "snapshot/XmlSerialize.h"

#include "foundation/xml/Utf8XmlWriter.h"
#include "schema/UDT.h"
#include "schema/UDTBody.h"
#include "schema/UDTDecl.h"
#include "snapshot/XmlSerializeLayout.h"

namespace orvo::schema {

using namespace snapshotlayout;

void XmlSerialize::writeUdt(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options, const UDT& type,
                            const std::wstring* ddl)
{
    openTag(out, depth, "udt");
    writeObjectName(out, options, type);
    closeTag(out);
    const unsigned inner = depth + 1;
    // The specification and the body are each optional, so a type with neither still produces its
    // element with the name attributes.
    if (const UDTDecl* decl = type.getDecl())
        writeProgramPart(out, inner, "specification", *decl);
    if (const UDTBody* body = type.getBody())
        writeProgramPart(out, inner, "body", *body);
    // Grants hang on the declaration, so a type that has only a body writes none. The declaration
    // is fetched again because the grants must follow both program parts.
    if (const UDTDecl* decl = type.getDecl())
        writeGrants(out, inner, options, decl->getGrants());
    writeObjectEnd(out, depth, "udt", ddl);
}

} // namespace orvo::schema
