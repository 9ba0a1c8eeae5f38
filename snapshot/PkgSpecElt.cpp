/*
 * Turns a package's specification into a PackageDecl that the package of the parent handler owns,
 * and leaves unit_ pointing at it for SPElt's grants and dependencies.
 */
#include "snapshot/PkgSpecElt.h"

#include "schema/PackageDecl.h"
#include "schema/StoredPackage.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/PkgElt.h"

#include <memory>
#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* PkgSpecElt::create(void* memory)
{
    return new (memory) PkgSpecElt();
}

SchemaElt* PkgSpecElt::getSchemaElt()
{
    return static_cast<PkgElt*>(getParent())->getSchemaElt();
}

void PkgSpecElt::beginElement(XmlSaxParser::Parser&, const wchar_t*, XmlSaxParser::AttributeList& attributes)
{
    auto unit = std::make_unique<PackageDecl>();
    unit->setValid(getBooleanAttr(attributes, L"valid"));
    // Must be taken before release() empties the unique_ptr.
    unit_ = unit.get();
    static_cast<PkgElt*>(getParent())->getPackage()->setDecl(unit.release());
}

} // namespace orvo::schema
