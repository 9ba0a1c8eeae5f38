/*
 * Owns a package's two parts and keeps their back pointers on the package that holds them, with
 * both setters doing the attaching.
 */
#include "schema/StoredPackage.h"

#include "schema/DbObjectVisitor.h"
#include "schema/PackageBody.h"
#include "schema/PackageDecl.h"

namespace orvo::schema {

StoredPackage::StoredPackage() = default;

StoredPackage::StoredPackage(const StoredPackage& other) : SchemaObject(other)
{
    // Going through the setter points the cloned part at this copy; release() hands over the
    // ownership that setDecl takes.
    if (other.decl_)
        setDecl(std::make_unique<PackageDecl>(*other.decl_).release());
    if (other.body_)
        setBody(std::make_unique<PackageBody>(*other.body_).release());
}

StoredPackage::~StoredPackage() = default;

int StoredPackage::getObjectType() const
{
    return objtype::kPackage;
}

void StoredPackage::accept(DbObjectVisitor& visitor)
{
    visitor.visitStoredPackage(*this);
}

std::unique_ptr<StoredPackage> StoredPackage::clone() const
{
    return std::make_unique<StoredPackage>(*this);
}

void StoredPackage::setDecl(PackageDecl* decl)
{
    // Resetting to the pointer already held would delete the part and leave decl_ dangling.
    if (decl != decl_.get())
        decl_.reset(decl);
    if (decl)
        decl->setPackage(this);
}

void StoredPackage::setBody(PackageBody* body)
{
    if (body != body_.get())
        body_.reset(body);
    if (body)
        body->setPackage(this);
}

} // namespace orvo::schema
