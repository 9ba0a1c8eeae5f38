// The writers of object grants.
#include "snapshot/XmlSerialize.h"

#include "foundation/xml/Utf8XmlWriter.h"
#include "schema/ObjGrants.h"
#include "schema/Priv.h"
#include "snapshot/XmlSerializeLayout.h"

namespace orvo::schema {

using namespace snapshotlayout;

// Writes object grants as empty XML elements, one per privilege, in the order the collection
// yields them. The list writer checks the grants option and then hands each entry to the
// single-grant writer, passing on the optional column.
void XmlSerialize::writeGrant(xml::Utf8XmlWriter& out, unsigned depth, const Priv& grant, const sql::Identifier* column)
{
    openTag(out, depth, "grant");
    if (column)
        xml::writeAttribute(out, "column-name", *column);
    if (!grant.isGrantorOwner())
        xml::writeAttribute(out, "grantor", grant.getGrantor());
    xml::writeAttribute(out, "grantee", grant.getGrantee());
    xml::writeAttribute(out, "privilege", grant.getPrivTypeName());
    writeWhenTrue(out, "grant-option", grant.hasGrantOption());
    closeEmpty(out);
}

// A null column means the grants are for the whole object, and then no column-name is written.
void XmlSerialize::writeGrants(xml::Utf8XmlWriter& out, unsigned depth, std::uint32_t options, const ObjGrants& grants,
                               const sql::Identifier* column)
{
    if (!(options & kGrants))
        return;
    for (const Priv& grant : grants)
        writeGrant(out, depth, grant, column);
}

} // namespace orvo::schema
