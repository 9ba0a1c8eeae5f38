// The writer of packages.
#include "snapshot/XmlSerialize.h"

#include "foundation/xml/Utf8XmlWriter.h"
#include "schema/PackageBody.h"
#include "schema/PackageDecl.h"
#include "schema/StoredPackage.h"
#include "snapshot/XmlSerializeLayout.h"

namespace orvo::schema {

using namespace snapshotlayout;

// Writes a package as an element around its specification and body, both through writeProgramPart,
// so that each part has its own source, validity and dependencies. Either part may be missing and
// is then skipped.
void XmlSerialize::writePackage(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                                const StoredPackage& package, const std::wstring* ddl)
{
    openTag(out, depth, "package");
    writeObjectName(out, options, package);
    closeTag(out);
    const unsigned inner = depth + 1;
    if (const PackageDecl* decl = package.getDecl())
        writeProgramPart(out, inner, "specification", *decl);
    if (const PackageBody* body = package.getBody())
        writeProgramPart(out, inner, "body", *body);
    // Grants are read from the declaration alone and follow both parts; a package without a
    // declaration gets none.
    if (const PackageDecl* decl = package.getDecl())
        writeGrants(out, inner, options, decl->getGrants());
    writeObjectEnd(out, depth, "package", ddl);
}

} // namespace orvo::schema
