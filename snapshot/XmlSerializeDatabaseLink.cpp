// The writer of database links.
#include "snapshot/XmlSerialize.h"

#include "foundation/xml/Utf8XmlWriter.h"
#include "schema/DatabaseLink.h"
#include "snapshot/XmlSerializeLayout.h"

namespace orvo::schema {

using namespace snapshotlayout;

// Writes one database link as a single element: the name and connection attributes first, then
// dependencies and DDL as children if there are any. Both password attributes depend on
// kLinkPasswords, while the user names are written without it.
void XmlSerialize::writeDatabaseLink(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options,
                                     const DatabaseLink& link, const std::wstring* ddl)
{
    // Settled before the tag is opened, since it picks " >" or " />" as its end; a non-null ddl
    // counts even if its text is empty.
    const bool nested = !link.getDependencies().empty() || ddl;
    const bool passwords = (options & kLinkPasswords) != 0;
    openTag(out, depth, "database-link");
    writeObjectName(out, options, link);
    writeWhenTrue(out, "shared", link.isShared());
    writeWhenNotEmpty(out, "host", link.getHost());
    writeWhenNotEmpty(out, "user-name", link.getUserName());
    if (passwords)
        writeWhenNotEmpty(out, "password", link.getPassword());
    writeWhenNotEmpty(out, "auth-user-name", link.getAuthUserName());
    // Tied to the user name, not to the password's own text, so an empty password still gives an
    // attribute here.
    if (passwords && !link.getAuthUserName().empty())
        xml::writeAttribute(out, "auth-password", link.getAuthPassword());
    closeStartOrEmpty(out, nested);
    if (!nested)
        return;
    writeDependencies(out, depth + 1, link.getDependencies(), link.getSchemaName());
    writeObjectEnd(out, depth, "database-link", ddl);
}

} // namespace orvo::schema
