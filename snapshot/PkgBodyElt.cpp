/*
 * Creates a package body for a nested element and attaches it to the package that the parent
 * PkgElt found or created in its own start tag.
 */
#include "snapshot/PkgBodyElt.h"

#include "schema/PackageBody.h"
#include "schema/StoredPackage.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/PkgElt.h"

#include <memory>
#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* PkgBodyElt::create(void* memory)
{
    return new (memory) PkgBodyElt();
}

SchemaElt* PkgBodyElt::getSchemaElt()
{
    return static_cast<PkgElt*>(getParent())->getSchemaElt();
}

void PkgBodyElt::beginElement(XmlSaxParser::Parser&, const wchar_t*, XmlSaxParser::AttributeList& attributes)
{
    auto unit = std::make_unique<PackageBody>();
    unit->setValid(getBooleanAttr(attributes, L"valid"));
    // Taken before release() empties the unique_ptr; unit_ only refers to the body.
    unit_ = unit.get();
    static_cast<PkgElt*>(getParent())->getPackage()->setBody(unit.release());
}

} // namespace orvo::schema
