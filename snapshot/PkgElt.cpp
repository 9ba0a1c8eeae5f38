/*
 * Opens a package for its nested elements: the start tag finds or creates the package and
 * remembers the valid flag, but makes no specification. That comes into being on the first call of
 * getOrCreateDecl, so a package can hold a body alone.
 */
#include "snapshot/PkgElt.h"

#include "foundation/sql/QualifiedName.h"
#include "schema/Database.h"
#include "schema/PackageDecl.h"
#include "schema/Schema.h"
#include "schema/StoredPackage.h"
#include "snapshot/DatabaseElt.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/SchemaElt.h"

#include <memory>
#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* PkgElt::create(void* memory)
{
    return new (memory) PkgElt();
}

SchemaElt* PkgElt::getSchemaElt()
{
    return static_cast<SchemaElt*>(getParent());
}

// Unlike getOrCreateDecl, asking for grants never creates a specification.
ObjGrants* PkgElt::getObjGrants()
{
    PackageDecl* decl = package_->getDecl();
    return decl ? &decl->getGrants() : nullptr;
}

// Needs the start tag to have run, since both package_ and valid_ come from it. Repeated calls
// return the specification already held, whose valid flag is then left alone.
PackageDecl* PkgElt::getOrCreateDecl()
{
    if (!package_->getDecl()) {
        auto decl = std::make_unique<PackageDecl>();
        decl->setValid(valid_);
        package_->setDecl(decl.release());
    }
    return package_->getDecl();
}

void PkgElt::beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    SchemaElt* schemaElt = getSchemaElt();
    const sql::Identifier owner = schemaElt->getSchema()->getName();
    const sql::Identifier name = getIdentifierAttr(attributes, tag, L"name");
    // Repeats are detected by noting the elements themselves, because a package found in the
    // database may merely stem from an earlier stand-alone body, which is allowed.
    if (!schemaElt->getDatabaseElt()->notePackageElement(sql::QualifiedName(owner, name)))
        failInElement(parser,
                      L"Package " + sql::QualifiedName(owner, name).toString() +
                          L" is defined more than once.  Error within element ",
                      tag);
    // Older files may hold a stand-alone package-body before its package: that body created the
    // package, which this element completes rather than replaces, so that the body is kept.
    Database* database = schemaElt->getDatabase();
    package_ = database->findPackage(owner, name);
    if (!package_)
        package_ = database->createPackage(owner, name);
    valid_ = getBooleanAttr(attributes, L"valid");
}

} // namespace orvo::schema
